// veltran-cli print --pdf: the PDF read back with pdftotext holds the banner, the header, the
// numbered lines in order and one page break per page, for each edition's binary.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/job_line.h"
#include "support/cups_server.h"
#include "support/pdf_text.h"
#include "support/scratch_dir.h"
#include "text/bytes.h"
#include "text/files.h"

namespace {

std::string Cli(const EditionProfile& p) {
  return std::string(VELTRAN_BUILD_DIR) + "/" + p.DirName + "/veltran-cli";
}

class CliPrint : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = ScratchDir(); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  void Write(const std::string& name, const std::vector<std::string>& lines) {
    ASSERT_TRUE(WriteFileAtomically(Path(name), JoinLinesCrLf(lines)));
  }

  // Runs the command, under `env` (an env(1) argument list) when given; stderr is kept for the
  // checks.
  int Print(const EditionProfile& p, const std::string& pdf, const std::string& in,
            const std::string& env = "") {
    return Run(p, "--pdf '" + pdf + "' '" + in + "'", env);
  }
  int Run(const EditionProfile& p, const std::string& printArgs, const std::string& env = "") {
    const std::string cmd = (env.empty() ? "" : "env " + env + " ") + "'" + Cli(p) + "' print " +
                            printArgs + " 2>'" + Path("stderr") + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(ReadFileBytes(Path("stderr"), &stderr_));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The pages of the PDF as pdftotext lays them out; each page ends with a form feed.
  std::vector<std::vector<std::string>> Pages(const std::string& pdf) {
    const std::string text = PdfText(pdf);
    std::vector<std::vector<std::string>> pages;
    std::size_t start = 0;
    for (std::size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', start)) {
      std::vector<std::string> lines;
      for (const std::string& line : SplitLines(text.substr(start, ff - start)))
        if (!TrimBytes(line).empty()) lines.push_back(TrimRightBytes(line));
      pages.push_back(lines);
      start = ff + 1;
    }
    EXPECT_TRUE(TrimBytes(text.substr(start)).empty()) << "text after the last page break";
    return pages;
  }

  std::string dir_;
  std::string stderr_;
};

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Every other record has a Chinese code, unless `ascii` (a printer queue that turns the PDF into
// PostScript and back keeps no text for Chinese signs).
const char kEvenCode[] = "路灯";

std::vector<std::string> JobLines(int count, bool ascii = false) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i)
    lines.push_back(MakeJobLine("P" + std::to_string(i),
                                i % 2 || ascii ? "RD" : Utf8ToGbk(kEvenCode),
                                std::to_string(1000 + i) + ".125", "2000.5", "50.25"));
  return lines;
}

// Checks a job printout page by page; returns the records on each page.
std::vector<int> CheckJobPages(const std::vector<std::vector<std::string>>& pages,
                               const EditionProfile& p, int records, bool ascii = false) {
  const std::string stars(58, '*');
  std::vector<int> perPage;
  int next = 1;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    const std::vector<std::string>& page = pages[i];
    if (page.size() < 5) {
      ADD_FAILURE() << "page without banner and records";
      continue;
    }
    EXPECT_EQ(TrimBytes(page[0]), stars);
    EXPECT_EQ(TrimBytes(page[2]), stars);
    std::vector<std::string> title = Words(page[1]);
    if (p.Texts == TextColumn::Chinese) {
      const std::vector<std::string> expected =
          i == 0 ? std::vector<std::string>{"全站仪坐标记录文件"}
                 : std::vector<std::string>{"*", "全站仪坐标记录文件", "*"};
      EXPECT_EQ(title, expected);
    } else {
      EXPECT_EQ(title, (std::vector<std::string>{"Coordinates", "List"}));
    }
    EXPECT_EQ(Words(page[3]), (std::vector<std::string>{"NO.", "PT", "ID", "N", "E", "Z"}));
    for (std::size_t l = 4; l < page.size(); ++l) {
      const std::vector<std::string> w = Words(page[l]);
      if (w.size() != 6u) {
        ADD_FAILURE() << "not a record line: " << page[l];
        continue;
      }
      EXPECT_EQ(w[0], std::to_string(next));
      EXPECT_EQ(w[1], "P" + std::to_string(next));
      EXPECT_EQ(w[2], next % 2 || ascii ? "RD" : kEvenCode);
      EXPECT_EQ(w[3], std::to_string(1000 + next) + ".125");
      ++next;
    }
    perPage.push_back(static_cast<int>(page.size()) - 4);
    EXPECT_GT(perPage.back(), 0) << "a page that holds no record";
  }
  EXPECT_EQ(next, records + 1);
  return perPage;
}

TEST_F(CliPrint, JobOfFiftySixRecordsAndFullPages) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    SCOPED_TRACE(p->DirName);
    Write("job56.BDT", JobLines(56));
    ASSERT_EQ(Print(*p, Path("job56.pdf"), Path("job56.BDT")), 0) << stderr_;
    EXPECT_EQ(stderr_, "");
    const std::vector<int> perPage56 = CheckJobPages(Pages(Path("job56.pdf")), *p, 56);

    // A longer job shows the page breaks and how many records a page holds...
    Write("job200.BDT", JobLines(200));
    ASSERT_EQ(Print(*p, Path("job200.pdf"), Path("job200.BDT")), 0) << stderr_;
    const std::vector<int> perPage = CheckJobPages(Pages(Path("job200.pdf")), *p, 200);
    ASSERT_GE(perPage.size(), 2u);
    const int full = perPage.front();
    for (std::size_t i = 0; i + 1 < perPage.size(); ++i) EXPECT_EQ(perPage[i], full);
    EXPECT_EQ(perPage.size(), static_cast<std::size_t>((200 + full - 1) / full));
    EXPECT_EQ(perPage56.size(), static_cast<std::size_t>((56 + full - 1) / full));

    // ...so a job that fills exactly two pages must end on the second.
    Write("full.bdt", JobLines(2 * full));
    ASSERT_EQ(Print(*p, Path("full.pdf"), Path("full.bdt")), 0) << stderr_;
    EXPECT_EQ(CheckJobPages(Pages(Path("full.pdf")), *p, 2 * full), (std::vector<int>{full, full}));
  }
}

TEST_F(CliPrint, JobIsCutToTheEditionsCapacityAsOpenCutsIt) {
  const EditionProfile& early = EditionProfileFor(EditionId::EarlyEnglish);
  Write("big.BDT", JobLines(1000));
  ASSERT_EQ(Print(early, Path("big.pdf"), Path("big.BDT")), 0) << stderr_;
  CheckJobPages(Pages(Path("big.pdf")), early, 999);
}

TEST_F(CliPrint, ListingPrintsLinesAsTheyStand) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 150; ++i)
    lines.push_back(Utf8ToGbk("测站 S" + std::to_string(i) +
                              "  HA: 123.4510  SD: " + std::to_string(i) + ".123"));
  for (const EditionProfile* p : AllEditionProfiles()) {
    SCOPED_TRACE(p->DirName);
    // Open reads only ".BDT" and ".bdt" as a job; any other name is a listing.
    for (const char* name : {"obs.TXT", "obs.Bdt"}) {
      Write(name, lines);
      const std::string pdf = Path(std::string(name) + ".pdf");
      ASSERT_EQ(Print(*p, pdf, Path(name)), 0) << stderr_;
      const std::vector<std::vector<std::string>> pages = Pages(pdf);
      ASSERT_GE(pages.size(), 2u);
      std::vector<std::string> readBack;
      for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i + 1 < pages.size()) {
          EXPECT_EQ(pages[i].size(), pages[0].size());
        }
        EXPECT_FALSE(pages[i].empty()) << "empty page " << i + 1;
        for (const std::string& line : pages[i]) readBack.push_back(TrimBytes(line));
      }
      ASSERT_EQ(readBack.size(), lines.size());
      for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(Words(readBack[i]), Words(GbkToUtf8(lines[i])));

      // Exactly two full pages end on the second.
      const std::size_t full = pages[0].size();
      Write("two.TXT", std::vector<std::string>(lines.begin(), lines.begin() + 2 * full));
      ASSERT_EQ(Print(*p, Path("two.pdf"), Path("two.TXT")), 0) << stderr_;
      EXPECT_EQ(Pages(Path("two.pdf")).size(), 2u);
    }
  }
}

// The window's platform named in the environment, without the display it needs, does not reach
// the command line: it prints offscreen all the same.
TEST_F(CliPrint, PrintsWhateverPlatformTheEnvironmentNames) {
  const EditionProfile& p = EditionProfileFor(EditionId::English);
  Write("job.BDT", JobLines(3));
  for (const char* platform : {"xcb", "wayland", "offscreen"}) {
    SCOPED_TRACE(platform);
    const std::string pdf = Path(std::string(platform) + ".pdf");
    ASSERT_EQ(Print(p, pdf, Path("job.BDT"),
                    std::string("-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=") + platform),
              0)
        << stderr_;
    EXPECT_EQ(stderr_, "");
    CheckJobPages(Pages(pdf), p, 3);
  }
}

// On a cups-pdf queue of a scheduler of the test's own: the printout comes out whole; a queue that
// rejects jobs, or none of that name, gives one line and a failure.
TEST_F(CliPrint, PrintsOnAQueueAndSaysWhenItRefuses) {
  const std::string skip = CupsServer::Skip();
  if (!skip.empty()) GTEST_SKIP() << skip;
  CupsServer server;
  ASSERT_TRUE(server.Start()) << server.Log();
  const std::string queue = "veltran-cli-test-" + std::to_string(getpid());
  ASSERT_TRUE(server.AddPdfQueue(queue)) << server.Log();
  const EditionProfile& p = EditionProfileFor(EditionId::English);
  Write("job.BDT", JobLines(60, true));

  ASSERT_EQ(Run(p, "--printer " + queue + " '" + Path("job.BDT") + "'"), 0) << stderr_;
  EXPECT_EQ(stderr_, "");
  const std::vector<std::string> pdfs = server.WaitForPdfs(1, 40);
  ASSERT_EQ(pdfs.size(), 1u) << server.Log();
  CheckJobPages(Pages(pdfs[0]), p, 60, true);

  ASSERT_TRUE(server.Reject(queue, "Out of paper"));
  EXPECT_EQ(Run(p, "--printer " + queue + " '" + Path("job.BDT") + "'"), 1);
  EXPECT_EQ(stderr_,
            "veltran-cli: The printer " + queue + " is not accepting jobs: Out of paper\n");
  EXPECT_EQ(Run(p, "--printer veltran-no-such-queue '" + Path("job.BDT") + "'"), 1);
  EXPECT_EQ(stderr_.rfind("veltran-cli: The printer veltran-no-such-queue cannot be found: ", 0),
            0u)
      << stderr_;
  EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
  EXPECT_EQ(
      Run(p, "--printer " + queue + " --pdf '" + Path("a.pdf") + "' '" + Path("job.BDT") + "'"), 2);
  EXPECT_EQ(server.WaitForPdfs(2, 1).size(), 1u);
}

// The printout is drawn by an adapter loaded from the one folder beside the program: a copy of
// the program without that folder still exports (the commands besides print need no adapter), and
// its print fails in one line without looking anywhere else, LD_LIBRARY_PATH included.
TEST_F(CliPrint, TheAdapterIsLoadedFromBesideTheProgramOnly) {
  std::filesystem::create_directories(Path("bin"));
  std::filesystem::copy_file(Cli(EditionProfileFor(EditionId::English)), Path("bin/veltran-cli"));
  Write("job.BDT", JobLines(3));
  const std::string cli = "'" + Path("bin/veltran-cli") + "' ";
  EXPECT_EQ(std::system((cli + "export --format pts '" + Path("job.BDT") + "' '" + Path("job.pts") +
                         "' 2>'" + Path("stderr") + "'")
                            .c_str()),
            0);
  const std::string adapters = std::string(VELTRAN_BUILD_DIR) + "/lib/veltran/adapters";
  const int status =
      std::system(("LD_LIBRARY_PATH='" + adapters + "' " + cli + "print --pdf '" + Path("job.pdf") +
                   "' '" + Path("job.BDT") + "' 2>'" + Path("stderr") + "'")
                      .c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  ASSERT_TRUE(ReadFileBytes(Path("stderr"), &stderr_));
  EXPECT_EQ(stderr_, "veltran-cli: print: " + Path("lib/veltran/adapters/veltran-print.so") +
                         ": cannot open shared object file: No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(Path("job.pdf")));
}

TEST_F(CliPrint, FailuresLeaveNoPdf) {
  const EditionProfile& p = EditionProfileFor(EditionId::Chinese);
  Write("empty.BDT", {});
  Write("one.BDT", JobLines(1));
  const struct {
    const char* Label;
    std::string Pdf, In, Message;
  } cases[] = {
      {"missing input", Path("a.pdf"), Path("none.BDT"), "Cannot open file " + Path("none.BDT")},
      {"empty job", Path("b.pdf"), Path("empty.BDT"), "holds no lines to print"},
      {"unwritable output", Path("no/such/c.pdf"), Path("one.BDT"),
       "Cannot create file " + Path("no/such/c.pdf")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    EXPECT_EQ(Print(p, c.Pdf, c.In), 1);
    EXPECT_NE(stderr_.find(c.Message), std::string::npos) << stderr_;
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
    std::ifstream out(c.Pdf);
    EXPECT_FALSE(out.good());
  }
  EXPECT_EQ(Print(p, "", Path("one.BDT")), 2);
}

// A printout killed in the middle of writing (here by a file size limit of 4 KiB, whose signal
// ends the program) leaves nothing: no scratch files in the temporary folder, and neither a PDF
// nor a temporary file beside the name asked for.
TEST_F(CliPrint, AKilledPrintoutLeavesNothingBehind) {
  Write("job.BDT", JobLines(200));
  std::filesystem::create_directories(Path("tmp"));
  std::filesystem::create_directories(Path("out"));
  // Qt makes its own runtime folder in the temporary folder when the session names none.
  std::filesystem::create_directories(Path("run"));
  std::filesystem::permissions(Path("run"), std::filesystem::perms::owner_all);
  const std::string cmd = "ulimit -c 0; ulimit -f 8; XDG_RUNTIME_DIR='" + Path("run") +
                          "' TMPDIR='" + Path("tmp") + "' exec '" +
                          Cli(EditionProfileFor(EditionId::English)) + "' print --pdf '" +
                          Path("out/job.pdf") + "' '" + Path("job.BDT") + "' 2>/dev/null";
  const int status = std::system(("sh -c \"" + cmd + "\"").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);  // the shell reports the signal as 128 + its number
  EXPECT_TRUE(std::filesystem::is_empty(Path("tmp")));
  EXPECT_TRUE(std::filesystem::is_empty(Path("out")));
}

}  // namespace
