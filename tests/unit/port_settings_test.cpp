// The serial port settings: defaults per edition, the [ComPort1] section of Commpara and the
// speed list of the settings dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include "link/port_settings.h"
#include "support/scratch_dir.h"
#include "text/files.h"

namespace {

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }

// On empty text the whole [ComPort1] section is written with CRLF line ends and six keys in this
// order, and stop bits, data bits, parity and flow control always take the fixed values 1, 8, None
// and None.
TEST(PortSettings, FirstStoreWritesTheWholeSectionWithTheFixedLineSettings) {
  PortSettings s = DefaultPortSettings(Chinese(), "ttyS0");
  EXPECT_EQ(StorePortSettings("", s),
            "[ComPort1]\r\nPort=ttyS0\r\nBaudRate=1200\r\nStopBits=1\r\nDataBits=8\r\n"
            "Parity=None\r\nFlowControl=None\r\n");
  EXPECT_EQ(DefaultPortSettings(English(), "ttyUSB0").BaudRate, 9600);
  EXPECT_EQ(DefaultPortSettings(EditionProfileFor(EditionId::EarlyEnglish), "").BaudRate, 1200);
}

TEST(PortSettings, StoreLeavesTheUserFormatSectionByteForByte) {
  const std::string userFormat =
      "[UserDefFormat1]\r\nDefName=My layout\r\nSeparator=,\r\n  odd line kept  \r\n";
  // The user format section is followed by a blank CRLF line before [ComPort1], so the first
  // userFormat.size() + 2 bytes must come back unchanged.
  const std::string file = userFormat + "\r\n[ComPort1]\r\nPort=ttyS0\r\nBaudRate=1200\r\n";
  PortSettings s = DefaultPortSettings(Chinese(), "ttyS0");
  s.Port = "/dev/pts/7";
  s.BaudRate = 4800;
  std::string out = StorePortSettings(file, s);
  EXPECT_EQ(out.substr(0, userFormat.size() + 2), userFormat + "\r\n");
  PortSettings back = DefaultPortSettings(Chinese(), "");
  LoadPortSettings(out, &back);
  EXPECT_EQ(back.Port, "/dev/pts/7");
  EXPECT_EQ(back.BaudRate, 4800);
  // And the other way round: the port section first, the user format after it.
  std::string reversed = "[ComPort1]\r\nPort=a\r\n[UserDefFormat1]\r\nDefName=x\r\n";
  // Whatever follows the rewritten port section must survive as the tail of the output, from
  // "[User" to the end.
  EXPECT_EQ(StorePortSettings(reversed, s).substr(StorePortSettings(reversed, s).find("[User")),
            "[UserDefFormat1]\r\nDefName=x\r\n");
}

// Loading overwrites only the keys that are present and valid; every other field keeps what the
// caller put in the struct.
TEST(PortSettings, LoadTakesWhatIsThereAndLeavesTheRest) {
  PortSettings s = DefaultPortSettings(English(), "ttyS0");
  LoadPortSettings("[ComPort1]\r\nBaudRate=38400\r\nParity=Even\r\n", &s);
  EXPECT_EQ(s.Port, "ttyS0");  // missing key
  EXPECT_EQ(s.BaudRate, 38400);
  EXPECT_EQ(s.Parity, "Even");
  EXPECT_EQ(s.DataBits, "8");
  // Values of the wrong form change nothing.
  LoadPortSettings("[ComPort1]\nBaudRate=fast\nDataBits=9\nStopBits=3\nPort=\n", &s);
  EXPECT_EQ(s.BaudRate, 38400);
  EXPECT_EQ(s.DataBits, "8");
  EXPECT_EQ(s.StopBits, "1");
  EXPECT_EQ(s.Port, "ttyS0");
  // Keys of other sections are not port settings.
  LoadPortSettings("[UserDefFormat1]\nPort=ttyUSB9\n", &s);
  EXPECT_EQ(s.Port, "ttyS0");
}

struct CommparaCase {
  const char* label;
  std::string text;
  // Expected values after loading the text over the Chinese defaults for ttyS0, which are 1200
  // baud.
  const char* loadedPort;  // loaded over the port ttyS0 at 1200 baud
  int loadedBaud;
  std::string stored;  // after storing ttyUSB1 at 9600 baud
};

// Lets gtest print the label in a failure message instead of dumping the whole struct.
void PrintTo(const CommparaCase& c, std::ostream* os) { *os << c.label; }

class CommparaAsIni : public ::testing::TestWithParam<CommparaCase> {};

// Checks one direction and then the other: load over known defaults, then store ttyUSB1 at 9600
// over the same text and load the result back.
TEST_P(CommparaAsIni, LoadsAndStoresTheFirstSectionWhateverItsCase) {
  const CommparaCase& c = GetParam();
  PortSettings loaded = DefaultPortSettings(Chinese(), "ttyS0");
  LoadPortSettings(c.text, &loaded);
  EXPECT_EQ(loaded.Port, c.loadedPort);
  EXPECT_EQ(loaded.BaudRate, c.loadedBaud);

  PortSettings chosen = DefaultPortSettings(Chinese(), "ttyUSB1");
  chosen.BaudRate = 9600;
  const std::string stored = StorePortSettings(c.text, chosen);
  EXPECT_EQ(stored, c.stored);
  PortSettings back = DefaultPortSettings(Chinese(), "ttyS0");
  LoadPortSettings(stored, &back);
  EXPECT_EQ(back.Port, "ttyUSB1");
  EXPECT_EQ(back.BaudRate, 9600);
}

// The stored section body always ends up as these six CRLF keys, whatever keys, case or line ends
// the old body had.
const std::string kStoredKeys =
    "Port=ttyUSB1\r\nBaudRate=9600\r\nStopBits=1\r\nDataBits=8\r\nParity=None\r\n"
    "FlowControl=None\r\n";

// Section names and keys match regardless of case, and the header is kept as written, spaces and
// LF included. Only the first [ComPort1] is read and rewritten, and a later duplicate is left
// untouched. When a key appears twice, the first one counts. Spaces around "=" are trimmed, and a
// header without a line end gets CRLF added after it.
INSTANTIATE_TEST_SUITE_P(
    Texts, CommparaAsIni,
    ::testing::Values(
        CommparaCase{"lowerCaseSection", "[comport1]\r\nPort=ttyUSB0\r\nBaudRate=4800\r\n",
                     "ttyUSB0", 4800, "[comport1]\r\n" + kStoredKeys},
        CommparaCase{"mixedCaseKeys", "[ComPort1]\r\nPORT=ttyUSB0\r\nbaudRate=4800\r\n", "ttyUSB0",
                     4800, "[ComPort1]\r\n" + kStoredKeys},
        CommparaCase{"duplicateSectionFirstIsReadAndWritten",
                     "[ComPort1]\r\nPort=first\r\n[UserDefFormat1]\r\nDefName=x\r\n"
                     "[COMPORT1]\r\nPort=second\r\nBaudRate=4800\r\n",
                     "first", 1200,
                     "[ComPort1]\r\n" + kStoredKeys +
                         "[UserDefFormat1]\r\nDefName=x\r\n[COMPORT1]\r\nPort=second\r\n"
                         "BaudRate=4800\r\n"},
        CommparaCase{"duplicateSectionEmptyFirst",
                     "[ComPort1]\r\n\r\n[ComPort1]\r\nPort=second\r\n", "ttyS0", 1200,
                     "[ComPort1]\r\n" + kStoredKeys + "\r\n[ComPort1]\r\nPort=second\r\n"},
        CommparaCase{"keyWrittenTwiceFirstCounts", "[ComPort1]\r\nPort=first\r\nport=second\r\n",
                     "first", 1200, "[ComPort1]\r\n" + kStoredKeys},
        CommparaCase{"headerWithoutLineEnd", "[UserDefFormat1]\r\nDefName=x\r\n[comPort1]", "ttyS0",
                     1200, "[UserDefFormat1]\r\nDefName=x\r\n[comPort1]\r\n" + kStoredKeys},
        CommparaCase{"headerAndLineEndsKeptAsWritten",
                     "  [ComPort1]  \n Port = ttyUSB0\n\n[Other]\nA=1\n", "ttyUSB0", 1200,
                     "  [ComPort1]  \n" + kStoredKeys + "\n[Other]\nA=1\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PortSettings, CustomBaudRateIsWrittenOnlyForARateOutsideTheList) {
  PortSettings s = DefaultPortSettings(Chinese(), "ttyS0");
  // 230400 is not a rate that Commpara stores directly, so it goes into CustomBaudRate with
  // BaudRate=Custom, and loading reads it back from there.
  s.BaudRate = 230400;
  std::string text = StorePortSettings("", s);
  EXPECT_NE(text.find("BaudRate=Custom\r\nCustomBaudRate=230400\r\n"), std::string::npos);
  PortSettings back = DefaultPortSettings(Chinese(), "ttyS0");
  LoadPortSettings(text, &back);
  EXPECT_EQ(back.BaudRate, 230400);
  s.BaudRate = 115200;
  // 115200 is written without CustomBaudRate even though SpeedList stops at 19200, so the rates
  // stored directly are not limited to the dialog's list.
  EXPECT_EQ(StorePortSettings("", s).find("CustomBaudRate"), std::string::npos);
}

TEST(PortSettings, FileIsLoadedOnlyWhenItExistsAndStoredIntoTheGivenFolder) {
  const std::filesystem::path dir = ScratchDir();
  PortSettings s = DefaultPortSettings(Chinese(), "ttyS0");
  // When there is no Commpara file the load still succeeds and leaves the defaults in place.
  EXPECT_TRUE(LoadPortSettingsFile(dir.string(), &s));  // no file: defaults stay
  EXPECT_EQ(s.BaudRate, 1200);
  ASSERT_TRUE(WriteFileAtomically((dir / "Commpara").string(), "[UserDefFormat1]\r\nA=1\r\n"));
  s.BaudRate = 19200;
  ASSERT_TRUE(StorePortSettingsFile(dir.string(), s));
  std::string text;
  ASSERT_TRUE(ReadFileBytes((dir / "Commpara").string(), &text));
  // The section is appended straight after the existing user format text, with no blank line
  // inserted between them.
  EXPECT_EQ(text.rfind("[UserDefFormat1]\r\nA=1\r\n[ComPort1]\r\n", 0), 0u);
  PortSettings back = DefaultPortSettings(Chinese(), "ttyUSB0");
  ASSERT_TRUE(LoadPortSettingsFile(dir.string(), &back));
  EXPECT_EQ(back.Port, "ttyS0");
  EXPECT_EQ(back.BaudRate, 19200);
  // A folder that does not exist cannot take the file, so the store reports failure.
  EXPECT_FALSE(StorePortSettingsFile((dir / "missing").string(), s));
}

TEST(PortSettings, CommparaThatCannotBeLookedAtLeavesTheDefaults) {
  const std::filesystem::path dir = ScratchDir();
  // The link points to itself, so the file can be neither read nor followed.
  std::filesystem::create_symlink(dir / "Commpara", dir / "Commpara");  // leads nowhere
  PortSettings s = DefaultPortSettings(Chinese(), "ttyS0");
  // A Commpara that cannot be opened counts as no file: the load still returns true and the
  // defaults stay.
  EXPECT_TRUE(LoadPortSettingsFile(dir.string(), &s));
  EXPECT_EQ(s.Port, "ttyS0");
  EXPECT_EQ(s.BaudRate, 1200);
}

TEST(PortSettings, SpeedListSelectsNineSixHundredForOtherRates) {
  EXPECT_EQ(SpeedList(), (std::vector<int>{600, 1200, 2400, 4800, 9600, 19200}));
  EXPECT_EQ(SpeedListIndex(1200), 1);
  EXPECT_EQ(SpeedListIndex(19200), 5);
  // A rate that is not in the list selects index 4, which is 9600.
  EXPECT_EQ(SpeedListIndex(38400), 4);
}

TEST(PortSettings, ListChoiceNeverGivesThePortAnEmptyName) {
  PortSettings s = DefaultPortSettings(Chinese(), "/dev/pts/3");
  // An empty name leaves the current port in place, while the list index still sets the rate:
  // index 0 gives 600.
  ApplyListChoice(&s, "", 0);
  EXPECT_EQ(s.Port, "/dev/pts/3");
  EXPECT_EQ(s.BaudRate, 600);
  ApplyListChoice(&s, "ttyUSB0", 4);
  EXPECT_EQ(s.Port, "ttyUSB0");
  EXPECT_EQ(s.BaudRate, 9600);
}

}  // namespace
