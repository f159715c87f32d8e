// veltran-sim's own faults for the soak: the random faults of --faults play the same for the
// same seed and hit bytes as they say, a clean line in that mode still moves every record, and
// --give-up leaves a refused record behind.
#include <fcntl.h>
#include <termios.h>

#include <regex>

#include "link_test_util.h"

namespace {

// Plays a program that has opened the port and never answers: everything the simulator sends
// until it gives up.
struct SilentRun {
  std::string Bytes;
  int SimExit = -1;
  std::string SimErrors;
};

SilentRun SilentProgram(const std::string& dir, const std::string& seed) {
  SilentRun run;
  // 100 tries of the first header, 10 ms apart; the points file holds 4 records.
  Sim sim(dir, {"--retry", "10", "--faults", "0.3", "--seed", seed, "send", "--job",
                Fixture("points.BDT")});
  int fd = open(sim.Path().c_str(), O_RDWR | O_NOCTTY);
  EXPECT_GE(fd, 0) << sim.Path();
  if (fd < 0) return run;
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  // The simulator gives up after its 100th try; a quiet second after that, all has arrived.
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) break;
    char buf[256];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    run.Bytes.append(buf, std::size_t(n));
  }
  run.SimExit = sim.Wait(10000);
  run.SimErrors = sim.Errors();
  close(fd);
  return run;
}

TEST(SimRandomFaults, SameSeedSameBytesAndEveryHitAsCounted) {
  const std::string dir = ScratchDir();
  const SilentRun first = SilentProgram(dir, "7");
  const SilentRun again = SilentProgram(dir, "7");
  const SilentRun other = SilentProgram(dir, "8");
  EXPECT_EQ(first.SimExit, 4) << first.SimErrors;
  EXPECT_EQ(first.Bytes, again.Bytes);
  EXPECT_NE(first.Bytes, other.Bytes);

  // Sent: 100 headers 0xAA. A changed one differs from it in one bit; a lost one is missing; a
  // doubled one comes twice; an inserted stray byte, any value, stands before one.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      first.SimErrors, m,
      std::regex("sent (\\d+) changed, (\\d+) lost, (\\d+) doubled, (\\d+) inserted")))
      << first.SimErrors;
  const int changed = std::stoi(m[1]), lost = std::stoi(m[2]), doubled = std::stoi(m[3]),
            inserted = std::stoi(m[4]);
  EXPECT_EQ(int(first.Bytes.size()), 100 - lost + doubled + inserted);
  int oneBitOff = 0, otherwise = 0;
  for (char c : first.Bytes) {
    const unsigned diff = static_cast<unsigned char>(c) ^ 0xAAu;
    if (diff != 0 && (diff & (diff - 1)) == 0) ++oneBitOff;
    if (diff != 0 && (diff & (diff - 1)) != 0) ++otherwise;
  }
  EXPECT_GE(oneBitOff, changed);
  EXPECT_LE(oneBitOff + otherwise, changed + inserted);
  EXPECT_LE(otherwise, inserted);
  // With a chance of 0.3 on 100 bytes about 30 are hit; far fewer or more means a wrong chance.
  EXPECT_GE(changed + lost + doubled + inserted, 10);
  EXPECT_LE(changed + lost + doubled + inserted, 60);
}

TEST(SimRandomFaults, CleanLineInThatModeMovesEveryRecordBothWays) {
  const std::string dir = ScratchDir();
  const EditionProfile& profile = EditionProfileFor(EditionId::Chinese);
  {
    Sim sim(dir, {"--faults", "0", "send", "--job", Fixture("points.BDT")});
    const std::string out = dir + "/out.BDT";
    CliRun run = RunCliCommand(profile, {"download", "--port", sim.Path(), out});
    EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(FileText(out), PointsFromBinary());
  }
  {
    const std::string got = dir + "/got.BDT";
    Sim sim(dir, {"--faults", "0", "receive", "--out", got, "--ask", "text"});
    CliRun run = RunCliCommand(profile, {"upload", "--port", sim.Path(), Fixture("points.BDT")});
    EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(FileText(got), PointsFromText());
    EXPECT_NE(sim.Errors().find("received 4 records, dropped 0"), std::string::npos)
        << sim.Errors();
  }
}

TEST(SimGiveUp, RefusedRecordIsNotSentAgain) {
  const std::string dir = ScratchDir();
  Sim sim(dir, {"send", "--job", Fixture("points.BDT"), "--bad-sum", "2", "--give-up", "2"});
  const std::string out = dir + "/out.BDT";
  CliRun run =
      RunCliCommand(EditionProfileFor(EditionId::Chinese), {"download", "--port", sim.Path(), out});
  EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
  EXPECT_NE(sim.Errors().find("record 2 refused, not sent again"), std::string::npos)
      << sim.Errors();
  EXPECT_EQ(FileText(out), Job({{"P1", "", "100.000", "200.000", "10.000"},
                                {"ab3", "x", "1.235", "2.000", "3.000"},
                                {"STN-1", "TRAV", "9999999.999", "-999999.999", "0.001"}}));
}

}  // namespace
