// veltran-cli import of instruments' observation files: every reader and the detection by
// content, in every edition, reduce the hand-made set-up of tests/fixtures/survey (worked there
// by hand) to its coordinates; a job cut at the edition's capacity, a file no reader knows, the
// report file and the options that only observations take.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/job_line.h"
#include "support/file_text.h"
#include "support/scratch_dir.h"
#include "text/bytes.h"
#include "text/files.h"
#include "text/numbers.h"

namespace {

// Each edition is built as its own veltran-cli under VELTRAN_BUILD_DIR, in a folder named by the
// edition's DirName, so tests that loop over editions run a different executable each time.
std::string Cli(EditionId id) {
  return std::string(VELTRAN_BUILD_DIR) + "/" + EditionProfileFor(id).DirName + "/veltran-cli";
}

std::string Fixture(const std::string& name) {
  return std::string(VELTRAN_FIXTURES) + "/survey/" + name;
}

// Coordinates in the order N, E, Z, the same order the job line holds them in.
struct Position {
  double N, E, Z;
};

// The set-up of the fixtures, worked by hand in tests/fixtures/survey/README.md.
const std::map<std::string, Position> kWorked = {
    {"S1", {1000.000, 2000.000, 50.000}}, {"B1", {1100.000, 2100.000, 50.000}},
    {"P1", {1070.711, 2070.711, 50.000}}, {"P2", {929.289, 2070.711, 50.000}},
    {"P3", {964.779, 1964.779, 53.858}},  {"P4", {1056.308, 1943.692, 42.532}},
};

// Status stays -1 only if the run's exit status was never read.
struct CliRun {
  int Status = -1;
  std::string Out, Err;
};

// Each test gets a fresh scratch folder from SetUp, and Path() names files inside it. Import runs
// the real binary through the shell rather than calling the code in-process.
class CliObservations : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = ScratchDir(); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Each argument is wrapped in single quotes so a path with spaces stays one word. Stdout and
  // stderr are sent to files in the scratch folder and read back. WEXITSTATUS only holds a real
  // code when WIFEXITED is true, so that case is flagged as a failure first.
  CliRun Import(EditionId edition, const std::vector<std::string>& args) const {
    std::string cmd = "'" + Cli(edition) + "' import";
    for (const std::string& arg : args) cmd += " '" + arg + "'";
    cmd += " >'" + Path("stdout") + "' 2>'" + Path("stderr") + "'";
    const int status = std::system(cmd.c_str());
    CliRun run;
    EXPECT_TRUE(WIFEXITED(status));
    run.Status = WEXITSTATUS(status);
    EXPECT_TRUE(ReadFileBytes(Path("stdout"), &run.Out));
    EXPECT_TRUE(ReadFileBytes(Path("stderr"), &run.Err));
    return run;
  }

  // The job file's points by name.
  std::map<std::string, Position> Job(const std::string& name) const {
    // The points are keyed by their trimmed name, so two lines with the same name leave only the
    // later one. The size check in ExpectWorked would catch the lost line.
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(Path(name), &bytes)) << name;
    std::map<std::string, Position> points;
    // LeadingNumber reads each coordinate field from its start, so trailing padding in the
    // fixed-width column does not matter.
    for (const std::string& line : SplitLines(bytes))
      points[TrimBytes(JobLineName(line))] = {LeadingNumber(JobLineN(line)),
                                              LeadingNumber(JobLineE(line)),
                                              LeadingNumber(JobLineZ(line))};
    return points;
  }

  std::string dir_;
};

// Expects exactly the points of kWorked, each divided by scale. For example, in feet (scale
// 0.3048) S1's N of 1000.000 m becomes about 3280.840, checked to 0.0011/0.3048 ≈ 0.0036 ft. The
// ASSERTs return from this helper only, not from the calling test.
void ExpectWorked(const std::map<std::string, Position>& job, double scale,
                  const std::string& label) {
  // Comparing sizes first means an extra point in the job fails the test, not just a missing one.
  ASSERT_EQ(job.size(), kWorked.size()) << label;
  for (const auto& [name, at] : kWorked) {
    const auto found = job.find(name);
    ASSERT_NE(found, job.end()) << label << " " << name;
    // Worked to the millimetre; read to the millimetre (or its feet).
    const double tolerance = 0.0011 / scale;
    EXPECT_NEAR(found->second.N, at.N / scale, tolerance) << label << " " << name;
    EXPECT_NEAR(found->second.E, at.E / scale, tolerance) << label << " " << name;
    EXPECT_NEAR(found->second.Z, at.Z / scale, tolerance) << label << " " << name;
  }
}

struct FormatFile {
  const char* format;
  const char* file;
};

// Each fixture records the same hand-worked set-up in a different instrument format, so every
// reader must reduce to kWorked. The first field is both the --format value and the name the CLI
// prints on stderr.
const FormatFile kFiles[] = {
    {"gsi", "site.gsi"},       {"sdr33", "site.sdr"}, {"nikon-raw", "site.raw"},
    {"gts7", "site-gts7.txt"}, {"rw5", "site.rw5"},   {"listing", "site-listing.txt"},
};

// Each file is imported twice, once with its own format named and once with "auto". Both runs must
// give the same points, counts and stderr line.
TEST_F(CliObservations, EveryReaderAndTheDetectionInEveryEdition) {
  for (const EditionProfile* edition : AllEditionProfiles()) {
    for (const FormatFile& f : kFiles) {
      for (const std::string& format : {std::string(f.format), std::string("auto")}) {
        const std::string label = std::string(edition->DirName) + " " + f.file + " " + format;
        // The old output is removed first, so a job left by the previous loop cannot pass the
        // checks for this one.
        std::remove(Path("out.BDT").c_str());
        const CliRun run =
            Import(edition->Id, {"--format", format, Fixture(f.file), Path("out.BDT")});
        ASSERT_EQ(run.Status, 0) << label << ": " << run.Err;
        ExpectWorked(Job("out.BDT"), 1.0, label);
        // Detection names the reader it found.
        const std::string counts =
            edition->Id == EditionId::Chinese
                ? "测站 1 个，计算点 4 个，已知点 2 个，未计算记录 0 条"
                : "stations: 1, points computed: 4, taken as given: 2, records skipped: 0";
        // The stderr line starts with the reader's own name even under "auto", which is how
        // detection is shown to pick the right reader.
        EXPECT_EQ(run.Err, "veltran-cli: " + std::string(f.format) + ": " + counts + "\n") << label;
        EXPECT_EQ(run.Out, edition->Id == EditionId::Chinese ? "点号总数:6\n点号记录 6 个\n"
                                                             : "Total:6\nRecords: 6\n")
            << label;
      }
    }
  }
}

// The English edition accepts --feet, and every coordinate must then equal the worked metres
// divided by 0.3048.
TEST_F(CliObservations, FeetWhereTheEditionOffersThem) {
  const CliRun run = Import(EditionId::English,
                            {"--format", "gsi", "--feet", Fixture("site.gsi"), Path("out.BDT")});
  ASSERT_EQ(run.Status, 0) << run.Err;
  ExpectWorked(Job("out.BDT"), 0.3048, "feet");
}

// A station and 1000 sideshots with no backsight: the angles are azimuths, every point lies
// 100 m north of S1 (N 1100, E 2000, Z 50). S1 and 1000 points are 1001 lines; the early
// edition's job takes 999 of them, in the order of the file.
TEST_F(CliObservations, AJobCutAtTheEditionsCapacityIsSaidSo) {
  // Each DIST record has horizontal angle 0, zenith 90 and distance 100. With no backsight the
  // angle is an azimuth, so every point lands 100 m due north of S1.
  std::string listing = "STN:  S1,1.500,1000.000,2000.000,50.000\r\n";
  for (int i = 1; i <= 1000; ++i)
    listing += "DIST: P" + std::to_string(i) + ",1.500,0.0000,90.0000,100.000\r\n";
  ASSERT_TRUE(WriteFileAtomically(Path("in.txt"), listing));
  const CliRun run =
      Import(EditionId::EarlyEnglish, {"--format", "auto", Path("in.txt"), Path("out.BDT")});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // The early edition keeps 999 records. Stdout reports the kept count, while the stderr summary
  // still counts all 1000 points computed.
  EXPECT_EQ(run.Out, "Total:999\nRecords: 999\n");
  // Only S1 counts as taken as given here, unlike 2 in the site fixtures, because this listing has
  // no backsight point.
  EXPECT_EQ(run.Err,
            "veltran-cli: listing: stations: 1, points computed: 1000, taken as given: 1, records "
            "skipped: 0\n"
            "veltran-cli: warning: The file was cut: a job holds at most 999 records\n");
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(Path("out.BDT"), &bytes));
  const std::vector<std::string> lines = SplitLines(bytes);
  ASSERT_EQ(lines.size(), 999u);
  // S1 fills the first slot, so the 999 records are S1 followed by P1 through P998, and P999 and
  // P1000 are cut.
  EXPECT_EQ(lines.front(), MakeJobLine("S1", "", "1000.000", "2000.000", "50.000"));
  EXPECT_EQ(lines.back(), MakeJobLine("P998", "", "1100.000", "2000.000", "50.000"));
}

// A CSV of points is no observation format. With "auto" it is refused with exit status 1 and a
// message in the edition's language. Neither the job nor the requested report file may be created.
TEST_F(CliObservations, AFileNoReaderKnowsIsRefusedInOneLine) {
  ASSERT_TRUE(WriteFileAtomically(Path("points.csv"), "A1,R,1,2,3\r\nB2,,4,5,6\r\n"));
  const std::pair<EditionId, const char*> editions[] = {
      {EditionId::English,
       "veltran-cli: Importing Error！ The file is none of the observation formats read (gsi "
       "sdr33 rw5 nikon-raw gts7 listing)\n"},
      {EditionId::Chinese,
       "veltran-cli: 导入错误！ 无法识别文件格式（可识别：gsi sdr33 rw5 nikon-raw gts7 "
       "listing）\n"},
  };
  for (const auto& [edition, message] : editions) {
    const CliRun run = Import(edition, {"--format", "auto", "--report", Path("report.txt"),
                                        Path("points.csv"), Path("out.BDT")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, message);
    EXPECT_EQ(run.Out, "");
    EXPECT_FALSE(std::filesystem::exists(Path("out.BDT")));
    EXPECT_FALSE(std::filesystem::exists(Path("report.txt")));
  }
  // Read as a format it is not, nothing of it is used: refused as well, not an empty job.
  const CliRun run =
      Import(EditionId::English, {"--format", "sdr33", Path("points.csv"), Path("out.BDT")});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err,
            "veltran-cli: Importing Error！ The file holds no sdr33 observations that can be "
            "used\n");
  EXPECT_FALSE(std::filesystem::exists(Path("out.BDT")));
}

// The site file with a sideshot that has no distance after it (line 9).
std::string SiteWithAShotWithoutDistance() {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(Fixture("site.gsi"), &bytes));
  return bytes + "*110009+00000000000000P5 21.102+0000000010000000 22.102+0000000010000000 \r\n";
}

// The appended record is skipped and counted under records skipped, but the six points still come
// out as worked.
TEST_F(CliObservations, TheReportFileSaysHowEachPointWasComputed) {
  ASSERT_TRUE(WriteFileAtomically(Path("site.gsi"), SiteWithAShotWithoutDistance()));
  const CliRun run = Import(EditionId::English, {"--report", Path("report.txt"), "--format", "gsi",
                                                 Path("site.gsi"), Path("out.BDT")});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err,
            "veltran-cli: gsi: stations: 1, points computed: 4, taken as given: 2, records "
            "skipped: 1\n");
  ExpectWorked(Job("out.BDT"), 1.0, "with a skipped shot");
  std::string report;
  ASSERT_TRUE(ReadFileBytes(Path("report.txt"), &report));
  const std::vector<std::string> lines = SplitLines(report);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Observations reduced to coordinates");
  // These lines are only checked for being present somewhere in the report, not for their order.
  // Only the first and last lines are checked by position.
  for (const char* line : {
           "No earth curvature or refraction correction is applied.",
           "Coordinates in metres, three decimals.",
           "Station S1 (line 1): N 1000.000  E 2000.000  Z 50.000  instrument height 1.500",
           "  P1 (line 5): polar observation",
           "  P2 (line 6): polar observation",
           "  P3 (line 7): polar observation",
           "  P4 (line 8): polar observation",
           "  S1 (line 1): given coordinates",
           "  B1 (line 2): given coordinates",
           "Skipped records:",
           "  line 9: observation of P5 has no distance",
       })
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << report;
  // The report ends with the same summary as the stderr line, without the "veltran-cli: gsi: "
  // prefix.
  EXPECT_EQ(lines.back(), "stations: 1, points computed: 4, taken as given: 2, records skipped: 1");

  // The Chinese report is in the program's code page, as every file it writes.
  ASSERT_EQ(Import(EditionId::Chinese, {"--format", "auto", "--report", Path("report.txt"),
                                        Path("site.gsi"), Path("out.BDT")})
                .Status,
            0);
  ASSERT_TRUE(ReadFileBytes(Path("report.txt"), &report));
  // The search is for GBK-encoded bytes, so a report written in UTF-8 would fail this check.
  EXPECT_NE(report.find(Utf8ToGbk("未加地球曲率和大气折光改正。")), std::string::npos);
  EXPECT_NE(report.find(Utf8ToGbk("  第9行：")), std::string::npos);
}

// A report that cannot be written stops the import before the job is written.
TEST_F(CliObservations, AReportThatCannotBeWrittenLeavesNoJob) {
  // The report's folder does not exist. The run fails with status 1, and out.BDT must not appear.
  const CliRun run =
      Import(EditionId::English, {"--format", "gsi", "--report", Path("no/such/folder/report.txt"),
                                  Fixture("site.gsi"), Path("out.BDT")});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "veltran-cli: Cannot create file " + Path("no/such/folder/report.txt") + "\n");
  EXPECT_FALSE(std::filesystem::exists(Path("out.BDT")));
}

// Each case here is a usage error, so every run is expected to exit with status 2 and leave no
// job.
TEST_F(CliObservations, OptionsOnlyObservationsTake) {
  ASSERT_TRUE(WriteFileAtomically(Path("points.csv"), "A1,R,1,2,3\r\n"));
  const struct {
    EditionId edition;
    std::vector<std::string> args;
    const char* message;
  } refused[] = {
      {EditionId::English,
       {"--format", "csv", "--report", Path("r.txt"), Path("points.csv"), Path("out.BDT")},
       "veltran-cli: import: --report is for files of observations, not for the format 'csv'\n"},
      {EditionId::English,
       {"--format", "csv", "--feet", Path("points.csv"), Path("out.BDT")},
       "veltran-cli: import: --feet is for files of observations, not for the format 'csv'\n"},
      {EditionId::Chinese,
       {"--format", "gsi", "--feet", Fixture("site.gsi"), Path("out.BDT")},
       "veltran-cli: import: --feet is not offered by the chinese edition\n"},
      {EditionId::English,
       {"--format", "gsi", "--report", Path("out.BDT"), Path("site.gsi"), Path("out.BDT")},
       "veltran-cli: import: the report and the job need a file each\n"},
      {EditionId::English,
       {"--format", "gsi", "--report", Path("site.gsi"), Path("site.gsi"), Path("out.BDT")},
       nullptr},
  };
  // The cases that read Path("site.gsi") need this file to exist before the loop runs.
  ASSERT_TRUE(WriteFileAtomically(Path("site.gsi"), SiteWithAShotWithoutDistance()));
  for (const auto& r : refused) {
    const CliRun run = Import(r.edition, r.args);
    // r.args[1] is the --format value, used as the label on failure.
    EXPECT_EQ(run.Status, 2) << r.args[1];
    if (r.message) {
      EXPECT_EQ(run.Err, r.message);
    } else {
      EXPECT_NE(run.Err.find("is the file read; the output needs a file of its own"),
                std::string::npos)
          << run.Err;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("out.BDT")));
  }
  // The input is unchanged even though one case named it as the report.
  EXPECT_EQ(FileText(Path("site.gsi")), SiteWithAShotWithoutDistance());
}

}  // namespace
