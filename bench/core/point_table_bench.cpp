// The table routines on a full job: rebuild, write-back and Sort of 1999 records.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/job_line.h"
#include "job/point_table.h"

namespace {

// Every line has the same code and coordinates; only the names P1 to P1999 differ.
std::vector<std::string> FullJob() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 1999; ++i)
    lines.push_back(
        MakeJobLine("P" + std::to_string(i), "CODE", "3456120.250", "512340.125", "45.500"));
  return lines;
}

void BM_LinesToTable1999(benchmark::State& state) {
  const EditionProfile& p = EditionProfileFor(EditionId::English);
  const std::vector<std::string> lines = FullJob();
  // The table is sized by the edition's TableRows, and each iteration fills it again; reading one
  // cell afterwards keeps the rebuild from being optimized away.
  PointTable table(p.TableRows);
  for (auto _ : state) {
    LinesToTable(lines, table, p);
    benchmark::DoNotOptimize(table.Cell(0, 1999));
  }
}
BENCHMARK(BM_LinesToTable1999)->Unit(benchmark::kMicrosecond);

void BM_SortTable1999(benchmark::State& state) {
  const EditionProfile& p = EditionProfileFor(EditionId::English);
  std::vector<std::string> lines = FullJob();
  PointTable table(p.TableRows);
  LinesToTable(lines, table, p);
  // The table and lines are filled once before the loop and nothing resets them, so each Sort
  // after the first starts from what the previous one left.
  for (auto _ : state) benchmark::DoNotOptimize(SortTable(table, lines, p));
}
BENCHMARK(BM_SortTable1999)->Unit(benchmark::kMicrosecond);

}  // namespace
