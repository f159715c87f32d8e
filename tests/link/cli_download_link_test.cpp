// veltran-cli download against veltran-sim over a pty pair: every record arrives once, in order,
// whatever the instrument does wrong, and the port is closed at the end.
#include "link_test_util.h"
#include "support/pty_line.h"

namespace {

struct EditionCase {
  const char* label;
  EditionId id;
};
// gtest calls this overload when it prints a parameter value, such as in failure messages, so an
// edition shows as its label instead of as raw struct bytes.
void PrintTo(const EditionCase& c, std::ostream* os) { *os << c.label; }

// Each TEST_P of DownloadEachEdition runs once for each of these three editions.
const EditionCase kEditions[] = {{"chinese", EditionId::Chinese},
                                 {"english", EditionId::English},
                                 {"early_english", EditionId::EarlyEnglish}};

class DownloadEachEdition : public ::testing::TestWithParam<EditionCase> {
 protected:
  // Looked up afresh from the current parameter; DirName is passed to the simulator, and
  // RawRecords and TextObservationForm choose what the observation test expects.
  const EditionProfile& Profile() const { return EditionProfileFor(GetParam().id); }
  // Runs the simulator with `simArgs` and the download into OUT; checks the common ends.
  CliRun Download(const std::vector<std::string>& simArgs, const std::string& out,
                  std::vector<std::string> cliArgs = {}) {
    // The edition option comes before simArgs, so the simulator's subcommand and its options
    // follow it.
    std::vector<std::string> args = {"--edition", Profile().DirName};
    args.insert(args.end(), simArgs.begin(), simArgs.end());
    // The simulator starts before the CLI so that sim.Path() names a live pty that can be passed
    // as --port.
    Sim sim(dir_, args);
    EXPECT_FALSE(sim.Path().empty());
    std::vector<std::string> cli = {"download", "--port", sim.Path()};
    cli.insert(cli.end(), cliArgs.begin(), cliArgs.end());
    // The output file goes last, so any options in cliArgs stay ahead of the positional argument.
    cli.push_back(out);
    CliRun run = RunCliCommand(Profile(), cli);
    // The simulator is waited for only after the CLI has returned. A nonzero exit prints the
    // simulator's error text.
    EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
    // Once both programs have ended, no process may still hold the pty, which shows the download
    // closed the port.
    EXPECT_FALSE(ProcessHolds(sim.Path()));
    return run;
  }
  // Each test gets a fresh scratch directory when its fixture object is built.
  std::string dir_ = ScratchDir();
};

TEST_P(DownloadEachEdition, CoordinatesInBinaryFormBecomeTheSortedJob) {
  const std::string out = dir_ + "/out.BDT";
  CliRun run = Download({"send", "--job", Fixture("points.BDT"), "--form", "binary"}, out);
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(FileText(out), PointsFromBinary());
  // The trailing newline keeps a longer count such as "received 40" from matching.
  EXPECT_NE(run.Out.find("received 4\n"), std::string::npos);
  EXPECT_NE(run.Out.find("4 records: coordinate job"), std::string::npos);
}

TEST_P(DownloadEachEdition, CoordinatesInTextFormKeepTheirTexts) {
  const std::string out = dir_ + "/out.BDT";
  CliRun run = Download({"send", "--job", Fixture("points.BDT"), "--form", "text"}, out);
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(FileText(out), PointsFromText());
}

TEST_P(DownloadEachEdition, ObservationRecordsOfEveryTypeBecomeAListing) {
  const bool raw = Profile().RawRecords;
  std::vector<std::string> sim = {"send", "--records", Fixture("observations.rec")};
  // Raw records are sent after the observations, so their two lines end the listing; the checks
  // further down rely on that order.
  if (raw) sim.insert(sim.end(), {"--records", Fixture("raw.rec")});
  const std::string out = dir_ + "/out.TXT";
  CliRun run = Download(sim, out);
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_NE(run.Out.find("observation listing"), std::string::npos);
  std::vector<std::string> lines = SplitLines(FileText(out));
  const std::string separator(60, '-');
  // The listing shows five separator lines of 60 dashes, whatever the edition.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), separator), 5);
  if (Profile().TextObservationForm == TextObservationFormKind::OneLine) {
    // 7 lines of the binary record, 2 for each text record, one for each raw record.
    EXPECT_EQ(lines.size(), 7u + 8u + (raw ? 2u : 0u));
    for (const char* expected :
         {"Pt.:P1 Tgt.h:1.500m N:1000.000m E:2000.000m Z:50.000m Code:CODE",
          "Pt.:P4 Tgt.h:1.400m HAR:45.3015 ZA:90.0000 Sdist:123.450m Code:C4",
          "Pt.:P5 Tgt.h:1.600m HAR:0.0015 ZA:90.0000 Code:C5",
          "Pt.:STN1 Ins.h:1.450m N0:100.000m E0:200.000m Z0:10.000m Code:S"})
      EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  } else {
    // In the other form, each of the four text records takes five lines instead of two: 7 + 4 × 5
    // = 27.
    EXPECT_EQ(lines.size(), 7u + 4u * 5u);
  }
  if (raw) {
    EXPECT_EQ(lines[lines.size() - 2], "INST: GTS-700,V1.2,NoS1234567");
    EXPECT_EQ(lines.back(), "JOB:  JOB1");
  }
}

// The instance prefix "Link" groups these tests with the other suites instantiated under the same
// prefix.
INSTANTIATE_TEST_SUITE_P(Link, DownloadEachEdition, ::testing::ValuesIn(kEditions));

// The instrument's faults: each costs a refused or ignored try, never a record.
struct FaultCase {
  const char* label;
  // Appended after the send arguments, so each fault changes one try of one record in an otherwise
  // identical alternate-form job.
  std::vector<std::string> simArgs;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }

// No shared state: each test makes its own directory and simulator.
class DownloadFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DownloadFault, EveryRecordArrivesOnceInOrder) {
  const std::string dir = ScratchDir();
  std::vector<std::string> args = {"send", "--job", Fixture("points.BDT"), "--form", "alternate"};
  args.insert(args.end(), GetParam().simArgs.begin(), GetParam().simArgs.end());
  Sim sim(dir, args);
  const std::string out = dir + "/out.BDT";
  CliRun run =
      RunCliCommand(EditionProfileFor(EditionId::Chinese), {"download", "--port", sim.Path(), out});
  EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
  EXPECT_EQ(run.Code, 0) << run.Err;
  // Alternate forms: records 1 and 3 binary, 2 and 4 text.
  EXPECT_EQ(FileText(out), Job({{"P1", "", "100.000", "200.000", "10.000"},
                                {"P2", "CODE", "-12.5", "5", "0"},
                                {"ab3", "x", "1.235", "2.000", "3.000"},
                                {"STN-1", "TRAV", "9999999.999", "-999999.999", "0.001"}}));
  EXPECT_NE(run.Out.find("received 4\n"), std::string::npos);
  // A refused or ignored try is not counted, so a retried record never pushes the count past four.
  EXPECT_EQ(run.Out.find("received 5\n"), std::string::npos);
  EXPECT_FALSE(ProcessHolds(sim.Path()));
}

// By their labels, the longer stall inside record 2 is refused and retried, and the shorter one
// inside record 4 is accepted. Both still end with the same four records.
INSTANTIATE_TEST_SUITE_P(
    Link, DownloadFault,
    ::testing::Values(FaultCase{"wrong_checksum_on_2", {"--bad-sum", "2"}},
                      FaultCase{"checksum_left_off_on_3", {"--cut", "3"}},
                      FaultCase{"noise_between_records", {"--noise"}},
                      FaultCase{"header_and_payload_together_on_1", {"--together", "1"}},
                      FaultCase{"stall_inside_record_2_refused", {"--stall", "400@2"}},
                      FaultCase{"short_stall_inside_record_4_accepted", {"--stall", "120@4"}}));

// The simulator hangs up after two records.
TEST(DownloadLink, HangUpKeepsWhatArrivedAndFails) {
  const std::string dir = ScratchDir();
  Sim sim(dir, {"send", "--job", Fixture("points.BDT"), "--hangup", "2"});
  const std::string out = dir + "/out.BDT";
  CliRun run =
      RunCliCommand(EditionProfileFor(EditionId::Chinese), {"download", "--port", sim.Path(), out});
  // The simulator exits with 5 when it hangs up, and the CLI exits with 1, yet the two records
  // already received are written.
  EXPECT_EQ(sim.Wait(), 5);
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(run.Err.find("communication error after 2 records"), std::string::npos) << run.Err;
  EXPECT_EQ(FileText(out), Job({{"P1", "", "100.000", "200.000", "10.000"},
                                {"P2", "CODE", "-12.500", "5.000", "0.000"}}));
  EXPECT_FALSE(ProcessHolds(sim.Path()));
}

TEST(DownloadLink, FeetConvertsInTheEnglishEditionOnlyAndIsRefusedElsewhere) {
  const std::string dir = ScratchDir();
  Sim sim(dir, {"--edition", "english", "send", "--job", Fixture("points.BDT")});
  const std::string out = dir + "/out.BDT";
  CliRun run = RunCliCommand(EditionProfileFor(EditionId::English),
                             {"download", "--port", sim.Path(), "--feet", out});
  EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
  EXPECT_EQ(run.Code, 0) << run.Err;
  // Each metre value is divided by 0.3048 and rounded to two decimals: 100.000 m gives 328.08 ft,
  // and 9999999.999 m gives 32808398.95 ft.
  EXPECT_EQ(FileText(out), Job({{"P1", "", "328.08", "656.17", "32.81"},
                                {"P2", "CODE", "-41.01", "16.40", "0.00"},
                                {"ab3", "x", "4.05", "6.56", "9.84"},
                                {"STN-1", "TRAV", "32808398.95", "-3280839.89", "0.00"}}));
  for (EditionId id : {EditionId::Chinese, EditionId::EarlyEnglish}) {
    CliRun refused =
        RunCliCommand(EditionProfileFor(id), {"download", "--port", "/dev/null", "--feet", out});
    EXPECT_EQ(refused.Code, 2);
    EXPECT_NE(refused.Err.find("--feet is not offered by the"), std::string::npos);
  }
}

// Checked before the port is opened: the instrument is not asked for records that would be
// acknowledged and then lost.
TEST(DownloadLink, OutputThatCannotBeCreatedIsNamedInTheSharedWordsBeforeThePortOpens) {
  const std::string dir = ScratchDir();
  // A folder carrying the output's name makes creating the file fail, just as a missing parent
  // folder does.
  std::filesystem::create_directories(dir + "/a-folder.BDT");
  for (const std::string& out : {dir + "/no-such-folder/out.BDT", dir + "/a-folder.BDT"}) {
    // A pty that nobody answers: if Drain(100) returns nothing, the CLI sent no byte before
    // refusing.
    PtyLine line;
    CliRun run = RunCliCommand(EditionProfileFor(EditionId::Chinese),
                               {"download", "--port", line.Path(), out});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, "veltran-cli: download: Cannot create file " + out + "\n");
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(line.Drain(100), "");
  }
}

// Nothing arrived: an existing file keeps what it held.
TEST(DownloadLink, NoRecordReceivedLeavesTheFileAsItWas) {
  struct Case {
    const char* label;
    std::vector<std::string> simArgs;
    // Expected simulator exit: 0 after it sends only the end byte, and 5 when it hangs up before
    // record 1.
    int simExit;
  };
  const Case cases[] = {{"end byte first", {"send"}, 0},
                        {"line error before the first record",
                         {"send", "--job", Fixture("points.BDT"), "--hangup", "0"},
                         5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string dir = ScratchDir();
    const std::string out = dir + "/out.BDT";
    // This old content must survive unchanged, because the CLI writes the file only once a record
    // has arrived.
    ASSERT_TRUE(WriteFileAtomically(out, "OLD 1 2 3\r\n"));
    Sim sim(dir, c.simArgs);
    CliRun run = RunCliCommand(EditionProfileFor(EditionId::Chinese),
                               {"download", "--port", sim.Path(), out});
    EXPECT_EQ(sim.Wait(), c.simExit) << sim.Errors();
    EXPECT_EQ(run.Code, 1);
    EXPECT_NE(run.Err.find("no record received, " + out + " not written\n"), std::string::npos)
        << run.Err;
    EXPECT_EQ(FileText(out), "OLD 1 2 3\r\n");
    EXPECT_FALSE(ProcessHolds(sim.Path()));
  }
}

// No simulator is started; the port path names nothing, so opening it fails.
TEST(DownloadLink, PortThatCannotBeOpenedFailsWithoutAFile) {
  const std::string dir = ScratchDir();
  CliRun run = RunCliCommand(EditionProfileFor(EditionId::Chinese),
                             {"download", "--port", dir + "/no-such-port", dir + "/out.BDT"});
  EXPECT_EQ(run.Code, 1);
  // The system's reason for the failed open, here "No such file or directory", follows the port's
  // name.
  EXPECT_EQ(run.Err, "veltran-cli: download: Cannot open the serial port " + dir +
                         "/no-such-port: No such file or directory\n");
  // The port is opened before the output is created, so a failed open leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.BDT"));
}

}  // namespace
