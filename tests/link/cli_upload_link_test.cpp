// veltran-cli upload against veltran-sim over a pty pair: the instrument ends up with every line
// of the job once, in the form it asked for, whatever goes wrong on the way.
#include <chrono>

#include "link_test_util.h"
#include "support/pty_line.h"

namespace {

// What the instrument holds after points.BDT went out in binary form: capitals, three decimals.
std::string PointsAsBinary() {
  // Differs from PointsFromBinary in the header only by the capitals of the third point's name and
  // code, "AB3" and "X" instead of "ab3" and "x".
  return Job({{"P1", "", "100.000", "200.000", "10.000"},
              {"P2", "CODE", "-12.500", "5.000", "0.000"},
              {"AB3", "X", "1.235", "2.000", "3.000"},
              {"STN-1", "TRAV", "9999999.999", "-999999.999", "0.001"}});
}

struct FormCase {
  const char* label;
  EditionId edition;
  const char* ask;
  std::string expected;
};
// Lets gtest name each case by its label in test names and failure output instead of dumping the
// struct's bytes.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.label; }

class UploadForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(UploadForm, InstrumentGetsEveryLineOnceInTheFormItAskedFor) {
  const EditionProfile& profile = EditionProfileFor(GetParam().edition);
  const std::string dir = ScratchDir();
  const std::string got = dir + "/got.BDT";
  // The simulator takes the edition by the profile's DirName, so it and the CLI speak the same
  // edition; --ask chooses the form the instrument requests for each line.
  Sim sim(dir, {"--edition", profile.DirName, "receive", "--out", got, "--ask", GetParam().ask});
  CliRun run = RunCliCommand(profile, {"upload", "--port", sim.Path(), Fixture("points.BDT")});
  EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
  EXPECT_EQ(run.Code, 0) << run.Err;
  // The fixture holds four records, so a full upload must report exactly four.
  EXPECT_NE(run.Out.find("4 records sent"), std::string::npos);
  EXPECT_EQ(FileText(got), GetParam().expected);
  EXPECT_FALSE(ProcessHolds(sim.Path()));
}

// Alternating requests: binary for lines 1 and 3, text for 2 and 4.
const std::string kAlternating = Job({{"P1", "", "100.000", "200.000", "10.000"},
                                      {"P2", "CODE", "-12.5", "5", "0"},
                                      {"AB3", "X", "1.235", "2.000", "3.000"},
                                      {"STN-1", "TRAV", "9999999.999", "-999999.999", "0.001"}});

// Not every edition meets every form: English has no alternate case and EarlyEnglish no text case.
// The text cases expect PointsFromText, where "1.23456" arrives unrounded, while binary rounds it
// to "1.235".
INSTANTIATE_TEST_SUITE_P(
    Link, UploadForm,
    ::testing::Values(FormCase{"chinese_binary", EditionId::Chinese, "binary", PointsAsBinary()},
                      FormCase{"chinese_text", EditionId::Chinese, "text", PointsFromText()},
                      FormCase{"chinese_alternate", EditionId::Chinese, "alternate", kAlternating},
                      FormCase{"english_binary", EditionId::English, "binary", PointsAsBinary()},
                      FormCase{"english_text", EditionId::English, "text", PointsFromText()},
                      FormCase{"early_binary", EditionId::EarlyEnglish, "binary", PointsAsBinary()},
                      FormCase{"early_alternate", EditionId::EarlyEnglish, "alternate",
                               kAlternating}));

struct FaultCase {
  const char* label;
  std::vector<std::string> simArgs;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }

class UploadFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(UploadFault, EveryLineIsConfirmedOnce) {
  const std::string dir = ScratchDir();
  const std::string got = dir + "/got.BDT";
  std::vector<std::string> args = {"receive", "--out", got};
  // The fault options go after "receive --out got", so the simulator reads them as options of its
  // receive command.
  args.insert(args.end(), GetParam().simArgs.begin(), GetParam().simArgs.end());
  Sim sim(dir, args);
  // No --ask is given, so the instrument keeps its default form; the expected file is the binary
  // form in capitals.
  CliRun run = RunCliCommand(EditionProfileFor(EditionId::Chinese),
                             {"upload", "--port", sim.Path(), Fixture("points.BDT")});
  EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(FileText(got), PointsAsBinary());
  // The progress line must reach "sent 4" and never "sent 5": a line resent after a wrong echo or
  // a stall is not counted a second time.
  EXPECT_NE(run.Out.find("sent 4\n"), std::string::npos);
  EXPECT_EQ(run.Out.find("sent 5\n"), std::string::npos);
}

// Each case upsets a single record, early or last, by a wrong echo or a short stall. The transfer
// must still end with exit 0 and all four lines in the file.
INSTANTIATE_TEST_SUITE_P(Link, UploadFault,
                         ::testing::Values(FaultCase{"wrong_echo_on_2", {"--bad-echo", "2"}},
                                           FaultCase{"wrong_echo_on_4", {"--bad-echo", "4"}},
                                           FaultCase{"stall_before_echo_3", {"--stall", "300@3"}}));

TEST(UploadLink, HangUpEndsWithAnErrorAfterTheConfirmedRecords) {
  const std::string dir = ScratchDir();
  const std::string got = dir + "/got.BDT";
  // "--hangup 2" has the simulator drop the line after two records.
  Sim sim(dir, {"receive", "--out", got, "--hangup", "2"});
  CliRun run = RunCliCommand(EditionProfileFor(EditionId::Chinese),
                             {"upload", "--port", sim.Path(), Fixture("points.BDT")});
  EXPECT_EQ(sim.Wait(), 5);
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("communication error after 2 of 4 records"), std::string::npos) << run.Err;
  // The file holds only the two records confirmed before the hang-up, matching the "2 of 4" in the
  // message.
  EXPECT_EQ(SplitLines(FileText(got)).size(), 2u);
  EXPECT_FALSE(ProcessHolds(sim.Path()));
}

TEST(UploadLink, FeetGoOutAsMetres) {
  const std::string dir = ScratchDir();
  const std::string job = dir + "/feet.BDT";
  // Worked conversion at 0.3048 m per foot: 328.08 gives 99.99878, shown as 99.999; 656.17 gives
  // 200.00062, shown as 200.001; 32.81 gives 10.00049, shown as 10.000.
  ASSERT_TRUE(WriteFileAtomically(job, Job({{"F1", "", "328.08", "656.17", "32.81"}})));
  // Each form gets its own simulator and output file. The expected metres have three decimals in
  // text form as well, so the conversion happens before the record is written.
  for (const char* ask : {"binary", "text"}) {
    const std::string got = dir + "/got-" + ask + ".BDT";
    Sim sim(dir, {"--edition", "english", "receive", "--out", got, "--ask", ask});
    CliRun run = RunCliCommand(EditionProfileFor(EditionId::English),
                               {"upload", "--port", sim.Path(), "--feet", job});
    EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(FileText(got), Job({{"F1", "", "99.999", "200.001", "10.000"}})) << ask;
  }
}

TEST(UploadLink, JobThatCannotBeSentAsItIsIsRefusedBeforeThePortOpens) {
  const std::string dir = ScratchDir();
  const std::string big = dir + "/big.BDT";
  // N=99999999 has eight integer digits, one more than the largest value in the fixture,
  // 9999999.999, so the job cannot go out as it stands.
  ASSERT_TRUE(WriteFileAtomically(
      big, Job({{"OK", "", "1", "2", "3"}, {"FAR", "", "99999999", "2", "3"}})));
  CliRun run = RunCliCommand(EditionProfileFor(EditionId::Chinese),
                             {"upload", "--port", dir + "/no-such-port", big});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("FAR"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Err.find("cannot open"), std::string::npos);

  const std::string empty = dir + "/empty.BDT";
  // A single line that is not a complete record still gives exit 1, as an empty job.
  ASSERT_TRUE(WriteFileAtomically(empty, "NAME ONLY\r\n"));
  run = RunCliCommand(EditionProfileFor(EditionId::Chinese),
                      {"upload", "--port", dir + "/no-such-port", empty});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("holds no complete record"), std::string::npos) << run.Err;
}

// Read by its leading number alone, a coordinate that is no number as a whole would reach the
// instrument as another value (abc as 0.000, 1.2.3 as 1.200 in binary form) or as its raw text
// (text form). The command refuses it naming the point, and never touches the line.
TEST(UploadLink, CoordinateThatIsNoNumberIsRefusedBeforeThePortOpens) {
  struct Case {
    std::vector<std::string> bad;  // N, E, Z of the point BAD
    const char* english;           // the message after "veltran-cli: upload: "
    const char* chinese;
  };
  // The cases are letters, two decimal points, a doubled sign, an exponent with trailing letters,
  // a lone sign and a comma decimal. Each sits in the second record, so the first, valid record
  // must not go out either.
  const Case cases[] = {
      {{"abc", "2", "3"},
       "Point BAD: N=abc is not a number and cannot be sent.",
       "点 BAD 的坐标 N=abc 不是数字，无法发送。"},
      {{"1", "1.2.3", "3"},
       "Point BAD: E=1.2.3 is not a number and cannot be sent.",
       "点 BAD 的坐标 E=1.2.3 不是数字，无法发送。"},
      {{"1", "2", "--1"},
       "Point BAD: Z=--1 is not a number and cannot be sent.",
       "点 BAD 的坐标 Z=--1 不是数字，无法发送。"},
      {{"1e5x", "2", "3"},
       "Point BAD: N=1e5x is not a number and cannot be sent.",
       "点 BAD 的坐标 N=1e5x 不是数字，无法发送。"},
      {{"1", "-", "3"},
       "Point BAD: E=- is not a number and cannot be sent.",
       "点 BAD 的坐标 E=- 不是数字，无法发送。"},
      {{"1", "2", "3,5"},
       "Point BAD: Z=3,5 is not a number and cannot be sent.",
       "点 BAD 的坐标 Z=3,5 不是数字，无法发送。"},
  };
  const std::string dir = ScratchDir();
  const std::string job = dir + "/bad.BDT";
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteFileAtomically(
        job, Job({{"OK", "", "1", "2", "3"}, {"BAD", "", c.bad[0], c.bad[1], c.bad[2]}})));
    for (EditionId edition : {EditionId::English, EditionId::Chinese, EditionId::EarlyEnglish}) {
      const EditionProfile& profile = EditionProfileFor(edition);
      // A real pty gives the command a port it could open; the Drain check below shows that
      // nothing was written to it.
      PtyLine line;
      CliRun run = RunCliCommand(profile, {"upload", "--port", line.Path(), job});
      EXPECT_EQ(run.Code, 1) << c.english << " " << profile.DirName;
      // EarlyEnglish shares the English wording; only the Chinese edition answers in Chinese.
      const std::string message = edition == EditionId::Chinese ? c.chinese : c.english;
      EXPECT_EQ(run.Err, "veltran-cli: upload: " + message + "\n") << profile.DirName;
      EXPECT_EQ(line.Drain(200), "") << c.english << " " << profile.DirName;
    }
  }
}

// Only a file that Open loads as a coordinate job is uploaded: a listing, even one with lines
// that look like records, would go out as points named after its first bytes.
TEST(UploadLink, ListingIsRefusedBeforeThePortOpens) {
  const std::string dir = ScratchDir();
  const std::string listing =
      JoinLinesCrLf({"--------  Observations  --------", "STN1      HA=12.3456  VA=90.0000",
                     MakeJobLine("P1", "", "1", "2", "3")});
  // A .TXT name, a mixed-case .Bdt and no extension all get the same refusal, so the decision
  // rests on the file's contents, not its name. The exit code here is 2, unlike the 1 for a bad
  // coordinate.
  for (const char* name : {"/OBS.TXT", "/OBS.Bdt", "/OBS"}) {
    const std::string path = dir + name;
    ASSERT_TRUE(WriteFileAtomically(path, listing));
    PtyLine line;
    CliRun run = RunCliCommand(EditionProfileFor(EditionId::English),
                               {"upload", "--port", line.Path(), path});
    EXPECT_EQ(run.Code, 2) << name;
    EXPECT_EQ(run.Err, "veltran-cli: upload: " + path +
                           " is not a coordinate job (.BDT); only jobs are uploaded\n");
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(line.Drain(200), "") << name;
  }
}

// The poll stops at the first answer, so a lost poll, request or echo would leave both ends
// waiting for good: --timeout (60 s unless given) ends the upload and tells the instrument.
TEST(UploadLink, SilentInstrumentEndsTheUploadAfterTheTimeLimit) {
  // Nothing ever answers on this pty, so the upload can only end by its one-second limit.
  PtyLine line;
  const auto started = std::chrono::steady_clock::now();
  CliRun run =
      RunCliCommand(EditionProfileFor(EditionId::Chinese),
                    {"upload", "--port", line.Path(), "--timeout", "1", Fixture("points.BDT")});
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Err,
            "veltran-cli: upload: no answer from the instrument for 1 s after 0 of 4 records\n");
  // The lower bound shows the full second was waited out; the upper bound shows the upload does
  // not linger long after it.
  EXPECT_GE(took, std::chrono::milliseconds(1000));
  EXPECT_LT(took, std::chrono::milliseconds(5000));
  const std::string sent = line.Drain(10);
  // The line must carry one or more 0xAA bytes and then a single 0xEE, with no record between
  // them.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent.substr(0, sent.size() - 1), std::string(sent.size() - 1, '\xAA'));
  EXPECT_EQ(sent.back(), '\xEE');
}

TEST(UploadLink, EchoLateBeyondTheTimeLimitEndsTheUploadKeepingWhatWasConfirmed) {
  const std::string dir = ScratchDir();
  const std::string got = dir + "/got.BDT";
  // A 2500 ms stall before record 2's echo overruns the one-second limit. So only P1 counts as
  // confirmed, and the message says "1 of 4".
  Sim sim(dir, {"receive", "--out", got, "--stall", "2500@2"});
  CliRun run =
      RunCliCommand(EditionProfileFor(EditionId::Chinese),
                    {"upload", "--port", sim.Path(), "--timeout", "1", Fixture("points.BDT")});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Err,
            "veltran-cli: upload: no answer from the instrument for 1 s after 1 of 4 records\n");
  EXPECT_EQ(sim.Wait(), 0) << sim.Errors();  // the end byte was waiting for it
  EXPECT_EQ(FileText(got), Job({{"P1", "", "100.000", "200.000", "10.000"}}));
  EXPECT_FALSE(ProcessHolds(sim.Path()));
}

}  // namespace
