// What the transfer log costs the dialogue: a download of 1999 binary coordinate records through
// the engine on an in-memory line, without a log, with the log of records, and with every byte
// logged as well. The line answers at once, so the time is the program's own and nothing else.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "job/job_line.h"
#include "link/document_records.h"
#include "link/record_codecs.h"
#include "link/transfer_engine.h"
#include "link/transfer_log.h"

namespace {

constexpr int kRecords = 1999;

class MemoryPort : public LinkPort {
 public:
  std::string input;
  std::size_t BytesWaiting() override { return input.size(); }
  std::string Read(std::size_t n) override {
    std::string out = input.substr(0, n);
    input.erase(0, out.size());
    return out;
  }
  void Write(const std::string&) override {}
  void Clear(bool in, bool) override {
    if (in) input.clear();
  }
};

class StillClock : public LinkClock {
 public:
  std::int64_t now = 0;
  std::int64_t NowMs() override { return now; }
};

class NoListener : public TransferListener {
 public:
  void ShowStatus(const std::string&) override {}
  void ShowCount(int) override {}
  void TransferClosed(const TransferResult&) override {}
};

// Header 0xAA and payload with its sum, of each point of a full job.
std::vector<std::string> Records(const EditionProfile& profile) {
  std::vector<std::string> records;
  for (int i = 0; i < kRecords; ++i) {
    const std::string n = std::to_string(1000 + i) + ".125";
    std::string payload, error;
    if (!EncodeBinaryCoordinate(
            profile, MakeJobLine("P" + std::to_string(i + 1), "CODE", n, "2" + n, "3" + n), false,
            &payload, &error))
      return {};
    records.push_back(payload + char(LinkChecksum(payload)));
  }
  return records;
}

// Argument: 0 no log, 1 the log of records, 2 records and bytes.
void BM_EngineDownload1999(benchmark::State& state) {
  const EditionProfile& profile = EditionProfileFor(EditionId::Chinese);
  const std::vector<std::string> records = Records(profile);
  if (records.size() != std::size_t(kRecords)) {
    state.SkipWithError("cannot encode the job");
    return;
  }
  std::size_t logLines = 0;
  for (auto _ : state) {
    MemoryPort port;
    StillClock clock;
    NoListener listener;
    RawUnitState raw;
    DocumentRecords decode(profile, CoordUnit::Metre, raw);
    std::vector<std::string> lines;
    TransferLog log(profile, clock);
    RecordingLinkPort recording(port, log);
    TransferSettings settings;
    settings.ClosingPauseMs = 0;
    LinkPort& line = state.range(0) == 2 ? static_cast<LinkPort&>(recording) : port;
    TransferEngine engine(profile, settings, line, clock, decode, listener, &lines);
    if (state.range(0) > 0) engine.SetObserver(&log);
    engine.Start();
    for (const std::string& record : records) {
      port.input = "\xAA";
      engine.OnBytesArrived(1);
      port.input = record;
      engine.OnBytesArrived(record.size());
    }
    port.input = "\xEE";
    engine.OnBytesArrived(1);
    engine.OnTimer();
    benchmark::DoNotOptimize(lines.data());
    logLines = log.Lines().size();
  }
  state.counters["log_lines"] = double(logLines);
}

}  // namespace

BENCHMARK(BM_EngineDownload1999)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
