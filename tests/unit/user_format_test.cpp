// The user-defined layout: the lines it writes, reading its Commpara section, and rewriting that
// section without disturbing the port settings that share the file.
#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/exchange_formats.h"
#include "exchange/user_format.h"
#include "support/scratch_dir.h"
#include "text/bytes.h"
#include "text/files.h"
#include "text/ini_text.h"

namespace {

// Field indices used by the order arrays below: 0 is the name "A1", 1 is 1000.000, 2 is 2000.000,
// 3 is 50.000 and 4 is the code "ROAD".
const JobLine kSample = MakeJobLine("A1", "ROAD", "1000.000", "2000.000", "50.000");
const JobLine kNoCode = MakeJobLine("A1", "", "1000.000", "2000.000", "50.000");

// Name and extension are fixed at "x" and "dat", which is why the stored sections in the file
// tests read DefName=x.
UserFormat Def(std::array<int, 5> order, int sequence) {
  UserFormat d;
  d.DefName = "x";
  d.DefFileExt = "dat";
  d.FieldOrder = order;
  d.AddSequenceNumber = sequence;
  return d;
}

// Each FieldOrder entry picks a field by index, and a sequence flag of 1 puts the number passed in
// first. {3,1,2,0,4} with 1 gives "1,50.000,1000.000,2000.000,A1,ROAD". An empty code as the last
// field drops its comma too. An empty code in the middle leaves ",,". Repeated indices just repeat
// the field, and 37 shows the sequence number is the one passed.
TEST(UserDefinedLine, WorkedExamples) {
  EXPECT_EQ(FormatUserDefinedLine(1, kSample, Def({0, 1, 2, 3, 4}, 0)),
            "A1,1000.000,2000.000,50.000,ROAD");
  EXPECT_EQ(FormatUserDefinedLine(1, kSample, Def({3, 1, 2, 0, 4}, 1)),
            "1,50.000,1000.000,2000.000,A1,ROAD");
  EXPECT_EQ(FormatUserDefinedLine(1, kNoCode, Def({3, 1, 2, 0, 4}, 1)),
            "1,50.000,1000.000,2000.000,A1");
  EXPECT_EQ(FormatUserDefinedLine(1, kNoCode, Def({0, 4, 1, 2, 3}, 0)),
            "A1,,1000.000,2000.000,50.000");
  EXPECT_EQ(FormatUserDefinedLine(37, kSample, Def({1, 1, 1, 1, 1}, 1)),
            "37,1000.000,1000.000,1000.000,1000.000,1000.000");
}

// A port section with CRLF lines that shares the Commpara file with the definition. The rewrite
// tests check it is kept.
const std::string kPortSection =
    "[ComPort1]\r\nPort=/dev/ttyUSB0\r\nBaudRate=9600\r\nStopBits=1\r\nDataBits=8\r\n"
    "Parity=None\r\nFlowControl=None\r\n";

// Builds the stored form. DefOrderWord is six digits: the five field indices, then the sequence
// flag, so "312041" means order {3,1,2,0,4} with numbering on.
std::string Section(const std::string& name, const std::string& ext, const std::string& word) {
  return "[UserDefFormat1]\r\nDefName=" + name + "\r\nDefFileExt=" + ext +
         "\r\nDefOrderWord=" + word + "\r\n";
}

// Non-ASCII name bytes and a leading blank are kept as stored. "txt1" is cut to three bytes. An
// empty extension is accepted, and "444440" shows the parser accepts repeated field digits.
TEST(UserDefSection, ReadsTheStoredForm) {
  UserFormat def;
  ASSERT_TRUE(
      ParseUserDefFormat(kPortSection + "\r\n" + Section("\xD7\xD4\x31", "dat", "312041"), &def));
  EXPECT_EQ(def.DefName, "\xD7\xD4\x31");
  EXPECT_EQ(def.DefFileExt, "dat");
  EXPECT_EQ(def.FieldOrder, (std::array<int, 5>{3, 1, 2, 0, 4}));
  EXPECT_EQ(def.AddSequenceNumber, 1);

  ASSERT_TRUE(ParseUserDefFormat(Section(" abc", "txt1", "000000"), &def));
  EXPECT_EQ(def.DefName, " abc");
  EXPECT_EQ(def.DefFileExt, "txt");
  ASSERT_TRUE(ParseUserDefFormat(Section("abc", "", "444440"), &def));
  EXPECT_EQ(def.DefFileExt, "");
  // Blanks around the lines are not part of the keys or the section line.
  ASSERT_TRUE(ParseUserDefFormat(
      "  [UserDefFormat1] \nDefName=n\n DefFileExt=e \n\tDefOrderWord=012340 \n", &def));
  EXPECT_EQ(def.DefFileExt, "e");
}

TEST(UserDefSection, ExtensionCutKeepsWholeCharacters) {
  // 3 bytes of x测 (78 B2 E2) and of 测试 (B2 E2 CA D4): the second takes only 测.
  const struct {
    std::string stored, ext;
  } cases[] = {{"x\xB2\xE2", "x\xB2\xE2"}, {"\xB2\xE2\xCA\xD4", "\xB2\xE2"}, {"ab\xB2\xE2", "ab"}};
  for (const auto& c : cases) {
    UserFormat def;
    // The cut takes at most three bytes and leaves out a two-byte character that would not fit
    // whole.
    ASSERT_TRUE(ParseUserDefFormat(Section("n", c.stored, "012340"), &def));
    EXPECT_EQ(def.DefFileExt, c.ext) << c.stored;
  }
}

struct InvalidCase {
  const char* label;
  std::string text;
};

// Gives gtest the label instead of a byte dump when a parameter is printed.
void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.label; }

class InvalidDefinition : public ::testing::TestWithParam<InvalidCase> {};

// Every text follows kPortSection, so the port section alone must never pass as a definition.
TEST_P(InvalidDefinition, IsIgnored) {
  UserFormat def;
  EXPECT_FALSE(ParseUserDefFormat(kPortSection + GetParam().text, &def));
}

// The rejected cases pin down the rules. The word must be exactly six digits, the first five 0 to
// 4, the sixth 0 or 1. The name must not be blank. The section name is case-sensitive. The three
// keys must be DefName, DefFileExt and DefOrderWord, in that order, directly under the section
// line.
INSTANTIATE_TEST_SUITE_P(
    Texts, InvalidDefinition,
    ::testing::Values(
        InvalidCase{"noSection", ""}, InvalidCase{"fiveDigits", Section("n", "dat", "01234")},
        InvalidCase{"sevenDigits", Section("n", "dat", "0123401")},
        InvalidCase{"fiveAmongFirstFive", Section("n", "dat", "015340")},
        InvalidCase{"sixthDigitTwo", Section("n", "dat", "012342")},
        InvalidCase{"notADigit", Section("n", "dat", "01234x")},
        InvalidCase{"blankWord", Section("n", "dat", "")},
        InvalidCase{"blankName", Section("  ", "dat", "012340")},
        InvalidCase{"lowerCaseSection",
                    "[userdefformat1]\r\nDefName=n\r\nDefFileExt=d\r\nDefOrderWord=012340\r\n"},
        InvalidCase{"fewerThanThreeLines", "[UserDefFormat1]\r\nDefName=n\r\nDefFileExt=d\r\n"},
        InvalidCase{"missingExtKey",
                    "[UserDefFormat1]\r\nDefName=n\r\nDefOrderWord=012340\r\nX=1\r\n"},
        InvalidCase{"otherOrder",
                    "[UserDefFormat1]\r\nDefFileExt=d\r\nDefName=n\r\nDefOrderWord=012340\r\n"},
        InvalidCase{
            "notDirectlyAfter",
            "[UserDefFormat1]\r\n\r\nDefName=n\r\nDefFileExt=d\r\nDefOrderWord=012340\r\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// Each test gets its own scratch folder. Read fails the test when the file cannot be read, and
// Write aborts the test when it cannot store.
class CommparaFile : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = ScratchDir(); }
  std::string Read() const {
    std::string text;
    EXPECT_TRUE(ReadFileBytes(CommparaPath(dir_), &text));
    return text;
  }
  void Write(const std::string& text) const {
    ASSERT_TRUE(WriteFileAtomically(CommparaPath(dir_), text));
  }
  std::string dir_;
};

// With no file, Load reports no definition. Store then creates the file with a blank line ahead of
// the section, and Load gives back exactly what was stored.
TEST_F(CommparaFile, MissingFileReadsAsNoDefinitionAndStoringCreatesIt) {
  UserFormat def;
  EXPECT_FALSE(LoadUserDefFormat(dir_, &def));
  const UserFormat stored = Def({3, 1, 2, 0, 4}, 1);
  ASSERT_TRUE(StoreUserDefFormat(dir_, stored));
  EXPECT_EQ(Read(), "\r\n" + Section("x", "dat", "312041"));
  ASSERT_TRUE(LoadUserDefFormat(dir_, &def));
  EXPECT_EQ(def, stored);
}

// The two trailing blank lines after the port section end up as one separator. The second Store
// replaces the first definition instead of adding another.
TEST_F(CommparaFile, PortSectionSurvivesAndStoringTwiceLeavesOneDefinition) {
  Write(kPortSection + "\r\n\r\n");
  UserFormat first = Def({0, 1, 2, 3, 4}, 0);
  first.DefName = Utf8ToGbk("自定义1");
  ASSERT_TRUE(StoreUserDefFormat(dir_, first));
  EXPECT_EQ(Read(), kPortSection + "\r\n" + Section(Utf8ToGbk("自定义1"), "dat", "012340"));
  const UserFormat second = Def({4, 3, 2, 1, 0}, 1);
  ASSERT_TRUE(StoreUserDefFormat(dir_, second));
  EXPECT_EQ(Read(), kPortSection + "\r\n" + Section("x", "dat", "432101"));
  UserFormat back;
  ASSERT_TRUE(LoadUserDefFormat(dir_, &back));
  EXPECT_EQ(back, second);
}

TEST_F(CommparaFile, PortSectionStoredAfterTheDefinitionStaysByteForByte) {
  // The port settings store their section with the INI helper, which appends it after ours.
  ASSERT_TRUE(StoreUserDefFormat(dir_, Def({0, 1, 2, 3, 4}, 0)));
  // ReplaceIniSection adds a ComPort1 section holding just these two keys after the definition.
  // The next Store must move the definition behind it and keep its bytes.
  Write(ReplaceIniSection(Read(), "ComPort1", {{"Port", "/dev/ttyS0"}, {"BaudRate", "1200"}}));
  UserFormat back;
  ASSERT_TRUE(LoadUserDefFormat(dir_, &back));
  ASSERT_TRUE(StoreUserDefFormat(dir_, Def({1, 1, 1, 1, 1}, 1)));
  const std::string text = Read();
  EXPECT_EQ(text, "[ComPort1]\r\nPort=/dev/ttyS0\r\nBaudRate=1200\r\n\r\n" +
                      Section("x", "dat", "111111"));
  EXPECT_EQ(ReadIniSection(text, "ComPort1").at("Port"), "/dev/ttyS0");
}

// A key before any section and the whole old UserDefFormat1 section, including its extra key, are
// removed. The blank line between ComPort1 and Printer goes as well, and the new definition is
// appended after one blank line.
TEST_F(CommparaFile, StrayKeysAndOldSectionLinesGoOtherSectionsStay) {
  Write(
      "DefName=stray\r\n[UserDefFormat1]\r\nDefName=old\r\nOther=1\r\n[ComPort1]\r\n"
      "Port=COM1\r\n\r\n[Printer]\r\nFont=1\r\n");
  ASSERT_TRUE(StoreUserDefFormat(dir_, Def({0, 1, 2, 3, 4}, 0)));
  EXPECT_EQ(Read(), "[ComPort1]\r\nPort=COM1\r\n[Printer]\r\nFont=1\r\n\r\n" +
                        Section("x", "dat", "012340"));
}

// Store and Load both fail, and the folder's contents are untouched.
TEST_F(CommparaFile, CommparaThatCannotBeReadIsLeftAlone) {
  // A folder in Commpara's place can be neither read nor replaced, even by root.
  std::filesystem::create_directories(CommparaPath(dir_) + "/keep");
  EXPECT_FALSE(StoreUserDefFormat(dir_, Def({0, 1, 2, 3, 4}, 0)));
  EXPECT_TRUE(std::filesystem::is_directory(CommparaPath(dir_) + "/keep"));
  UserFormat def;
  EXPECT_FALSE(LoadUserDefFormat(dir_, &def));
}

// Creating the link at the Commpara path makes it point to itself.
TEST_F(CommparaFile, CommparaThatCannotBeLookedAtIsLeftAlone) {
  // A link to itself: whether a Commpara is behind it cannot be told, so nothing replaces it.
  std::filesystem::create_symlink(CommparaPath(dir_), CommparaPath(dir_));
  EXPECT_FALSE(StoreUserDefFormat(dir_, Def({0, 1, 2, 3, 4}, 0)));
  EXPECT_TRUE(std::filesystem::is_symlink(CommparaPath(dir_)));
}

// The export distinguishes three cases. A missing file succeeds with the fallback, a stored
// definition is returned as stored, and an unreadable path fails.
TEST_F(CommparaFile, TheExportTellsAnUnreadableCommparaFromAMissingOne) {
  const EditionProfile& chinese = EditionProfileFor(EditionId::Chinese);
  UserFormat def;
  ASSERT_TRUE(ReadExportUserDefFormat(chinese, dir_, &def));  // no Commpara: the fallback
  EXPECT_EQ(def, ExportFallbackUserDefFormat(chinese));
  ASSERT_TRUE(StoreUserDefFormat(dir_, Def({3, 1, 2, 0, 4}, 1)));
  ASSERT_TRUE(ReadExportUserDefFormat(chinese, dir_, &def));
  EXPECT_EQ(def, Def({3, 1, 2, 0, 4}, 1));
  std::filesystem::remove(CommparaPath(dir_));
  std::filesystem::create_directories(CommparaPath(dir_) + "/keep");
  EXPECT_FALSE(ReadExportUserDefFormat(chinese, dir_, &def));
  // An edition without the layout reads nothing.
  const EditionProfile& early = EditionProfileFor(EditionId::EarlyEnglish);
  // The early English edition succeeds even with the folder still in Commpara's place.
  EXPECT_TRUE(ReadExportUserDefFormat(early, dir_, &def));
}

// Storing into a folder that does not exist fails and must not create that folder.
TEST_F(CommparaFile, UnwritableFolderFailsWithoutAFile) {
  const std::string missing = dir_ + "/no-such-folder";
  EXPECT_FALSE(StoreUserDefFormat(missing, Def({0, 1, 2, 3, 4}, 0)));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// The Chinese dialog default has a different name from its export fallback. The English edition
// uses one definition for both, with extension "dat", natural order and no numbering.
TEST(UserDefDefaults, PerEdition) {
  const auto& chinese = EditionProfileFor(EditionId::Chinese);
  const auto& english = EditionProfileFor(EditionId::English);
  EXPECT_EQ(ExportFallbackUserDefFormat(chinese).DefName, Utf8ToGbk("自定义数据格式"));
  EXPECT_EQ(DialogDefaultUserDefFormat(chinese).DefName, Utf8ToGbk("自定义1"));
  EXPECT_EQ(ExportFallbackUserDefFormat(english).DefName, "Format defined by user");
  EXPECT_EQ(DialogDefaultUserDefFormat(english), ExportFallbackUserDefFormat(english));
  const UserFormat d = DialogDefaultUserDefFormat(chinese);
  EXPECT_EQ(d.DefFileExt, "dat");
  EXPECT_EQ(d.FieldOrder, (std::array<int, 5>{0, 1, 2, 3, 4}));
  EXPECT_EQ(d.AddSequenceNumber, 0);
}

// What keeps the dialog from storing a definition: the export would read no name as no definition
// at all, and a field written twice leaves another out of every line.
TEST(UserFormatFaults, AnEmptyNameOrAFieldChosenTwice) {
  // `field` is the field index reported for a duplicate, and stays -1 when there is none.
  struct Case {
    const char* label;
    std::string name;
    std::array<int, 5> order;
    UserFormatFault fault;
    int field;
  };
  // Blanks-only counts as an empty name. The reported field is the repeated index itself, so
  // {0,1,2,3,0} reports 0 and {0,2,2,3,4} reports 2.
  const std::vector<Case> cases = {
      {"natural order", "Mine", {0, 1, 2, 3, 4}, UserFormatFault::None, -1},
      {"any order of the five", "Mine", {4, 2, 1, 0, 3}, UserFormatFault::None, -1},
      {"empty name", "", {0, 1, 2, 3, 4}, UserFormatFault::EmptyName, -1},
      {"blanks only", " \t ", {0, 1, 2, 3, 4}, UserFormatFault::EmptyName, -1},
      {"E twice", "Mine", {0, 2, 2, 3, 4}, UserFormatFault::DuplicateField, 2},
      {"name first and last", "Mine", {0, 1, 2, 3, 0}, UserFormatFault::DuplicateField, 0},
  };
  for (const Case& c : cases) {
    UserFormat def;
    def.DefName = c.name;
    def.FieldOrder = c.order;
    // Preset to -1, so the rows expecting -1 also check that no index was written.
    int field = -1;
    EXPECT_EQ(FindUserFormatFault(def, &field), c.fault) << c.label;
    EXPECT_EQ(field, c.field) << c.label;
  }
}

}  // namespace
