// The command-line options every veltran-cli command parses the same way.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "cli/cli_options.h"

namespace {

// One command line and what parsing it must give. When reason is non-empty the remaining fields
// are not checked.
struct OptionCase {
  const char* label;
  std::vector<std::string> args;
  const char* reason;  // empty when the line is accepted
  std::string format;  // --format's value once accepted
  bool feet;
  std::vector<std::string> positional;
};
// Gives googletest the case's label to print, so a failure names the case instead of dumping its
// fields.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.label; }

class CliOptionParsing : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CliOptionParsing, SplitsOrRefuses) {
  const OptionCase& c = GetParam();
  CliOptions options;
  std::string reason;
  // "--format" is declared as an option that takes a value and "--feet" as a flag. Any other
  // argument starting with "-" (other than a lone "-") is refused as unknown.
  const bool ok = ParseCliOptions(c.args, {"--format"}, {"--feet"}, &options, &reason);
  EXPECT_EQ(reason, c.reason);
  // The return value must agree with the reason: success exactly when no reason was given.
  EXPECT_EQ(ok, reason.empty());
  if (!ok) return;
  // Find returns null when the option is absent, and that is compared as an empty string.
  const std::string* format = options.Find("--format");
  EXPECT_EQ(format ? *format : std::string(), c.format);
  EXPECT_EQ(options.Has("--feet"), c.feet);
  EXPECT_EQ(options.Positional, c.positional);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliOptionParsing,
    ::testing::Values(
        OptionCase{"valueAfter", {"a", "--format", "csv", "b"}, "", "csv", false, {"a", "b"}},
        OptionCase{"valueJoined", {"--format=", "--feet", "a"}, "", "", true, {"a"}},
        OptionCase{"valueLooksLikeAnOption", {"--format", "--feet"}, "", "--feet", false, {}},
        OptionCase{"loneDashIsAFile", {"-", "b"}, "", "", false, {"-", "b"}},
        OptionCase{"emptyArgumentIsAFile", {""}, "", "", false, {""}},
        OptionCase{"unknownLong", {"--metres", "a"}, "unknown option '--metres'", "", false, {}},
        OptionCase{"unknownJoined", {"--port=x"}, "unknown option '--port'", "", false, {}},
        OptionCase{"unknownShort", {"-f", "a"}, "unknown option '-f'", "", false, {}},
        OptionCase{
            "missingValue", {"a", "--format"}, "option '--format' needs a value", "", false, {}},
        OptionCase{
            "flagWithValue", {"--feet=yes"}, "option '--feet' takes no value", "", false, {}},
        OptionCase{"valueTwice",
                   {"--format", "csv", "--format=pts"},
                   "option '--format' given twice",
                   "",
                   false,
                   {}},
        OptionCase{
            "flagTwice", {"--feet", "--feet"}, "option '--feet' given twice", "", false, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// For every edition, --feet is accepted only where the coordinate unit is Selectable. The refusal
// message names the edition's DirName. When --feet is not given, every edition accepts.
TEST(CliOptions, FeetOnlyWhereTheEditionLetsTheUserChoose) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    std::ostringstream err;
    const bool offered = p->CoordUnitChoice == CoordUnitChoiceKind::Selectable;
    EXPECT_EQ(FeetOptionAllowed("upload", *p, true, err), offered) << p->DirName;
    EXPECT_EQ(err.str(), offered
                             ? ""
                             : std::string("veltran-cli: upload: --feet is not offered by the ") +
                                   p->DirName + " edition\n");
    EXPECT_TRUE(FeetOptionAllowed("upload", *p, false, err));
  }
  // Passes std::cerr as the stream, since an accepted option writes nothing that would need
  // checking.
  EXPECT_TRUE(FeetOptionAllowed("decode", EditionProfileFor(EditionId::English), true, std::cerr));
}

}  // namespace
