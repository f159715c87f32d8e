// How veltran-cli ends a transfer the instrument does not end: Ctrl+C, SIGTERM and SIGHUP tell
// the instrument with the end byte; --idle ends a silent download the same way.
#include <thread>

#include "link_test_util.h"
#include "support/pty_line.h"

namespace {

struct InterruptCase {
  const char* label;
  const char* command;
  int signal;
  std::string pollsBefore;  // what the program sends while it waits
};
void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.label; }

class Interrupt : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(Interrupt, SendsTheEndByteAndExitsWithTheSignal) {
  const std::string dir = ScratchDir();
  PtyLine line;
  ASSERT_FALSE(line.Path().empty());
  std::string file = dir + "/job.BDT";
  const bool upload = std::string(GetParam().command) == "upload";
  if (upload) file = Fixture("points.BDT");
  ChildProcess cli({CliBinary("chinese"), GetParam().command, "--port", line.Path(), file},
                   dir + "/cli.err");
  ASSERT_TRUE(cli.Started());
  EXPECT_NE(cli.ReadLine(5000).find("Ctrl+C"), std::string::npos);  // ready for it
  std::string before = line.Drain(GetParam().pollsBefore.empty() ? 100 : 2000);
  if (!GetParam().pollsBefore.empty()) {
    // Polls every 100 ms until the instrument answers.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before, std::string(before.size(), GetParam().pollsBefore[0]));
  }
  kill(cli.Pid(), GetParam().signal);
  std::string after = line.Drain(2000);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back(), '\xEE');
  EXPECT_EQ(cli.Wait(5000), 128 + GetParam().signal);
  if (!upload) {
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing arrived, nothing written
  }
}

INSTANTIATE_TEST_SUITE_P(
    Link, Interrupt,
    ::testing::Values(InterruptCase{"download_ctrl_c", "download", SIGINT, ""},
                      InterruptCase{"download_sigterm", "download", SIGTERM, ""},
                      InterruptCase{"download_sighup", "download", SIGHUP, ""},
                      InterruptCase{"upload_ctrl_c", "upload", SIGINT, "\xAA"},
                      InterruptCase{"upload_sigterm", "upload", SIGTERM, "\xAA"},
                      InterruptCase{"upload_sighup", "upload", SIGHUP, "\xAA"}));

// A download that receives nothing leaves the file it was to write as it was.
TEST(IdleDownload, WithoutARecordTellsTheInstrumentAndLeavesTheFileAlone) {
  const std::string dir = ScratchDir();
  PtyLine line;
  const std::string out = dir + "/out.BDT";
  ASSERT_TRUE(WriteFileAtomically(out, "OLD 1 2 3\r\n"));
  CliRun run = RunCliCommand(EditionProfileFor(EditionId::English),
                             {"download", "--port", line.Path(), "--idle", "1", out});
  EXPECT_EQ(run.Code, 1) << run.Err;
  EXPECT_EQ(line.Drain(10), "\xEE");
  EXPECT_EQ(FileText(out), "OLD 1 2 3\r\n");
  EXPECT_EQ(run.Err, "veltran-cli: download: no record for 1 s; no record received, " + out +
                         " not written\n");
}

TEST(IdleDownload, AfterSomeRecordsTellsTheInstrumentKeepsThemAndSaysHowMany) {
  const std::string dir = ScratchDir();
  PtyLine line;
  const std::string out = dir + "/out.BDT";
  // Point P1, no code, N 100.000, E 200.000, Z 10.000.
  const std::string payload =
      BinaryPoint("1A 01", "00 00 10 00 00", "00 00 20 00 00", "00 00 01 00 00");
  int answer = -2;
  std::thread instrument([&] {
    answer = line.OfferRecord(0xAA, WithSum(payload));
    // ... and then nothing more.
  });
  CliRun run = RunCliCommand(EditionProfileFor(EditionId::English),
                             {"download", "--port", line.Path(), "--idle", "1", out});
  instrument.join();
  EXPECT_EQ(answer, 0x00);
  EXPECT_EQ(line.Drain(10), "\xEE");
  EXPECT_EQ(run.Code, 4) << run.Err;
  EXPECT_EQ(
      run.Err,
      "veltran-cli: download: no record for 1 s; ended after 1 record, those are in " + out + "\n");
  EXPECT_EQ(FileText(out), Job({{"P1", "", "100.000", "200.000", "10.000"}}));
}

}  // namespace
