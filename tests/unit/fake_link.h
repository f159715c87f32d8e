// Fakes for the transfer engine: an in-memory port, a clock the test moves, scripted records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/transfer_engine.h"
#include "link/transfer_seams.h"
#include "support/hex_bytes.h"

inline std::uint8_t Sum8(const std::string& bytes) {
  unsigned s = 0;
  for (unsigned char c : bytes) s += c;
  return std::uint8_t(s);
}

// Every action of the engine on the port, in order: "AA" for a single byte written, "rec 32"
// for a record of 32 bytes, "clear io" / "clear i" / "clear o".
class FakePort : public LinkPort {
 public:
  std::string input;
  std::vector<std::string> log;
  std::vector<std::string> records;  // the multi-byte writes

  std::size_t BytesWaiting() override { return input.size(); }
  std::string Read(std::size_t n) override {
    std::string out = input.substr(0, n);
    input.erase(0, out.size());
    return out;
  }
  void Write(const std::string& bytes) override {
    if (bytes.size() == 1) {
      log.push_back(ToHex(bytes));
    } else {
      log.push_back("rec " + std::to_string(bytes.size()));
      records.push_back(bytes);
    }
  }
  void Clear(bool in, bool out) override {
    if (in) input.clear();
    log.push_back(std::string("clear ") + (in ? "i" : "") + (out ? "o" : ""));
  }
  // The log since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

class FakeClock : public LinkClock {
 public:
  std::int64_t now = 1000;
  std::int64_t NowMs() override { return now; }
};

// Received records become "type:hex" lines; lines to send become their own bytes padded with
// '.' to the record length, so a test sees which line went out in which form.
class FakeRecords : public TransferRecords {
 public:
  std::vector<std::string> encoded;  // "B:line" or "T:line"
  std::string refuseLine;            // a line that cannot be sent
  std::string damagedPayload;        // a payload whose fields no instrument sends

  RecordShape Check(RecordType, const std::string& payload, std::string* why) override {
    if (payload != damagedPayload) return RecordShape::Sound;
    if (why) *why = "damaged";
    return RecordShape::Damaged;
  }
  RecordShape Append(RecordType type, const std::string& payload,
                     std::vector<std::string>* lines) override {
    lines->push_back(std::to_string(int(type)) + ":" + ToHex(payload));
    return Check(type, payload, nullptr);
  }
  bool Encode(const JobLine& line, bool textForm, std::string* bytes, std::string* error) override {
    encoded.push_back((textForm ? "T:" : "B:") + line);
    if (!refuseLine.empty() && line == refuseLine) {
      *error = "cannot send " + line;
      return false;
    }
    std::string b = line;
    b.resize(textForm ? 49 : 32, '.');
    *bytes = b;
    return true;
  }
};

class FakeListener : public TransferListener {
 public:
  std::vector<std::string> statuses;
  std::vector<int> counts;
  std::optional<TransferResult> result;
  int closedCalls = 0;

  void ShowStatus(const std::string& text) override { statuses.push_back(text); }
  void ShowCount(int n) override { counts.push_back(n); }
  void TransferClosed(const TransferResult& r) override {
    result = r;
    ++closedCalls;
  }
};

// Bytes arrive from the instrument and the port reports them.
inline void FeedEngine(TransferEngine& engine, FakePort& port, const std::string& bytes) {
  port.input += bytes;
  engine.OnBytesArrived(port.input.size());
}

// Time passes; the engine is woken at each of its wake times on the way.
inline void AdvanceEngine(TransferEngine& engine, FakeClock& clock, std::int64_t ms) {
  const std::int64_t target = clock.now + ms;
  for (int guard = 0; guard < 100000; ++guard) {
    auto wake = engine.NextWakeMs();
    if (!wake || *wake > target) break;
    if (*wake > clock.now) clock.now = *wake;
    engine.OnTimer();
  }
  clock.now = target;
}

// One engine with its fakes, and the moves a test makes.
struct EngineRig {
  FakePort port;
  FakeClock clock;
  FakeRecords records;
  FakeListener listener;
  std::vector<std::string> lines;
  TransferEngine engine;

  EngineRig(const EditionProfile& profile, TransferSettings settings,
            std::vector<std::string> jobLines = {})
      : lines(std::move(jobLines)),
        engine(profile, settings, port, clock, records, listener, &lines) {}

  void Feed(const std::string& bytes) { FeedEngine(engine, port, bytes); }
  void Advance(std::int64_t ms) { AdvanceEngine(engine, clock, ms); }
};
