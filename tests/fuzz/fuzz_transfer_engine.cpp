// The transfer dialogue (TransferEngine) driven by a script of events read from the input: bytes
// from the instrument (loose bytes, whole records, requests, echoes), notifications that come late,
// time passing, Cancel, Ctrl+C and line errors, in either direction and each edition, with an
// in-memory port, a clock the script moves and the real record codecs behind a recorder.
//
// Whatever the script does: a record is stored only right after its header, payload and matching
// checksum byte were read, and each stored record is acknowledged; an upload sends line after
// line in order, each as the codec encodes it, and counts a line only when the instrument echoed
// its sum; the engine writes nothing but the dialogue's bytes, never asks to be woken in a busy
// loop, and once Cancel has been pressed until it is honoured, it closes: the end signal comes
// exactly once, matches how the dialogue ended, and afterwards the port is left alone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "fuzz_support.h"
#include "link/document_records.h"
#include "link/record_conversion.h"
#include "link/transfer_engine.h"
#include "rawconv/raw_records.h"

namespace {

using fuzz::kHeaders;
using fuzz::KnownHeader;

std::uint8_t Sum(const std::string& bytes) {
  unsigned s = 0;
  for (unsigned char c : bytes) s += c;
  return static_cast<std::uint8_t>(s);
}

const KnownHeader* HeaderOf(RecordType type) {
  for (const KnownHeader& k : kHeaders)
    if (k.Type == type) return &k;
  return nullptr;
}

// The script, byte by byte; zeros once it is used up.
class Script {
 public:
  Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Bytes(std::size_t n) {
    std::string out;
    while (out.size() < n && at_ < size_) out += static_cast<char>(data_[at_++]);
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The state every fake shares, so that each can check what the others saw.
struct Trace {
  std::string Read;                  // every byte the engine read, in order
  std::string LastRead;              // what the last Read call returned
  std::vector<std::string> Written;  // every write
  std::string LastRecord;            // the last multi-byte write (upload)
  int Appended = 0;
  std::optional<DocumentKind> LastAppendedKind;
  int Acks = 0;                          // 0x00 written
  std::vector<std::string> EchoAtAck;    // for each 0x00 written: what the last read returned
  std::vector<std::string> RecordAtAck;  // ... and the record sent last
  int ClosedCalls = 0;
  bool PortTouchedAfterClose = false;
};

class RecordingPort : public LinkPort {
 public:
  explicit RecordingPort(Trace& t) : t_(t) {}
  std::string input;

  std::size_t BytesWaiting() override {
    Touch();
    return input.size();
  }
  std::string Read(std::size_t n) override {
    Touch();
    std::string out = input.substr(0, n);
    input.erase(0, out.size());
    t_.Read += out;
    t_.LastRead = out;
    return out;
  }
  void Write(const std::string& bytes) override {
    Touch();
    t_.Written.push_back(bytes);
    if (bytes.size() > 1) t_.LastRecord = bytes;
    if (bytes == std::string(1, '\0')) {
      t_.EchoAtAck.push_back(t_.LastRead);
      t_.RecordAtAck.push_back(t_.LastRecord);
    }
  }
  void Clear(bool in, bool) override {
    Touch();
    if (in) input.clear();
  }

 private:
  void Touch() {
    if (t_.ClosedCalls > 0) t_.PortTouchedAfterClose = true;
  }
  Trace& t_;
};

class ScriptClock : public LinkClock {
 public:
  std::int64_t now = 5000;
  std::int64_t NowMs() override { return now; }
};

// The real records of the edition behind a recorder that checks each stored record against the
// bytes the engine read just before.
class CheckedRecords : public TransferRecords {
 public:
  CheckedRecords(const EditionProfile& p, CoordUnit unit, Trace& t, bool download)
      : profile_(p), real_(p, unit, units_), t_(t), download_(download) {}

  RecordShape Check(RecordType type, const std::string& payload, std::string* why) override {
    FUZZ_CHECK(download_ && HeaderOf(type), "payload", payload);
    return real_.Check(type, payload, why);
  }

  RecordShape Append(RecordType type, const std::string& payload,
                     std::vector<std::string>* lines) override {
    const KnownHeader* known = HeaderOf(type);
    FUZZ_CHECK(download_ && known, "payload", payload);
    FUZZ_CHECK(type != RecordType::RawObservation || profile_.RawRecords, profile_.DirName,
               payload);
    const std::size_t length = known->Length;
    FUZZ_CHECK(payload.size() == length, profile_.DirName, payload);
    // Header, payload and checksum byte are the last bytes read, the sum matches.
    const std::string& read = t_.Read;
    FUZZ_CHECK(read.size() >= length + 2, "read", read);
    FUZZ_CHECK(read.compare(read.size() - length - 1, length, payload) == 0, "read", read,
               "payload", payload);
    FUZZ_CHECK(static_cast<std::uint8_t>(read.back()) == Sum(payload), "read", read, "payload",
               payload);
    FUZZ_CHECK(static_cast<std::uint8_t>(read[read.size() - length - 2]) == known->Header, "read",
               read);
    ++t_.Appended;
    t_.LastAppendedKind = type == RecordType::BinaryCoordinate || type == RecordType::TextCoordinate
                              ? DocumentKind::CoordinateJob
                              : DocumentKind::ObservationListing;
    return real_.Append(type, payload, lines);
  }

  bool Encode(const JobLine& line, bool textForm, std::string* bytes, std::string* error) override {
    FUZZ_CHECK(!download_, "line", line);
    return real_.Encode(line, textForm, bytes, error);
  }

 private:
  const EditionProfile& profile_;
  RawUnitState units_;
  DocumentRecords real_;
  Trace& t_;
  bool download_;
};

class CountingListener : public TransferListener {
 public:
  explicit CountingListener(Trace& t) : t_(t) {}
  std::vector<int> counts;
  std::optional<TransferResult> result;

  void ShowStatus(const std::string&) override {}
  void ShowCount(int n) override { counts.push_back(n); }
  void TransferClosed(const TransferResult& r) override {
    result = r;
    ++t_.ClosedCalls;
  }

 private:
  Trace& t_;
};

// Job lines to upload: plain, lower case, GBK, out of the packed range, feet, too long as metres.
const char* const kLines[] = {
    "P1       TREE     100.000     200.000     10.000      ",
    "p2                -12.5       0.005       9999999.999 ",
    "OUT      X        10000000.00 1           2           ",
    "F1       FT       328.08      -328.08     0           ",
    "\xB2\xE2\xC1\xBF     \xB5\xE3       1.5         2.5         3.5         ",
    "Z        0        0           0           0           ",
    "T        T        99999999999 1           1           ",
    "N        +*$&@!_/ 1.9995      99.9996     -0.0005     ",
};

struct Rig {
  const EditionProfile& profile;
  bool download;
  CoordUnit unit;
  Trace trace;
  RecordingPort port{trace};
  ScriptClock clock;
  CheckedRecords records;
  CountingListener listener{trace};
  std::vector<std::string> lines;
  std::vector<std::string> jobLines;  // what an upload sends, as it was before the transfer
  TransferEngine engine;
  DocumentKind initialKind;
  bool startFailed = false;
  bool lineError = false;

  Rig(const EditionProfile& p, const TransferSettings& s, CoordUnit u, std::vector<std::string> job)
      : profile(p),
        download(s.Direction == TransferDirection::Download),
        unit(u),
        records(p, u, trace, download),
        lines(std::move(job)),
        jobLines(lines),
        engine(p, s, port, clock, records, listener, &lines),
        initialKind(s.InitialKind) {}

  void Deliver(const std::string& bytes, bool notify) {
    port.input += bytes;
    if (notify && !port.input.empty()) engine.OnBytesArrived(port.input.size());
    Check();
  }

  // Time passes; the engine is woken at each of its wake times on the way.
  void Advance(std::int64_t ms) {
    const std::int64_t target = clock.now + ms;
    int sameTime = 0;
    for (;;) {
      const std::optional<std::int64_t> wake = engine.NextWakeMs();
      if (!wake || *wake > target) break;
      if (*wake > clock.now) {
        clock.now = *wake;
        sameTime = 0;
      }
      FUZZ_CHECK(++sameTime < 20, "the engine asks to be woken again and again at the same time");
      engine.OnTimer();
      Check();
    }
    clock.now = target;
  }

  // What must hold after every event.
  void Check() {
    FUZZ_CHECK(trace.ClosedCalls <= 1, profile.DirName);
    FUZZ_CHECK(!trace.PortTouchedAfterClose, profile.DirName);
    FUZZ_CHECK(engine.Finished() == (trace.ClosedCalls == 1), profile.DirName);
    CheckWrites();
    if (download) {
      FUZZ_CHECK(engine.RecordCount() == trace.Appended, profile.DirName);
      FUZZ_CHECK(trace.Acks == trace.Appended, profile.DirName);
    } else {
      FUZZ_CHECK(engine.RecordCount() == trace.Acks, profile.DirName);
      FUZZ_CHECK(lines == jobLines, profile.DirName);  // an upload never changes the job
    }
    FUZZ_CHECK(listener.counts.size() == static_cast<std::size_t>(engine.RecordCount()),
               profile.DirName);
    for (std::size_t i = 0; i < listener.counts.size(); ++i)
      FUZZ_CHECK(listener.counts[i] == static_cast<int>(i) + 1, profile.DirName);
  }

  void CheckWrites() {
    for (; checkedWrites_ < trace.Written.size(); ++checkedWrites_) {
      const std::string& w = trace.Written[checkedWrites_];
      if (w.size() > 1) {
        // An upload record: the line the dialogue is at, in the form asked for, as encoded.
        FUZZ_CHECK(!download && (w.size() == 32 || w.size() == 49), profile.DirName, "write", w);
        const std::size_t index = static_cast<std::size_t>(acksSeen_);
        FUZZ_CHECK(index < jobLines.size(), profile.DirName, "write", w);
        std::string expected, error;
        FUZZ_CHECK(
            EncodeUploadRecord(profile, jobLines[index], w.size() == 49, unit, &expected, &error),
            profile.DirName, jobLines[index]);
        FUZZ_CHECK(w.size() == 32 ? w.substr(0, 31) == expected.substr(0, 31) : w == expected,
                   profile.DirName, "write", w, "expected", expected);
        lastRecord_ = w;
        continue;
      }
      const std::uint8_t b = static_cast<std::uint8_t>(w[0]);
      if (download) {
        FUZZ_CHECK(b == 0xBB || b == 0x00 || b == 0xFF || b == 0xEE, profile.DirName, "write", w);
      } else {
        FUZZ_CHECK(b == 0xAA || b == 0x00 || b == 0xFF || b == 0xEE, profile.DirName, "write", w);
      }
      if (b == 0x00) {
        const std::size_t ack = static_cast<std::size_t>(acksSeen_++);
        if (!download) {
          // Confirmed only on the instrument's echo of the sum of the record just sent.
          const std::string& echo = trace.EchoAtAck[ack];
          const std::string& record = trace.RecordAtAck[ack];
          FUZZ_CHECK(record == lastRecord_ && !record.empty(), profile.DirName);
          FUZZ_CHECK(echo.size() == 1 && static_cast<std::uint8_t>(echo[0]) == Sum(record),
                     profile.DirName, "echo", echo, "record", record);
          FUZZ_CHECK(static_cast<std::size_t>(acksSeen_) <= jobLines.size(), profile.DirName);
        }
      }
    }
    trace.Acks = acksSeen_;
  }

  // How the transfer ended must match what happened.
  void CheckEnd() {
    FUZZ_CHECK(engine.Finished() && trace.ClosedCalls == 1 && listener.result, profile.DirName);
    const TransferResult& r = *listener.result;
    FUZZ_CHECK(r.RecordCount == engine.RecordCount(), profile.DirName);
    const std::string lastWrite = trace.Written.empty() ? std::string() : trace.Written.back();
    switch (r.End) {
      case TransferEnd::PortNotOpened:
        FUZZ_CHECK(startFailed && trace.Written.empty(), profile.DirName);
        break;
      case TransferEnd::InstrumentEnded:
        FUZZ_CHECK(download && trace.LastRead == "\xEE", profile.DirName, "last read",
                   trace.LastRead);
        break;
      case TransferEnd::AllSent:
        FUZZ_CHECK(!download && static_cast<std::size_t>(trace.Acks) == jobLines.size(),
                   profile.DirName);
        FUZZ_CHECK(lastWrite == "\xEE", profile.DirName, "last write", lastWrite);
        break;
      case TransferEnd::RecordRefused: {
        FUZZ_CHECK(!download && static_cast<std::size_t>(trace.Acks) < jobLines.size(),
                   profile.DirName);
        std::string bytes, error;
        const JobLine& line = jobLines[static_cast<std::size_t>(trace.Acks)];
        FUZZ_CHECK(!EncodeUploadRecord(profile, line, false, unit, &bytes, &error) ||
                       !EncodeUploadRecord(profile, line, true, unit, &bytes, &error),
                   profile.DirName, line);
        break;
      }
      case TransferEnd::EndedAfterRefusal:
        FUZZ_CHECK(download && trace.LastRead == "\xEE", profile.DirName, "last read",
                   trace.LastRead);
        break;
      case TransferEnd::NoAnswer: FUZZ_CHECK(!download, profile.DirName); break;
      case TransferEnd::LineError: FUZZ_CHECK(lineError, profile.DirName); break;
      case TransferEnd::Cancelled: break;
    }
    if (startFailed) FUZZ_CHECK(r.End == TransferEnd::PortNotOpened, profile.DirName);
    // The kind of the last stored record; the window's own kind when none was stored.
    FUZZ_CHECK(r.Kind == trace.LastAppendedKind.value_or(initialKind), profile.DirName);
  }

 private:
  std::size_t checkedWrites_ = 0;
  int acksSeen_ = 0;
  std::string lastRecord_;
};

void RunScript(Rig& rig, Script& script) {
  const bool earlyEnglish = rig.profile.Id == EditionId::EarlyEnglish;
  for (int step = 0; step < 400 && !script.Done(); ++step) {
    switch (script.Next() % 10) {
      case 0: rig.Deliver(script.Bytes(script.Next() % 8 + 1), true); break;
      case 1: rig.Deliver(script.Bytes(script.Next() % 4 + 1), false); break;
      case 2: rig.Deliver(std::string(), true); break;
      case 3: {
        // A record as the instrument sends it: header, then payload and checksum byte.
        const KnownHeader& k = kHeaders[script.Next() % (earlyEnglish ? 7 : 8)];
        std::string payload = script.Bytes(k.Length);
        payload.resize(k.Length, '\0');
        const std::uint8_t how = script.Next();
        const char sum = static_cast<char>(Sum(payload) + ((how & 1) ? 0 : 1 + (how >> 4)));
        const std::string body = payload + sum;
        switch ((how >> 1) & 3) {
          case 0:
            rig.Deliver(std::string(1, static_cast<char>(k.Header)), true);
            rig.Deliver(body, true);
            break;
          case 1:
            rig.Deliver(std::string(1, static_cast<char>(k.Header)), true);
            rig.Deliver(body.substr(0, body.size() / 2), true);
            rig.Advance(how & 8 ? 150 : 250);
            rig.Deliver(body.substr(body.size() / 2), true);
            break;
          case 2: rig.Deliver(std::string(1, static_cast<char>(k.Header)) + body, true); break;
          default:
            rig.Deliver(std::string(1, static_cast<char>(k.Header)), true);
            rig.Deliver(body.substr(0, body.size() - 1), true);
            break;
        }
        break;
      }
      case 4: rig.Deliver(std::string(1, (script.Next() & 1) ? '\xBB' : '\xB7'), true); break;
      case 5: {
        const std::uint8_t off = script.Next() & 1;
        rig.Deliver(std::string(1, static_cast<char>(Sum(rig.trace.LastRecord) + off)), true);
        break;
      }
      case 6: rig.Advance(script.Next() * 4); break;
      case 7:
        if (auto wake = rig.engine.NextWakeMs()) rig.Advance(*wake - rig.clock.now);
        break;
      case 8:
        rig.engine.OnCancel();
        rig.Check();
        break;
      default:
        switch (script.Next() % 4) {
          case 0: rig.engine.OnInterrupt(); break;
          case 1:
            if (!rig.engine.Finished()) rig.lineError = true;
            rig.engine.OnLineError();
            break;
          case 2: rig.Deliver("\xEE", true); break;
          default: rig.Advance(25000); break;
        }
        rig.Check();
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Script script(data, size);
  const std::uint8_t setup = script.Next();
  const auto& profiles = AllEditionProfiles();
  const EditionProfile& profile = *profiles[(setup & 3) % profiles.size()];
  TransferSettings settings;
  settings.Direction = (setup >> 2) & 1 ? TransferDirection::Upload : TransferDirection::Download;
  settings.InitialKind =
      (setup >> 3) & 1 ? DocumentKind::ObservationListing : DocumentKind::CoordinateJob;
  settings.ClosingPauseMs = (setup >> 4) & 1 ? 2000 : 0;
  settings.MessagePauseMs = (setup >> 5) & 1 ? 2000 : 0;
  const bool startFails = (setup >> 6) == 3;
  const CoordUnit unit = script.Next() & 1 ? CoordUnit::Feet : CoordUnit::Metre;
  if (settings.Direction == TransferDirection::Upload)
    settings.InitialKind = DocumentKind::CoordinateJob;

  std::vector<std::string> job;
  if (settings.Direction == TransferDirection::Upload) {
    const int count = script.Next() % 6;
    for (int i = 0; i < count; ++i)
      job.push_back(kLines[script.Next() % (sizeof kLines / sizeof kLines[0])]);
  }
  Rig rig(profile, settings, unit, job);
  if (startFails) {
    rig.startFailed = true;
    rig.engine.StartFailed();
  } else {
    rig.engine.Start();
  }
  rig.Check();
  RunScript(rig, script);

  // The user presses Cancel until the dialog goes; it must go, and only once.
  for (int round = 0; round < 6 && !rig.engine.Finished(); ++round) {
    rig.engine.OnCancel();
    rig.Check();
    rig.Advance(30000);
  }
  rig.CheckEnd();
  if (std::getenv("VELTRAN_FUZZ_TRACE")) {
    // To follow a run by hand: what went over the line and how it ended.
    std::string written;
    for (const std::string& w : rig.trace.Written)
      written += (written.empty() ? "" : " | ") + fuzz::Hex(w);
    std::fprintf(stderr, "%s %s: end %d, %d records; read %s; written %s\n", profile.DirName,
                 rig.download ? "download" : "upload", static_cast<int>(rig.listener.result->End),
                 rig.engine.RecordCount(), fuzz::Hex(rig.trace.Read).c_str(), written.c_str());
  }

  // Nothing that comes after the end reaches the port or ends the transfer again.
  rig.Deliver("\xAA\xBB", true);
  rig.engine.OnTimer();
  rig.engine.OnCancel();
  rig.engine.OnInterrupt();
  rig.engine.OnLineError();
  rig.Advance(60000);
  FUZZ_CHECK(rig.trace.ClosedCalls == 1 && !rig.trace.PortTouchedAfterClose, profile.DirName);
  return 0;
}
