// The coordinate-system chooser over a catalogue the size of PROJ's projected systems (8634 in
// PROJ 9): opening it (ordered and shown) and narrowing it by what is typed, both while the user
// waits.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>

#include "app/coordinate_system_dialog.h"
#include "edition/edition_profile.h"
#include "exchange/coordinate_systems.h"

namespace {

constexpr int kSystems = 8634;

// Codes and names shaped like PROJ's: EPSG numbers, the CGCS2000 range among them, and names of
// datum, projection and zone.
std::vector<CoordinateSystemInfo> Catalogue() {
  const char* const datums[] = {"WGS 84",   "ED50",    "NAD83(HARN)", "Pulkovo 1942",
                                "CGCS2000", "GDA2020", "ETRS89",      "Beijing 1954"};
  const char* const projections[] = {"UTM zone", "Gauss-Kruger zone", "3-degree Gauss-Kruger CM",
                                     "Lambert zone", "TM"};
  std::vector<CoordinateSystemInfo> systems;
  for (int i = 0; i < kSystems; ++i) {
    const int code = 2000 + i * 3;
    systems.push_back({"EPSG:" + std::to_string(code),
                       std::string(datums[i % 8]) + " / " + projections[i % 5] + " " +
                           std::to_string(i % 60 + 1) + (i % 2 ? "N" : "E")});
  }
  return systems;
}

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }

void BM_SystemChooserOpen(benchmark::State& state) {
  const std::vector<CoordinateSystemInfo> systems = Catalogue();
  CoordinateSystemDialog::Question question;
  question.OffersNone = true;
  question.Preselected = "EPSG:4547";
  for (auto _ : state) {
    CoordinateSystemDialog dialog(Chinese(), OrderCoordinateSystems(Chinese(), systems), question);
    dialog.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(dialog.Chosen());
  }
}
BENCHMARK(BM_SystemChooserOpen)->Unit(benchmark::kMillisecond);

// One character more in the search box, the list narrowed and repainted; `words` alternate so
// that every round changes the list.
void BM_SystemChooserNarrow(benchmark::State& state) {
  CoordinateSystemDialog::Question question;
  question.OffersNone = true;
  CoordinateSystemDialog dialog(Chinese(), OrderCoordinateSystems(Chinese(), Catalogue()),
                                question);
  dialog.show();
  QApplication::processEvents();
  const QString typed[] = {QStringLiteral("u"), QStringLiteral("utm 5"), QStringLiteral("4"),
                           QStringLiteral("gauss")};
  std::size_t next = 0;
  for (auto _ : state) {
    dialog.searchBox()->setText(typed[next++ % 4]);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_SystemChooserNarrow)->Unit(benchmark::kMillisecond);

}  // namespace
