// Import: the five line formats read back what the export wrote, the SCS2002 check, capacity,
// numbers passed through, and failures that leave nothing half-read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "exchange/exchange_formats.h"
#include "support/scratch_dir.h"
#include "text/bytes.h"
#include "text/files.h"

namespace {

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& EarlyEnglish() { return EditionProfileFor(EditionId::EarlyEnglish); }

// Splits each job line into its five fields so the tests can compare records.
std::vector<PointRecord> Records(const std::vector<JobLine>& lines) {
  std::vector<PointRecord> out;
  for (const JobLine& l : lines) out.push_back(SplitJobLine(l));
  return out;
}

// Compares field by field, so a failure names the field that differs.
void ExpectRecord(const PointRecord& r, const PointRecord& expected) {
  EXPECT_EQ(r.Name, expected.Name);
  EXPECT_EQ(r.Code, expected.Code);
  EXPECT_EQ(r.N, expected.N);
  EXPECT_EQ(r.E, expected.E);
  EXPECT_EQ(r.Z, expected.Z);
}

// Each import format of the Chinese edition that also exports must read back exactly what its
// export wrote. B2 tests an empty code, a negative north and a seven-digit height, all as text.
TEST(Import, EachLineFormatReadsBackWhatTheExportWrote) {
  const std::vector<PointRecord> job{{"A1", "ROAD", "1000.000", "2000.000", "50.000"},
                                     {"B2", "", "-12.345", "0.000", "9999999.999"}};
  std::vector<JobLine> lines;
  for (const PointRecord& r : job) lines.push_back(MakeJobLine(r));
  for (ExchangeFormat f : EditionFormats(Chinese(), ExchangeWay::Import)) {
    SCOPED_TRACE(f.Name());
    if (!ExchangeFormatRow(f).Exports()) continue;  // files of observations are only read
    // A default UserFormat is passed; the line formats written here do not take their layout from
    // it.
    const std::string file = ExportJobBytes(Chinese(), lines, f, UserFormat{});
    ImportResult back = ImportJobLines(Chinese(), f, file);
    ASSERT_EQ(back.Status, ImportStatus::Imported);
    ASSERT_EQ(back.Lines.size(), job.size());
    for (std::size_t i = 0; i < job.size(); ++i) ExpectRecord(SplitJobLine(back.Lines[i]), job[i]);
  }
}

// Comma text keeps every line as a record: the title line, and the blank line as an empty name and
// code with coordinates "0". The numbers keep their written text ("1000.5", "7", "-3") instead of
// being rewritten with three decimals.
TEST(Import, EveryLineBecomesARecordWithItsTextsUnchanged) {
  ImportResult r = ImportJobLines(Chinese(), ExchangeFormat::CommaText,
                                  "Name,Code,North,East,Height\r\n\r\nP1,,1000.5,7,-3\r\n");
  ASSERT_EQ(r.Status, ImportStatus::Imported);
  const auto recs = Records(r.Lines);
  ASSERT_EQ(recs.size(), 3u);
  ExpectRecord(recs[0], {"Name", "Code", "North", "East", "Height"});
  ExpectRecord(recs[1], {"", "", "0", "0", "0"});
  ExpectRecord(recs[2], {"P1", "", "1000.5", "7", "-3"});
}

// A six-field line read as CASS shifts every field, and nothing checks that a coordinate is a
// number. CASS takes name, code, east, north and height, so "ROAD" becomes east, "1" becomes
// north, "2" becomes height, and the last field is dropped.
TEST(Import, TheSelectedFormatDecidesNotTheContent) {
  ImportResult r = ImportJobLines(Chinese(), ExchangeFormat::Cass5, "1,A1,ROAD,1,2,3\r\n");
  ASSERT_EQ(r.Status, ImportStatus::Imported);
  ExpectRecord(SplitJobLine(r.Lines.at(0)), {"1", "A1", "1", "ROAD", "2"});
}

// Every edition keeps the first MaxRecords of 2500 comma lines, so the last name kept is P
// followed by the capacity.
TEST(Import, KeepsTheFirstLinesTheTableCanHold) {
  std::string file;
  for (int i = 1; i <= 2500; ++i) file += "P" + std::to_string(i) + ",,1,2,3\r\n";
  for (const EditionProfile* p : AllEditionProfiles()) {
    ImportResult r = ImportJobLines(*p, ExchangeFormat::CommaText, file);
    ASSERT_EQ(r.Status, ImportStatus::Imported);
    ASSERT_EQ(r.Lines.size(), static_cast<std::size_t>(p->MaxRecords)) << p->DirName;
    EXPECT_EQ(JobLineName(r.Lines.back()), "P" + std::to_string(p->MaxRecords));
  }
  // An SCS2002 file is a count line, then five lines per record (name, code and three numbers),
  // then a closing E. The count of 2100 matches, yet only 1999 records are kept.
  std::string scs = "2100\r\n";
  for (int i = 1; i <= 2100; ++i) scs += "S" + std::to_string(i) + "\r\nC\r\n1\r\n2\r\n3\r\n";
  ImportResult r = ImportJobLines(Chinese(), ExchangeFormat::Scs2002, scs + "E");
  ASSERT_EQ(r.Status, ImportStatus::Imported);
  ASSERT_EQ(r.Lines.size(), 1999u);
  EXPECT_EQ(JobLineName(r.Lines.back()), "S1999");
}

// A file is imported as its whole bytes would be, though it is read only as far as needed: a
// line format up to the capacity, an SCS2002 file through to its count and its last line.
TEST(Import, AFileImportsAsItsWholeBytes) {
  // Both files go past every capacity: 2500 comma lines, and an SCS2002 file with 2100 records.
  std::string comma, scs = "2100\r\n";
  for (int i = 1; i <= 2500; ++i) comma += "P" + std::to_string(i) + ",,1,2,3\r\n";
  for (int i = 1; i <= 2100; ++i) scs += "S" + std::to_string(i) + "\r\nC\r\n1\r\n2\r\n3\r\n";
  // Each case gives the outcome for the Chinese edition. Other editions expect the smaller of that
  // count and their own capacity.
  struct Case {
    const char* label;
    ExchangeFormat format;
    std::string bytes;
    ImportStatus status;
    std::size_t chineseRecords;  // the English editions keep what the capacity of 1999 keeps
    const char* lastName;        // of the Chinese edition's import
  } cases[] = {
      {"commaText", ExchangeFormat::CommaText, comma, ImportStatus::Imported, 1999, "P1999"},
      {"commaTextLastLineWithoutEnd", ExchangeFormat::CommaText, "A,,1,2,3\nB,,1,2,3",
       ImportStatus::Imported, 2, "B"},
      {"pointsLoneCr", ExchangeFormat::TopconPts, "A,1,2,3\rB,1,2,3\r", ImportStatus::Imported, 2,
       "B"},
      {"scs2002", ExchangeFormat::Scs2002, scs + "E", ImportStatus::Imported, 1999, "S1999"},
      {"scs2002EndWithCrLf", ExchangeFormat::Scs2002, scs + "E\r\n", ImportStatus::Imported, 1999,
       "S1999"},
      {"scs2002EmptyLineAfterE", ExchangeFormat::Scs2002, scs + "E\r\n\r\n",
       ImportStatus::NotScs2002, 0, ""},
      {"scs2002WithoutE", ExchangeFormat::Scs2002, scs, ImportStatus::NotScs2002, 0, ""},
      {"scs2002WrongCount", ExchangeFormat::Scs2002, "2101" + scs.substr(4) + "E",
       ImportStatus::NotScs2002, 0, ""},
      {"sv300FailsWithinTheCapacity", ExchangeFormat::Sv300, "1,A1,,1,2,3\r\nno comma\r\n",
       ImportStatus::Failed, 0, ""},
  };
  const std::string path = ScratchDir() + "/import";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(WriteFileAtomically(path, c.bytes));
    for (const EditionProfile* p : AllEditionProfiles()) {
      // Formats that an edition does not offer are skipped, because importing them throws, as
      // tested further down.
      if (!EditionOffersImport(*p, c.format)) continue;
      SCOPED_TRACE(p->DirName);
      // Reading from the file and reading from the same bytes in memory must agree on status,
      // lines and failure detail.
      const ImportResult fromFile = ImportJobFile(*p, c.format, path);
      const ImportResult fromBytes = ImportJobLines(*p, c.format, c.bytes);
      EXPECT_EQ(fromFile.Status, c.status);
      EXPECT_EQ(fromFile.Lines, fromBytes.Lines);
      EXPECT_EQ(fromFile.Detail, fromBytes.Detail);
      // For an edition that holds 999 records, the comma text keeps min(1999, 999) = 999 records.
      // A refused file keeps min(0, 999) = 0.
      const std::size_t records =
          std::min(c.chineseRecords, static_cast<std::size_t>(p->MaxRecords));
      ASSERT_EQ(fromFile.Lines.size(), records);
      // lastName belongs to the Chinese import, so it is checked only there.
      if (p == &Chinese() && records > 0) {
        EXPECT_EQ(JobLineName(fromFile.Lines.back()), c.lastName);
      }
    }
  }
}

// SCS2002 numbers are rewritten with three decimals: 12.3456 becomes 12.346. Both 10000000.5 and X
// come back as 0.000. The blanks around " B2 " and " RD " do not reach the split fields.
TEST(Import, Scs2002RewritesNumbersWithThreeDecimals) {
  ImportResult r = ImportJobLines(Chinese(), ExchangeFormat::Scs2002,
                                  "2\r\nA1\r\nROAD\r\n1000\r\n2000\r\n50\r\n"
                                  " B2 \r\n RD \r\n12.3456\r\n10000000.5\r\nX\r\nE\r\n");
  ASSERT_EQ(r.Status, ImportStatus::Imported);
  ASSERT_EQ(r.Lines.size(), 2u);
  ExpectRecord(SplitJobLine(r.Lines[0]), {"A1", "ROAD", "1000.000", "2000.000", "50.000"});
  ExpectRecord(SplitJobLine(r.Lines[1]), {"B2", "RD", "12.346", "0.000", "0.000"});
  // The code line is taken as it stands, blanks included.
  EXPECT_EQ(r.Lines[1].substr(9, 8), " RD     ");
}

// Name and code are each cut to eight characters: ABCDEFGHIJ becomes ABCDEFGH and "CODE LONGER"
// becomes "CODE LON".
TEST(Import, Scs2002OverlongNameAndCodeStayInTheirColumns) {
  ImportResult r = ImportJobLines(Chinese(), ExchangeFormat::Scs2002,
                                  "1\r\nABCDEFGHIJ\r\nCODE LONGER\r\n1\r\n2\r\n3\r\nE");
  ASSERT_EQ(r.Status, ImportStatus::Imported);
  ExpectRecord(SplitJobLine(r.Lines.at(0)), {"ABCDEFGH", "CODE LON", "1.000", "2.000", "3.000"});
}

struct Scs2002FieldCase {
  const char* label;
  std::string nameLine;
  std::string codeLine;
  const char* name;  // as the job line's columns 1-8 hold it, blanks included
  const char* code;  // columns 10-17
};

// Gives gtest the label to print, so a failing case is named instead of dumped byte by byte.
void PrintTo(const Scs2002FieldCase& c, std::ostream* os) { *os << c.label; }

class Scs2002NameAndCode : public ::testing::TestWithParam<Scs2002FieldCase> {};

// A job line has eight name columns, a blank, eight code columns and a blank. Then come three
// numbers, each in a twelve-character field, for example "1.000" followed by seven blanks.
TEST_P(Scs2002NameAndCode, StayInTheirColumnsWithWholeCharacters) {
  const Scs2002FieldCase& c = GetParam();
  ImportResult r =
      ImportJobLines(Chinese(), ExchangeFormat::Scs2002,
                     "1\r\n" + c.nameLine + "\r\n" + c.codeLine + "\r\n1\r\n2\r\n3\r\nE");
  ASSERT_EQ(r.Status, ImportStatus::Imported);
  const JobLine& line = r.Lines.at(0);
  // Taking nine characters checks the name's eight columns and the blank that separates it from
  // the code.
  EXPECT_EQ(line.substr(0, 9), std::string(c.name) + " ");
  EXPECT_EQ(line.substr(9, 9), std::string(c.code) + " ");
  EXPECT_EQ(line.substr(18), "1.000       2.000       3.000       ");
}

// 测 = B2 E2, 试 = CA D4.
INSTANTIATE_TEST_SUITE_P(
    Fields, Scs2002NameAndCode,
    ::testing::Values(
        Scs2002FieldCase{"codeThatFitsKeepsItsBlanks", "A", " RD", "A       ", " RD     "},
        Scs2002FieldCase{"codeOfEightBlanksKept", "A", "        ", "A       ", "        "},
        Scs2002FieldCase{"longCodeLosesOuterBlanksBeforeTheCut", "A", "   ROADWAY1", "A       ",
                         "ROADWAY1"},
        Scs2002FieldCase{"eightBlanksAndRoad", "A", "        ROAD", "A       ", "ROAD    "},
        Scs2002FieldCase{"longCodeInnerBlankStays", "A", "CODE LONGER", "A       ", "CODE LON"},
        Scs2002FieldCase{"gbkNameCutKeepsCharacters", "A\xB2\xE2\xCA\xD4\xB2\xE2\xCA\xD4", "C",
                         "A\xB2\xE2\xCA\xD4\xB2\xE2 ", "C       "},
        Scs2002FieldCase{"gbkCodeCutKeepsCharacters", "A", " A\xB2\xE2\xCA\xD4\xB2\xE2\xCA\xD4 ",
                         "A       ", "A\xB2\xE2\xCA\xD4\xB2\xE2 "}),
    [](const auto& info) { return std::string(info.param.label); });

// The file's lines, given without line ends.
struct RefusedCase {
  const char* label;
  std::vector<std::string> lines;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label; }

class Scs2002Refusal : public ::testing::TestWithParam<RefusedCase> {};

// The direct reader must refuse and leave its output vector as it found it. The same lines, each
// ended with CR LF, must also be refused through ImportJobLines.
TEST_P(Scs2002Refusal, RefusesAndLeavesTheOutputAlone) {
  std::vector<JobLine> out{"untouched"};
  // The capacity is passed explicitly here as 1999.
  EXPECT_FALSE(ReadScs2002File(GetParam().lines, 1999, &out));
  EXPECT_EQ(out, std::vector<JobLine>{"untouched"});
  std::string file;
  for (const std::string& l : GetParam().lines) file += l + "\r\n";
  EXPECT_EQ(ImportJobLines(Chinese(), ExchangeFormat::Scs2002, file).Status,
            ImportStatus::NotScs2002);
}

// A count with a leading zero is refused, as are a lower-case e, a count that differs from the
// records, a record of four or six lines, an empty file and a zero count.
INSTANTIATE_TEST_SUITE_P(
    Files, Scs2002Refusal,
    ::testing::Values(RefusedCase{"empty", {}},
                      RefusedCase{"leadingZeroCount",
                                  {"01", "A1", "ROAD", "1000", "2000", "50", "E"}},
                      RefusedCase{"lowerCaseE", {"1", "A1", "ROAD", "1000", "2000", "50", "e"}},
                      RefusedCase{"wrongCount", {"2", "A1", "ROAD", "1000", "2000", "50", "E"}},
                      RefusedCase{"lineMissing", {"1", "A1", "1000", "2000", "50", "E"}},
                      RefusedCase{"lineTooMany", {"1", "A1", "R", "1000", "2000", "50", "x", "E"}},
                      RefusedCase{"countAndEOnly", {"0", "E"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Blanks around the count and around E are accepted, unlike a leading zero. The closing E also
// needs no line end.
TEST(Import, Scs2002CountAndEMayCarryBlanks) {
  ImportResult r =
      ImportJobLines(Chinese(), ExchangeFormat::Scs2002, " 1 \r\nA1\r\nROAD\r\n1\r\n2\r\n3\r\n E ");
  EXPECT_EQ(r.Status, ImportStatus::Imported);
}

TEST(Import, Sv300LineWithoutACommaFailsTheWholeImport) {
  ImportResult r =
      ImportJobLines(Chinese(), ExchangeFormat::Sv300, "1,A1,ROAD,1,2,3\r\n\r\n3,C,,1,2,3\r\n");
  EXPECT_EQ(r.Status, ImportStatus::Failed);
  EXPECT_TRUE(r.Lines.empty());
  EXPECT_NE(r.Detail.find("Line 2"), std::string::npos);
}

// A path inside a folder that does not exist. The detail gives the path exactly as it was passed.
TEST(Import, UnreadableFileFailsWithItsName) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "veltran-no-such-dir" / "x.pts").string();
  ImportResult r = ImportJobFile(Chinese(), ExchangeFormat::TopconPts, path);
  EXPECT_EQ(r.Status, ImportStatus::Failed);
  EXPECT_EQ(r.Detail, "Cannot open file " + path);
}

// Chinese does not import AutoCAD DXF, and EarlyEnglish does not import SV300. Asking for either
// throws instead of returning a status.
TEST(Import, FormatsTheEditionDoesNotOfferAreRefused) {
  EXPECT_THROW(ImportJobLines(Chinese(), ExchangeFormat::AutocadDxf, ""), std::invalid_argument);
  EXPECT_THROW(ImportJobLines(EarlyEnglish(), ExchangeFormat::Sv300, "1,A,,1,2,3"),
               std::invalid_argument);
}

// Each entry is a description and a pattern, joined with |. The Chinese texts are written in UTF-8
// here and converted, because that edition's lists are compared as GBK bytes.
TEST(ExchangeTexts, FilterListsPerEdition) {
  const std::string chineseBuiltIn =
      "拓普康 GTS700/600/800 Points(*.pts)|*.pts|SCS2002 "
      "坐标文件(*.dat)|*.dat|SV300坐标文件(*.dat)|"
      "*.dat|CASS5.X文件(*.DAT)|*.DAT|文本文件(逗号分隔)(*.TXT)|*.TXT";
  const auto& english = EditionProfileFor(EditionId::English);
  // The Chinese export ends with the dialog's default user layout, shown as 自定义1 with *.dat.
  EXPECT_EQ(JoinFilterList(ExportFilters(Chinese(), DialogDefaultUserDefFormat(Chinese()))),
            Utf8ToGbk(chineseBuiltIn +
                      "|AutoCAD DXF 文件(*.DXF)|*.DXF|CAD DXF 文件(按编码分层)(*.dxf)|*.dxf|"
                      "自定义1(自定义)|*.dat"));
  EXPECT_EQ(JoinFilterList(ExportFilters(english, ExportFallbackUserDefFormat(english))),
            "Topcon GTS-700/600/800 Coords(*.pts)|*.pts|Text File(comma delimiter)(*.TXT)|*.TXT|"
            "AutoCAD DXF File(*.DXF)|*.DXF|CAD DXF File(layers by code)(*.dxf)|*.dxf|"
            "Format defined by user(User's)|*.dat");
  // EarlyEnglish exports only points and comma text, with no DXF and no user entry.
  EXPECT_EQ(JoinFilterList(ExportFilters(EarlyEnglish(), UserFormat{})),
            "Topcon GTS-700/600/800 Coords(*.pts)|*.pts|Text File(comma delimiter)(*.TXT)|*.TXT");
  // The observation files follow the coordinate formats, the entry that recognises them first.
  EXPECT_EQ(JoinFilterList(ImportFilters(Chinese())),
            Utf8ToGbk(chineseBuiltIn +
                      "|全站仪观测数据(自动识别格式)(*)|*|徕卡 GSI 观测数据(*.gsi)|*.gsi|"
                      "索佳 SDR33 观测数据(*.sdr)|*.sdr|尼康 RAW 观测数据(*.raw)|*.raw|"
                      "拓普康 GTS-7 观测数据(*.txt)|*.txt|Carlson RW5 观测数据(*.rw5)|*.rw5|"
                      "全站仪测量文件(观测数据)(*.TXT)|*.TXT"));
  // Both English editions give the same import list, with the observation formats after the
  // coordinate formats.
  for (const EditionProfile* p : {&english, &EarlyEnglish()})
    EXPECT_EQ(JoinFilterList(ImportFilters(*p)),
              "Topcon GTS-700/600/800 Coords(*.pts)|*.pts|Text File(comma delimiter)(*.TXT)|*.TXT|"
              "Observations, any instrument (found by content)(*)|*|"
              "Leica GSI observations(*.gsi)|*.gsi|Sokkia SDR33 observations(*.sdr)|*.sdr|"
              "Nikon RAW observations(*.raw)|*.raw|Topcon GTS-7 observations(*.txt)|*.txt|"
              "Carlson RW5 observations(*.rw5)|*.rw5|"
              "TS Meas. Data File (observations)(*.TXT)|*.TXT");
}

// A user layout with an empty DefFileExt shows the pattern *.* and stops the Chinese edition from
// adding a default extension. EarlyEnglish still adds one for the same layout.
TEST(ExchangeTexts, UserEntryWithoutExtensionTurnsDefaultExtensionsOff) {
  UserFormat def = DialogDefaultUserDefFormat(Chinese());
  def.DefFileExt = "";
  EXPECT_EQ(ExportFilters(Chinese(), def).back().Pattern, "*.*");
  EXPECT_FALSE(ExportAddsDefaultExtension(Chinese(), def));
  EXPECT_TRUE(ExportAddsDefaultExtension(Chinese(), DialogDefaultUserDefFormat(Chinese())));
  EXPECT_TRUE(ExportAddsDefaultExtension(EarlyEnglish(), def));
}

// The texts are compared exactly as each edition shows them, full-width marks and spellings
// included.
TEST(ExchangeTexts, MessagesPerEdition) {
  const auto& english = EditionProfileFor(EditionId::English);
  EXPECT_STREQ(ExchangeTextsFor(Chinese()).ImportErrorText, "导入错误！");
  EXPECT_STREQ(ExchangeTextsFor(english).ImportErrorText, "Importing Error！");
  EXPECT_STREQ(ExchangeTextsFor(EarlyEnglish()).ImportErrorText, "Import Error！");
  EXPECT_STREQ(ExchangeTextsFor(EarlyEnglish()).ImportErrorTitle, "Warnning");
  EXPECT_STREQ(ExchangeTextsFor(Chinese()).Scs2002RefusedText, "数据格式不符，无法导入！");
  EXPECT_STREQ(ExchangeTextsFor(english).ExportTitle, "Export");
  // The count follows the edition's label directly, with no blank between them.
  EXPECT_EQ(ImportStatusText(Chinese(), 12), "点号总数:12");
  EXPECT_EQ(ImportStatusText(EarlyEnglish(), 0), "Total:0");
}

}  // namespace
