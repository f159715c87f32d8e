// The DXF for CAD programs: its header and tables, the entities of a record, and layer names
// made from feature codes. Expected files are written out by hand, group by group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/exchange_formats.h"

namespace {

// The Chinese profile writes code page ANSI_936 and big font gbcbig. The English one writes
// ANSI_1252 and no big font.
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }

// Every CadDxf test goes through here with the profile's fallback user-defined format, the same
// argument the bare-DXF test passes.
std::string Export(const EditionProfile& profile, const std::vector<JobLine>& lines) {
  return ExportJobBytes(profile, lines, ExchangeFormat::CadDxf,
                        ExportFallbackUserDefFormat(profile));
}

// Each group code and each value is a line of its own ended by CR LF, the last line included.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// Header and tables up to the start of the entities, for the layers given after "0".
std::vector<std::string> Front(const std::string& codePage, const std::string& bigFont,
                               const std::vector<std::string>& layers) {
  // The layer table's count is one more than the layers given, for layer 0: Front(..., {"ROAD"})
  // writes 70 then 2.
  std::vector<std::string> out{"0",  "SECTION",
                               "2",  "HEADER",
                               "9",  "$ACADVER",
                               "1",  "AC1009",
                               "9",  "$DWGCODEPAGE",
                               "3",  codePage,
                               "0",  "ENDSEC",
                               "0",  "SECTION",
                               "2",  "TABLES",
                               "0",  "TABLE",
                               "2",  "LTYPE",
                               "70", "1",
                               "0",  "LTYPE",
                               "2",  "CONTINUOUS",
                               "70", "0",
                               "3",  "Solid line",
                               "72", "65",
                               "73", "0",
                               "40", "0.0",
                               "0",  "ENDTAB",
                               "0",  "TABLE",
                               "2",  "LAYER",
                               "70", std::to_string(layers.size() + 1)};
  // Layer 0 always comes first, then the given layers in their order.
  std::vector<std::string> all{"0"};
  all.insert(all.end(), layers.begin(), layers.end());
  // Every layer has flags 0, colour 7 and the CONTINUOUS line type defined above.
  for (const std::string& layer : all)
    out.insert(out.end(), {"0", "LAYER", "2", layer, "70", "0", "62", "7", "6", "CONTINUOUS"});
  // The STANDARD style takes the big font given, which is empty for English. The ENTITIES section
  // is left open for the entities and kBack.
  out.insert(out.end(),
             {"0",  "ENDTAB",   "0",  "TABLE",   "2",  "STYLE",   "70", "1",     "0",  "STYLE",
              "2",  "STANDARD", "70", "0",       "40", "0.0",     "41", "1.0",   "50", "0.0",
              "71", "0",        "42", "0.2",     "3",  "txt",     "4",  bigFont, "0",  "ENDTAB",
              "0",  "ENDSEC",   "0",  "SECTION", "2",  "ENTITIES"});
  return out;
}

const std::vector<std::string> kBack{"0", "ENDSEC", "0", "EOF"};

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// East goes to group 10 and north to 20, so N 1000.000 and E 2000.000 appear as 20 1000.000 and 10
// 2000.000. Two TEXT entities of height 0.2 sit at the same place: the name, and the code, which
// alone carries 73 3 and an alignment point in 11, 21 and 31.
TEST(CadDxf, ARecordIsItsPointNameAndCodeOnTheCodesLayer) {
  const JobLine line = MakeJobLine("A1", "ROAD", "1000.000", "2000.000", "50.000");
  const std::vector<std::string> entities{
      "0",  "POINT",    "8",  "ROAD",     "10", "2000.000", "20", "1000.000", "30", "50.000",
      "0",  "TEXT",     "8",  "ROAD",     "10", "2000.000", "20", "1000.000", "30", "50.000",
      "40", "0.2",      "1",  "A1",       "0",  "TEXT",     "8",  "ROAD",     "10", "2000.000",
      "20", "1000.000", "30", "50.000",   "40", "0.2",      "1",  "ROAD",     "73", "3",
      "11", "2000.000", "21", "1000.000", "31", "50.000"};
  EXPECT_EQ(Export(Chinese(), {line}),
            CrLf(Join({Front("ANSI_936", "gbcbig", {"ROAD"}), entities, kBack})));
  EXPECT_EQ(Export(English(), {line}),
            CrLf(Join({Front("ANSI_1252", "", {"ROAD"}), entities, kBack})));
}

// An empty job still writes the header and tables, with a layer count of 1 for layer 0 alone.
TEST(CadDxf, EmptyJobIsADrawingWithLayerZeroAlone) {
  EXPECT_EQ(Export(Chinese(), {}), CrLf(Join({Front("ANSI_936", "gbcbig", {}), kBack})));
}

// The Chinese edition copies GBK bytes as they are. The English one writes each such character as
// \U+ and its code point and keeps ASCII, so the name 点1 becomes \U+70B91, and the byte B5 must
// not appear in its file.
TEST(CadDxf, ChineseNamesGoAsGbkInTheChineseEditionAndEscapedInTheEnglishOne) {
  // 点 is B5 E3 in GBK and U+70B9; 路 is C2 B7 and U+8DEF.
  const JobLine line = MakeJobLine("\xB5\xE3\x31", "\xC2\xB7", "1", "2", "3");
  const std::string chinese = Export(Chinese(), {line});
  EXPECT_NE(chinese.find("\r\n2\r\n\xC2\xB7\r\n70\r\n"), std::string::npos);  // the layer
  EXPECT_NE(chinese.find("\r\n8\r\n\xC2\xB7\r\n10\r\n2\r\n"), std::string::npos);
  EXPECT_NE(chinese.find("\r\n1\r\n\xB5\xE3\x31\r\n"), std::string::npos);
  const std::string english = Export(English(), {line});
  EXPECT_NE(english.find("\r\n2\r\n\\U+8DEF\r\n70\r\n"), std::string::npos);
  EXPECT_NE(english.find("\r\n8\r\n\\U+8DEF\r\n10\r\n2\r\n"), std::string::npos);
  EXPECT_NE(english.find("\r\n1\r\n\\U+70B91\r\n"), std::string::npos);
  EXPECT_EQ(english.find('\xB5'), std::string::npos);
}

// road comes first, so the table holds layers 0 and road, giving a count of 2. The second point,
// whose E is 5, is written on road, and no entity names a layer ROAD.
TEST(CadDxf, CodesThatDifferInLetterCaseShareTheFirstOnesLayer) {
  const std::string dxf = Export(Chinese(), {MakeJobLine("A", "road", "1", "2", "3"),
                                             MakeJobLine("B", "ROAD", "4", "5", "6")});
  EXPECT_NE(dxf.find("2\r\nLAYER\r\n70\r\n2\r\n"), std::string::npos);
  EXPECT_EQ(dxf.find("\r\n8\r\nROAD\r\n"), std::string::npos);
  EXPECT_NE(dxf.find("\r\n8\r\nroad\r\n10\r\n5\r\n"), std::string::npos);
}

// N 1.2.3 is read as 1.2, E x as 0, and Z -4.50 keeps its written form. With an empty code the
// point lies on layer 0.
TEST(CadDxf, ACoordinateThatIsNoNumberGoesAsTheNumberItBeginsWith) {
  const std::string dxf = Export(Chinese(), {MakeJobLine("A", "", "1.2.3", "x", "-4.50")});
  EXPECT_NE(dxf.find("POINT\r\n8\r\n0\r\n10\r\n0\r\n20\r\n1.2\r\n30\r\n-4.50\r\n"),
            std::string::npos);
  // No code: no code text.
  EXPECT_EQ(dxf.find("\r\n73\r\n3\r\n11\r\n"), std::string::npos);
}

// A valid GBK pair is kept even where its second byte is a forbidden sign. A lead byte with no
// second byte becomes _, and so does a byte that cannot lead. defpoints gets _ appended.
TEST(CadDxf, LayerNamesKeepWhatCadAllowsAndReplaceTheRest) {
  struct Case {
    const char* label;
    std::string code;
    std::string layer;
  };
  const Case cases[] = {
      {"plain", "ROAD", "ROAD"},
      {"none", "", "0"},
      {"blanksOnly", "  ", "0"},
      {"forbiddenSigns", "a/b\\c:d;e", "a_b_c_d_e"},
      {"moreForbidden", "<>\"?*|,=`", "_________"},
      {"allowedSigns", "A-B_C$D.E", "A-B_C$D.E"},
      {"controlByte", "\x01X", "_X"},
      {"gbkPair", "\xC2\xB7", "\xC2\xB7"},
      // 0x5C ("\") is the second byte of this GBK character, not a sign of its own.
      {"gbkPairEndingInBackslash", "\x81\x5C", "\x81\x5C"},
      {"loneLeadByte", "A\x81", "A_"},
      {"notALeadByte", "\xFF", "_"},
      {"defpoints", "defpoints", "defpoints_"},
  };
  for (const Case& c : cases) EXPECT_EQ(CadDxfLayerName(c.code), c.layer) << c.label;
}

// The AutocadDxf format writes only an empty ENTITIES section, with no header or tables and no CR
// LF after EOF.
TEST(CadDxf, TheBareDxfIsLeftAsItWas) {
  EXPECT_EQ(ExportJobBytes(Chinese(), {}, ExchangeFormat::AutocadDxf,
                           ExportFallbackUserDefFormat(Chinese())),
            "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF");
}

// Each edition must offer CadDxf exactly where it offers AutocadDxf; DirName names any edition
// that differs.
TEST(CadDxf, OfferedWhereTheBareDxfIs) {
  for (const EditionProfile* p : AllEditionProfiles())
    EXPECT_EQ(EditionOffersExport(*p, ExchangeFormat::CadDxf),
              EditionOffersExport(*p, ExchangeFormat::AutocadDxf))
        << p->DirName;
}

}  // namespace
