// --version of veltran-cli: the version from the build and the edition each program was built as.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "veltran_version.h"

namespace {

// Each edition must print the build version, then its own edition name and version text, on
// standard output only, with exit code 0.
TEST(CliVersion, NamesTheEditionBuilt) {
  const std::pair<EditionId, const char*> cases[] = {
      {EditionId::Chinese, "veltran-cli " VELTRAN_VERSION " (Chinese edition, V 2.45)\n"},
      {EditionId::English, "veltran-cli " VELTRAN_VERSION " (English edition, Version 1.9)\n"},
      {EditionId::EarlyEnglish,
       "veltran-cli " VELTRAN_VERSION " (early English edition, Version 1.2)\n"},
  };
  for (const auto& [id, expected] : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCli({"--version"}, EditionProfileFor(id), out, err), 0);
    EXPECT_EQ(out.str(), expected);
    EXPECT_EQ(err.str(), "");
  }
}

// The usage text from --help must list the version command as an indented line of its own.
TEST(CliVersion, UsageOffersIt) {
  std::ostringstream out, err;
  EXPECT_EQ(RunCli({"--help"}, EditionProfileFor(EditionId::English), out, err), 0);
  EXPECT_NE(out.str().find("  veltran-cli --version\n"), std::string::npos) << out.str();
}

// VELTRAN_VERSION must be non-empty, made only of digits and dots, and must not start or end with
// a dot. For example, 1.9 passes while .19, 1.9. and 1.9b fail.
TEST(CliVersion, VersionIsDottedNumbers) {
  const std::string version = VELTRAN_VERSION;
  ASSERT_FALSE(version.empty());
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
  EXPECT_NE(version.front(), '.');
  EXPECT_NE(version.back(), '.');
}

// The simulator's line has the same version but no edition part in parentheses.
TEST(CliVersion, SimulatorLineHasNoEdition) {
  EXPECT_EQ(VeltranVersionLine("veltran-sim"), "veltran-sim " VELTRAN_VERSION "\n");
}

}  // namespace
