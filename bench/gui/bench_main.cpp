// main() of the window benchmarks: a QApplication on the offscreen platform unless told otherwise.
// The first thing it does is the cold start of a main window (application object, fonts, the
// window shown and painted), timed from the entry of main(); the benchmarks report it.
#include <benchmark/benchmark.h>

#include <chrono>

#include <QApplication>
#include <QTemporaryDir>

#include "cold_start.h"

double g_coldStartMilliseconds = 0;

int main(int argc, char** argv) {
  // The windows keep recent files and dialog folders in the user's configuration folder: here
  // in a folder of the run's own.
  QTemporaryDir config;
  if (!config.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  const auto start = std::chrono::steady_clock::now();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ShowFirstWindow();
  g_coldStartMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
