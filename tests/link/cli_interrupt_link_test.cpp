// How veltran-cli ends a transfer the instrument does not end: Ctrl+C tells the instrument with
// the end byte; --idle ends a silent download.
#include <pty.h>
#include <termios.h>

#include "link_test_util.h"

namespace {

// A silent instrument: the test holds the other end of a pty pair and reads what comes.
class SilentLine {
 public:
  SilentLine() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
      termios t{};
      tcgetattr(slave_, &t);
      cfmakeraw(&t);
      tcsetattr(slave_, TCSANOW, &t);
      path_ = name;
    }
  }
  ~SilentLine() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  const std::string& Path() const { return path_; }
  // Everything the program has sent so far, waiting up to timeoutMs for the first byte.
  std::string Drain(int timeoutMs) {
    std::string got;
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, got.empty() ? timeoutMs : 50) > 0) {
      char buf[256];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, std::size_t(n));
    }
    return got;
  }

 private:
  int master_ = -1, slave_ = -1;
  std::string path_;
};

struct InterruptCase {
  const char* label;
  const char* command;
  std::string pollsBefore;  // what the program sends while it waits
};
void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.label; }

class CtrlC : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(CtrlC, SendsTheEndByteAndExitsAsInterrupted) {
  const std::string dir = ScratchDir();
  SilentLine line;
  ASSERT_FALSE(line.Path().empty());
  std::string file = dir + "/job.BDT";
  if (std::string(GetParam().command) == "upload") file = Fixture("points.BDT");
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
  kill(cli.Pid(), SIGINT);
  std::string after = line.Drain(2000);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back(), '\xEE');
  EXPECT_EQ(cli.Wait(5000), 130);
}

INSTANTIATE_TEST_SUITE_P(Link, CtrlC,
                         ::testing::Values(InterruptCase{"download", "download", ""},
                                           InterruptCase{"upload", "upload", "\xAA"}));

TEST(IdleDownload, EndsAfterTheGivenSecondsWithoutARecord) {
  const std::string dir = ScratchDir();
  SilentLine line;
  const std::string out = dir + "/out.BDT";
  CliRun run = RunCliCommand(EditionProfileFor(EditionId::English),
                             {"download", "--port", line.Path(), "--idle", "1", out});
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(line.Drain(10), "");  // a quiet end: nothing was sent
  EXPECT_EQ(FileText(out), "");
  EXPECT_NE(run.Out.find("0 records"), std::string::npos);
}

}  // namespace
