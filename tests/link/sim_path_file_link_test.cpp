// veltran-sim --pty --path-file: whoever starts the simulator (scripts/demo, a test) waits for the
// path in that file.
#include "link_test_util.h"

namespace {

TEST(SimPathFile, HoldsThePathTheSimulatorPrints) {
  const std::string dir = ScratchDir();
  const std::string pathFile = dir + "/port";
  ChildProcess sim({SimBinary(), "--pty", "--path-file", pathFile, "--timeout", "1", "receive",
                    "--out", dir + "/got.BDT"},
                   dir + "/sim.err");
  const std::string printed = sim.ReadLine(5000);
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(FileText(pathFile), printed + "\n");
  kill(sim.Pid(), SIGTERM);
  sim.Wait(5000);
}

// A file that cannot be written is an error, as a trace file is: not a simulator that runs while
// nobody learns where.
TEST(SimPathFile, PathFileThatCannotBeCreatedStopsTheSimulator) {
  const std::string dir = ScratchDir();
  for (const std::string& pathFile : {dir + "/missing/port", dir}) {
    SCOPED_TRACE(pathFile);
    ChildProcess sim(
        {SimBinary(), "--pty", "--path-file", pathFile, "receive", "--out", dir + "/got.BDT"},
        dir + "/sim.err");
    EXPECT_EQ(sim.Wait(5000), 1);
    EXPECT_EQ(FileText(dir + "/sim.err"), "veltran-sim: cannot create " + pathFile + "\n");
  }
}

}  // namespace
