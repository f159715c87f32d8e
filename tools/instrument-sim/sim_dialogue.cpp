#include "sim_dialogue.h"

#include <iostream>

#include "link/record_codecs.h"
#include "link/record_types.h"
#include "text/files.h"

namespace {

constexpr int kAnswerTimeoutMs = 30000;  // longer than the program's longest read time-out
constexpr int kMaxTries = 100;

const std::string kNoise = "\x55\x13\x7E\x55";

std::string Byte(unsigned char b) { return std::string(1, char(b)); }

int HangUp(SimLine& line, int k) {
  line.HangUp();
  std::cerr << "veltran-sim: hung up after record " << k << "\n";
  return 5;
}

}  // namespace

int RunSend(SimLine& line, const std::vector<SimRecord>& records, const SimOptions& o) {
  if (o.HangUpAfter == 0) {
    SleepMs(o.RetryMs);
    return HangUp(line, 0);
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const int k = int(i) + 1;
    const SimRecord& r = records[i];
    const std::string whole = r.Payload + Byte(LinkChecksum(r.Payload));
    bool faultPlayed = false;
    bool stored = false;
    for (int tries = 0; !stored; ++tries) {
      if (tries >= kMaxTries || line.Gone()) {
        std::cerr << "veltran-sim: no answer to record " << k << "\n";
        return 4;
      }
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
        if (play && o.StallRecord == k) {
          faultPlayed = true;
          line.Write(bytes.substr(0, bytes.size() / 2));
          SleepMs(o.StallMs);
          line.Write(bytes.substr(bytes.size() / 2));
        } else {
          line.Write(bytes);
        }
      }
      if (!line.ReadByte(&b, kAnswerTimeoutMs)) continue;
      if (b == AckByte) {
        stored = true;
      } else if (b == EndByte) {
        return 3;
      }
      if (o.Verbose)
        std::cerr << "veltran-sim: record " << k << (stored ? " stored" : " refused") << "\n";
    }
    if (o.HangUpAfter == k) return HangUp(line, k);
  }
  line.Write(Byte(EndByte));
  SleepMs(50);  // let the end byte reach the program before the line may close
  std::cerr << "veltran-sim: sent " << records.size() << " records\n";
  return 0;
}

int RunReceive(SimLine& line, const SimOptions& o) {
  std::vector<std::string> lines;
  int requests = 0;
  bool echoFaultPlayed = false, stallPlayed = false;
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
    unsigned char sum = LinkChecksum(record);
    if (o.BadEcho == k && !echoFaultPlayed) {
      echoFaultPlayed = true;
      sum = static_cast<unsigned char>(sum + 1);
    }
    if (o.StallRecord == k && !stallPlayed) {
      stallPlayed = true;
      SleepMs(o.StallMs);
    }
    line.Write(Byte(sum));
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
