// veltran-cli dispatch: unknown commands and usage fail with a one-line message.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"

namespace {

TEST(CliDispatch, UnknownCommandAndNoArguments) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCli({"frobnicate"}, *p, out, err), 2);
    EXPECT_NE(err.str().find("unknown command 'frobnicate'"), std::string::npos);
    std::ostringstream out2, err2;
    EXPECT_EQ(RunCli({}, *p, out2, err2), 2);
    EXPECT_NE(err2.str().find("usage:"), std::string::npos);
  }
}

}  // namespace
