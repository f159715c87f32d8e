// veltran-cli export and import: the bytes the window writes, refusals, and no output file left
// behind by a command that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "exchange/user_format.h"
#include "support/scratch_dir.h"
#include "text/bytes.h"
#include "text/files.h"
#include "text/ini_text.h"

namespace {

namespace fs = std::filesystem;

// Shorthands for the three edition profiles that the export and import tests run under.
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }
const EditionProfile& EarlyEnglish() { return EditionProfileFor(EditionId::EarlyEnglish); }

// A complete record, one without a name, one without a code: the write-back keeps the first and
// the last.
const std::string kJob = MakeJobLine("A1", "ROAD", "1000.000", "2000.000", "50.000") + "\r\n" +
                         MakeJobLine("", "X", "1", "2", "3") + "\r\n" +
                         MakeJobLine("B2", "", "-5.5", "6", "7") + "\r\n";

// Each test gets a fresh scratch folder. Put and Get write and read files there by bare name, and
// Files lists what the folder holds after a command.
class CliExchange : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = ScratchDir(); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Put(const std::string& name, const std::string& bytes) const {
    ASSERT_TRUE(WriteFileAtomically(Path(name), bytes));
  }
  std::string Get(const std::string& name) const {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(Path(name), &bytes)) << name;
    return bytes;
  }
  int Run(const EditionProfile& p, const std::vector<std::string>& args) {
    // Run empties both captured streams first, so checks after a second Run in one test see only
    // that command's output.
    out_.str("");
    err_.str("");
    return RunCli(args, p, out_, err_);
  }
  // Only the files the test made itself: no temporary or partial output anywhere.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    // Sorting makes the comparison independent of directory iteration order. Any extra name, such
    // as a temporary file left by a failed write, makes the list differ.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

// kJob's middle record has no name. The Chinese export drops it, yet keeps B2, which has no code.
// The early English export writes all three records, the nameless one as ",X,1,2,3". Both runs
// write over the same out.TXT.
TEST_F(CliExchange, ExportWritesBackFirstExceptInTheEarlyEnglishEdition) {
  Put("job.BDT", kJob);
  ASSERT_EQ(Run(Chinese(), {"export", "--format", "csv", Path("job.BDT"), Path("out.TXT")}), 0)
      << err_.str();
  EXPECT_EQ(Get("out.TXT"), "A1,ROAD,1000.000,2000.000,50.000\r\nB2,,-5.5,6,7\r\n");
  // Also shows that --format=csv is accepted as a single argument, like the two-argument form
  // above.
  ASSERT_EQ(Run(EarlyEnglish(), {"export", "--format=csv", Path("job.BDT"), Path("out.TXT")}), 0);
  EXPECT_EQ(Get("out.TXT"), "A1,ROAD,1000.000,2000.000,50.000\r\n,X,1,2,3\r\nB2,,-5.5,6,7\r\n");
}

TEST_F(CliExchange, ExportScs2002AndDxfAsTheWindowWritesThem) {
  Put("job.bdt", kJob);
  // For scs2002, the first line counts the kept records (2). Each record then takes five lines
  // (name, code, N, E, Z), with an empty line for B2's missing code, and the file ends in "E"
  // without a line break.
  ASSERT_EQ(Run(Chinese(), {"export", "--format", "scs2002", Path("job.bdt"), Path("o.dat")}), 0);
  EXPECT_EQ(Get("o.dat"),
            "2\r\nA1\r\nROAD\r\n1000.000\r\n2000.000\r\n50.000\r\nB2\r\n\r\n-5.5\r\n6\r\n7\r\nE");
  ASSERT_EQ(Run(English(), {"export", "--format", "dxf", Path("job.bdt"), Path("o.DXF")}), 0);
  const std::vector<std::string> lines = SplitLines(Get("o.DXF"));
  // The DXF has 4 leading lines, 24 lines per kept record and 4 closing lines. Index 4 + 24 + 23
  // is the last line of the second record's block, which holds its name B2.
  ASSERT_EQ(lines.size(), 4u + 2 * 24u + 4u);
  EXPECT_EQ(lines[4 + 24 + 23], "B2");
  EXPECT_EQ(lines.back(), "EOF");
}

// With an empty settings folder, the user format falls back to name, N, E, Z, code with no
// sequence number.
TEST_F(CliExchange, ExportUserLayoutComesFromTheSettingsFolder) {
  Put("job.BDT", kJob);
  const std::string settings = Path("settings");
  fs::create_directories(settings);
  ASSERT_EQ(Run(Chinese(), {"export", "--format", "user", "--settings", settings, Path("job.BDT"),
                            Path("fallback.dat")}),
            0);
  EXPECT_EQ(Get("fallback.dat"), "A1,1000.000,2000.000,50.000,ROAD\r\nB2,-5.5,6,7\r\n");
  UserFormat def;
  def.DefName = "mine";
  // Field indexes follow the record order 0 name, 1 N, 2 E, 3 Z, 4 code. So {3, 1, 2, 0, 4} with a
  // sequence number writes A1 as "1,50.000,1000.000,2000.000,A1,ROAD".
  def.FieldOrder = {3, 1, 2, 0, 4};
  def.AddSequenceNumber = 1;
  ASSERT_TRUE(StoreUserDefFormat(settings, def));
  // --settings before --format is accepted too, and the stored layout now replaces the fallback.
  ASSERT_EQ(Run(Chinese(), {"export", "--settings", settings, "--format", "user", Path("job.BDT"),
                            Path("mine.dat")}),
            0);
  EXPECT_EQ(Get("mine.dat"), "1,50.000,1000.000,2000.000,A1,ROAD\r\n2,7,-5.5,6,B2\r\n");
}

// One way a settings folder can be unreadable: a path under the scratch folder, a function that
// shapes it before the command, and a text the error must contain.
struct UnreadableSettings {
  const char* label;
  const char* settings;  // under the test folder
  void (*make)(const fs::path& settings);
  const char* message;
};

// Gives gtest the label to print for a failing case instead of the raw struct bytes.
void PrintTo(const UnreadableSettings& c, std::ostream* os) { *os << c.label; }

class CliUserLayoutSettings : public CliExchange,
                              public ::testing::WithParamInterface<UnreadableSettings> {};

// An unreadable settings folder must end the export with code 1 and one error line. It must not be
// treated as empty, so neither the existing old.out nor a new new.out receives the fallback
// layout.
TEST_P(CliUserLayoutSettings, FailWithoutWritingTheFallbackLayout) {
  const UnreadableSettings& c = GetParam();
  Put("job.BDT", kJob);
  Put("old.out", "previous");
  // make runs before the command; for missingFolder it does nothing, so "none" never exists.
  c.make(dir_ / c.settings);
  EXPECT_EQ(Run(Chinese(), {"export", "--format", "user", "--settings", Path(c.settings),
                            Path("job.BDT"), Path("old.out")}),
            1);
  const std::string err = err_.str();
  EXPECT_NE(err.find(c.message), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(Get("old.out"), "previous");
  ASSERT_EQ(Run(Chinese(), {"export", "--format", "user", "--settings", Path(c.settings),
                            Path("job.BDT"), Path("new.out")}),
            1);
  EXPECT_FALSE(fs::exists(dir_ / "new.out"));
}

// The four cases are: no folder at all; a plain file where the folder should be; Commpara as a
// directory; and Commpara as a symlink to itself, which cannot be opened as a file.
INSTANTIATE_TEST_SUITE_P(
    Folders, CliUserLayoutSettings,
    ::testing::Values(UnreadableSettings{"missingFolder", "none", [](const fs::path&) {},
                                         "the settings folder "},
                      UnreadableSettings{"fileForAFolder", "file",
                                         [](const fs::path& p) {
                                           ASSERT_TRUE(WriteFileAtomically(p.string(), "x"));
                                         },
                                         "is not a folder"},
                      UnreadableSettings{"commparaIsAFolder", "settings",
                                         [](const fs::path& p) {
                                           fs::create_directories(p / "Commpara" / "keep");
                                         },
                                         "Cannot open file "},
                      UnreadableSettings{"commparaLinksToItself", "settings",
                                         [](const fs::path& p) {
                                           fs::create_directories(p);
                                           fs::create_symlink(p / "Commpara", p / "Commpara");
                                         },
                                         "Cannot open file "}),
    [](const auto& info) { return std::string(info.param.label); });

// For csv, a --settings path that does not exist is not an error. The export succeeds with the
// same bytes as without it.
TEST_F(CliExchange, OtherFormatsDoNotReadTheSettings) {
  Put("job.BDT", kJob);
  ASSERT_EQ(Run(Chinese(), {"export", "--format", "csv", "--settings", Path("none"),
                            Path("job.BDT"), Path("out.TXT")}),
            0)
      << err_.str();
  EXPECT_EQ(Get("out.TXT"), "A1,ROAD,1000.000,2000.000,50.000\r\nB2,,-5.5,6,7\r\n");
}

// One command that must be refused: the edition it runs in, its arguments, the expected exit code
// and a fragment of the single error line.
struct Refusal {
  const char* label;
  EditionId edition;
  std::vector<std::string> args;  // "@" stands for the test folder
  int code;
  const char* message;
};

// Gives gtest the case label to print, as for UnreadableSettings.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.label; }

class CliRefusal : public CliExchange, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CliRefusal, FailsWithOneLineAndLeavesTheOldOutputAlone) {
  const Refusal& c = GetParam();
  Put("job.BDT", kJob);
  Put("job.txt", kJob);
  Put("bad.dat", "1\r\nA1\r\nROAD\r\n1\r\n2\r\n3\r\ne");
  Put("nocomma.dat", "1,A1,,1,2,3\r\n\r\n");
  Put("old.out", "previous");
  std::vector<std::string> args;
  // An argument starting with '@' becomes a path in the scratch folder, so "@no/out.TXT" names a
  // subfolder that does not exist.
  for (const std::string& a : c.args) args.push_back(a[0] == '@' ? Path(a.substr(1)) : a);
  EXPECT_EQ(Run(EditionProfileFor(c.edition), args), c.code);
  const std::string err = err_.str();
  EXPECT_NE(err.find(c.message), std::string::npos) << err;
  // Exactly one newline: the refusal is a single line of error output.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(Get("old.out"), "previous");
  // The folder must hold exactly the five inputs, with no new output file and no temporary left by
  // an aborted write.
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"bad.dat", "job.BDT", "job.txt", "nocomma.dat", "old.out"}));
}

// Code 2 marks refused options, formats, operands and editions. Code 1 marks an input that cannot
// be opened or checked, and an output that cannot be created. Format lists in the messages differ
// by edition and by direction; dxf appears only among exports.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliRefusal,
    ::testing::Values(
        Refusal{"scs2002NotInEnglish",
                EditionId::English,
                {"export", "--format", "scs2002", "@job.BDT", "@old.out"},
                2,
                "does not export the format 'scs2002'"},
        Refusal{"dxfNotInEarlyEnglish",
                EditionId::EarlyEnglish,
                {"export", "--format", "dxf", "@job.BDT", "@old.out"},
                2,
                "does not export"},
        Refusal{"userNotInEarlyEnglish",
                EditionId::EarlyEnglish,
                {"export", "--format", "user", "@job.BDT", "@old.out"},
                2,
                "does not export"},
        Refusal{"unknownFormat",
                EditionId::Chinese,
                {"export", "--format", "xls", "@job.BDT", "@old.out"},
                2,
                "unknown format 'xls' (pts scs2002 sv300 cass csv dxf dxf-cad landxml gpkg shp kml "
                "geojson user)"},
        Refusal{"crsForAFormatThatCarriesNone",
                EditionId::Chinese,
                {"export", "--format", "pts", "--crs", "EPSG:4547", "@job.BDT", "@old.out"},
                2,
                "does not say which coordinate system"},
        Refusal{"crsNotAnEpsgCode",
                EditionId::Chinese,
                {"export", "--format", "landxml", "--crs", "4547", "@job.BDT", "@old.out"},
                2,
                "--crs takes a system as EPSG:NNNN"},
        Refusal{"listingIsNoJob",
                EditionId::Chinese,
                {"export", "--format", "csv", "@job.txt", "@old.out"},
                2,
                "not a coordinate job"},
        Refusal{"missingJob",
                EditionId::Chinese,
                {"export", "--format", "csv", "@none.BDT", "@old.out"},
                1,
                "Cannot open file"},
        Refusal{"exportIntoMissingFolder",
                EditionId::Chinese,
                {"export", "--format", "csv", "@job.BDT", "@no/out.TXT"},
                1,
                "Cannot create file"},
        Refusal{"missingOperand",
                EditionId::Chinese,
                {"export", "--format", "csv", "@job.BDT"},
                2,
                "usage:"},
        Refusal{"usageNamesTheEditionsExportFormats",
                EditionId::English,
                {"export", "--format", "csv", "@job.BDT"},
                2,
                "JOB.BDT OUT   FMT: pts csv dxf dxf-cad landxml gpkg shp kml geojson user"},
        Refusal{"usageNamesTheEditionsImportFormats",
                EditionId::EarlyEnglish,
                {"import", "@job.txt", "@old.out"},
                2,
                "IN OUT.BDT   FMT: pts csv auto gsi sdr33 nikon-raw gts7 rw5 listing"},
        Refusal{"dxfIsExportOnly",
                EditionId::Chinese,
                {"import", "--format", "dxf", "@job.txt", "@old.out"},
                2,
                "unknown import format 'dxf' (pts scs2002 sv300 cass csv auto gsi sdr33 "
                "nikon-raw gts7 rw5 listing landxml gpkg shp kml geojson)"},
        Refusal{"sv300NotInEnglish",
                EditionId::English,
                {"import", "--format", "sv300", "@nocomma.dat", "@old.out"},
                2,
                "does not import"},
        Refusal{"scs2002Check",
                EditionId::Chinese,
                {"import", "--format", "scs2002", "@bad.dat", "@old.out"},
                1,
                "数据格式不符，无法导入！"},
        Refusal{"sv300LineWithoutComma",
                EditionId::Chinese,
                {"import", "--format", "sv300", "@nocomma.dat", "@old.out"},
                1,
                "导入错误！ Line 2 has no comma"},
        Refusal{"missingInput",
                EditionId::EarlyEnglish,
                {"import", "--format", "pts", "@none.pts", "@old.out"},
                1,
                "Import Error！ Cannot open file"},
        Refusal{"unknownOption",
                EditionId::Chinese,
                {"import", "--format", "csv", "--idle", "@job.txt", "@old.out"},
                2,
                "unknown option '--idle'"}),
    [](const auto& info) { return std::string(info.param.label); });

// Of the five input lines, the blank line and the nameless record are dropped, so standard output
// reports 5 lines and 3 records. The header warning goes to the error stream with a warning prefix
// while the exit code stays 0.
TEST_F(CliExchange, ImportWritesWhatSaveWritesAfterTheImport) {
  Put("in.TXT", "Name,Code,N,E,Z\r\n\r\nP1,,1000.5,7,-3\r\n,C,1,2,3\r\nP2,K,1,2\r\n");
  ASSERT_EQ(Run(Chinese(), {"import", "--format", "csv", Path("in.TXT"), Path("out.BDT")}), 0)
      << err_.str();
  // The blank line and the nameless record are dropped; the header and the short line have
  // texts in every field ("0" fills what is missing).
  EXPECT_EQ(Get("out.BDT"), MakeJobLine("Name", "Code", "N", "E", "Z") + "\r\n" +
                                MakeJobLine("P1", "", "1000.5", "7", "-3") + "\r\n" +
                                MakeJobLine("P2", "K", "1", "2", "0") + "\r\n");
  EXPECT_EQ(out_.str(), "点号总数:5\n点号记录 3 个\n2 行没有点名或坐标，不成为记录\n");
  EXPECT_EQ(err_.str(), "veltran-cli: warning: 第一行像是列标题，已作为记录导入\n");
}

TEST_F(CliExchange, ImportCutsANameWithoutSplittingACharacter) {
  // A测试测试 is 9 bytes (测 = B2 E2, 试 = CA D4): the name keeps A测试测, not half of 试.
  Put("in.TXT", "A\xB2\xE2\xCA\xD4\xB2\xE2\xCA\xD4,C,1,2,3\r\n");
  ASSERT_EQ(Run(Chinese(), {"import", "--format", "csv", Path("in.TXT"), Path("out.BDT")}), 0)
      << err_.str();
  EXPECT_EQ(Get("out.BDT"),
            "A\xB2\xE2\xCA\xD4\xB2\xE2  C        1           2           3"
            "           \r\n");
}

TEST_F(CliExchange, ImportScs2002AndTheCapacityOfEachEdition) {
  // scs2002 import writes each coordinate with three decimals, so 1000 becomes 1000.000.
  Put("in.dat", "1\r\nA1\r\nROAD\r\n1000\r\n2000\r\n50\r\nE");
  ASSERT_EQ(Run(Chinese(), {"import", "--format", "scs2002", Path("in.dat"), Path("out.BDT")}), 0);
  EXPECT_EQ(Get("out.BDT"), MakeJobLine("A1", "ROAD", "1000.000", "2000.000", "50.000") + "\r\n");

  std::string many;
  // 2500 pts lines are more than any edition keeps. The output then has exactly MaxRecords lines,
  // the last one named P followed by that number.
  for (int i = 1; i <= 2500; ++i) many += "P" + std::to_string(i) + ",1,2,3,C\r\n";
  Put("many.pts", many);
  for (const EditionProfile* p : AllEditionProfiles()) {
    ASSERT_EQ(Run(*p, {"import", "--format", "pts", Path("many.pts"), Path("many.BDT")}), 0);
    const std::vector<std::string> lines = SplitLines(Get("many.BDT"));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(p->MaxRecords)) << p->DirName;
    // A pts line lists E before N, so "P1,1,2,3,C" is stored with code C, N 2, E 1 and Z 3.
    EXPECT_EQ(lines.back(), MakeJobLine("P" + std::to_string(p->MaxRecords), "C", "2", "1", "3"));
  }
}

// Each of the five formats is exported and imported again in the Chinese edition. The job's
// coordinates are already written with three decimals and both records have names, so the import
// reproduces the original bytes.
TEST_F(CliExchange, ExportThenImportGivesTheJobBack) {
  const std::string job = MakeJobLine("A1", "ROAD", "1000.000", "2000.000", "50.000") + "\r\n" +
                          MakeJobLine("B2", "", "-5.500", "6.000", "7.000") + "\r\n";
  Put("job.BDT", job);
  for (const char* f : {"pts", "scs2002", "sv300", "cass", "csv"}) {
    ASSERT_EQ(Run(Chinese(), {"export", "--format", f, Path("job.BDT"), Path("x.dat")}), 0) << f;
    ASSERT_EQ(Run(Chinese(), {"import", "--format", f, Path("x.dat"), Path("back.BDT")}), 0) << f;
    EXPECT_EQ(Get("back.BDT"), job) << f;
  }
}

}  // namespace
