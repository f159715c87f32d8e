// Lines of files (split whole or in pieces, read only as far as needed), whole-file writing and
// INI sections that leave the rest of a file alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <thread>

#include "link/record_types.h"
#include "support/scratch_dir.h"
#include "text/files.h"
#include "text/ini_text.h"

namespace {

// An empty text gives no lines at all, and a line end after the last line does not start one more,
// so "a\r\n\r\n" is "a" and one empty line; JoinLinesCrLf turns those two back into the same
// bytes.
TEST(Files, SplitLinesLikeATextLoader) {
  EXPECT_EQ(SplitLines(""), std::vector<std::string>{});
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(JoinLinesCrLf({"a", ""}), "a\r\n\r\n");
}

// Texts with the lines a text-file loader makes of them: CR LF, LF and a lone CR each end a line.
struct SplitCase {
  const char* label;
  std::string text;
  // The lines expected, with their line ends taken off.
  std::vector<std::string> lines;
};

// One table, built on the first call and kept, serves the whole-text split, the split in pieces
// and the splitter that keeps only some lines. In "crThenCrLf" the first CR ends "a" and the CR LF
// after it ends an empty line, which gives three lines. The last case is built with its length, 7,
// so the leading NUL byte stays in the string.
const std::vector<SplitCase>& SplitCases() {
  static const std::vector<SplitCase> cases = {
      {"empty", "", {}},
      {"oneLineWithoutEnd", "a", {"a"}},
      {"crLf", "a\r\nb\r\n", {"a", "b"}},
      {"lastLineWithoutEnd", "a\r\nbc", {"a", "bc"}},
      {"loneLf", "a\nb\n", {"a", "b"}},
      {"loneCr", "a\rb\r", {"a", "b"}},
      {"allThreeMixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"crThenCrLf", "a\r\r\nb", {"a", "", "b"}},
      {"lfThenCr", "a\n\rb", {"a", "", "b"}},
      {"crLfThenLf", "a\r\n\nb", {"a", "", "b"}},
      {"emptyLastLineNotCounted", "a\r\n\r\n", {"a", ""}},
      {"onlyLineEnds", "\r\n\n\r", {"", "", ""}},
      {"blanksAfterTheLastEnd", "a\r\n  ", {"a", "  "}},
      {"nulAndGbkBytes",
       std::string("\0\xb2\xe2\r\n\xc1\xbf", 7),
       {std::string("\0\xb2\xe2", 3), "\xc1\xbf"}},
  };
  return cases;
}

// Each piece goes to the same splitter in order. The table tests expect a splitter made with no
// limit to keep every line.
std::vector<std::string> SplitInPieces(const std::vector<std::string_view>& pieces) {
  LineSplitter splitter;
  for (std::string_view piece : pieces) splitter.Take(piece);
  // Finish gives out what is still held when the text ends. In "lastLineWithoutEnd" the "bc" only
  // becomes a line here.
  splitter.Finish();
  return splitter.Kept();
}

TEST(Files, SplitLinesTable) {
  for (const SplitCase& c : SplitCases()) EXPECT_EQ(SplitLines(c.text), c.lines) << c.label;
}

// A piece may end anywhere, between the CR and the LF of one line end too.
TEST(Files, TextInPiecesSplitsAsTheWholeText) {
  for (const SplitCase& c : SplitCases()) {
    const std::string_view text = c.text;
    // The cut runs from 0 to the full length, so an empty first piece and an empty last piece are
    // tried too. With "a\r\nb\r\n" cut at 2, the CR ends one piece and its LF starts the next, and
    // this must still give two lines, not an extra empty one.
    for (std::size_t cut = 0; cut <= text.size(); ++cut)
      EXPECT_EQ(SplitInPieces({text.substr(0, cut), text.substr(cut)}), c.lines)
          << c.label << " cut at " << cut;
    std::vector<std::string_view> bytes;
    // Each byte is followed by an empty piece. A CR waiting to see whether an LF follows must
    // therefore stay pending across an empty Take.
    for (std::size_t i = 0; i < text.size(); ++i) {
      bytes.push_back(text.substr(i, 1));
      bytes.push_back(std::string_view());
    }
    EXPECT_EQ(SplitInPieces(bytes), c.lines) << c.label << " byte by byte";
  }
}

TEST(Files, ASplitterKeepsTheFirstLinesAndCountsTheRest) {
  for (const SplitCase& c : SplitCases()) {
    // keep runs one past the line count, so the cases where every line fits and where there is
    // room to spare are both checked.
    for (std::size_t keep = 0; keep <= c.lines.size() + 1; ++keep) {
      SCOPED_TRACE(std::string(c.label) + " keeping " + std::to_string(keep));
      LineSplitter splitter(keep);
      splitter.Take(c.text);
      splitter.Finish();
      // Full means the limit was reached, so keep 0 is full even for the empty text. Count and
      // Last cover every line, kept or not. For example, "allThreeMixed" with keep 2 gives Kept
      // {"a","b"}, Full true, Count 4 and Last "d".
      const std::size_t kept = std::min(keep, c.lines.size());
      EXPECT_EQ(splitter.Kept(), std::vector<std::string>(c.lines.begin(), c.lines.begin() + kept));
      EXPECT_EQ(splitter.Full(), keep <= c.lines.size());
      EXPECT_EQ(splitter.Count(), c.lines.size());
      EXPECT_EQ(splitter.Last(), c.lines.empty() ? std::string() : c.lines.back());
    }
  }
}

class FileLines : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = ScratchDir(); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Every case writes to the same name "f" and so replaces the file the case before it left. The
  // full path is returned for the read.
  std::string Put(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(WriteFileAtomically(Path(name), bytes));
    return Path(name);
  }

  std::filesystem::path dir_;
};

// Numbered(1, 3) is {"P1", "P2", "P3"}.
std::vector<std::string> Numbered(int from, int to) {
  std::vector<std::string> lines;
  for (int i = from; i <= to; ++i) lines.push_back("P" + std::to_string(i));
  return lines;
}

TEST_F(FileLines, TheFirstLinesOfAFileAsTheWholeFileSplits) {
  const std::vector<std::string> all = Numbered(1, 2500);
  // 64 KiB pieces: a CR LF torn between the first two pieces, and a lone CR at a piece's end.
  const std::string wide(65535, 'w');
  // In "crLfAcrossPieces" the 65535 'w' bytes and the CR fill the first 64 KiB exactly, so the LF
  // opens the second piece. The lone-CR cases put the CR at the same place.
  struct Case {
    const char* label;
    std::string bytes;
    std::size_t maxLines;
    std::vector<std::string> lines;
  } cases[] = {
      {"2500LinesCutTo1999", JoinLinesCrLf(all), 1999, Numbered(1, 1999)},
      {"2500LinesCutTo999", JoinLinesCrLf(all), 999, Numbered(1, 999)},
      {"allWhenFewer", JoinLinesCrLf(all), 3000, all},
      {"exactlyAll", JoinLinesCrLf(all), 2500, all},
      {"lastLineWithoutEnd", JoinLinesCrLf(Numbered(1, 4)) + "P5", 1999, Numbered(1, 5)},
      {"loneLfAndCr", "P1\nP2\rP3\r\nP4", 3, Numbered(1, 3)},
      {"none", "", 1999, {}},
      {"crLfAcrossPieces", wide + "\r\nb\r\n", 1999, {wide, "b"}},
      {"loneCrAtAPiecesEnd", wide + "\rb", 1999, {wide, "b"}},
      {"emptyLineAfterACrAtAPiecesEnd", wide + "\r\rb", 1999, {wide, "", "b"}},
  };
  for (const Case& c : cases) {
    // The list starts out holding "stale". A read that works must replace it, not add to it, and a
    // failed read must leave it as it was.
    std::vector<std::string> lines{"stale"};
    ASSERT_TRUE(ReadFileLines(Put("f", c.bytes), c.maxLines, &lines)) << c.label;
    EXPECT_EQ(lines, c.lines) << c.label;
  }
  std::vector<std::string> untouched{"stale"};
  EXPECT_FALSE(ReadFileLines(Path("missing"), 1999, &untouched));
  EXPECT_EQ(untouched, std::vector<std::string>{"stale"});
}

// A pipe whose writer holds the stream open: only a reader that stops once it has its lines
// comes back before the writer gives up waiting (ten seconds) and closes.
TEST_F(FileLines, ReadingStopsOnceTheLinesAreComplete) {
  const std::string pipe = Path("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::atomic<bool> readerBack{false}, writerGaveUp{false};
  // Opening the pipe for writing waits until the reader opens it. The writer then waits up to 1000
  // times 10 ms for the reader to come back. A reader that went on to the end of the stream would
  // block until that wait ran out and the close came.
  std::thread writer([&] {
    const int fd = open(pipe.c_str(), O_WRONLY);
    const std::string text = "a\r\nb\r\nc\r\nd\r\n";
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return;
    for (int i = 0; i < 1000 && !readerBack; ++i) usleep(10000);
    writerGaveUp = !readerBack;
    close(fd);
  });
  std::vector<std::string> lines;
  const bool read = ReadFileLines(pipe, 3, &lines);
  // This is set before the join so that the writer's wait ends at once.
  readerBack = true;
  writer.join();
  EXPECT_TRUE(read);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(writerGaveUp);
}

TEST_F(FileLines, ASummaryCountsEveryLineAndKeepsTheFirstAndTheLast) {
  struct Case {
    const char* label;
    std::string bytes;
    std::size_t keep;
    std::vector<std::string> first;
    std::size_t count;
    std::string last;
  } cases[] = {
      {"long", JoinLinesCrLf(Numbered(1, 2500)), 3, Numbered(1, 3), 2500, "P2500"},
      {"keepMoreThanThere", "a\r\nb\r\nE", 10, {"a", "b", "E"}, 3, "E"},
      {"lastWithoutEnd", "a\nb\rE", 1, {"a"}, 3, "E"},
      {"emptyLastLine", "a\r\n\r\n", 1, {"a"}, 2, ""},
      {"none", "", 5, {}, 0, ""},
  };
  for (const Case& c : cases) {
    // With keep 1, "lastWithoutEnd" keeps "a" yet still counts 3 lines and reports "E" as the
    // last.
    FileLineSummary summary;
    ASSERT_TRUE(ReadFileLineSummary(Put("f", c.bytes), c.keep, &summary)) << c.label;
    EXPECT_EQ(summary.FirstLines, c.first) << c.label;
    EXPECT_EQ(summary.LineCount, c.count) << c.label;
    EXPECT_EQ(summary.LastLine, c.last) << c.label;
  }
  FileLineSummary summary;
  EXPECT_FALSE(ReadFileLineSummary(Path("missing"), 5, &summary));
}

TEST(Files, AtomicWriteReplacesAndFailsCleanly) {
  const std::filesystem::path dir = ScratchDir();
  std::string path = (dir / "job.BDT").string();
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  ASSERT_TRUE(WriteFileAtomically(path, "new\r\n"));
  std::string back;
  ASSERT_TRUE(ReadFileBytes(path, &back));
  EXPECT_EQ(back, "new\r\n");
  // A write into a folder that is not there fails; it does not make the folder.
  EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "x.BDT").string(), "x"));
  EXPECT_FALSE(ReadFileBytes((dir / "missing.BDT").string(), &back));
}

TEST(IniText, ReplacesOneSectionAndKeepsTheRest) {
  // The blank line and the following section must come back byte for byte; only the keys of
  // ComPort1 change.
  const std::string file =
      "[ComPort1]\r\nPort=ttyS0\r\nBaudRate=1200\r\n\r\n[UserDefFormat1]\r\nDefName=x\r\n";
  std::string out =
      ReplaceIniSection(file, "ComPort1", {{"Port", "ttyUSB0"}, {"BaudRate", "9600"}});
  EXPECT_EQ(out,
            "[ComPort1]\r\nPort=ttyUSB0\r\nBaudRate=9600\r\n\r\n[UserDefFormat1]\r\nDefName=x\r\n");
  // When the section is missing, a line end is added to the last line if it has none, and the new
  // section is put at the end with CR LF, even though this file uses LF.
  std::string added = ReplaceIniSection("[UserDefFormat1]\nDefName=x", "ComPort1", {{"Port", "a"}});
  EXPECT_EQ(added, "[UserDefFormat1]\nDefName=x\r\n[ComPort1]\r\nPort=a\r\n");
  // Only the keys of the named section are read; a section that is not there gives an empty
  // result.
  auto keys = ReadIniSection(out, "ComPort1");
  EXPECT_EQ(keys["Port"], "ttyUSB0");
  EXPECT_EQ(keys.count("DefName"), 0u);
  EXPECT_TRUE(ReadIniSection(out, "Missing").empty());
}

// The same code byte is known in one edition and unknown in the other, and the payload length a
// code gives is taken from the edition's own table.
TEST(RecordTypes, TableDependsOnTheEdition) {
  RecordTypeEntry e{};
  const auto& chinese = EditionProfileFor(EditionId::Chinese);
  const auto& early = EditionProfileFor(EditionId::EarlyEnglish);
  ASSERT_TRUE(LookupRecordType(chinese, 0xA8, &e));
  EXPECT_EQ(e.Type, RecordType::RawObservation);
  EXPECT_EQ(e.PayloadLength, 42);
  EXPECT_FALSE(LookupRecordType(early, 0xA8, &e));
  ASSERT_TRUE(LookupRecordType(early, 0x06, &e));
  EXPECT_EQ(e.PayloadLength, 53);
  EXPECT_FALSE(LookupRecordType(chinese, 0x55, &e));
  EXPECT_TRUE(IsCoordinateRecord(RecordType::TextCoordinate));
  EXPECT_FALSE(IsCoordinateRecord(RecordType::BinaryObservation));
}

}  // namespace
