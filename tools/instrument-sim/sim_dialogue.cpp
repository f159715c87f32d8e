#include "sim_dialogue.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "link/record_codecs.h"
#include "link/record_types.h"
#include "text/files.h"

namespace {

constexpr int kAnswerTimeoutMs = 30000;  // longer than the program's longest read time-out

// On a noisy line answers get lost, and the instrument does not wait for them that long: the
// program answers a record at most 200 ms after its last byte.
constexpr int kNoisyAnswerTimeoutMs = 1000;
// ... nor for the rest of an upload record: after this long it answers what it has.
constexpr int kNoisyRecordGapMs = 250;
// After its end byte the instrument stays on the line a while: the program may not have heard it.
constexpr int kNoisyLingerMs = 10000;
// With --ask-again: how long the instrument waits for the next poll before it asks by itself.
constexpr int kNoisyPollWaitMs = 1000;

// What a babbling line sends: headers among it. No end byte: a sim held up by a busy machine
// leaves a gap the program rightly takes for quiet, and an end byte after that would be the end.
const std::string kBabble = "\x55\xAA\x06\x13\xA0\x7E";

int SendRecords(SimLine& line, const std::vector<SimRecord>& records, const SimOptions& o);
int ReceiveRecords(SimLine& line, const SimOptions& o);
int ReceiveOnNoisyLine(SimLine& line, const SimOptions& o);

const std::string kNoise = "\x55\x13\x7E\x55";

std::string Byte(unsigned char b) { return std::string(1, char(b)); }

int HangUp(SimLine& line, int k) {
  line.HangUp();
  std::cerr << "veltran-sim: hung up after record " << k << "\n";
  return 5;
}

void ReportFaults(const SimFaults& f) {
  std::cerr << "veltran-sim: faults: sent " << f.Sent().Changed << " changed, " << f.Sent().Lost
            << " lost, " << f.Sent().Doubled << " doubled, " << f.Sent().Inserted
            << " inserted; received " << f.Received().Changed << " changed, " << f.Received().Lost
            << " lost, " << f.Received().Doubled << " doubled, " << f.Received().Inserted
            << " inserted; " << f.Pauses() << " pauses\n";
}

// Bytes without a pause for `ms` (0: until the program ends the transfer). True when the program
// sent its end byte meanwhile.
bool Babble(SimLine& line, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (std::size_t i = 0;; ++i) {
    if (ms > 0 && std::chrono::steady_clock::now() >= until) return false;
    if (line.Gone()) return false;
    line.Write(kBabble.substr(i % kBabble.size(), 1));
    unsigned char b = 0;
    if (line.ReadByte(&b, 1) && b == EndByte) return true;
  }
}

// Waits until the program lets go of the line, ends the transfer, or the time is up.
void Linger(SimLine& line, int ms) {
  line.LetGoOfProgramEnd();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          until - std::chrono::steady_clock::now())
                          .count();
    unsigned char b = 0;
    if (left <= 0 || line.Gone()) return;
    if (line.ReadByte(&b, int(left)) && b == EndByte) return;
  }
}

// A noisy upload: the instrument keeps each record as it is confirmed, in the job file too, so
// that what it holds is there whenever it is stopped.
class Journal {
 public:
  explicit Journal(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}
  ~Journal() {
    if (file_) std::fclose(file_);
  }
  bool Open() const { return file_ != nullptr; }
  void Add(const std::string& line) {
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fwrite("\r\n", 1, 2, file_);
    std::fflush(file_);
  }

 private:
  std::FILE* file_;
};

}  // namespace

int RunSend(SimLine& line, const std::vector<SimRecord>& records, const SimOptions& o) {
  const int code = SendRecords(line, records, o);
  if (o.Faults) ReportFaults(*o.Faults);
  return code;
}

int RunReceive(SimLine& line, const SimOptions& o) {
  if (!o.Faults) return ReceiveRecords(line, o);
  const int code = ReceiveOnNoisyLine(line, o);
  ReportFaults(*o.Faults);
  return code;
}

namespace {

// Receiving: echoes the sum of a record, once wrong for record --bad-echo and once after a pause
// for record --stall (the first try of that record only).
class EchoFaults {
 public:
  explicit EchoFaults(const SimOptions& o) : o_(o) {}
  void Answer(SimLine& line, const std::string& record, int k) {
    unsigned char sum = LinkChecksum(record);
    if (o_.BadEcho == k && !echoPlayed_) {
      echoPlayed_ = true;
      sum = static_cast<unsigned char>(sum + 1);
    }
    if (o_.StallRecord == k && !stallPlayed_) {
      stallPlayed_ = true;
      SleepMs(o_.StallMs);
    }
    line.Write(Byte(sum));
  }

 private:
  const SimOptions& o_;
  bool echoPlayed_ = false, stallPlayed_ = false;
};

int SendRecords(SimLine& line, const std::vector<SimRecord>& records, const SimOptions& o) {
  if (o.HangUpAfter == 0) {
    SleepMs(o.RetryMs);
    return HangUp(line, 0);
  }
  const int answerMs = o.Faults ? kNoisyAnswerTimeoutMs : kAnswerTimeoutMs;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const int k = int(i) + 1;
    const SimRecord& r = records[i];
    const std::string whole = r.Payload + Byte(LinkChecksum(r.Payload));
    bool faultPlayed = false;
    bool stored = false;
    for (int tries = 0; !stored; ++tries) {
      if (tries >= o.Tries || line.Gone()) {
        std::cerr << "veltran-sim: no answer to record " << k << "\n";
        return 4;
      }
      if (o.Faults) o.Faults->BeginTry(k, tries);
      if (o.Noise) {
        line.Write(kNoise);
        SleepMs(20);
      }
      line.Discard();
      unsigned char b = 0;
      if (o.Together == k && !faultPlayed) {
        faultPlayed = true;
        line.Write(Byte(r.Header) + whole);
        if (!line.ReadByte(&b, o.RetryMs)) continue;  // discarded, as it should be
        if (b == EndByte) return 3;
        if (b != ProceedByte) continue;
        // The program took the header alone after all: the payload is on its way already.
      } else {
        line.Write(Byte(r.Header));
        if (!line.ReadByte(&b, o.RetryMs)) continue;
        if (b == EndByte) {
          std::cerr << "veltran-sim: the program ended the transfer at record " << k << "\n";
          return 3;
        }
        if (b != ProceedByte) continue;
        if (o.Faults) line.LetGoOfProgramEnd();  // the program has the line open
        std::string bytes = whole;
        const bool play = !faultPlayed;
        if (play && o.BadSum == k) {
          bytes.back() = char(bytes.back() + 1);
          faultPlayed = true;
        }
        if (play && o.Cut == k) {
          bytes.pop_back();
          faultPlayed = true;
        }
        if (play && o.DoubleIn == k) {
          bytes.insert(bytes.size() / 2, 1, bytes[bytes.size() / 2]);
          faultPlayed = true;
        }
        if (play && o.EndBehind == k) {
          bytes += char(EndByte);
          faultPlayed = true;
        }
        if (play && o.StrayBehind == k) {
          bytes += kNoise.substr(0, 1);
          faultPlayed = true;
        }
        const bool babble = play && o.BabbleRecord == k;
        if (babble) {
          bytes.back() = char(bytes.back() + 1);
          faultPlayed = true;
        }
        if (play && o.StallRecord == k) {
          faultPlayed = true;
          line.Write(bytes.substr(0, bytes.size() / 2));
          SleepMs(o.StallMs);
          line.Write(bytes.substr(bytes.size() / 2));
        } else {
          line.Write(bytes);
        }
        if (babble && Babble(line, o.BabbleMs)) {
          std::cerr << "veltran-sim: the program ended the transfer at record " << k << "\n";
          return 3;
        }
      }
      if (!line.ReadByte(&b, answerMs)) continue;
      if (b == AckByte) {
        stored = true;
      } else if (b == EndByte) {
        return 3;
      }
      if (o.Verbose)
        std::cerr << "veltran-sim: record " << k << (stored ? " stored" : " refused") << "\n";
      if (!stored && o.GiveUp == k) {
        std::cerr << "veltran-sim: record " << k << " refused, not sent again\n";
        break;
      }
    }
    if (o.HangUpAfter == k) return HangUp(line, k);
  }
  if (o.Faults) o.Faults->BeginTry(int(records.size()) + 1, 0);
  line.Write(Byte(EndByte));
  if (o.Faults) {
    Linger(line, kNoisyLingerMs);
  } else {
    SleepMs(50);  // let the end byte reach the program before the line may close
  }
  std::cerr << "veltran-sim: sent " << records.size() << " records\n";
  return 0;
}

int ReceiveRecords(SimLine& line, const SimOptions& o) {
  std::vector<std::string> lines;
  int requests = 0;
  EchoFaults echo(o);
  for (;;) {
    const int k = int(lines.size()) + 1;
    unsigned char b = 0;
    if (!line.ReadByte(&b, o.TimeoutMs)) {
      if (line.Gone()) {
        std::cerr << "veltran-sim: the line is gone\n";
        return 4;
      }
      if (o.HangUpAfter == 0 && requests == 0) return HangUp(line, 0);
      std::cerr << "veltran-sim: the program stopped talking after " << lines.size()
                << " records\n";
      return 4;
    }
    if (b == EndByte) break;
    if (b != PollByte) continue;
    if (o.HangUpAfter == 0) return HangUp(line, 0);
    const bool text = o.Ask == SimForm::Text || (o.Ask == SimForm::Alternate && requests % 2 == 1);
    ++requests;
    line.Write(Byte(text ? ProceedTextByte : ProceedByte));
    const std::size_t want = text ? 49 : 32;
    std::string record = line.ReadBytes(want, 500);
    if (record.size() < want) continue;
    echo.Answer(line, record, k);
    if (!line.ReadByte(&b, kAnswerTimeoutMs)) continue;
    if (b == AckByte) {
      lines.push_back(JobLineFromUpload(*o.Profile, record));
      if (o.Verbose) std::cerr << "veltran-sim: record " << k << " confirmed\n";
      if (o.HangUpAfter == k) {
        // The hang-up is what was asked for; a job that could not be kept is said beside it.
        if (!WriteFileAtomically(o.OutPath, JoinLinesCrLf(lines)))
          std::cerr << "veltran-sim: cannot write " << o.OutPath << "\n";
        return HangUp(line, k);
      }
    } else if (b == EndByte) {
      break;
    }
  }
  if (!WriteFileAtomically(o.OutPath, JoinLinesCrLf(lines))) {
    std::cerr << "veltran-sim: cannot write " << o.OutPath << "\n";
    return 1;
  }
  std::cerr << "veltran-sim: received " << lines.size() << " records\n";
  return 0;
}

// The upload on a noisy line. The instrument answers a record that comes short with the sum of
// what arrived (the rest of its buffer NUL), and it never waits for a record again: a record whose
// confirmation does not come, or comes changed, is dropped, and a poll in its place is taken as
// the next poll. With --ask-again it asks for the record again instead, whenever it has waited in
// silence: for the rest of a record, for the answer to its echo, or for the next poll.
int ReceiveOnNoisyLine(SimLine& line, const SimOptions& o) {
  SimFaults& faults = *o.Faults;
  Journal journal(o.OutPath);
  if (!journal.Open()) {
    std::cerr << "veltran-sim: cannot write " << o.OutPath << "\n";
    return 1;
  }
  std::vector<std::string> lines;
  int requests = 0, exchange = 0, dropped = 0, askedAgain = 0;
  EchoFaults echo(o);
  bool pollTaken = false;
  bool text = false;
  for (int previousK = 0;;) {
    const int k = int(lines.size()) + 1;
    if (k != previousK) exchange = 0;
    previousK = k;
    faults.BeginTry(k, exchange++);
    unsigned char b = 0;
    if (!pollTaken) {
      const bool askAfterSilence = o.AskAgain && requests > 0;
      if (!line.ReadByte(&b, askAfterSilence ? kNoisyPollWaitMs : o.TimeoutMs)) {
        if (askAfterSilence && !line.Gone() && askedAgain < o.Tries) {
          ++askedAgain;
          pollTaken = true;
          continue;
        }
        std::cerr << (line.Gone() ? "veltran-sim: the line is gone after "
                                  : "veltran-sim: the program stopped talking after ")
                  << lines.size() << " records\n";
        return 4;
      }
      line.LetGoOfProgramEnd();  // the program has the line open
      if (b == EndByte) break;
      if (b != PollByte) continue;
      askedAgain = 0;
    }
    pollTaken = false;
    if (o.HangUpAfter == 0) return HangUp(line, 0);
    // Asked again, a record is asked for in the form it was asked for before.
    if (exchange == 1 || !o.AskAgain)
      text = o.Ask == SimForm::Text || (o.Ask == SimForm::Alternate && requests % 2 == 1);
    ++requests;
    line.Write(Byte(text ? ProceedTextByte : ProceedByte));
    const std::size_t want = text ? 49 : 32;
    std::string record = line.ReadBytes(want, kNoisyRecordGapMs);
    if (o.AskAgain && record.size() < want) {
      pollTaken = true;
      continue;
    }
    if (record.empty()) continue;  // the program did not hear the answer
    record.resize(want, '\0');
    echo.Answer(line, record, k);
    const bool answered = line.ReadByte(&b, kNoisyAnswerTimeoutMs);
    if (answered && b == AckByte) {
      lines.push_back(JobLineFromUpload(*o.Profile, record));
      journal.Add(lines.back());
      if (o.Verbose) std::cerr << "veltran-sim: record " << k << " confirmed\n";
      if (o.HangUpAfter == k) return HangUp(line, k);
      continue;
    }
    if (answered && b == NakByte) continue;
    if (!answered && o.AskAgain) {
      pollTaken = true;
      continue;
    }
    ++dropped;
    const bool changed = answered && b != EndByte && b != PollByte;
    std::cerr << "veltran-sim: record " << k << " dropped: "
              << (changed ? "its confirmation came changed" : "no confirmation came") << "\n";
    if (answered && b == EndByte) break;
    if (answered && b == PollByte) pollTaken = true;
  }
  if (!WriteFileAtomically(o.OutPath, JoinLinesCrLf(lines))) {
    std::cerr << "veltran-sim: cannot write " << o.OutPath << "\n";
    return 1;
  }
  std::cerr << "veltran-sim: received " << lines.size() << " records, dropped " << dropped
            << " without confirmation\n";
  return 0;
}

}  // namespace
