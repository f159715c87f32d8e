// Export: each layout's record text and whole file, byte for byte, from the sample record
// A1 ROAD 1000.000 2000.000 50.000.
#include <gtest/gtest.h>

#include <stdexcept>

#include "exchange/exchange_formats.h"

namespace {

// The Chinese profile offers all eight export layouts, so none of the cases below is refused for
// the edition.
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }

// The arguments run name, code, N, E, Z. Layouts that write E first therefore start their numbers
// with 2000.000.
const JobLine kSample = MakeJobLine("A1", "ROAD", "1000.000", "2000.000", "50.000");
// This is the same record with an empty code. It shows which layouts keep an empty field and which
// drop its separator.
const JobLine kNoCode = MakeJobLine("A1", "", "1000.000", "2000.000", "50.000");

// Lines are joined with CRLF between them, and lastTerminated adds one after the last line. For
// example, {"a","b"} gives "a\r\nb", or "a\r\nb\r\n" with lastTerminated; an empty vector gives ""
// either way.
std::string CrLfJoin(const std::vector<std::string>& lines, bool lastTerminated) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += lines[i];
    if (i + 1 < lines.size() || lastTerminated) out += "\r\n";
  }
  return out;
}

// The 24 lines of one record's POINT and TEXT entities.
std::vector<std::string> DxfRecord(const std::string& name, const std::string& n,
                                   const std::string& e, const std::string& z) {
  // A POINT on layer point is followed by a TEXT on layer PT# at the same place, with height 0.2
  // under group 40 and the name under group 1. Group 10 takes E and group 20 takes N, so x is east
  // and y is north.
  return {"0", "POINT", "8",  "point", "10", e, "20", n, "30", z,     "0", "TEXT",
          "8", "PT#",   "10", e,       "20", n, "30", z, "40", "0.2", "1", name};
}

// Each export uses the Chinese profile and ExportFallbackUserDefFormat's format, so the
// UserDefined cases show that fallback's field order.
std::string Export(const std::vector<JobLine>& lines, ExchangeFormat format) {
  return ExportJobBytes(Chinese(), lines, format, ExportFallbackUserDefFormat(Chinese()));
}

struct ExportCase {
  const char* label;
  ExchangeFormat format;
  JobLine line;
  std::string bytes;
};

// This lets gtest name a failing parameter by its label instead of printing raw bytes.
void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.label; }

class OneRecordExport : public ::testing::TestWithParam<ExportCase> {};

TEST_P(OneRecordExport, WritesTheWorkedExample) {
  const ExportCase& c = GetParam();
  EXPECT_EQ(Export({c.line}, c.format), c.bytes);
}

// Each label also names the test, so labels must stay unique and use only letters, digits or
// underscores. Scs2002 writes a count line, one line per field and an unterminated E. The user
// fallback drops the separator of an empty code, while pts and cass keep it.
INSTANTIATE_TEST_SUITE_P(
    Layouts, OneRecordExport,
    ::testing::Values(
        ExportCase{"pts", ExchangeFormat::TopconPts, kSample,
                   "A1,2000.000,1000.000,50.000,ROAD\r\n"},
        ExportCase{"sv300", ExchangeFormat::Sv300, kSample,
                   "1,A1,ROAD,1000.000,2000.000,50.000\r\n"},
        ExportCase{"cass", ExchangeFormat::Cass5, kSample, "A1,ROAD,2000.000,1000.000,50.000\r\n"},
        ExportCase{"commaText", ExchangeFormat::CommaText, kSample,
                   "A1,ROAD,1000.000,2000.000,50.000\r\n"},
        ExportCase{"scs2002", ExchangeFormat::Scs2002, kSample,
                   "1\r\nA1\r\nROAD\r\n1000.000\r\n2000.000\r\n50.000\r\nE"},
        ExportCase{"userFallback", ExchangeFormat::UserDefined, kSample,
                   "A1,1000.000,2000.000,50.000,ROAD\r\n"},
        ExportCase{"dxf", ExchangeFormat::AutocadDxf, kSample,
                   "0\r\nSECTION\r\n2\r\nENTITIES\r\n" +
                       CrLfJoin(DxfRecord("A1", "1000.000", "2000.000", "50.000"), true) +
                       "0\r\nENDSEC\r\n0\r\nEOF"},
        ExportCase{"ptsNoCode", ExchangeFormat::TopconPts, kNoCode,
                   "A1,2000.000,1000.000,50.000,\r\n"},
        ExportCase{"cassNoCode", ExchangeFormat::Cass5, kNoCode,
                   "A1,,2000.000,1000.000,50.000\r\n"},
        ExportCase{"commaTextNoCode", ExchangeFormat::CommaText, kNoCode,
                   "A1,,1000.000,2000.000,50.000\r\n"},
        ExportCase{"scs2002NoCode", ExchangeFormat::Scs2002, kNoCode,
                   "1\r\nA1\r\n\r\n1000.000\r\n2000.000\r\n50.000\r\nE"},
        ExportCase{"userFallbackNoCode", ExchangeFormat::UserDefined, kNoCode,
                   "A1,1000.000,2000.000,50.000\r\n"},
        // Numbers are copied, never reformatted; full-width fields are written whole.
        ExportCase{"numberAsHeld", ExchangeFormat::CommaText,
                   MakeJobLine("P", "", "12.5", "-3", "7"), "P,,12.5,-3,7\r\n"},
        ExportCase{"fullWidthFields", ExchangeFormat::TopconPts,
                   MakeJobLine("ABCDEFGH", "CODECODE", "1234567.123", "-999999.999", "9999999.999"),
                   "ABCDEFGH,-999999.999,1234567.123,9999999.999,CODECODE\r\n"},
        ExportCase{"gbkNameAsBytes", ExchangeFormat::CommaText,
                   MakeJobLine("\xB5\xE3\x31", "\xC2\xB7", "1", "2", "3"),
                   "\xB5\xE3\x31,\xC2\xB7,1,2,3\r\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// Every non-DXF layout gives no bytes at all for an empty job. Scs2002 writes no count line and no
// E.
TEST(Export, EmptyJobGivesNoBytesOrTheBareDxf) {
  for (ExchangeFormat f : EditionFormats(Chinese(), ExchangeWay::Export)) {
    // A DXF is a drawing even without a point.
    if (f == ExchangeFormat::AutocadDxf || f == ExchangeFormat::CadDxf) continue;
    // Name() labels the failing format.
    EXPECT_EQ(Export({}, f), "") << f.Name();
  }
  EXPECT_EQ(Export({}, ExchangeFormat::AutocadDxf),
            "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF");
}

// The first line counts the records, 3 here. An empty code becomes an empty line, and with
// lastTerminated false the file ends on E with no CRLF.
TEST(Export, Scs2002CountsRecordsAndEndsOnAnUnterminatedE) {
  const std::vector<JobLine> job{MakeJobLine("A", "C1", "1", "2", "3"),
                                 MakeJobLine("B", "", "4", "5", "6"),
                                 MakeJobLine("C", "C3", "7", "8", "9")};
  EXPECT_EQ(Export(job, ExchangeFormat::Scs2002),
            CrLfJoin({"3", "A", "C1", "1", "2", "3", "B", "", "4", "5", "6", "C", "C3", "7", "8",
                      "9", "E"},
                     false));
}

// The leading numbers count record positions: duplicate names 9 and a name of 1 in third place
// still get 1, 2, 3.
TEST(Export, Sv300NumbersRunWithoutGapsWhateverTheNames) {
  const std::vector<JobLine> job{MakeJobLine("9", "", "1", "2", "3"),
                                 MakeJobLine("9", "", "1", "2", "3"),
                                 MakeJobLine("1", "", "1", "2", "3")};
  EXPECT_EQ(Export(job, ExchangeFormat::Sv300), "1,9,,1,2,3\r\n2,9,,1,2,3\r\n3,1,,1,2,3\r\n");
}

// The expected file is 4 header lines, 24 per record and 4 trailer lines: 56 lines for two
// records. The second record shows numbers copied as held, such as -5.5 and 0.
TEST(Export, DxfHasHeaderTwentyFourLinesPerRecordAndTrailer) {
  const std::vector<JobLine> job{kSample, MakeJobLine("B2", "X", "-5.5", "6", "0")};
  std::vector<std::string> lines{"0", "SECTION", "2", "ENTITIES"};
  for (const auto& r :
       {DxfRecord("A1", "1000.000", "2000.000", "50.000"), DxfRecord("B2", "-5.5", "6", "0")})
    lines.insert(lines.end(), r.begin(), r.end());
  for (const char* t : {"0", "ENDSEC", "0", "EOF"}) lines.push_back(t);
  // This checks the expected list itself before the bytes are compared.
  ASSERT_EQ(lines.size(), 4u + 2 * 24u + 4u);
  EXPECT_EQ(Export(job, ExchangeFormat::AutocadDxf), CrLfJoin(lines, false));
}

// Line writers return no final CRLF, and FormatSv300Line adds no running number; the export adds
// both. An Scs2002 record ends every field with CRLF, so only the count line and E come from the
// export.
TEST(Export, RecordWritersLeaveTheLineEndToTheExport) {
  EXPECT_EQ(FormatTopconPtsLine(kSample), "A1,2000.000,1000.000,50.000,ROAD");
  EXPECT_EQ(FormatSv300Line(kSample), "A1,ROAD,1000.000,2000.000,50.000");
  EXPECT_EQ(FormatScs2002Record(kSample), "A1\r\nROAD\r\n1000.000\r\n2000.000\r\n50.000\r\n");
  EXPECT_EQ(FormatDxfEntities(kSample),
            CrLfJoin(DxfRecord("A1", "1000.000", "2000.000", "50.000"), false));
}

// Formats an edition does not offer throw std::invalid_argument: English rejects Scs2002, Sv300
// and Cass5, and early English rejects AutocadDxf and UserDefined.
TEST(Export, FormatsTheEditionDoesNotOfferAreRefused) {
  const auto& english = EditionProfileFor(EditionId::English);
  const auto& early = EditionProfileFor(EditionId::EarlyEnglish);
  const UserFormat def = ExportFallbackUserDefFormat(english);
  for (ExchangeFormat f : {ExchangeFormat::Scs2002, ExchangeFormat::Sv300, ExchangeFormat::Cass5})
    EXPECT_THROW(ExportJobBytes(english, {kSample}, f, def), std::invalid_argument);
  for (ExchangeFormat f : {ExchangeFormat::AutocadDxf, ExchangeFormat::UserDefined})
    EXPECT_THROW(ExportJobBytes(early, {kSample}, f, def), std::invalid_argument);
  // A layout the early edition does offer exports exactly as it does for Chinese.
  EXPECT_EQ(ExportJobBytes(early, {kSample}, ExchangeFormat::CommaText, def),
            "A1,ROAD,1000.000,2000.000,50.000\r\n");
}

}  // namespace
