// What an import notices besides its records: a file cut at the capacity, a first line of
// column titles, a UTF-8 file (byte-order mark) converted to GBK with the characters GBK lacks
// counted; and the report the window and veltran-cli give of it.
#include <gtest/gtest.h>

#include "exchange/exchange_formats.h"
#include "support/scratch_dir.h"
#include "text/files.h"

namespace {

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }
const EditionProfile& EarlyEnglish() { return EditionProfileFor(EditionId::EarlyEnglish); }

const std::string kBom = "\xEF\xBB\xBF";

std::string Lines(int count, const std::string& line) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += line + "\r\n";
  return bytes;
}

struct NotesCase {
  const char* label;
  const EditionProfile* profile;
  ExchangeFormat format;
  std::string file;
  bool cut;
  bool titles;
  bool utf8;
  std::size_t replaced;
  std::vector<JobLine> firstLines;  // the job's first lines, where the case is about them
};

TEST(ImportNotes, WhatTheImportNoticesInTheFile) {
  using F = ExchangeFormat;
  const NotesCase cases[] = {
      {"plain", &Chinese(), F::CommaText, "A,,1,2,3\r\n", false, false, false, 0, {}},
      {"titles",
       &English(),
       F::CommaText,
       "Name,Code,N,E,Z\r\nA,,1,2,3\r\n",
       false,
       true,
       false,
       0,
       {}},
      {"titlesInPoints",
       &English(),
       F::TopconPts,
       "Point,East,North,Height,Code\r\n",
       false,
       true,
       false,
       0,
       {}},
      {"titlesInSv300", &Chinese(), F::Sv300, "No,Name,Code,N,E,Z\r\n", false, true, false, 0, {}},
      {"oneDigitIsData", &English(), F::CommaText, "A,,N1,E,Z\r\n", false, false, false, 0, {}},
      {"blankFirstLineIsNoTitle",
       &English(),
       F::CommaText,
       "\r\nA,,x,y,z\r\n",
       false,
       false,
       false,
       0,
       {}},
      {"nameAloneIsNoTitle", &English(), F::CommaText, "Name\r\n", false, false, false, 0, {}},
      {"cutInTheEarlyEdition",
       &EarlyEnglish(),
       F::TopconPts,
       Lines(1000, "A,1,2,3"),
       true,
       false,
       false,
       0,
       {}},
      {"capacityIsNotCut",
       &EarlyEnglish(),
       F::TopconPts,
       Lines(999, "A,1,2,3"),
       false,
       false,
       false,
       0,
       {}},
      {"theSameFileFitsTheChineseEdition",
       &Chinese(),
       F::TopconPts,
       Lines(1000, "A,1,2,3"),
       false,
       false,
       false,
       0,
       {}},
      {"scs2002Cut",
       &Chinese(),
       F::Scs2002,
       "2000\r\n" + Lines(2000 * 5, "1") + "E",
       true,
       false,
       false,
       0,
       {}},
      {"scs2002Fits",
       &Chinese(),
       F::Scs2002,
       "1\r\nA\r\n\r\n1\r\n2\r\n3\r\nE",
       false,
       false,
       false,
       0,
       {}},
      {"utf8Chinese",
       &Chinese(),
       F::CommaText,
       kBom + "测试,路,1,2,3\r\n",
       false,
       false,
       true,
       0,
       {MakeJobLine("\xB2\xE2\xCA\xD4", "\xC2\xB7", "1", "2", "3")}},
      // An emoji and the won sign are not in GBK; a broken sequence is a "?" as well.
      {"utf8Lacking",
       &English(),
       F::CommaText,
       kBom + "A\xF0\x9F\x98\x80,\xE2\x82\xA9,1,2,3\r\nB\xC3,,4,5,6\r\n",
       false,
       false,
       true,
       3,
       {MakeJobLine("A?", "?", "1", "2", "3"), MakeJobLine("B?", "", "4", "5", "6")}},
      {"utf8Cass",
       &Chinese(),
       F::Cass5,
       kBom + "测,,2,1,3\r\n",
       false,
       false,
       true,
       0,
       {MakeJobLine("\xB2\xE2", "", "1", "2", "3")}},
      {"utf8Sv300",
       &Chinese(),
       F::Sv300,
       kBom + "1,测,,1,2,3\r\n",
       false,
       false,
       true,
       0,
       {MakeJobLine("\xB2\xE2", "", "1", "2", "3")}},
      // The mark must open the file: elsewhere its bytes are GBK bytes like any others.
      {"markLater",
       &Chinese(),
       F::CommaText,
       "A,,1,2,3\r\n" + kBom + "B,,1,2,3\r\n",
       false,
       false,
       false,
       0,
       {}},
      {"utf8TitlesAfterTheMark",
       &English(),
       F::CommaText,
       kBom + "Name,Code,N,E,Z\r\n",
       false,
       true,
       true,
       0,
       {MakeJobLine("Name", "Code", "N", "E", "Z")}},
  };
  const std::string path = ScratchDir() + "/notes";
  for (const NotesCase& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(WriteFileAtomically(path, c.file));
    const ImportResult fromBytes = ImportJobLines(*c.profile, c.format, c.file);
    const ImportResult fromFile = ImportJobFile(*c.profile, c.format, path);
    for (const ImportResult* r : {&fromBytes, &fromFile}) {
      ASSERT_EQ(r->Status, ImportStatus::Imported) << r->Detail;
      EXPECT_EQ(r->Notes.CutAtCapacity, c.cut);
      EXPECT_EQ(r->Notes.FirstLineLooksLikeTitles, c.titles);
      EXPECT_EQ(r->Notes.ReadAsUtf8, c.utf8);
      EXPECT_EQ(r->Notes.CharactersReplaced, c.replaced);
      for (std::size_t i = 0; i < c.firstLines.size() && i < r->Lines.size(); ++i)
        EXPECT_EQ(r->Lines[i], c.firstLines[i]) << i;
    }
    EXPECT_EQ(fromFile.Lines, fromBytes.Lines);
  }
}

// The mark is no content: a file of the mark alone has no line, as an empty file has none, and
// the mark before a line end leaves that one empty line. Read from bytes and from a file alike.
TEST(ImportNotes, TheMarkAloneIsAnEmptyFile) {
  const struct {
    std::string file;
    std::size_t lines;
    bool utf8;
  } cases[] = {
      {kBom, 0, true},    {"", 0, false},           {kBom + "\r\n", 1, true},
      {"\r\n", 1, false}, {kBom + "\n\n", 2, true}, {kBom + "A,,1,2,3", 1, true},
  };
  const std::string path = ScratchDir() + "/mark";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.file));
    ASSERT_TRUE(WriteFileAtomically(path, c.file));
    for (const ImportResult& r : {ImportJobLines(English(), ExchangeFormat::CommaText, c.file),
                                  ImportJobFile(English(), ExchangeFormat::CommaText, path)}) {
      ASSERT_EQ(r.Status, ImportStatus::Imported);
      EXPECT_EQ(r.Lines.size(), c.lines);
      EXPECT_EQ(r.Notes.ReadAsUtf8, c.utf8);
      EXPECT_EQ(r.Notes.CharactersReplaced, 0u);
    }
  }
}

TEST(ImportNotes, Scs2002WithAByteOrderMarkIsStillRefused) {
  // Only the line formats are read as UTF-8; the SCS2002 check sees the mark before the count.
  EXPECT_EQ(
      ImportJobLines(Chinese(), ExchangeFormat::Scs2002, kBom + "1\r\nA\r\n\r\n1\r\n2\r\n3\r\nE")
          .Status,
      ImportStatus::NotScs2002);
}

TEST(ImportNotes, TheReportCountsRecordsAndLinesWithoutOne) {
  // A blank line, a nameless line and a line without Z become no record; Save keeps two.
  const ImportResult r =
      ImportJobLines(English(), ExchangeFormat::CommaText,
                     "Name,Code,N,E,Z\r\n\r\n,C,1,2,3\r\nA,,1,2,3\r\nB,,1,2,\r\n" + Lines(0, ""));
  ASSERT_EQ(r.Status, ImportStatus::Imported);
  const ImportReport report = DescribeImport(English(), r);
  EXPECT_EQ(report.RecordsSaved, 2u);
  EXPECT_EQ(report.LinesWithoutRecord, 3u);
  EXPECT_EQ(report.Summary,
            (std::vector<std::string>{"Records: 2", "Lines without name or coordinate: 3"}));
  EXPECT_EQ(report.Warnings,
            (std::vector<std::string>{
                "The first line looks like column titles; it was imported as a record"}));
}

TEST(ImportNotes, TheReportWarnsInTheEditionsWords) {
  ImportResult r;
  r.Status = ImportStatus::Imported;
  r.Lines = {MakeJobLine("A", "", "1", "2", "3")};
  r.Notes.CutAtCapacity = true;
  r.Notes.CharactersReplaced = 4;
  const ImportReport chinese = DescribeImport(Chinese(), r);
  EXPECT_EQ(chinese.Summary, (std::vector<std::string>{"点号记录 1 个"}));
  EXPECT_EQ(chinese.Warnings,
            (std::vector<std::string>{"文件被截断：一个工作文件最多 1999 个记录",
                                      "UTF-8 文件中有 4 个字符 GBK 没有，已换成“?”"}));
  const ImportReport early = DescribeImport(EarlyEnglish(), r);
  EXPECT_EQ(early.Warnings,
            (std::vector<std::string>{
                "The file was cut: a job holds at most 999 records",
                "Characters of the UTF-8 file that GBK lacks, written as \"?\": 4"}));
}

}  // namespace
