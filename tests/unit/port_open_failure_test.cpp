// What the user reads when the serial port cannot be opened, in each edition.
#include <gtest/gtest.h>

#include "link/port_open_failure.h"

namespace {

TEST(PortOpenFailureText, NamesThePortTheReasonAndForARefusedDeviceItsGroup) {
  struct Case {
    EditionId Edition;
    bool Denied;
    const char* Group;
    const char* Expected;
  };
  const Case cases[] = {
      {EditionId::English, false, "", "Cannot open the serial port /dev/ttyUSB0: Busy"},
      {EditionId::EarlyEnglish, true, "uucp",
       "Cannot open the serial port /dev/ttyUSB0: Busy\nYou must be in the group that owns the "
       "device, uucp (dialout on Debian); log in again after joining it."},
      // A group that cannot be told is the one Debian gives serial devices.
      {EditionId::English, true, "",
       "Cannot open the serial port /dev/ttyUSB0: Busy\nYou must be in the group that owns the "
       "device, dialout (dialout on Debian); log in again after joining it."},
      {EditionId::Chinese, true, "dialout",
       "无法打开串口 /dev/ttyUSB0：Busy\n用户须属于拥有该设备的用户组 dialout（Debian 上为 "
       "dialout），加入后请重新登录。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EditionProfileFor(c.Edition).DirName);
    EXPECT_EQ(PortOpenFailureText(EditionProfileFor(c.Edition),
                                  {"/dev/ttyUSB0", "Busy", c.Denied, c.Group}),
              c.Expected);
  }
}

// A port or a reason that holds a placeholder of its own is shown as it is.
TEST(PortOpenFailureText, PlaceholdersInTheArgumentsAreNotFilledAgain) {
  EXPECT_EQ(
      PortOpenFailureText(EditionProfileFor(EditionId::English), {"/tmp/%2", "%1 gone", false, ""}),
      "Cannot open the serial port /tmp/%2: %1 gone");
}

}  // namespace
