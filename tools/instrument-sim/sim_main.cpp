// veltran-sim: a simulated total station. It sends records for a download, takes an upload and
// writes it as a job file, and can misbehave on request, on a device or on a pty pair of its own.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "sim_dialogue.h"
#include "sim_line.h"
#include "sim_records.h"
#include "veltran_version.h"

namespace {

// Printed to stdout on --help with exit 0, and to stderr after each argument error with exit 1.
const char kUsage[] =
    "usage: veltran-sim [--device DEV [--baud N] | --pty [--path-file FILE]]\n"
    "                   [--edition chinese|english|early-english] [--retry MS] [--timeout S] [-v]\n"
    "                   [--tries N] [--trace FILE] [--pace BAUD]\n"
    "                   COMMAND ...\n"
    "       veltran-sim --help | --version\n"
    "  send [--job JOB.BDT [--form binary|text|alternate]]... [--records FILE]... [FAULTS]\n"
    "       the records of a download in the order given, then the end byte\n"
    "  receive --out JOB.BDT [--ask binary|text|alternate] [FAULTS]\n"
    "       takes an upload and writes what it confirmed as a job file\n"
    "FAULTS (K counts records from 1; each fault strikes the first try of record K only)\n"
    "  --bad-sum K     send a wrong checksum          --bad-echo K   echo a wrong sum\n"
    "  --cut K         leave the checksum byte off    --noise        noise before every header\n"
    "  --together K    header and payload at once     --stall MS@K   stop MS ms inside record K\n"
    "  --hangup K      close the line after record K is through (0: before the first)\n"
    "  --give-up K     send: after the first refusal of record K go on, never send it again\n"
    "  --double K      a byte inside record K twice  --end-behind K  0xEE right behind it\n"
    "  --stray-behind K  a stray byte right behind record K's checksum byte\n"
    "  --babble K[@MS] record K with a wrong checksum, then bytes without a pause for MS ms\n"
    "                  (none or 0: until the program ends the transfer)\n"
    "  --ask-again     receive on a noisy line: ask for a record again after a silence\n"
    "                  (the rest of a record, the answer to an echo, the next poll)\n"
    "  --faults RATE [--seed N]\n"
    "                  a noisy line: each byte sent or received is hit with chance RATE\n"
    "                  (0.002: one in 500); of the hits 40% change one bit, 20% lose the\n"
    "                  byte, 20% double it, 20% put a stray byte before it; now and then\n"
    "                  (RATE/8 a byte) the instrument pauses 20-300 ms before a byte it\n"
    "                  sends. The same seed (default 1) plays the same faults on the same\n"
    "                  tries of the same records. The instrument is less patient then:\n"
    "                  sending, it waits 1 s for the answer to a record before it sends the\n"
    "                  record again, and after its end byte stays on the line until the\n"
    "                  program lets go (10 s at most); receiving, it answers a record that\n"
    "                  stops short (250 ms without a byte) with the sum of what came, the\n"
    "                  rest NUL, drops a record whose confirmation is lost or changed (never\n"
    "                  asking for it again; stderr names it), and keeps the job file up to\n"
    "                  date as records are confirmed; with --ask-again it asks for a record\n"
    "                  again where it would answer a short one or wait in vain.\n"
    "  --pace BAUD     the line runs at BAUD (ten bits a byte) even on a pty: what the sim\n"
    "                  sends arrives when it would have crossed the wire\n";

// A chance between 0 and 1 written with a point, whatever the locale.
[[nodiscard]] bool ReadRate(const std::string& text, double* value) {
  // Parsed by hand because strtod takes the decimal point from the locale. Digits before the point
  // build the whole part; each digit after it adds digit times a falling scale, so "0.002" goes 0,
  // 0.0, 0.00, 0.002. A second point, a sign or an exponent is refused, as are "." alone (no
  // digit) and anything above 1 such as "1.5".
  if (text.empty() || text.size() > 20) return false;
  double v = 0, scale = 1;
  bool point = false, digit = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
      if (point) {
        scale /= 10;
        v += (c - '0') * scale;
      } else {
        v = v * 10 + (c - '0');
      }
    } else {
      return false;
    }
  }
  if (!digit || v > 1) return false;
  *value = v;
  return true;
}

// The whole text must be a base-10 number from 0 to 100000000; negatives are refused, so an option
// whose default is -1, like --hangup, can only be set to 0 or more.
[[nodiscard]] bool ReadInt(const std::string& text, int* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < 0 || v > 100000000) return false;
  *value = int(v);
  return true;
}

// Exit code 1 marks a usage or setup error, apart from the codes the dialogue returns.
int Usage(const std::string& message) {
  std::cerr << "veltran-sim: " << message << "\n" << kUsage;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Ignored so that writing to a line whose far end is gone fails with an error, which the line
  // records as gone, instead of ending the process.
  signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string device, pathFile, command, edition = "chinese";
  bool pty = false;
  int baud = 9600;
  SimOptions o;
  std::vector<std::pair<std::string, SimForm>> jobs;
  std::vector<std::string> fixtures;
  SimForm form = SimForm::Binary;
  // -1 in faultRate and seed means not given; both parsers refuse negatives, so a given value is
  // never -1.
  double faultRate = -1;
  int seed = -1;
  // 0 means no pacing: the line runs as fast as the pty or device takes bytes.
  int pace = 0;
  std::string tracePath;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the following argument and steps past it; false when the option is the last argument.
    auto next = [&](std::string* v) {
      if (i + 1 >= args.size()) return false;
      *v = args[++i];
      return true;
    };
    auto number = [&](int* v) {
      std::string t;
      return next(&t) && ReadInt(t, v);
    };
    std::string v;
    if (a == "-h" || a == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--version") {
      std::cout << VeltranVersionLine("veltran-sim");
      return 0;
    } else if (a == "--device") {
      if (!next(&device)) return Usage("--device needs a path");
    } else if (a == "--pty") {
      pty = true;
    } else if (a == "--tries") {
      // At least one try of each record; 0 is refused.
      if (!number(&o.Tries) || o.Tries < 1) return Usage("--tries needs a number");
    } else if (a == "--trace") {
      if (!next(&tracePath)) return Usage("--trace needs a file");
    } else if (a == "--path-file") {
      if (!next(&pathFile)) return Usage("--path-file needs a path");
    } else if (a == "--baud") {
      if (!number(&baud)) return Usage("--baud needs a number");
    } else if (a == "--edition") {
      if (!next(&edition)) return Usage("--edition needs a name");
    } else if (a == "--retry") {
      if (!number(&o.RetryMs)) return Usage("--retry needs milliseconds");
    } else if (a == "--timeout") {
      int s = 0;
      if (!number(&s)) return Usage("--timeout needs seconds");
      o.TimeoutMs = s * 1000;
    } else if (a == "-v") {
      o.Verbose = true;
    } else if (a == "send" || a == "receive") {
      command = a;
    } else if (a == "--job") {
      if (!next(&v)) return Usage("--job needs a file");
      jobs.emplace_back(v, form);
    } else if (a == "--form" || a == "--ask") {
      if (!next(&v) || !ParseSimForm(v, &form))
        return Usage(a + " needs binary, text or alternate");
      if (a == "--form" && !jobs.empty()) jobs.back().second = form;
      o.Ask = form;
    } else if (a == "--records") {
      if (!next(&v)) return Usage("--records needs a file");
      fixtures.push_back(v);
      // An empty path marks a fixture slot; the fixture files fill the slots in the order given.
      jobs.emplace_back("", SimForm::Binary);  // keeps the order of the sources
    } else if (a == "--out") {
      if (!next(&o.OutPath)) return Usage("--out needs a file");
    } else if (a == "--bad-sum") {
      if (!number(&o.BadSum)) return Usage("--bad-sum needs a record number");
    } else if (a == "--bad-echo") {
      if (!number(&o.BadEcho)) return Usage("--bad-echo needs a record number");
    } else if (a == "--cut") {
      if (!number(&o.Cut)) return Usage("--cut needs a record number");
    } else if (a == "--together") {
      if (!number(&o.Together)) return Usage("--together needs a record number");
    } else if (a == "--noise") {
      o.Noise = true;
    } else if (a == "--stall") {
      if (!next(&v)) return Usage("--stall needs MS@K");
      // Both halves must be plain numbers: "500@3" stops 500 ms inside record 3.
      std::size_t at = v.find('@');
      if (at == std::string::npos || !ReadInt(v.substr(0, at), &o.StallMs) ||
          !ReadInt(v.substr(at + 1), &o.StallRecord))
        return Usage("--stall needs MS@K");
    } else if (a == "--hangup") {
      if (!number(&o.HangUpAfter)) return Usage("--hangup needs a record number");
    } else if (a == "--give-up") {
      if (!number(&o.GiveUp)) return Usage("--give-up needs a record number");
    } else if (a == "--double") {
      if (!number(&o.DoubleIn)) return Usage("--double needs a record number");
    } else if (a == "--end-behind") {
      if (!number(&o.EndBehind)) return Usage("--end-behind needs a record number");
    } else if (a == "--stray-behind") {
      if (!number(&o.StrayBehind)) return Usage("--stray-behind needs a record number");
    } else if (a == "--babble") {
      if (!next(&v)) return Usage("--babble needs K[@MS]");
      const std::size_t at = v.find('@');
      // Without @, substr(0, npos) is the whole text and BabbleMs keeps 0, meaning until the
      // program ends the transfer; "4@2000" babbles 2000 ms after record 4.
      if (!ReadInt(v.substr(0, at), &o.BabbleRecord) ||
          (at != std::string::npos && !ReadInt(v.substr(at + 1), &o.BabbleMs)))
        return Usage("--babble needs K[@MS]");
    } else if (a == "--ask-again") {
      o.AskAgain = true;
    } else if (a == "--pace") {
      if (!number(&pace) || pace < 1) return Usage("--pace needs a speed in baud");
    } else if (a == "--faults") {
      if (!next(&v) || !ReadRate(v, &faultRate))
        return Usage("--faults needs a chance from 0 to 1");
    } else if (a == "--seed") {
      if (!number(&seed)) return Usage("--seed needs a number");
    } else {
      return Usage("unknown argument " + a);
    }
  }
  if (command.empty()) return Usage("no command");
  // Exactly one of --device and --pty: both given or neither makes the two sides equal. --baud
  // takes effect only with --device.
  if (pty == !device.empty()) return Usage("give either --device DEV or --pty");
  // The profile is chosen before records are loaded, since reading a job file needs it.
  if (edition == "chinese")
    o.Profile = &EditionProfileFor(EditionId::Chinese);
  else if (edition == "english")
    o.Profile = &EditionProfileFor(EditionId::English);
  else if (edition == "early-english")
    o.Profile = &EditionProfileFor(EditionId::EarlyEnglish);
  else
    return Usage("unknown edition " + edition);

  std::vector<SimRecord> records;
  std::size_t fixture = 0;
  // Records of all sources go into one list in command-line order; each empty path takes the next
  // fixture file.
  for (const auto& [path, jobForm] : jobs) {
    std::string error;
    bool ok = path.empty() ? RecordsFromFixture(fixtures[fixture++], &records, &error)
                           : RecordsFromJob(*o.Profile, path, jobForm, &records, &error);
    if (!ok) {
      std::cerr << "veltran-sim: " << error << "\n";
      return 1;
    }
  }
  if (command == "receive" && o.OutPath.empty()) return Usage("receive needs --out JOB.BDT");

  // Without --seed the faults run on seed 1, so runs repeat by default. A rate of 0 still sends
  // every byte through the fault layer one at a time, but nothing is hit and no pause is drawn.
  if (seed >= 0 && faultRate < 0) return Usage("--seed goes with --faults");
  // Declared before the line, so the faults outlive both the line and the dialogue, which hold
  // only the raw pointer.
  std::unique_ptr<SimFaults> faults;
  if (faultRate >= 0) {
    faults = std::make_unique<SimFaults>(faultRate, std::uint64_t(seed < 0 ? 1 : seed));
    o.Faults = faults.get();
  }

  SimLine line;
  std::string error;
  if (pty ? !line.OpenPty(&error) : !line.OpenDevice(device, baud, &error)) {
    std::cerr << "veltran-sim: " << error << "\n";
    return 1;
  }
  if (pty) {
    // Whoever waits for the path there would otherwise wait in vain for a simulator that runs.
    // The file is whole before it appears and before the path is printed, so a reader who saw
    // either finds the path in it.
    if (!pathFile.empty()) {
      // Written to a side file and renamed into place, so the file appears only once complete; on
      // any failure the side file is removed.
      const std::string partial = pathFile + ".part";
      FILE* f = std::fopen(partial.c_str(), "w");
      const bool written = f && std::fprintf(f, "%s\n", line.SlavePath().c_str()) > 0;
      const bool closed = f && std::fclose(f) == 0;
      if (!written || !closed || std::rename(partial.c_str(), pathFile.c_str()) != 0) {
        std::remove(partial.c_str());
        std::cerr << "veltran-sim: cannot create " << pathFile << "\n";
        return 1;
      }
    }
    // endl flushes, so a reader on a pipe sees the path at once.
    std::cout << line.SlavePath() << std::endl;
  }
  // Faults, pacing and the trace take effect from here, before the first byte of the dialogue.
  line.SetFaults(o.Faults);
  line.SetPace(pace);
  // Every byte of the line, for comparing with what the program logged.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(nullptr, std::fclose);
  if (!tracePath.empty()) {
    trace.reset(std::fopen(tracePath.c_str(), "w"));
    if (!trace) {
      std::cerr << "veltran-sim: cannot create " << tracePath << "\n";
      return 1;
    }
    line.SetTrace(trace.get());
  }
  // The dialogue's result becomes the exit code: 0, 3, 4 or 5 as listed with RunSend and
  // RunReceive.
  return command == "send" ? RunSend(line, records, o) : RunReceive(line, o);
}
