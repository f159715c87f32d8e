// veltran-cli upload before any port is opened: a job that cannot be read is named in the words
// every command uses for such a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli.h"

namespace {

namespace fs = std::filesystem;

TEST(UploadCommand, JobThatCannotBeReadIsNamedInTheSharedWords) {
  const fs::path dir = fs::temp_directory_path() / "veltran-upload-cli-test";
  fs::remove_all(dir);
  fs::create_directories(dir / "folder.BDT");
  for (const std::string& job : {(dir / "missing.BDT").string(), (dir / "folder.BDT").string()}) {
    for (const EditionProfile* p : AllEditionProfiles()) {
      std::ostringstream out, err;
      EXPECT_EQ(RunCli({"upload", "--port", (dir / "no-such-port").string(), job}, *p, out, err), 1);
      EXPECT_EQ(err.str(), "veltran-cli: upload: Cannot open file " + job + "\n") << p->DirName;
      EXPECT_EQ(out.str(), "");
    }
  }
  fs::remove_all(dir);
}

}  // namespace
