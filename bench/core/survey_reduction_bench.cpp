// Reducing a raw file of 100 000 observations to coordinates, as the program's own raw listing
// and as GSI-16: 100 stations of 1000 sideshots each, every station oriented on a backsight of
// known coordinates. The whole file is in memory; the reduction keeps the job and one station.
#include <benchmark/benchmark.h>

#include <string>

#include "edition/edition_profile.h"
#include "survey/observation_reduction.h"

namespace {

// Reduce expects exactly kStations × kShotsPerStation = 100 000 computed points and marks the run
// as failed otherwise.
constexpr int kStations = 100;
constexpr int kShotsPerStation = 1000;

// Left-pads the decimal digits with zeros to 16 characters, for example 1500 becomes twelve zeros
// then 1500; the value must have at most 16 digits.
std::string Fixed16(long long value) {
  std::string digits = std::to_string(value);
  return std::string(16 - digits.size(), '0') + digits;
}

// Same padding for a name: "B3" becomes fourteen zeros then B3.
std::string Name16(const std::string& name) { return std::string(16 - name.size(), '0') + name; }

// Each station on a 100 m grid, its backsight 100 m north of it; shots all round at 5 to 104 m.
std::string RawListing() {
  std::string text;
  for (int s = 0; s < kStations; ++s) {
    // For station s, the station sits at 1000 + 100·s and its backsight point B s at 1100 + 100·s,
    // with the other two coordinates shared; e.g. s = 2 gives 1200.000 and 1300.000.
    const std::string n = std::to_string(1000 + 100 * s) + ".000";
    text += "PT:   B" + std::to_string(s) + "," + std::to_string(1100 + 100 * s) +
            ".000,2000.000,50.000\r\n";
    text += "STN:  S" + std::to_string(s) + ",1.500," + n + ",2000.000,50.000\r\n";
    text += "BKB:  B" + std::to_string(s) + ",1.500,0.0000,0.0000\r\n";
    for (int i = 0; i < kShotsPerStation; ++i) {
      // Shot names run on across stations (station 2, shot 5 is P2005), so all 100 000 points are
      // distinct; i = 365 gives angle 5.3015 and distance 70.123.
      const int id = s * kShotsPerStation + i;
      text += "DIST: P" + std::to_string(id) + ",1.500," + std::to_string(i % 360) + ".3015," +
              "89.5530," + std::to_string(5 + i % 100) + ".123,CODE\r\n";
    }
  }
  return text;
}

std::string Gsi16() {
  std::string text;
  for (int s = 0; s < kStations; ++s) {
    // The same positions as the listing, scaled by 1000 into whole numbers: s = 2 gives 1200000,
    // and the backsight's word adds 100000 to it.
    const long long n = (1000 + 100 * s) * 1000LL;
    text += "*110001+" + Name16("B" + std::to_string(s)) + " 81..10+" + Fixed16(2000000) +
            " 82..10+" + Fixed16(n + 100000) + " 83..10+" + Fixed16(50000) + " \r\n";
    text += "*110002+" + Name16("S" + std::to_string(s)) + " 84..10+" + Fixed16(2000000) +
            " 85..10+" + Fixed16(n) + " 86..10+" + Fixed16(50000) + " 88..10+" + Fixed16(1500) +
            " \r\n";
    text += "*110003+" + Name16("B" + std::to_string(s)) + " 21.102+" + Fixed16(0) + " 22.102+" +
            Fixed16(10000000) + " \r\n";
    for (int i = 0; i < kShotsPerStation; ++i) {
      const int id = s * kShotsPerStation + i;
      // For i = 365 the distance word is 5000 + 65000 + 123 = 70123, the listing's 70.123 for the
      // same shot scaled by 1000.
      text += "*110004+" + Name16("P" + std::to_string(id)) + " 21.102+" +
              Fixed16((i % 400) * 100000LL + 12345) + " 22.102+" + Fixed16(9987654) + " 31..00+" +
              Fixed16(5000 + 1000LL * (i % 100) + 123) + " 87..10+" + Fixed16(1500) + " \r\n";
    }
  }
  return text;
}

// Both benchmarks pass text built once in their own function-local static, so building it is not
// timed; only ReduceObservations runs in the loop.
void Reduce(benchmark::State& state, const char* reader, const std::string& file) {
  ReductionOptions options;
  options.Edition = &EditionProfileFor(EditionId::Chinese);
  for (auto _ : state) {
    const ReductionResult result = ReduceObservations(reader, file, options);
    if (result.Summary.Computed != kStations * kShotsPerStation)
      state.SkipWithError("not every observation became a point");
    benchmark::DoNotOptimize(result.Points.data());
  }
  state.SetItemsProcessed(state.iterations() * kStations * kShotsPerStation);
  state.counters["file_MB"] = static_cast<double>(file.size()) / (1024.0 * 1024.0);
}

void BM_ReduceRawListing100000Observations(benchmark::State& state) {
  static const std::string file = RawListing();
  Reduce(state, "listing", file);
}
BENCHMARK(BM_ReduceRawListing100000Observations)->Unit(benchmark::kMillisecond);

void BM_ReduceGsi16_100000Observations(benchmark::State& state) {
  static const std::string file = Gsi16();
  Reduce(state, "gsi", file);
}
BENCHMARK(BM_ReduceGsi16_100000Observations)->Unit(benchmark::kMillisecond);

}  // namespace
