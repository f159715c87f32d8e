// A whole `veltran-cli export` of a job of 1999 points, from the process's start to its end: what
// a script pays for each call, most of it the loading of the program's shared libraries. The
// programs to time are named on the command line (default: build/english/veltran-cli), so that
// another build (an older one, say) is timed beside this one in the same run:
//   veltran_cli_start_bench [benchmark flags] [VELTRAN-CLI ...]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "job/job_line.h"
#include "text/files.h"

extern char** environ;

namespace {

constexpr int kPoints = 1999;

std::string WriteJob(const std::string& dir) {
  std::vector<std::string> lines;
  for (int i = 0; i < kPoints; ++i) {
    const std::string n = std::to_string(1000 + i) + ".125";
    lines.push_back(MakeJobLine("P" + std::to_string(i + 1), "CODE", n, "2" + n, "3" + n));
  }
  const std::string job = dir + "/job.BDT";
  if (!WriteFileAtomically(job, JoinLinesCrLf(lines))) return {};
  return job;
}

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// Runs the export once; false when the program could not be started or failed.
bool ExportOnce(const std::string& cli, const std::string& job, const std::string& out,
                rusage* usage) {
  std::vector<std::string> args = {cli, "export", "--format", "pts", job, out};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, cli.c_str(), &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return false;
  int status = 0;
  if (wait4(child, &status, 0, usage) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Wall time per export is the benchmark's time; the CPU time the process used (user and system,
// the loader's work included) is the counter process_cpu_ms.
void ExportProcess(benchmark::State& state, const std::string& cli, const std::string& job,
                   const std::string& out) {
  double cpu = 0;
  for (auto _ : state) {
    rusage usage{};
    if (!ExportOnce(cli, job, out, &usage)) {
      state.SkipWithError(("export through " + cli + " failed").c_str());
      return;
    }
    cpu += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  }
  state.counters["process_cpu_ms"] =
      benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<std::string> clis(argv + 1, argv + argc);
  if (clis.empty()) clis.push_back(std::string(VELTRAN_BUILD_DIR) + "/english/veltran-cli");

  std::string dir = (std::filesystem::temp_directory_path() / "veltran-cli-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 1;
  const std::string job = WriteJob(dir);
  if (job.empty()) return 1;
  for (const std::string& cli : clis)
    benchmark::RegisterBenchmark(("CliExport1999/" + cli).c_str(), ExportProcess, cli, job,
                                 dir + "/out.pts")
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(dir);
  return 0;
}
