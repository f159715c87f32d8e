// veltran-cli upload before any port is opened: a job that cannot be read is named in the words
// every command uses for such a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(UploadCommand, JobThatCannotBeReadIsNamedInTheSharedWords) {
  const fs::path dir = ScratchDir();
  fs::create_directories(dir / "folder.BDT");
  for (const std::string& job : {(dir / "missing.BDT").string(), (dir / "folder.BDT").string()}) {
    for (const EditionProfile* p : AllEditionProfiles()) {
      std::ostringstream out, err;
      EXPECT_EQ(RunCli({"upload", "--port", (dir / "no-such-port").string(), job}, *p, out, err),
                1);
      EXPECT_EQ(err.str(), "veltran-cli: upload: Cannot open file " + job + "\n") << p->DirName;
      EXPECT_EQ(out.str(), "");
    }
  }
}

// --idle belongs to the download and --timeout to the upload; both take whole seconds.
TEST(LinkCommands, TimeOptionsAreRefusedWhereTheyDoNotBelongOrAreNoSeconds) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"upload", "--port", "/dev/null", "--idle", "5", "job.BDT"},
       "veltran-cli: upload: unknown option '--idle'\n"},
      {{"download", "--port", "/dev/null", "--timeout", "5", "out.BDT"},
       "veltran-cli: download: unknown option '--timeout'\n"},
      {{"upload", "--port", "/dev/null", "--timeout", "0", "job.BDT"},
       "veltran-cli: upload: --timeout needs a number of seconds, not '0'\n"},
      {{"upload", "--port", "/dev/null", "--timeout=1.5", "job.BDT"},
       "veltran-cli: upload: --timeout needs a number of seconds, not '1.5'\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCli(c.args, EditionProfileFor(EditionId::English), out, err), 2);
    EXPECT_EQ(err.str(), c.message);
  }
}

}  // namespace
