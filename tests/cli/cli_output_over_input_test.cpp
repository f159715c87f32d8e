// export, import, decode and print --pdf write a file of their own: an output named as the file
// read (however written, or through a link) would replace what was read, and is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "job/job_line.h"
#include "support/scratch_dir.h"
#include "text/files.h"

namespace {

namespace fs = std::filesystem;

TEST(OutputOverInput, IsRefusedAndTheFileReadStaysWhole) {
  const fs::path dir = ScratchDir();
  const std::string job = (dir / "job.BDT").string();
  const std::string bytes = JoinLinesCrLf({MakeJobLine("P1", "N", "1.000", "2.000", "3.000")});
  ASSERT_TRUE(WriteFileAtomically(job, bytes));
  fs::create_symlink(job, dir / "link.out");
  ASSERT_EQ(chdir(dir.c_str()), 0);
  struct Case {
    std::vector<std::string> args;
    std::string out;
    const char* prefix;
  };
  const std::string link = (dir / "link.out").string();
  const Case cases[] = {
      {{"export", "--format", "csv", job, job}, job, "veltran-cli: "},
      {{"export", "--format", "pts", "job.BDT", "./job.BDT"}, "./job.BDT", "veltran-cli: "},
      {{"import", "--format", "csv", job, "job.BDT"}, "job.BDT", "veltran-cli: "},
      {{"decode", job, link}, link, "veltran-cli: decode: "},
      {{"print", "--pdf", job, job}, job, "veltran-cli: "},
      {{"print", "--pdf", link, "job.BDT"}, link, "veltran-cli: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::ostringstream out, err;
    EXPECT_EQ(RunCli(c.args, EditionProfileFor(EditionId::English), out, err), 2);
    EXPECT_EQ(err.str(),
              c.prefix + c.out + " is the file read; the output needs a file of its own\n");
    std::string now;
    ASSERT_TRUE(ReadFileBytes(job, &now));
    EXPECT_EQ(now, bytes);
  }
  ASSERT_EQ(chdir(fs::temp_directory_path().c_str()), 0);
}

}  // namespace
