// veltran-cli decode: captured downloads replayed in each edition, checked line for line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "job/job_line.h"
#include "support/scratch_dir.h"
#include "text/bytes.h"
#include "text/files.h"

namespace {

namespace fs = std::filesystem;

// Shorthands for the three edition profiles these tests run under; the loops below take their
// addresses, so each call must yield the same profile object.
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }
const EditionProfile& Early() { return EditionProfileFor(EditionId::EarlyEnglish); }

// Fixture captures are annotated hex: two digits per byte, "#" to the end of a line is a comment.
std::string CaptureBytes(const std::string& fixture) {
  std::string text;
  // EXPECT rather than ASSERT: a missing fixture fails the test but still returns, giving an empty
  // or partial byte string.
  EXPECT_TRUE(ReadFileBytes(std::string(VELTRAN_FIXTURES) + "/" + fixture, &text)) << fixture;
  std::string bytes, digits;
  // digits lives outside the line loop, so the two hex digits of one byte may sit on either side
  // of a line break.
  for (const std::string& line : SplitLines(text)) {
    // With no '#' on the line, find gives npos and substr keeps the whole line.
    for (char c : line.substr(0, line.find('#'))) {
      if (c == ' ' || c == '\t') continue;
      digits += c;
      if (digits.size() == 2) {
        // Each pair is read in base 16, e.g. "A1" gives 161, stored as one char; a non-hex pair
        // makes std::stoi throw.
        bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
        digits.clear();
      }
    }
  }
  // An odd digit count leaves one digit unpaired; it is dropped from the bytes and flagged here.
  EXPECT_TRUE(digits.empty()) << fixture;
  return bytes;
}

class DecodeCommand : public ::testing::Test {
 protected:
  // Every file a test writes goes under dir_ through Path; the last check of
  // FailuresLeaveNoOutputFile counts dir_'s entries, so the folder starts empty.
  void SetUp() override { dir_ = ScratchDir(); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Turns an annotated hex fixture into the raw capture the decode command reads, stored as
  // "<fixture>.bin" in dir_.
  std::string WriteCapture(const std::string& fixture) {
    const std::string path = Path(fixture + ".bin");
    EXPECT_TRUE(WriteFileAtomically(path, CaptureBytes(fixture)));
    return path;
  }

  // Both streams are cleared first, so checks on out_ and err_ see only this run. "decode" is put
  // in front, e.g. {"--feet", a, b} becomes {"decode", "--feet", a, b}.
  int Run(const EditionProfile& p, const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    std::vector<std::string> all{"decode"};
    all.insert(all.end(), args.begin(), args.end());
    return RunCli(all, p, out_, err_);
  }

  // An unreadable file fails the test and yields an empty string.
  std::string Written(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, &bytes)) << path;
    return bytes;
  }

  // Compares the file line by line (for a readable failure) and then byte for byte.
  void ExpectLines(const std::string& path, const std::vector<std::string>& expected) {
    const std::string bytes = Written(path);
    const std::vector<std::string> lines = SplitLines(bytes);
    // The loop stops at the shorter list, so extra or missing lines are caught only by the count
    // check after it.
    for (std::size_t i = 0; i < lines.size() && i < expected.size(); ++i)
      EXPECT_EQ(GbkToUtf8(lines[i]), GbkToUtf8(expected[i])) << "line " << i + 1;
    EXPECT_EQ(lines.size(), expected.size());
    // The whole-file comparison also holds the CR LF line ends, which the per-line pass does not
    // see.
    EXPECT_EQ(bytes, JoinLinesCrLf(expected));
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

// The expected lines are written as UTF-8 literals and turned into GBK bytes, the encoding the
// output files hold.
std::vector<std::string> Gbk(std::initializer_list<const char*> utf8) {
  std::vector<std::string> out;
  for (const char* line : utf8) out.push_back(Utf8ToGbk(line));
  return out;
}

void Append(std::vector<std::string>* to, const std::vector<std::string>& more) {
  to->insert(to->end(), more.begin(), more.end());
}

// The separator line that opens each record block of a listing.
const char* const kSep = "------------------------------------------------------------";

// What the listing capture gives in the Chinese and English editions, one block per record.
std::vector<std::string> ListingLines(const EditionProfile& p, bool feet) {
  const bool chinese = p.Texts == TextColumn::Chinese;
  // Only these coordinate records change with --feet, to two decimals: 100 m is 100 / 0.3048 =
  // 328.084, written 328.08; the CRD line reads the same either way.
  std::vector<std::string> lines = {
      feet ? MakeJobLine("P1", "TREE", "328.08", "656.17", "32.81")
           : MakeJobLine("P1", "TREE", "100.000", "200.000", "10.000"),
      feet ? MakeJobLine("P2", "ROAD", "3.28", "6.56", "9.84")
           : MakeJobLine("P2", "ROAD", "1", "2", "3"),
  };
  // The two editions label the station block in their own language; everything after it is shared.
  if (chinese)
    Append(&lines, Gbk({kSep, "  点号名： P1", "  标识符： ST",
                        "  水平角： 123.4530 垂直角： 0.3015 斜距： 123.450m",
                        "  测站坐标： N: 123.456m   E：-12.500m   Z：-0.500m", "  仪器高： 1.520m",
                        "  棱镜高： 1.700m"}));
  else
    Append(&lines, Gbk({kSep, "  PT#：P1", "  ID：ST", "  HA：123.4530  VA： 0.3015  SD： 123.450m",
                        "  Stn：N: 123.456m   E：-12.500m   Z：-0.500m", "  Ins Ht：1.520m",
                        "  R Ht：1.700m"}));
  // These lines are plain ASCII and need no GBK conversion; the total, 2 + 7 + 20 = 29, is the
  // line count the summary reports.
  Append(&lines,
         {kSep, "Pt.:P1 Tgt.h:1.500m N:1000.000m E:2000.000m Z:50.000m Code:CODE", kSep,
          "Pt.:P4 Tgt.h:m HAR:45.3015 ZA:90.0000 Sdist:123.450m Code:C4", kSep,
          "Pt.:P  6 Tgt.h:1m HAR:0.0015 ZA:90.0000 Code:C", "UNIT: 1,2,1,2",
          "EDM:  68,29.92,-30,1,-99,1.020000", "CRD:  P1,4.92,328.08,656.17,32.81,TREE",
          // 163815 s and 300000 s in mil: 6000 to the circle (Chinese), 6400 (English).
          chinese ? "DIST: P2,4.92,758.403,1388.889,405.04,CODE"
                  : "DIST: P2,4.92,808.963,1481.481,405.04,CODE",
          "UNIT: 0,0,0,0", "EDM:  20,1013,12,0,0,1.000000", "ANG:  P2,1.500,45.3015,83.2000",
          "BKB:  B1,1.500,83.2000,45.3015,BS", "PT:   P3,-12.340,-0.005,0.000",
          "STN:  S1,1.520,1000.250,2000.000,50.005", "INST: GTS-700,V1.2,NoS1234500", "JOB:  JOB1",
          kSep, "Pt.:STN1 Ins.h:1.450m N0:100.000m E0:200.000m Z0:10.000m Code:S"});
  return lines;
}

TEST_F(DecodeCommand, ListingInTheChineseAndEnglishEditions) {
  const std::string capture = WriteCapture("decode_listing_capture.hex");
  for (const EditionProfile* p : {&Chinese(), &English()}) {
    SCOPED_TRACE(p->DirName);
    // Each edition writes to its own file named after DirName, so the loop's runs do not overwrite
    // each other.
    const std::string out = Path(std::string(p->DirName) + ".TXT");
    ASSERT_EQ(Run(*p, {capture, out}), 0) << err_.str();
    ExpectLines(out, ListingLines(*p, false));
    EXPECT_NE(err_.str().find("record 0xA1 cut short"), std::string::npos) << err_.str();
    EXPECT_NE(out_.str().find("18 records decoded: observation listing of 29 lines"),
              std::string::npos)
        << out_.str();
  }
}

// Runs only in English, the edition of these three that accepts --feet.
TEST_F(DecodeCommand, ListingWithFeetConvertsOnlyCoordinateRecords) {
  const std::string capture = WriteCapture("decode_listing_capture.hex");
  const std::string out = Path("feet.TXT");
  ASSERT_EQ(Run(English(), {"--feet", capture, out}), 0) << err_.str();
  ExpectLines(out, ListingLines(English(), true));
}

// The early edition writes angles as degrees, minutes and seconds and spreads each record over
// several labelled lines.
TEST_F(DecodeCommand, ListingInTheEarlyEnglishEdition) {
  const std::string capture = WriteCapture("decode_listing_capture.hex");
  const std::string out = Path("early.TXT");
  ASSERT_EQ(Run(Early(), {capture, out}), 0) << err_.str();
  std::vector<std::string> expected = {MakeJobLine("P1", "TREE", "100.000", "200.000", "10.000"),
                                       MakeJobLine("P2", "ROAD", "1", "2", "3")};
  Append(&expected,
         Gbk({kSep, "  PT#：P1", "  ID：ST", "  HA：123°45′30″  VA： 0°30′15″  SD： 123.450m",
              "  Stn：N: 123.456m   E：-12.500m   Z：-0.500m", "  Ins Ht：1.520m", "  R Ht：1.700m",
              kSep, "  Pt.： P1  (Coord. data)", "  Code： CODE",
              "  N： 1000.000m  E： 2000.000m  Z： 50.000m", "  Tgt.h： 1.500m", kSep,
              "  Pt.： P4  (Dist. data)", "  Code： C4",
              "  Sdist： 123.450m  ZA： 90°00′00″ HAR： 45°30′15″", "  Tgt.h： m", kSep,
              "  Pt.： P  6  (Ang. data)", "  Code： C", "  ZA： 90°00′00″ HAR： 0°00′15″",
              "  Tgt.h： 1m",
              // The raw records' header 0xA8 is no header here: their bytes are skipped.
              kSep, "  *Pt.： STN1  (Stn. data)", "  Code： S",
              "  N0： 100.000m  E0： 200.000m  Z0： 10.000m", "  Instr.h： 1.450m"}));
  ExpectLines(out, expected);
  // The raw records are not decoded here; the bytes skipped in their place are reported as one
  // count.
  EXPECT_NE(err_.str().find("484 bytes that are no record header skipped"), std::string::npos)
      << err_.str();
}

// The fourth record's name depends on the edition, so it is passed in.
std::vector<std::string> JobLines(const char* plusName) {
  return {MakeJobLine("P1", "TREE", "100.000", "200.000", "10.000"),
          MakeJobLine("P2", "ROAD", "1000.000", "2000.000", "50.000"),
          MakeJobLine("P3", "AB", "-12.5", "0.5", "0"),
          MakeJobLine(plusName, "", "-12.500", "-0.500", "0.005"),
          MakeJobLine("P53", "C", "1.5", "2.5", "3.25")};
}

TEST_F(DecodeCommand, CoordinateJobIsSortedInEveryEdition) {
  const std::string capture = WriteCapture("decode_job_capture.hex");
  for (const EditionProfile* p : AllEditionProfiles()) {
    SCOPED_TRACE(p->DirName);
    const std::string out = Path(std::string(p->DirName) + ".BDT");
    ASSERT_EQ(Run(*p, {capture, out}), 0) << err_.str();
    // Editions whose instrument character set has 66 characters read that name as "a#b", the
    // others as "a+b".
    ExpectLines(out, JobLines(p->InstrumentCharsetSize == 66 ? "a#b" : "a+b"));
    EXPECT_NE(
        err_.str().find("byte 34: record 0xAA has a bad checksum (0x46, the sum is 0x45); skipped"),
        std::string::npos)
        << err_.str();
    EXPECT_NE(err_.str().find("byte 68: 1 byte that is no record header skipped"),
              std::string::npos)
        << err_.str();
    // Six records are decoded, yet the job has five lines.
    EXPECT_NE(out_.str().find("6 records decoded: coordinate job of 5 lines"), std::string::npos)
        << out_.str();
  }
}

TEST_F(DecodeCommand, CoordinateJobInFeet) {
  const std::string capture = WriteCapture("decode_job_capture.hex");
  const std::string out = Path("feet.BDT");
  ASSERT_EQ(Run(English(), {"--feet", capture, out}), 0) << err_.str();
  // Feet to two decimals: 1000 m is 3280.84, -12.5 m is -41.01, 0.005 m is 0.0164 and so 0.02,
  // 3.25 m is 10.66.
  ExpectLines(out, {MakeJobLine("P1", "TREE", "328.08", "656.17", "32.81"),
                    MakeJobLine("P2", "ROAD", "3280.84", "6561.68", "164.04"),
                    MakeJobLine("P3", "AB", "-41.01", "1.64", "0.00"),
                    MakeJobLine("a+b", "", "-41.01", "-1.64", "0.02"),
                    MakeJobLine("P53", "C", "4.92", "8.20", "10.66")});
}

// An option the edition lacks is a usage error, exit 2, and the existing output file keeps its
// "old" content.
TEST_F(DecodeCommand, FeetOnlyWhereTheEditionOffersIt) {
  const std::string capture = WriteCapture("decode_job_capture.hex");
  const std::string out = Path("kept.BDT");
  ASSERT_TRUE(WriteFileAtomically(out, "old"));
  for (const EditionProfile* p : {&Chinese(), &Early()}) {
    EXPECT_EQ(Run(*p, {"--feet", capture, out}), 2);
    EXPECT_EQ(err_.str(), std::string("veltran-cli: decode: --feet is not offered by the ") +
                              p->DirName + " edition\n");
    EXPECT_EQ(Written(out), "old");
  }
}

TEST_F(DecodeCommand, FailuresLeaveNoOutputFile) {
  const std::string out = Path("none.BDT");
  // A failure to read or write gives exit 1 and one message line naming the path.
  EXPECT_EQ(Run(Chinese(), {Path("missing.bin"), out}), 1);
  EXPECT_EQ(err_.str(), "veltran-cli: decode: Cannot open file " + Path("missing.bin") + "\n");
  EXPECT_FALSE(fs::exists(out));
  const std::string capture = WriteCapture("decode_job_capture.hex");
  EXPECT_EQ(Run(Chinese(), {capture, Path("no-such-folder/out.BDT")}), 1);
  // The capture's own notes come first; the failure is the last line.
  EXPECT_THAT(err_.str(), ::testing::EndsWith("\nveltran-cli: decode: Cannot create file " +
                                              Path("no-such-folder/out.BDT") + "\n"));
  // A missing output argument and the unknown option --metres are usage errors, exit 2.
  EXPECT_EQ(Run(Chinese(), {capture}), 2);
  EXPECT_EQ(Run(Chinese(), {"--metres", capture, out}), 2);
  EXPECT_FALSE(fs::exists(out));
  // Only the written capture remains: no failed run left an output file or any other file in dir_.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
      << "only the capture";
}

TEST_F(DecodeCommand, EmptyCaptureGivesAnEmptyJob) {
  const std::string capture = Path("empty.bin");
  // A capture of one byte, which decodes to no record at all.
  ASSERT_TRUE(WriteFileAtomically(capture, std::string(1, '\xEE')));
  const std::string out = Path("empty.BDT");
  ASSERT_EQ(Run(Chinese(), {capture, out}), 0);
  // The output file is still created, empty, and nothing is reported on the error stream.
  EXPECT_EQ(Written(out), "");
  EXPECT_EQ(err_.str(), "");
}

}  // namespace
