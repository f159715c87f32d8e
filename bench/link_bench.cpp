// A full job of 1999 records through a pty pair against veltran-sim, both ways: the program's
// own time per record, the wall time per record, and the longest stall of the event loop while
// the transfer runs (a stalled instrument included).
#include <benchmark/benchmark.h>
#include <time.h>

#include <filesystem>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "../tests/support/sim_process.h"
#include "job/job_line.h"
#include "link/document_records.h"
#include "link/transfer_log.h"
#include "qtlink/transfer_driver.h"
#include "text/files.h"

namespace {

constexpr int kRecords = 1999;

double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

std::string Scratch() {
  auto dir = std::filesystem::temp_directory_path() / ("veltran-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::vector<std::string> BigJob() {
  std::vector<std::string> lines;
  for (int i = 0; i < kRecords; ++i) {
    const std::string n = std::to_string(1000 + i) + ".125";
    lines.push_back(MakeJobLine("P" + std::to_string(i + 1), "CODE", n, "2" + n, "3" + n));
  }
  return lines;
}

struct Measure {
  double CpuMsPerRecord = 0;
  double WallMsPerRecord = 0;
  double LongestStallMs = 0;
  int Records = 0;
};

// With `watchLoop` a 1 ms timer measures the event loop (and costs time of its own, so the
// time per record is measured in runs without it). `logMode`: 0 no transfer log, 1 the log of
// records (the window's Details), 2 records and every byte (veltran-cli --log-bytes).
Measure Run(TransferDirection direction, const std::vector<std::string>& simArgs,
            std::vector<std::string> lines, bool watchLoop, int logMode = 0) {
  const EditionProfile& profile = EditionProfileFor(EditionId::Chinese);
  const std::string dir = Scratch();
  Sim sim(dir, simArgs);
  RawUnitState raw;
  DocumentRecords records(profile, CoordUnit::Metre, raw);
  TransferSettings settings;
  settings.Direction = direction;
  settings.ClosingPauseMs = 0;
  settings.MessagePauseMs = 0;
  SteadyLinkClock logClock;
  TransferLog log(profile, logClock);
  TransferDriver driver(profile, settings, records, &lines, logMode > 0 ? &log : nullptr,
                        logMode == 2);
  PortSettings port = DefaultPortSettings(profile, sim.Path());
  port.BaudRate = 115200;
  PortOpenFailure failure;
  if (!driver.OpenPort(port, &failure)) return {};

  Measure m;
  QEventLoop loop;
  QElapsedTimer wall, tick;
  double cpuAtFirst = 0, wallAtFirst = 0, wallAtLast = 0;
  QObject::connect(&driver, &TransferDriver::countChanged, &loop, [&](int n) {
    if (n == 1) {
      cpuAtFirst = CpuMs();
      wallAtFirst = double(wall.nsecsElapsed()) / 1e6;
    }
    wallAtLast = double(wall.nsecsElapsed()) / 1e6;
    m.Records = n;
  });
  QObject::connect(&driver, &TransferDriver::finished, &loop, [&] { loop.quit(); });
  QTimer heartbeat;
  heartbeat.setTimerType(Qt::PreciseTimer);
  QObject::connect(&heartbeat, &QTimer::timeout, &loop, [&] {
    m.LongestStallMs = std::max(m.LongestStallMs, double(tick.nsecsElapsed()) / 1e6);
    tick.restart();
  });
  wall.start();
  tick.start();
  if (watchLoop) heartbeat.start(1);
  driver.Start();
  loop.exec();
  const double cpu = CpuMs() - cpuAtFirst;
  sim.Wait();
  if (m.Records > 1) {
    m.CpuMsPerRecord = cpu / (m.Records - 1);
    m.WallMsPerRecord = (wallAtLast - wallAtFirst) / (m.Records - 1);
  }
  return m;
}

void Report(benchmark::State& state, const Measure& m, bool watchLoop) {
  state.counters["records"] = m.Records;
  if (watchLoop) {
    state.counters["longest_loop_stall_ms"] = m.LongestStallMs;
  } else {
    state.counters["own_ms_per_record"] = m.CpuMsPerRecord;
    state.counters["wall_ms_per_record"] = m.WallMsPerRecord;
  }
}

void BM_Download1999(benchmark::State& state) {
  const std::string job = Scratch() + "/big.BDT";
  if (!WriteFileAtomically(job, JoinLinesCrLf(BigJob()))) {
    state.SkipWithError("cannot write the job");
    return;
  }
  std::vector<std::string> args = {"send", "--job", job, "--form", "alternate"};
  if (state.range(0) > 0)
    args.insert(args.end(), {"--stall", std::to_string(state.range(0)) + "@1000"});
  const bool watch = state.range(1) != 0;
  const int logMode = int(state.range(2));
  for (auto _ : state)
    Report(state, Run(TransferDirection::Download, args, {}, watch, logMode), watch);
}

void BM_Upload1999(benchmark::State& state) {
  const std::string got = Scratch() + "/got.BDT";
  std::vector<std::string> args = {"receive", "--out", got, "--ask", "alternate"};
  if (state.range(0) > 0)
    args.insert(args.end(), {"--stall", std::to_string(state.range(0)) + "@1000"});
  const bool watch = state.range(1) != 0;
  for (auto _ : state) Report(state, Run(TransferDirection::Upload, args, BigJob(), watch), watch);
}

}  // namespace

// Arguments: how long the instrument stalls inside record 1000 (0: never); whether the event
// loop is watched; the download's transfer log (0 none, 1 records, 2 records and bytes).
BENCHMARK(BM_Download1999)
    ->Args({0, 0, 0})
    ->Args({0, 0, 1})
    ->Args({0, 0, 2})
    ->Args({0, 1, 0})
    ->Args({0, 1, 2})
    ->Args({1500, 1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Upload1999)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1500, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Scratch());
  return 0;
}
