// The soak: veltran-cli moves a full job (1999 points) to and from veltran-sim over a pty pair
// while the simulator hits bytes at random in both directions (--faults RATE --seed N), and a
// download meets once each a byte doubled inside a record, an end byte and a stray byte behind
// one, and a line that babbles after a refused record; an upload meets an instrument that asks for
// a record again where its echo is due (--ask-again). Each run must end within its time; a
// download must not lose or repeat a record without saying so, nor end early with exit 0; an
// upload must confirm each line once and in order, and one that exits 0 must have sent every
// line. What the link cannot show the program (a value damaged so that the 8-bit sum and the
// record's shape still pass; a line counted as confirmed that the instrument does not hold,
// because it lost the confirmation or read a stray byte in its place; a line the instrument holds
// twice, because it read a damaged byte as a confirmation) is counted and printed beside the
// rate, and so is the time against a run of the same job on a clean line.
//
// Run only these: veltran_link_tests --gtest_filter='Soak/*'  (or ctest -R '^Soak/').
// VELTRAN_SOAK_RATE=0.002 and VELTRAN_SOAK_SEEDS=1,2,3 choose other runs: every seed then goes
// both ways in binary and in text form. VELTRAN_SOAK_RECORDS=N sends N points instead of a full
// job (a full job cannot take a repeated record without cutting one off at its end);
// VELTRAN_SOAK_PACE=9600 paces the line at that speed (veltran-sim --pace), for times that stand
// for a real line; VELTRAN_SOAK_CLI=PATH runs another veltran-cli.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

#include "link_test_util.h"
#include "soak_support.h"

namespace {

constexpr int kFullJob = 1999;
// Each run ends within this, or it has hung. A clean download of a full job takes 1-2 s, one on
// the noisy line below 20-30 s; an upload ends within 20 s or by its own --timeout.
constexpr int kDownloadBoundS = 90;
constexpr int kUploadBoundS = 60;
constexpr const char* kIdleS = "4";  // a download whose end byte was lost ends after this
constexpr const char* kUploadTimeoutS = "5";

int Records() {
  const char* n = std::getenv("VELTRAN_SOAK_RECORDS");
  const int records = n ? std::atoi(n) : 0;
  return records > 0 && records <= kFullJob ? records : kFullJob;
}

// The line's speed when it is paced; 0 when it runs as fast as the pty.
int Pace() {
  const char* pace = std::getenv("VELTRAN_SOAK_PACE");
  return pace ? std::max(0, std::atoi(pace)) : 0;
}

// A paced line takes its wire time: about 36 bytes a binary and 56 a text record, ten bits each.
// A run may take three times that and more besides.
int BoundS(int baseS, int records) {
  if (Pace() == 0) return baseS;
  return baseS + int(std::int64_t(records) * 56 * 10 * 3 / Pace());
}

std::string CliUnderTest() {
  const char* cli = std::getenv("VELTRAN_SOAK_CLI");
  return cli && *cli ? cli : CliBinary("chinese");
}

enum class Way { Download, Upload };

struct SoakCase {
  Way way;
  std::string form;  // binary, text or alternate
  int seed;
  std::string rate;
  bool askAgain = true;  // upload: the instrument asks for a record again after a silence
  int records = 0;       // how many points go; 0: Records()
  int Points() const { return records > 0 ? records : Records(); }
};

std::string CaseName(const SoakCase& c) {
  std::string rate = c.rate;
  for (char& ch : rate)
    if (ch == '.') ch = '_';
  return std::string(c.way == Way::Download ? "download" : "upload") + "_" + c.form + "_seed" +
         std::to_string(c.seed) + "_rate" + rate +
         (c.way == Way::Upload && !c.askAgain ? "_no_asking_again" : "") +
         (c.records > 0 ? "_" + std::to_string(c.records) + "_points" : "");
}

// The faults a download meets once each, spread over the job: a byte doubled inside a record,
// an end byte and a stray byte right behind one, and a second and a half of babble after a
// refused record.
std::vector<std::string> PlayedFaults(const SoakCase& c) {
  if (c.way == Way::Upload) {
    if (c.askAgain) return {"--ask-again"};
    return {};
  }
  const int n = c.Points();
  auto at = [n](int tenth) { return std::to_string(std::max(1, n * tenth / 10)); };
  return {"--double",       at(2), "--end-behind", at(4),
          "--stray-behind", at(6), "--babble",     at(8) + "@1500"};
}
void PrintTo(const SoakCase& c, std::ostream* os) { *os << CaseName(c); }

std::vector<SoakCase> SoakCases() {
  const char* rate = std::getenv("VELTRAN_SOAK_RATE");
  const char* seeds = std::getenv("VELTRAN_SOAK_SEEDS");
  std::vector<SoakCase> cases;
  if (!rate && !seeds) {
    // The rates the link is meant for (0.2%) and its worst (1%), each with the faults played
    // once. An upload whose instrument asks again after a silence gets through; one whose
    // instrument drops a record it has no answer for (the last case) stalls on a lost poll or
    // echo until its --timeout, and at 0.0002 it mostly gets through. Each case runs on a clean
    // line first, once per way and form, for the time it is held against.
    // On the pty a full job at 1% takes over two minutes (a lost byte costs the read interval of
    // 200 ms, a lost header or answer the instrument's patience): those runs send fewer points.
    return {SoakCase{Way::Download, "binary", 11, "0.002"},
            SoakCase{Way::Download, "text", 12, "0.002"},
            SoakCase{Way::Download, "alternate", 15, "0.01", true, 400},
            SoakCase{Way::Upload, "binary", 13, "0.002"},
            SoakCase{Way::Upload, "text", 21, "0.01", true, 300},
            SoakCase{Way::Upload, "alternate", 22, "0.0002", false}};
  }
  std::vector<int> seedList;
  std::stringstream list(seeds ? seeds : "1");
  for (std::string s; std::getline(list, s, ',');)
    if (!s.empty()) seedList.push_back(std::atoi(s.c_str()));
  for (int seed : seedList)
    for (Way way : {Way::Download, Way::Upload})
      for (const char* form : {"binary", "text"})
        cases.push_back(SoakCase{way, form, seed, rate ? rate : "0.001"});
  return cases;
}

// Whether this veltran-cli can end a stalled upload by itself; without it the run's bound does.
bool UploadKnowsTimeout(const std::string& dir) {
  ChildProcess probe({CliUnderTest(), "upload", "--timeout", kUploadTimeoutS}, dir + "/probe.out",
                     dir + "/probe.err");
  if (probe.WaitUpTo(10000) < 0) return false;
  const std::string said = FileOrEmpty(dir + "/probe.err");
  return said.find("unknown option '--timeout'") == std::string::npos;
}

// The records an upload counted as confirmed ("sent N" as it goes, "N records sent" at the end).
int SentCount(const std::string& out) {
  int sent = 0;
  for (const std::string& line : SplitLines(out)) {
    if (line.rfind("sent ", 0) == 0) sent = std::atoi(line.c_str() + 5);
    const std::size_t at = line.find(" records sent");
    if (at != std::string::npos) sent = std::atoi(line.c_str());
  }
  return sent;
}

// The last count the program printed ("received N" / "sent N").
std::string LastCount(const std::string& out) {
  std::string last = "none";
  for (const std::string& line : SplitLines(out))
    if (line.rfind("received ", 0) == 0 || line.rfind("sent ", 0) == 0) last = line;
  return last;
}

// The point names of the lines an upload's log says were confirmed, in the order it says so;
// empty when a confirmation does not come as the next number.
std::vector<std::string> ConfirmedNames(const std::string& log) {
  std::vector<std::string> names;
  for (const std::string& line : SplitLines(log)) {
    const std::size_t at = line.find(" sent (");
    const std::size_t record = line.find("record ");
    if (at == std::string::npos || record == std::string::npos || record > at) continue;
    if (std::atoi(line.c_str() + record + 7) != int(names.size()) + 1) return {};
    const std::size_t colon = line.find(": ", at);
    names.push_back(colon == std::string::npos ? "" : SplitJobLine(line.substr(colon + 2)).Name);
  }
  return names;
}

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// One transfer between veltran-cli and veltran-sim: its exit code (-1 when it did not end within
// its bound and was killed) and its time; the programs' output stays in `dir`.
struct SoakRun {
  int Code = -1;
  double Seconds = 0;
  bool TimeoutOption = false;
  std::string Failure;  // set when a program could not be started
};

SoakRun RunTransfer(const SoakCase& c, const std::string& dir, const std::string& source,
                    const std::string& arrived, bool faults) {
  SoakRun run;
  const bool download = c.way == Way::Download;
  const int bound = BoundS(download ? kDownloadBoundS : kUploadBoundS, c.Points());
  if (!download) {
    run.TimeoutOption = UploadKnowsTimeout(dir);
    if (!run.TimeoutOption)
      std::cout << "soak: this veltran-cli has no upload --timeout; a stalled upload runs into "
                   "the soak's bound of "
                << bound << " s\n";
  }

  // The simulator outlives the program on purpose (--timeout 300): a stall must show as a stall.
  const std::string pathFile = dir + "/pty";
  // -v: the simulator names every record it stores or has refused, so that resends can be counted.
  std::vector<std::string> sim = {SimBinary(),   "--pty",
                                  "--path-file", pathFile,
                                  "--retry",     "300",
                                  "--timeout",   "300",
                                  "--faults",    faults ? c.rate : "0",
                                  "--seed",      std::to_string(c.seed),
                                  "-v"};
  if (Pace() > 0) sim.insert(sim.end(), {"--pace", std::to_string(Pace())});
  if (download) {
    sim.insert(sim.end(), {"send", "--job", source, "--form", c.form});
  } else {
    sim.insert(sim.end(), {"receive", "--out", arrived, "--ask", c.form});
  }
  if (faults) {
    const std::vector<std::string> played = PlayedFaults(c);
    sim.insert(sim.end(), played.begin(), played.end());
  }
  ChildProcess instrument(sim, dir + "/sim.out", dir + "/sim.err");
  if (!instrument.Started()) {
    run.Failure = "veltran-sim could not be started";
    return run;
  }
  std::string port;
  for (int i = 0; i < 500 && port.empty(); ++i) {
    port = TrimBytes(FileOrEmpty(pathFile));
    if (port.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (port.empty()) {
    run.Failure = "veltran-sim did not start:\n" + FileOrEmpty(dir + "/sim.err");
    return run;
  }

  std::vector<std::string> cli = {
      CliUnderTest(), download ? "download" : "upload", "--port", port, "--baud", "9600"};
  if (download) cli.insert(cli.end(), {"--idle", kIdleS});
  if (run.TimeoutOption) cli.insert(cli.end(), {"--timeout", kUploadTimeoutS});
  // An upload's log names each line as the instrument confirms it.
  if (!download) cli.insert(cli.end(), {"--log", dir + "/cli.log"});
  cli.push_back(download ? arrived : source);

  const auto start = std::chrono::steady_clock::now();
  ChildProcess program(cli, dir + "/cli.out", dir + "/cli.err");
  if (!program.Started()) {
    run.Failure = "veltran-cli could not be started";
    return run;
  }
  run.Code = program.WaitUpTo(bound * 1000);
  run.Seconds = SecondsSince(start);
  if (run.Code < 0) program.Kill();
  // The instrument ends once the program has let go of the line; a little later it is stopped.
  if (instrument.WaitUpTo(3000) < 0) instrument.Kill();
  return run;
}

// The time of the same job the same way on a clean line, once per way, form and length.
double CleanSeconds(const SoakCase& c, const std::string& dir, const std::string& source) {
  static std::map<std::string, double> measured;
  const std::string key = std::string(c.way == Way::Download ? "download " : "upload ") + c.form +
                          " " + std::to_string(c.Points());
  if (auto it = measured.find(key); it != measured.end()) return it->second;
  const std::string cleanDir = dir + "/clean";
  std::filesystem::create_directories(cleanDir);
  const SoakRun clean = RunTransfer(c, cleanDir, source, cleanDir + "/arrived.BDT", false);
  const double seconds = clean.Code == 0 ? clean.Seconds : 0;
  measured[key] = seconds;
  return seconds;
}

class NoisyLine : public ::testing::TestWithParam<SoakCase> {};

TEST_P(NoisyLine, EndsInTimeAndLosesNothingUnsaid) {
  const SoakCase& c = GetParam();
  const bool download = c.way == Way::Download;
  const std::string dir = ScratchDir();
  const std::vector<std::string> job = SoakJob(c.Points());
  const std::string source = dir + "/source.BDT";
  ASSERT_TRUE(WriteFileAtomically(source, JoinLinesCrLf(job)));
  const std::string arrived = dir + (download ? "/downloaded.BDT" : "/instrument.BDT");
  const int bound = BoundS(download ? kDownloadBoundS : kUploadBoundS, c.Points());

  const SoakRun run = RunTransfer(c, dir, source, arrived, true);
  ASSERT_TRUE(run.Failure.empty()) << run.Failure;
  const int code = run.Code;
  const double seconds = run.Seconds;
  const double clean = CleanSeconds(c, dir, source);

  const std::string out = FileOrEmpty(dir + "/cli.out");
  const std::string err = FileOrEmpty(dir + "/cli.err");
  const std::string simErr = FileOrEmpty(dir + "/sim.err");
  const std::string how = CaseName(c);
  std::ostringstream summary;
  summary << "soak: " << how << ": exit " << (code < 0 ? "none (killed)" : std::to_string(code))
          << " after " << std::fixed;
  summary.precision(1);
  summary << seconds << " s";
  if (clean > 0) {
    summary.precision(2);
    summary << " (" << seconds / clean << " times the " << std::setprecision(1) << clean
            << " s on a clean line)";
  }
  summary << (Pace() > 0 ? ", paced at " + std::to_string(Pace()) + " baud; " : "; ");

  // A download is held against the whole job, an upload against the lines the program counted
  // as confirmed.
  std::vector<std::string> expected = job;
  std::vector<std::string> inCapitals;  // what an upload in binary form leaves
  int dropped = 0;
  if (download) {
    summary << job.size() << " sent, ";
  } else {
    if (code != 0) expected.resize(std::size_t(std::min<int>(SentCount(out), int(job.size()))));
    for (const std::string& line : expected) inCapitals.push_back(InCapitals(line));
    // The instrument asks for the form of each try; alternating, a record may come in either.
    if (c.form == "binary") expected.swap(inCapitals);
    if (c.form != "alternate") inCapitals.clear();
    dropped = CountOf(simErr, " dropped: ");
    summary << "veltran-cli confirmed " << expected.size() << " of " << job.size() << ", ";
  }
  const SoakTally t =
      TallyJob(expected, FileOrEmpty(arrived), inCapitals.empty() ? nullptr : &inCapitals);
  if (download) {
    summary << "the job holds " << t.Out << "; lost " << t.Lost << ", repeated " << t.Repeated
            << ", damaged " << t.Damaged << ", out of order " << t.OutOfOrder;
  } else {
    summary << "the instrument holds " << t.Out << "; of the confirmed: not there " << t.Lost
            << " (the instrument dropped " << dropped << " unconfirmed), damaged " << t.Damaged
            << ", repeated " << t.Repeated << ", out of order " << t.OutOfOrder;
  }
  for (const std::string& line : SplitLines(simErr))
    if (line.rfind("veltran-sim: faults: ", 0) == 0) summary << "\n  " << line.substr(13);
  // What the program told the user, beside what the line did: records it named as repeated or
  // damaged, and (a download) the records the instrument sent again after a refusal.
  const int reportedRepeats = CountOf(err, " repeats record ");
  const int reportedDamaged = CountOf(err, " looks damaged");
  summary << "\n  veltran-cli reported " << reportedRepeats << " repeated, " << reportedDamaged
          << " damaged";
  if (t.Damaged > reportedDamaged)
    summary << " (" << t.Damaged - reportedDamaged
            << " damaged values passed the sum and the shape unseen)";
  if (download) summary << "; refused and sent again " << CountOf(simErr, " refused\n");
  std::cout << summary.str() << std::endl;
  RecordProperty("rate", c.rate);
  RecordProperty("seed", c.seed);
  RecordProperty("exit_code", code);
  RecordProperty("seconds", int(seconds + 0.5));
  if (clean > 0) RecordProperty("time_ratio_percent", int(100 * seconds / clean + 0.5));
  RecordProperty("records_sent", int(job.size()));
  if (!download) RecordProperty("records_confirmed", int(expected.size()));
  RecordProperty("records_arrived", t.Out);
  RecordProperty("lost", t.Lost);
  RecordProperty("repeated", t.Repeated);
  RecordProperty("damaged", t.Damaged);
  RecordProperty("out_of_order", t.OutOfOrder);
  RecordProperty("reported_repeated", reportedRepeats);
  RecordProperty("reported_damaged", reportedDamaged);
  if (!download) RecordProperty("dropped_by_instrument", dropped);

  // The simulator's record-by-record lines (-v) left out: its last words are what matter here.
  std::string simWords;
  for (const std::string& line : SplitLines(simErr))
    if (line.find(" stored") == std::string::npos && line.find(" confirmed") == std::string::npos &&
        line.find(" refused") == std::string::npos)
      simWords += line + "\n";
  const std::string context = "\n  veltran-cli said:\n" + LastLines(out, 2) + LastLines(err, 3) +
                              "  veltran-sim said:\n" + LastLines(simWords, 4);
  ASSERT_GE(code, 0) << how << ": veltran-cli " << (download ? "download" : "upload")
                     << " did not end within " << bound << " s (last count: " << LastCount(out)
                     << "); it hangs on a noisy line" << context;
  // 0 done; 1 failed and said why; 3 done with records reported; 4 ended by --idle.
  EXPECT_TRUE(code == 0 || code == 1 || code == 3 || (download && code == 4))
      << how << ": unexpected exit code " << code << context;
  if (code != 0) {
    EXPECT_FALSE(err.empty()) << how << ": exit " << code << " without a word";
  }
  if (download) {
    const bool spoke = code != 0 || !err.empty();
    EXPECT_TRUE(spoke || (t.Lost == 0 && t.Repeated == 0 && t.OutOfOrder == 0))
        << how << ": " << t.Lost << " records lost, " << t.Repeated << " repeated and "
        << t.OutOfOrder << " out of order, yet veltran-cli exited 0 and said nothing" << context;
    EXPECT_TRUE(code != 0 || t.Lost == 0)
        << how << ": " << t.Lost << " records lost, yet veltran-cli exited 0" << context;
    EXPECT_LE(t.Repeated, reportedRepeats)
        << how << ": records repeated that veltran-cli did not name" << context;
  } else {
    if (code == 0) {
      EXPECT_NE(out.find(std::to_string(job.size()) + " records sent"), std::string::npos)
          << how << ": exit 0 without all records sent" << context;
    }
    // The upload confirms each line once and in order. The instrument may still hold one twice
    // (a byte damaged into 0x00 after a wrong echo is a confirmation the PC never sent): that is
    // counted above, not held against the program.
    std::vector<std::string> inOrder;
    for (std::size_t i = 0; i < std::size_t(SentCount(out)) && i < job.size(); ++i)
      inOrder.push_back(UpperAscii(SplitJobLine(job[i]).Name));
    std::vector<std::string> confirmed = ConfirmedNames(FileOrEmpty(dir + "/cli.log"));
    for (std::string& name : confirmed) name = UpperAscii(name);
    EXPECT_EQ(confirmed, inOrder) << how << ": lines confirmed twice or out of order" << context;
    // A confirmed line the instrument lacks is one whose confirmation it did not get whole (the
    // limit of the protocol); any other would be a record the upload lost without seeing it.
    EXPECT_LE(t.Lost, dropped) << how << ": confirmed lines the instrument lacks, though it "
                               << "dropped fewer for a lost confirmation" << context;
    EXPECT_EQ(t.OutOfOrder, 0) << how << ": the instrument got records out of order" << context;
  }
}

INSTANTIATE_TEST_SUITE_P(Soak, NoisyLine, ::testing::ValuesIn(SoakCases()),
                         [](const ::testing::TestParamInfo<SoakCase>& info) {
                           return CaseName(info.param);
                         });

}  // namespace
