// Observations in the window: Import offers the instruments' files and shows how they were
// reduced; a listing on screen computes its coordinates into a new untitled job, with the report
// in a window of its own that saves it. The hand-made set-up of tests/fixtures/survey is worked
// by hand in its README.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include <QPlainTextEdit>
#include <QPushButton>

#include "app/gbk_text.h"
#include "app/reduction_report_dialog.h"
#include "exchange/exchange_formats.h"
#include "text/bytes.h"
#include "text/numbers.h"
#include "window_fixture.h"

namespace {

struct Position {
  double N, E, Z;
};

const std::map<std::string, Position> kWorked = {
    {"S1", {1000.000, 2000.000, 50.000}}, {"B1", {1100.000, 2100.000, 50.000}},
    {"P1", {1070.711, 2070.711, 50.000}}, {"P2", {929.289, 2070.711, 50.000}},
    {"P3", {964.779, 1964.779, 53.858}},  {"P4", {1056.308, 1943.692, 42.532}},
};

QString Fixture(const char* name) {
  return QString::fromUtf8(VELTRAN_FIXTURES) + QStringLiteral("/survey/") + QString::fromUtf8(name);
}

void ExpectWorked(const std::vector<std::string>& lines, const std::string& label) {
  std::map<std::string, Position> job;
  for (const std::string& line : lines)
    job[TrimBytes(JobLineName(line))] = {LeadingNumber(JobLineN(line)),
                                         LeadingNumber(JobLineE(line)),
                                         LeadingNumber(JobLineZ(line))};
  ASSERT_EQ(job.size(), kWorked.size()) << label;
  for (const auto& [name, at] : kWorked) {
    ASSERT_TRUE(job.count(name)) << label << " " << name;
    EXPECT_NEAR(job[name].N, at.N, 0.0011) << label << " " << name;
    EXPECT_NEAR(job[name].E, at.E, 0.0011) << label << " " << name;
    EXPECT_NEAR(job[name].Z, at.Z, 0.0011) << label << " " << name;
  }
}

// What the report window showed, after the user pressed Save (into `saveTo`, when given) and
// then Close.
struct SeenReport {
  QString title;
  QString text;
};

std::function<int(QDialog&)> ReadReport(SeenReport* seen, bool save) {
  return [seen, save](QDialog& dialog) {
    auto* report = qobject_cast<ReductionReportDialog*>(&dialog);
    EXPECT_NE(report, nullptr);
    if (!report) return int(QDialog::Rejected);
    seen->title = report->windowTitle();
    seen->text = report->reportView()->toPlainText();
    EXPECT_TRUE(report->reportView()->isReadOnly());
    if (save) report->saveButton()->click();
    report->closeButton()->click();
    return report->result();
  };
}

class ObservationWindow : public EditionWindowTest {};

TEST_P(ObservationWindow, ImportOffersTheObservationFilesAndShowsTheReport) {
  Start(GetParam());
  const std::vector<FileFilter> filters = ImportFilters(Profile());
  std::size_t autoEntry = filters.size();
  for (std::size_t i = 0; i < filters.size(); ++i)
    if (std::string(filters[i].Format.Name()) == "auto") autoEntry = i;
  ASSERT_LT(autoEntry, filters.size());

  for (const char* file :
       {"site.gsi", "site.sdr", "site.raw", "site-gts7.txt", "site.rw5", "site-listing.txt"}) {
    ui.calls.clear();
    ui.files.push_back(Fixture(file));
    ui.filterIndexes.push_back(static_cast<int>(autoEntry));
    SeenReport seen;
    ui.dialogs.push_back(ReadReport(&seen, false));
    form->ImportJob();
    // The open dialog lists the observation files after the coordinate formats, auto first.
    const std::vector<FakeUi::Call> opens = ui.Of(FakeUi::Kind::Open);
    ASSERT_EQ(opens.size(), 1u) << file;
    const std::vector<DialogFilter>& offered = opens[0].request.Filters;
    ASSERT_EQ(offered.size(), filters.size());
    EXPECT_EQ(offered[autoEntry].Pattern, "*");
    EXPECT_EQ(offered[autoEntry + 1].Pattern, "*.gsi");
    EXPECT_EQ(offered.back().Pattern, "*.TXT");

    ExpectWorked(form->Document().Lines, file);
    EXPECT_FALSE(form->InListingView());
    EXPECT_EQ(seen.title.toStdString(), Text(Profile(), TextId::ReductionReportTitle));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("S1"))) << file;
    // The job is modified now: the next import asks to save it first.
    ui.answers.push_back(UiServices::Answer::No);
  }
  ui.answers.clear();
}

// The raw record lines of a download, opened as a listing, computed: a new untitled coordinate
// job replaces the listing and the report window saves the report as the command line writes it.
TEST_P(ObservationWindow, ComputeCoordinatesOfAListingOpensANewUntitledJob) {
  Start(GetParam());
  QAction* compute = form->findChild<QAction*>(QStringLiteral("computeCoordinatesAction"));
  ASSERT_NE(compute, nullptr);
  EXPECT_FALSE(compute->isEnabled());  // a coordinate job has nothing to compute
  EXPECT_TRUE(Probe().jobMenu()->actions().contains(compute));
  EXPECT_EQ(PlainCaption(compute->text()).toStdString(),
            Text(Profile(), TextId::MenuComputeCoordinates));

  std::string listing;
  ASSERT_TRUE(ReadFileBytes(Fixture("site-listing.txt").toStdString(), &listing));
  OpenThroughMenu(WriteFile(QStringLiteral("site.TXT"), listing));
  ASSERT_TRUE(form->InListingView());
  EXPECT_TRUE(compute->isEnabled());
  const std::string listingCaption = form->windowTitle().toStdString();

  ui.calls.clear();
  ui.files.push_back(Path(QStringLiteral("saved-report.TXT")));
  SeenReport seen;
  ui.dialogs.push_back(ReadReport(&seen, true));
  compute->trigger();

  EXPECT_FALSE(form->InListingView());
  EXPECT_TRUE(form->Document().Untitled);
  EXPECT_TRUE(form->Document().Modified);
  EXPECT_NE(form->windowTitle().toStdString(), listingCaption);
  ExpectWorked(form->Document().Lines, "computed");
  EXPECT_EQ(Cell(0, 1).substr(0, 2), "S1");  // the table shows the job, in the file's order
  EXPECT_FALSE(compute->isEnabled());

  // The report as a surveyor reads it on screen, and the same bytes in the file saved.
  const std::vector<FakeUi::Call> saves = ui.Of(FakeUi::Kind::Save);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].request.FileName, QStringLiteral("site-report.TXT"));
  const std::string saved = ReadFile(QStringLiteral("saved-report.TXT"));
  EXPECT_EQ(seen.text, GbkToQString(saved));
  ImportResult cli = ImportJobLines(Profile(), ExchangeFormat("listing"), listing);
  ASSERT_TRUE(cli.Observations);
  EXPECT_EQ(saved, cli.Observations->Report);
}

TEST_P(ObservationWindow, AListingWithNothingToComputeStaysAsItIs) {
  Start(GetParam());
  OpenThroughMenu(WriteFile(QStringLiteral("notes.TXT"), "just a note\r\nand another\r\n"));
  ASSERT_TRUE(form->InListingView());
  const std::vector<std::string> before = form->Document().Lines;
  ui.calls.clear();
  form->ComputeCoordinates();
  EXPECT_TRUE(form->InListingView());
  EXPECT_EQ(form->Document().Lines, before);
  ASSERT_EQ(ui.Count(FakeUi::Kind::Ask), 1);
  EXPECT_EQ(ui.Of(FakeUi::Kind::Ask)[0].icon, UiServices::Icon::Warning);
  ASSERT_EQ(ui.Count(FakeUi::Kind::Error), 1);
  EXPECT_TRUE(ui.Of(FakeUi::Kind::Error)[0].text.contains(QStringLiteral("listing")));
  EXPECT_EQ(ui.Count(FakeUi::Kind::Dialog), 0);
}

VELTRAN_ALL_EDITIONS(ObservationWindow);

}  // namespace
