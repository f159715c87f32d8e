// LandXML: what the export writes for small jobs, the import of files written by hand, and the
// round trip through both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/exchange_formats.h"
#include "geo/geo_formats.h"
#include "geo/landxml.h"

namespace {

// The edition the tests read and write with unless they name another. Its job lines hold GBK
// bytes, which is why the escaping and round-trip expectations are written with GBK on the job
// side and UTF-8 in the XML.
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }

// Exports through WriteLandXmlFile with a default-constructed UserFormat. An empty system string
// means no coordinate system is named, as the first test checks.
std::string Write(const std::vector<JobLine>& lines, const std::string& system = "") {
  const UserFormat unused;
  return WriteLandXmlFile(lines, ExportContext{unused, &Chinese(), system});
}

// The export tests match fragments rather than the whole file, so parts around them can vary
// without breaking them, such as the date attribute.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A file around the given elements.
std::string File(const std::string& inside) {
  // Wraps the given elements in an XML declaration and a LandXML 1.2 root, so each import case
  // writes only its CgPoints part.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\" "
         "date=\"2026-01-02\" time=\"03:04:05\">\n" +
         inside + "\n</LandXML>\n";
}

// B2 has an empty code, so its code attribute is left out. Its coordinates go out as given:
// "-12.5" keeps one decimal and is not padded to three.
TEST(LandXml, PointsGoNorthingFirstWithNameAndCode) {
  const std::string xml = Write({MakeJobLine("A1", "ROAD", "1000.000", "2000.000", "50.000"),
                                 MakeJobLine("B2", "", "-999999.999", "9999999.999", "-12.5")});
  EXPECT_TRUE(Has(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  EXPECT_TRUE(Has(xml,
                  "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" "
                  "version=\"1.2\" date=\""));
  // The job's coordinates are declared in metres.
  EXPECT_TRUE(Has(xml, "<Metric linearUnit=\"meter\""));
  EXPECT_TRUE(Has(xml, "<CgPoint name=\"A1\" code=\"ROAD\">1000.000 2000.000 50.000</CgPoint>"));
  EXPECT_TRUE(Has(xml, "<CgPoint name=\"B2\">-999999.999 9999999.999 -12.5</CgPoint>"));
  // Points keep the order they have in the job.
  EXPECT_LT(xml.find("name=\"A1\""), xml.find("name=\"B2\""));
  // No system chosen: none is claimed.
  EXPECT_FALSE(Has(xml, "CoordinateSystem"));
}

TEST(LandXml, TheSystemIsNamedWithItsEpsgCode) {
  const std::vector<JobLine> job{MakeJobLine("A1", "", "1", "2", "3")};
  // From "EPSG:4547" the digits after the prefix become epsgCode="4547".
  EXPECT_TRUE(
      Has(Write(job, "EPSG:4547"), "<CoordinateSystem name=\"EPSG:4547\" epsgCode=\"4547\" />"));
  // A system without an EPSG code is named, and no code is made up for it.
  EXPECT_TRUE(Has(Write(job, "ESRI:102100"), "<CoordinateSystem name=\"ESRI:102100\" />"));
}

TEST(LandXml, NamesAreEscapedAndGoAsUtf8) {
  // 点 is B5 E3 in GBK, E7 82 B9 in UTF-8.
  const std::string xml = Write({MakeJobLine("A&<\"'>", "\xB5\xE3", "1", "2", "3")});
  // Inside the double-quoted attribute only &, < and " are escaped; the apostrophe and > stay as
  // they are.
  EXPECT_TRUE(Has(xml, "name=\"A&amp;&lt;&quot;'>\""));
  // The code's GBK bytes come out as their UTF-8 form.
  EXPECT_TRUE(Has(xml, "code=\"\xE7\x82\xB9\""));
  // XML 1.0 cannot carry most control characters: they go as blanks.
  EXPECT_TRUE(Has(Write({MakeJobLine("A\x01\x1F"
                                     "B",
                                     "", "1", "2", "3")}),
                  "name=\"A  B\""));
}

TEST(LandXml, ACoordinateThatIsNoNumberGoesAsTheNumberItBeginsWith) {
  // "1.2.3" yields its leading number 1.2, while "x" and the empty elevation have none and go as
  // 0.
  EXPECT_TRUE(Has(Write({MakeJobLine("A", "", "1.2.3", "x", "")}), ">1.2 0 0</CgPoint>"));
}

TEST(LandXml, WhatTheExportWritesImportsAsTheSameJob) {
  // An empty job, one plain point, and three points with GBK names, characters that need escaping,
  // extreme coordinates and zeros.
  const std::vector<std::vector<JobLine>> jobs{
      {},
      {MakeJobLine("A1", "ROAD", "1000.000", "2000.000", "50.000")},
      {MakeJobLine("\xBF\xD8\xD6\xC6\xB5\xE3", "\xB5\xBC\xCF\xDF", "3456789.012", "512345.678",
                   "45.120"),
       MakeJobLine("A&B<C>", "x\"y", "-999999.999", "9999999.999", "-12.5"),
       MakeJobLine("P3", "", "0", "0", "0")},
  };
  for (const std::vector<JobLine>& job : jobs) {
    const ImportResult back = ReadLandXmlBytes(Chinese(), Write(job, "EPSG:4547"));
    ASSERT_EQ(back.Status, ImportStatus::Imported) << back.Detail;
    EXPECT_EQ(back.Lines, job);
    // Every character written came from GBK, so none should need replacing on the way back.
    EXPECT_EQ(back.Notes.CharactersReplaced, 0u);
  }
}

// One hand-written body of points and the job lines its import must yield.
struct ImportCase {
  const char* label;
  std::string inside;
  std::vector<JobLine> lines;
};

// gtest calls this to show a failing case by its label rather than as raw bytes.
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.label; }

class LandXmlImport : public ::testing::TestWithParam<ImportCase> {};

TEST_P(LandXmlImport, ReadsTheHandWrittenFile) {
  const ImportResult result = ReadLandXmlBytes(Chinese(), File(GetParam().inside));
  ASSERT_EQ(result.Status, ImportStatus::Imported) << result.Detail;
  EXPECT_EQ(result.Lines, GetParam().lines);
}

// Among these cases, pntRef copies the referenced point's coordinates and, when the referring
// point has no code, its code. It works even when the referenced point comes later, as with R and
// T. A point with two numbers gets elevation 0. One number, four numbers, a non-number, 1e9 or a
// dangling pntRef leave the name with empty coordinates. Names are cut to eight bytes. Coordinates
// with more than three decimals are rounded, 512345.67851 to 512345.679, yet -0.000001 stays as
// written.
INSTANTIATE_TEST_SUITE_P(
    Files, LandXmlImport,
    ::testing::Values(
        ImportCase{"textAndPntRef",
                   "<CgPoints><CgPoint name=\"S1\" code=\"CTL\">100.5 200.25 3</CgPoint>"
                   "<CgPoint name=\"S2\" pntRef=\"S1\"/></CgPoints>",
                   {MakeJobLine("S1", "CTL", "100.5", "200.25", "3"),
                    MakeJobLine("S2", "CTL", "100.5", "200.25", "3")}},
        ImportCase{"pntRefBeforeThePointItNames",
                   "<CgPoints><CgPoint name=\"R\" code=\"X\" pntRef=\"T\"/>"
                   "<CgPoint name=\"T\">1 2 3</CgPoint></CgPoints>",
                   {MakeJobLine("R", "X", "1", "2", "3"), MakeJobLine("T", "", "1", "2", "3")}},
        ImportCase{"pointsInNestedGroupsAndBlanksAnywhere",
                   "<CgPoints><CgPoints name=\"g\"><CgPoint name=\" A \">\n  7\t8\n 9 "
                   "</CgPoint></CgPoints></CgPoints>",
                   {MakeJobLine("A", "", "7", "8", "9")}},
        ImportCase{"noElevation",
                   "<CgPoints><CgPoint name=\"A\">7 8</CgPoint></CgPoints>",
                   {MakeJobLine("A", "", "7", "8", "0")}},
        ImportCase{"unreadablePointsKeepTheirNameWithoutCoordinates",
                   "<CgPoints><CgPoint name=\"A\">7</CgPoint>"
                   "<CgPoint name=\"B\">7 8 9 10</CgPoint>"
                   "<CgPoint name=\"C\">7 x 9</CgPoint>"
                   "<CgPoint name=\"D\">1e9 8 9</CgPoint>"
                   "<CgPoint name=\"E\" pntRef=\"none\"/></CgPoints>",
                   {MakeJobLine("A", "", "", "", ""), MakeJobLine("B", "", "", "", ""),
                    MakeJobLine("C", "", "", "", ""), MakeJobLine("D", "", "", "", ""),
                    MakeJobLine("E", "", "", "", "")}},
        ImportCase{"namelessPointKeptForTheReport",
                   "<CgPoints><CgPoint>1 2 3</CgPoint></CgPoints>",
                   {MakeJobLine("", "", "1", "2", "3")}},
        ImportCase{"longNamesCutWholeCharactersLongCoordinatesRounded",
                   "<CgPoints><CgPoint name=\"ABCDEFGHIJ\" code=\"\xE6\xB5\x8B\xE9\x87\x8F"
                   "\xE6\xB5\x8B\xE9\x87\x8F\">3456789.01249 512345.67851 -0.000001</CgPoint>"
                   "</CgPoints>",
                   // 测量 is B2 E2 C1 BF: four characters take the eight columns.
                   {MakeJobLine("ABCDEFGH", "\xB2\xE2\xC1\xBF\xB2\xE2\xC1\xBF", "3456789.012",
                                "512345.679", "-0.000001")}},
        ImportCase{"prefixedNamespace",
                   "<lx:CgPoints xmlns:lx=\"urn:x\"><lx:CgPoint name=\"A\">1 2 3</lx:CgPoint>"
                   "</lx:CgPoints>",
                   {MakeJobLine("A", "", "1", "2", "3")}},
        ImportCase{"entitiesAndCdata",
                   "<CgPoints><CgPoint name=\"A&amp;B\" code=\"&#x70B9;\"><![CDATA[1 2 3]]>"
                   "</CgPoint></CgPoints>",
                   {MakeJobLine("A&B", "\xB5\xE3", "1", "2", "3")}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LandXml, PointsLeftWithoutARecordAreNamedByTheirNumber) {
  std::string points =
      "<CgPoint name=\"A\">1 2 3</CgPoint>"          // 1
      "<CgPoint code=\"X\">1 2 3</CgPoint>"          // 2: no name
      "<CgPoint name=\"B\" pntRef=\"Q\"/>"           // 3: refers to no point
      "<CgPoint name=\" \">x</CgPoint>"              // 4: no name, nor coordinates
      "<CgPoint name=\"\xE6\xB5\x8B\">7</CgPoint>";  // 5: 测, one number
  // Points 6 to 30 have coordinates but no name, so 25 of them join points 2 and 4 as nameless.
  for (int i = 6; i <= 30; ++i) points += "<CgPoint>1 2 3</CgPoint>";
  const ImportResult result =
      ReadLandXmlBytes(Chinese(), File("<CgPoints>" + points + "</CgPoints>"));
  ASSERT_EQ(result.Status, ImportStatus::Imported);
  // All 30 points stay as job lines, including those that cannot become a record.
  EXPECT_EQ(result.Lines.size(), 30u);
  // The note lists at most 20 numbers: 2, 4 and 6 to 23. The "..." then stands for the 7 left, 24
  // to 30.
  std::string nameless = "2, 4";
  for (int i = 6; i <= 23; ++i) nameless += ", " + std::to_string(i);
  EXPECT_EQ(result.Notes.PointsWithoutRecord,
            (std::vector<std::string>{"无点名的点 27 个, 在文件中的序号: " + nameless + ", ...",
                                      "坐标无法读取的点 2 个, 在文件中的序号: 3 (B), 5 (测)"}));
  const ImportReport report = DescribeImport(Chinese(), result);
  // Only point 1 has both a name and readable coordinates, so one record is saved.
  EXPECT_EQ(report.RecordsSaved, 1u);
  EXPECT_EQ(report.Warnings, result.Notes.PointsWithoutRecord);
  // The same kind of note in the English edition's wording.
  const ImportResult english =
      ReadLandXmlBytes(EditionProfileFor(EditionId::English),
                       File("<CgPoints><CgPoint name=\"B\" pntRef=\"Q\"/></CgPoints>"));
  EXPECT_EQ(english.Notes.PointsWithoutRecord,
            std::vector<std::string>{
                "Points whose coordinates cannot be read (1), their numbers in the file: 1 (B)"});
}

TEST(LandXml, FilesThatAreNotLandXmlFailWithAReason) {
  const std::pair<const char*, std::string> files[] = {
      {"empty", ""},
      {"notXml", "N,E,Z\n1,2,3\n"},
      {"cutShort", "<LandXML><CgPoints><CgPoint name=\"A\">1 2 3</CgPoint>"},
      {"otherRoot", "<?xml version=\"1.0\"?><kml><CgPoint name=\"A\">1 2 3</CgPoint></kml>"},
  };
  // Each input must fail with a non-empty detail and no lines. They are an empty file, plain CSV,
  // a LandXML root that is never closed, and another root even though it holds CgPoint elements.
  for (const auto& [label, bytes] : files) {
    const ImportResult result = ReadLandXmlBytes(Chinese(), bytes);
    EXPECT_EQ(result.Status, ImportStatus::Failed) << label;
    EXPECT_FALSE(result.Detail.empty()) << label;
    EXPECT_TRUE(result.Lines.empty()) << label;
  }
}

TEST(LandXml, AnEntityOfTheDocumentTypeIsNotExpanded) {
  const std::string xml =
      "<?xml version=\"1.0\"?><!DOCTYPE LandXML [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<LandXML><CgPoints><CgPoint name=\"&x;\">1 2 3</CgPoint></CgPoints></LandXML>";
  // The entity refers to an external file. It is neither expanded nor a reason to fail: the import
  // succeeds and the name keeps the literal "&x;" text.
  const ImportResult result = ReadLandXmlBytes(Chinese(), xml);
  ASSERT_EQ(result.Status, ImportStatus::Imported);
  ASSERT_EQ(result.Lines.size(), 1u);
  EXPECT_EQ(JobLineName(result.Lines[0]), "&x;");
}

TEST(LandXml, AFileLargerThanAJobIsCutAtTheJobSize) {
  std::string points;
  for (int i = 0; i < 1000; ++i)
    points += "<CgPoint name=\"P" + std::to_string(i) + "\">1 2 3</CgPoint>";
  const EditionProfile& early = EditionProfileFor(EditionId::EarlyEnglish);
  const ImportResult result = ReadLandXmlBytes(early, File("<CgPoints>" + points + "</CgPoints>"));
  ASSERT_EQ(result.Status, ImportStatus::Imported);
  // With this edition the job holds 999 points here. Of P0 to P999 the import keeps P0 to P998 and
  // flags CutAtCapacity.
  EXPECT_EQ(result.Lines.size(), 999u);
  EXPECT_EQ(JobLineName(result.Lines.back()), "P998");
  EXPECT_TRUE(result.Notes.CutAtCapacity);
}

TEST(LandXml, CharactersGbkLacksAreCounted) {
  // U+00E9 is in GBK; U+0E01 (Thai) is not.
  const ImportResult result = ReadLandXmlBytes(
      Chinese(), File("<CgPoints><CgPoint name=\"\xE0\xB8\x81\">1 2 3</CgPoint></CgPoints>"));
  ASSERT_EQ(result.Status, ImportStatus::Imported);
  // The Thai character becomes "?" and counts as one replacement.
  EXPECT_EQ(result.Notes.CharactersReplaced, 1u);
  EXPECT_EQ(JobLineName(result.Lines[0]), "?");
}

TEST(LandXml, RegisteredForTheEditionsThatExchange) {
  RegisterGeoFormats();
  // Registering a second time must still leave "landxml" findable.
  RegisterGeoFormats();
  const ExchangeFormatEntry* entry = FindExchangeFormat("landxml");
  ASSERT_NE(entry, nullptr);
  for (const EditionProfile* p : AllEditionProfiles()) {
    // Every edition but EarlyEnglish offers LandXML, both for export and for import.
    const bool exchanges = p->Id != EditionId::EarlyEnglish;
    EXPECT_EQ(entry->OfferedBy(*p, ExchangeWay::Export), exchanges) << p->DirName;
    EXPECT_EQ(entry->OfferedBy(*p, ExchangeWay::Import), exchanges) << p->DirName;
  }
  // Through the table, from a job's bytes and back.
  const std::vector<JobLine> job{MakeJobLine("A1", "ROAD", "1000.000", "2000.000", "50.000")};
  // Goes through the registered format and ExportJobBytes rather than WriteLandXmlFile directly,
  // passing the edition's fallback user format.
  const std::string bytes =
      ExportJobBytes(Chinese(), job, entry->Format(), ExportFallbackUserDefFormat(Chinese()));
  const ImportResult back = ImportJobLines(Chinese(), entry->Format(), bytes);
  ASSERT_EQ(back.Status, ImportStatus::Imported);
  EXPECT_EQ(back.Lines, job);
}

}  // namespace
