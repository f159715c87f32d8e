// The soak: veltran-cli moves a full job (1999 points) to and from veltran-sim over a pty pair
// while the simulator hits bytes at random in both directions (--faults RATE --seed N). Each run
// must end within its time; a download must not lose or repeat a record without saying so; an
// upload must not give the instrument a line twice or out of order, and one that exits 0 must
// have sent every line. What the link cannot show the program (a value damaged so that the 8-bit
// sum still matches; a line counted as confirmed that the instrument does not hold, because it
// lost the confirmation or read a stray byte in its place) is counted and printed beside the rate.
//
// Run only these: veltran_link_tests --gtest_filter='Soak/*'  (or ctest -R '^Soak/').
// VELTRAN_SOAK_RATE=0.002 and VELTRAN_SOAK_SEEDS=1,2,3 choose other runs: every seed then goes
// both ways in binary and in text form. VELTRAN_SOAK_RECORDS=N sends N points instead of a full
// job (a full job cannot take a repeated record without cutting one off at its end);
// VELTRAN_SOAK_CLI=PATH runs another veltran-cli.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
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
};

std::string CaseName(const SoakCase& c) {
  std::string rate = c.rate;
  for (char& ch : rate)
    if (ch == '.') ch = '_';
  return std::string(c.way == Way::Download ? "download" : "upload") + "_" + c.form + "_seed" +
         std::to_string(c.seed) + "_rate" + rate;
}
void PrintTo(const SoakCase& c, std::ostream* os) { *os << CaseName(c); }

std::vector<SoakCase> SoakCases() {
  const char* rate = std::getenv("VELTRAN_SOAK_RATE");
  const char* seeds = std::getenv("VELTRAN_SOAK_SEEDS");
  std::vector<SoakCase> cases;
  if (!rate && !seeds) {
    // About 20-30 s a download and 5-15 s an upload on a 2-core machine. An upload has one
    // poll for each record, so a lost poll or answer stalls it until its --timeout: at 0.001 it
    // seldom gets through 1999 records, at 0.0002 it mostly does.
    return {SoakCase{Way::Download, "binary", 11, "0.001"},
            SoakCase{Way::Download, "text", 12, "0.001"},
            SoakCase{Way::Download, "alternate", 15, "0.001"},
            SoakCase{Way::Upload, "binary", 13, "0.001"},
            SoakCase{Way::Upload, "text", 21, "0.0002"},
            SoakCase{Way::Upload, "alternate", 22, "0.0002"}};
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

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class NoisyLine : public ::testing::TestWithParam<SoakCase> {};

TEST_P(NoisyLine, EndsInTimeAndLosesNothingUnsaid) {
  const SoakCase& c = GetParam();
  const bool download = c.way == Way::Download;
  const std::string dir = ScratchDir();
  const std::vector<std::string> job = SoakJob(Records());
  const std::string source = dir + "/source.BDT";
  ASSERT_TRUE(WriteFileAtomically(source, JoinLinesCrLf(job)));
  const std::string arrived = dir + (download ? "/downloaded.BDT" : "/instrument.BDT");
  const int bound = download ? kDownloadBoundS : kUploadBoundS;

  bool timeoutOption = false;
  if (!download) {
    timeoutOption = UploadKnowsTimeout(dir);
    if (!timeoutOption)
      std::cout << "soak: this veltran-cli has no upload --timeout; a stalled upload runs into "
                   "the soak's bound of "
                << bound << " s\n";
  }

  // The simulator outlives the program on purpose (--timeout 300): a stall must show as a stall.
  const std::string pathFile = dir + "/pty";
  // -v: the simulator names every record it stores or has refused, so that resends can be counted.
  std::vector<std::string> sim = {SimBinary(), "--pty", "--path-file", pathFile,
                                  "--retry",   "300",   "--timeout",   "300",
                                  "--faults",  c.rate,  "--seed",      std::to_string(c.seed),
                                  "-v"};
  if (download) {
    sim.insert(sim.end(), {"send", "--job", source, "--form", c.form});
  } else {
    sim.insert(sim.end(), {"receive", "--out", arrived, "--ask", c.form});
  }
  ChildProcess instrument(sim, dir + "/sim.out", dir + "/sim.err");
  ASSERT_TRUE(instrument.Started());
  std::string port;
  for (int i = 0; i < 500 && port.empty(); ++i) {
    port = TrimBytes(FileOrEmpty(pathFile));
    if (port.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(port.empty()) << "veltran-sim did not start:\n" << FileOrEmpty(dir + "/sim.err");

  std::vector<std::string> cli = {
      CliUnderTest(), download ? "download" : "upload", "--port", port, "--baud", "9600"};
  if (download) cli.insert(cli.end(), {"--idle", kIdleS});
  if (timeoutOption) cli.insert(cli.end(), {"--timeout", kUploadTimeoutS});
  cli.push_back(download ? arrived : source);

  const auto start = std::chrono::steady_clock::now();
  ChildProcess program(cli, dir + "/cli.out", dir + "/cli.err");
  ASSERT_TRUE(program.Started());
  const int code = program.WaitUpTo(bound * 1000);
  const double seconds = SecondsSince(start);
  if (code < 0) program.Kill();
  // The instrument ends once the program has let go of the line; a little later it is stopped.
  if (instrument.WaitUpTo(3000) < 0) instrument.Kill();

  const std::string out = FileOrEmpty(dir + "/cli.out");
  const std::string err = FileOrEmpty(dir + "/cli.err");
  const std::string simErr = FileOrEmpty(dir + "/sim.err");
  const std::string how = CaseName(c);
  std::ostringstream summary;
  summary << "soak: " << how << ": exit " << (code < 0 ? "none (killed)" : std::to_string(code))
          << " after " << std::fixed;
  summary.precision(1);
  summary << seconds << " s; ";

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
  if (download) summary << "; refused and sent again " << CountOf(simErr, " refused\n");
  std::cout << summary.str() << std::endl;
  RecordProperty("rate", c.rate);
  RecordProperty("seed", c.seed);
  RecordProperty("exit_code", code);
  RecordProperty("seconds", int(seconds + 0.5));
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
  } else {
    if (code == 0) {
      EXPECT_NE(out.find(std::to_string(job.size()) + " records sent"), std::string::npos)
          << how << ": exit 0 without all records sent" << context;
    }
    EXPECT_EQ(t.Repeated, 0) << how << ": the instrument got records twice" << context;
    EXPECT_EQ(t.OutOfOrder, 0) << how << ": the instrument got records out of order" << context;
  }
}

INSTANTIATE_TEST_SUITE_P(Soak, NoisyLine, ::testing::ValuesIn(SoakCases()),
                         [](const ::testing::TestParamInfo<SoakCase>& info) {
                           return CaseName(info.param);
                         });

}  // namespace
