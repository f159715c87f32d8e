// The main window's speed and size with full jobs: start-up to the shown window, Open of a
// 1999-record job until the table is painted, Sort, large files, resident memory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "app/main_window.h"
#include "app/point_grid_view.h"
#include "app/ui_services.h"
#include "bench_ui.h"
#include "cold_start.h"
#include "edition/edition_profile.h"
#include "job/job_line.h"

namespace {

// Created on first use and kept for the whole run, so each file below is written once and shared
// by every benchmark; the directory goes when the static is destroyed at exit.
QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

QString FullJobFile() {
  const QString path = Folder().filePath("full.BDT");
  if (!QFile::exists(path)) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    for (int i = 1; i <= 1999; ++i)
      out << MakeJobLine("P" + std::to_string(i), "CODE", "3456120.250", "512340.125", "45.500")
          << "\r\n";
  }
  return path;
}

// 50 MB: as a listing of short lines, and as bytes without any structure.
QString BigFile(const char* name, bool binary) {
  const QString path = Folder().filePath(name);
  if (!QFile::exists(path)) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    std::mt19937 random(7);
    // The text chunk cycles a 38-byte line through 1 048 576 bytes, which is 27 594 lines and 4
    // bytes over, so each of the 50 repeats ends in a cut line that runs into the next; the fixed
    // seed gives the same random bytes on every run.
    std::string chunk;
    for (int i = 0; i < 1 << 20; ++i)
      chunk += binary ? static_cast<char>(random() & 0xFF)
                      : "HA 123.4500  VA 89.1234  SD 1234.567\r\n"[i % 38];
    for (int i = 0; i < 50; ++i) out << chunk;
  }
  return path;
}

// Reads /proc/self/status word by word and returns VmRSS in megabytes, or 0 where the field is
// absent.
double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

// repaint paints at once; processEvents then handles whatever the paint and the preceding calls
// queued.
void Paint(MainWindow& form) {
  form.repaint();
  QApplication::processEvents();
}

}  // namespace

// Called from main before any benchmark runs, so its time is part of g_coldStartMilliseconds; the
// window is destroyed when the function returns.
void ShowFirstWindow() {
  BenchUi ui;
  MainWindow form(EditionProfileFor(EditionId::Chinese), ui);
  form.show();
  Paint(form);
}

namespace {

// From the entry of main() to the first window painted, once per process.
void BM_ColdStartToShownWindow(benchmark::State& state) {
  // The single iteration reports the time measured in main as its own.
  for (auto _ : state) state.SetIterationTime(g_coldStartMilliseconds / 1000.0);
}
BENCHMARK(BM_ColdStartToShownWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Another main window in a running program.
void BM_StartupToShownWindow(benchmark::State& state) {
  BenchUi ui;
  for (auto _ : state) {
    auto form = std::make_unique<MainWindow>(EditionProfileFor(EditionId::English), ui);
    form->show();
    Paint(*form);
    // Destruction is kept outside the timing, so each iteration counts only construction, show and
    // paint.
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond);

void BM_OpenAndShow1999Records(benchmark::State& state) {
  BenchUi ui;
  ui.file = FullJobFile();
  MainWindow form(EditionProfileFor(EditionId::English), ui);
  form.show();
  Paint(form);
  // The window is already shown and painted, so the loop times Open, answered by BenchUi with
  // ui.file, plus the repaint.
  for (auto _ : state) {
    form.OpenJob();
    Paint(form);
  }
  state.counters["records"] = static_cast<double>(form.Document().Lines.size());
  state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_OpenAndShow1999Records)->Unit(benchmark::kMillisecond);

void BM_Sort1999Rows(benchmark::State& state) {
  BenchUi ui;
  ui.file = FullJobFile();
  MainWindow form(EditionProfileFor(EditionId::English), ui);
  form.show();
  form.OpenJob();
  Paint(form);
  // The same window is used by every iteration, so each Sort after the first starts from what the
  // previous one left.
  for (auto _ : state) {
    form.SortRecords();
    Paint(form);
  }
  state.counters["records"] = static_cast<double>(form.Document().Lines.size());
}
BENCHMARK(BM_Sort1999Rows)->Unit(benchmark::kMillisecond);

void BM_Open50MegabyteListing(benchmark::State& state) {
  BenchUi ui;
  ui.file = BigFile("big.TXT", false);
  MainWindow form(EditionProfileFor(EditionId::English), ui);
  form.show();
  for (auto _ : state) {
    form.OpenJob();
    Paint(form);
  }
  state.counters["lines"] = static_cast<double>(form.Document().Lines.size());
  state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_Open50MegabyteListing)->Unit(benchmark::kMillisecond)->Iterations(2);

// Opens 50 MB of random bytes under the given name (the extension decides job or listing).
void OpenRandomBytesAs(benchmark::State& state, const char* name, const char* counter) {
  BenchUi ui;
  const QString binary = BigFile("big.bin", true);
  ui.file = Folder().filePath(QString::fromLatin1(name));
  // QFile::copy does not overwrite an existing file, so the copy left by an earlier run is removed
  // first.
  QFile::remove(ui.file);
  QFile::copy(binary, ui.file);
  MainWindow form(EditionProfileFor(EditionId::Chinese), ui);
  form.show();
  for (auto _ : state) {
    form.OpenJob();
    Paint(form);
  }
  state.counters[counter] = static_cast<double>(form.Document().Lines.size());
}

void BM_Open50MegabyteBinaryAsJob(benchmark::State& state) {
  OpenRandomBytesAs(state, "binary.BDT", "records");
}
BENCHMARK(BM_Open50MegabyteBinaryAsJob)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Open50MegabyteBinaryAsListing(benchmark::State& state) {
  OpenRandomBytesAs(state, "binary.TXT", "lines");
}
BENCHMARK(BM_Open50MegabyteBinaryAsListing)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
