// Export and import of a full job (1999 records) in every format, in memory and through files.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/exchange_formats.h"
#include "text/files.h"

namespace {

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }

// A full job: names, codes (every third empty) and three-decimal coordinates of working size.
const std::vector<JobLine>& FullJob() {
  // Built once on the first call and shared by every benchmark; that first call falls inside the
  // first export benchmark's timed loop. Codes are empty when i is divisible by 3, and coordinate
  // widths grow with i, e.g. i = 12 gives 345612.125.
  static const std::vector<JobLine> job = [] {
    std::vector<JobLine> lines;
    for (int i = 1; i <= Chinese().MaxRecords; ++i) {
      const std::string k = std::to_string(i);
      lines.push_back(MakeJobLine("PT" + k, i % 3 ? "CODE" + k : "", "3456" + k + ".125",
                                  "51234" + k + ".5", "1" + k + ".250"));
    }
    return lines;
  }();
  return job;
}

UserFormat UserLayout() {
  // Starts from the edition's fallback user format, then sets field order 3, 1, 2, 0, 4 and a
  // sequence number; every export and import here passes this layout.
  UserFormat def = ExportFallbackUserDefFormat(Chinese());
  def.FieldOrder = {3, 1, 2, 0, 4};
  def.AddSequenceNumber = 1;
  return def;
}

// The process id in the name keeps two benchmark processes running at once from sharing a file.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() /
          ("veltran-bench-" + std::to_string(getpid()) + "-" + name))
      .string();
}

void BM_Export(benchmark::State& state, ExchangeFormat format) {
  const UserFormat def = UserLayout();
  for (auto _ : state) benchmark::DoNotOptimize(ExportJobBytes(Chinese(), FullJob(), format, def));
  // Items are records, so the rate reads as records per second.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(FullJob().size()));
}

void BM_ExportToFile(benchmark::State& state, ExchangeFormat format) {
  const UserFormat def = UserLayout();
  const std::string path = TempPath("export");
  for (auto _ : state) {
    // Each iteration rebuilds the bytes and rewrites the same path, so the time covers both the
    // export and the file write.
    if (!WriteFileAtomically(path, ExportJobBytes(Chinese(), FullJob(), format, def)))
      state.SkipWithError("cannot write the temporary file");
  }
  std::filesystem::remove(path);
}

void BM_Import(benchmark::State& state, ExchangeFormat format) {
  // The exported text is made once outside the loop; an import that returns a different record
  // count marks the run as failed.
  const std::string file = ExportJobBytes(Chinese(), FullJob(), format, UserLayout());
  for (auto _ : state) {
    ImportResult r = ImportJobLines(Chinese(), format, file);
    if (r.Lines.size() != FullJob().size()) state.SkipWithError("import lost records");
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(FullJob().size()));
}

void BM_ImportFromFile(benchmark::State& state, ExchangeFormat format) {
  const std::string path = TempPath("import");
  // On a failed write the benchmark stops before its loop, so nothing is timed.
  if (!WriteFileAtomically(path, ExportJobBytes(Chinese(), FullJob(), format, UserLayout()))) {
    state.SkipWithError("cannot write the import file");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ImportJobFile(Chinese(), format, path));
  std::filesystem::remove(path);
}

using F = ExchangeFormat;

// Registers two benchmarks per format, named after it, e.g. BM_Export/TopconPts and
// BM_ExportToFile/TopconPts.
#define VELTRAN_EXPORT_BENCH(fmt)                                           \
  BENCHMARK_CAPTURE(BM_Export, fmt, F::fmt)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(BM_ExportToFile, fmt, F::fmt)->Unit(benchmark::kMicrosecond)
#define VELTRAN_IMPORT_BENCH(fmt)                                           \
  BENCHMARK_CAPTURE(BM_Import, fmt, F::fmt)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(BM_ImportFromFile, fmt, F::fmt)->Unit(benchmark::kMicrosecond)

VELTRAN_EXPORT_BENCH(TopconPts);
VELTRAN_EXPORT_BENCH(Scs2002);
VELTRAN_EXPORT_BENCH(Sv300);
VELTRAN_EXPORT_BENCH(Cass5);
VELTRAN_EXPORT_BENCH(CommaText);
VELTRAN_EXPORT_BENCH(AutocadDxf);
VELTRAN_EXPORT_BENCH(UserDefined);
VELTRAN_IMPORT_BENCH(TopconPts);
VELTRAN_IMPORT_BENCH(Scs2002);
VELTRAN_IMPORT_BENCH(Sv300);
VELTRAN_IMPORT_BENCH(Cass5);
VELTRAN_IMPORT_BENCH(CommaText);

}  // namespace

BENCHMARK_MAIN();
