// Reading job files: a full job of 1999 records beside files far larger than a job (56 MB and
// 1 GB of job lines), which Open and Import read only as far as the edition's capacity; the
// SCS2002 check, which reads to the end; and, for comparison, the whole-file read a listing still
// takes. Each benchmark reports its peak memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "exchange/exchange_formats.h"
#include "job/job_document.h"
#include "job/job_line.h"
#include "text/files.h"

namespace {

namespace fs = std::filesystem;

const EditionProfile& English() { return EditionProfileFor(EditionId::English); }

// Job lines of working size, CR LF after each.
std::string JobLinesText(int from, int count) {
  std::string text;
  for (int i = from; i < from + count; ++i) {
    const std::string k = std::to_string(i);
    text += MakeJobLine("P" + k, "CODE", "3456120.250", "512340.125", "45.500") + "\r\n";
  }
  return text;
}

// The files, made once in a temporary folder when a benchmark first asks and removed at exit.
class BenchFiles {
 public:
  BenchFiles()
      : dir_(fs::temp_directory_path() / ("veltran-job-bench-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
  }
  ~BenchFiles() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // A file of job lines of about `bytes` bytes: a block of real lines written over and over.
  std::string JobFile(const std::string& name, std::size_t bytes) {
    const std::string path = (dir_ / name).string();
    if (fs::exists(path)) return path;
    const std::string block = JobLinesText(1, 20000);  // about 1 MB
    std::ofstream out(path, std::ios::binary);
    for (std::size_t written = 0; written < bytes; written += block.size())
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    return path;
  }

  std::string FullJob() {
    const std::string path = (dir_ / "full.BDT").string();
    if (!fs::exists(path)) std::ofstream(path, std::ios::binary) << JobLinesText(1, 1999);
    return path;
  }

 private:
  fs::path dir_;
};

BenchFiles& Files() {
  static BenchFiles files;
  return files;
}

constexpr std::size_t kMegabyte = 1024 * 1024;

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.compare(0, prefix.size(), prefix) == 0) return std::stol(line.substr(prefix.size()));
  return -1;
}

// The peak resident memory of the benchmark's own run: Linux resets the peak to the present size
// when "5" is written to clear_refs. Where it cannot, the peak is that of the whole process.
class PeakMemory {
 public:
  PeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
    before_ = StatusKilobytes("VmRSS");
  }
  void Report(benchmark::State& state) const {
    long peak = StatusKilobytes("VmHWM");
    if (peak < 0) {
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      peak = usage.ru_maxrss;
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["peak_growth_MB"] = static_cast<double>(peak - before_) / 1024.0;
  }

 private:
  long before_ = 0;
};

void ReadJob(benchmark::State& state, const std::string& path) {
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / kMegabyte;
  PeakMemory memory;
  for (auto _ : state) {
    std::vector<std::string> lines;
    std::string error;
    if (!ReadJobFile(path, English(), &lines, &error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(lines.data());
    state.counters["lines"] = static_cast<double>(lines.size());
  }
  memory.Report(state);
}

void BM_OpenJob1999Records(benchmark::State& state) { ReadJob(state, Files().FullJob()); }
BENCHMARK(BM_OpenJob1999Records)->Unit(benchmark::kMillisecond);

void BM_OpenJob56Megabytes(benchmark::State& state) {
  ReadJob(state, Files().JobFile("56mb.BDT", 56 * kMegabyte));
}
BENCHMARK(BM_OpenJob56Megabytes)->Unit(benchmark::kMillisecond);

void BM_OpenJob1Gigabyte(benchmark::State& state) {
  ReadJob(state, Files().JobFile("1gb.BDT", 1024 * kMegabyte));
}
BENCHMARK(BM_OpenJob1Gigabyte)->Unit(benchmark::kMillisecond);

void BM_ImportPoints1Gigabyte(benchmark::State& state) {
  const std::string path = Files().JobFile("1gb.BDT", 1024 * kMegabyte);
  PeakMemory memory;
  for (auto _ : state) {
    const ImportResult result = ImportJobFile(English(), ExchangeFormat::TopconPts, path);
    if (result.Status != ImportStatus::Imported) state.SkipWithError(result.Detail.c_str());
    state.counters["lines"] = static_cast<double>(result.Lines.size());
  }
  memory.Report(state);
}
BENCHMARK(BM_ImportPoints1Gigabyte)->Unit(benchmark::kMillisecond);

// An SCS2002 file is checked by its line count and last line, so its import reads to the end;
// it keeps no more lines than a job takes, so only the time grows with the file.
void BM_ImportScs2002Check1Gigabyte(benchmark::State& state) {
  const std::string path = Files().JobFile("1gb.BDT", 1024 * kMegabyte);
  PeakMemory memory;
  for (auto _ : state) {
    const ImportResult result =
        ImportJobFile(EditionProfileFor(EditionId::Chinese), ExchangeFormat::Scs2002, path);
    if (result.Status != ImportStatus::NotScs2002) state.SkipWithError("not refused");
  }
  memory.Report(state);
}
BENCHMARK(BM_ImportScs2002Check1Gigabyte)->Unit(benchmark::kMillisecond)->Iterations(2);

// The whole-file read and split that Open did before it stopped at the capacity, and that a
// listing still takes: time and memory grow with the file.
void BM_WholeRead56MegabytesThenCut(benchmark::State& state) {
  const std::string path = Files().JobFile("56mb.BDT", 56 * kMegabyte);
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / kMegabyte;
  PeakMemory memory;
  for (auto _ : state) {
    std::string bytes;
    if (!ReadFileBytes(path, &bytes)) state.SkipWithError("cannot read");
    std::vector<std::string> lines = SplitLines(bytes);
    lines.resize(std::min<std::size_t>(lines.size(), English().MaxRecords));
    benchmark::DoNotOptimize(lines.data());
  }
  memory.Report(state);
}
BENCHMARK(BM_WholeRead56MegabytesThenCut)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
