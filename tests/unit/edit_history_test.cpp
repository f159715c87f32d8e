// The job session's undo history and the rules that keep a cell from trapping the user: one step
// per command, the modified state following the history, values from a file that never block.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/edit_texts.h"
#include "job/job_line.h"
#include "job/job_session.h"
#include "support/scratch_dir.h"
#include "text/bytes.h"
#include "text/files.h"

namespace {

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }
const EditionProfile& EarlyEnglish() { return EditionProfileFor(EditionId::EarlyEnglish); }

std::vector<std::string> Points(const std::vector<std::string>& names) {
  std::vector<std::string> lines;
  for (const std::string& name : names)
    lines.push_back(MakeJobLine(name, "", "1.000", "2.000", "3.000"));
  return lines;
}

OpenedFile JobFile(const std::vector<std::string>& lines) {
  return OpenedFile{DocumentKind::CoordinateJob, lines};
}

std::vector<std::string> Column(const JobSession& s, int col, int rows) {
  std::vector<std::string> out;
  for (int row = 1; row <= rows; ++row) out.push_back(s.Table().Cell(col, row));
  return out;
}

// Typing into a cell as the window does: every key's text goes in, then the cell is left.
void Type(JobSession& s, int col, int row, const std::string& text) {
  for (std::size_t n = 1; n <= text.size(); ++n) s.EditCell(col, row, text.substr(0, n));
  ASSERT_EQ(s.LeaveCell(col, row), LeaveCheck::Allowed);
}

// Each command is one step: one Undo gives back the table, the lines and the count as they were
// before it, one Redo the state after it; the job is unmodified exactly at the opened state.
TEST(UndoHistory, EachCommandIsOneStep) {
  struct Case {
    const char* label;
    std::function<void(JobSession&)> command;
  };
  const std::vector<Case> cases = {
      {"a typed value", [](JobSession& s) { Type(s, 2, 2, "12.500"); }},
      {"Delete of three rows", [](JobSession& s) { s.DeleteRows(1, 3); }},
      {"Clear", [](JobSession& s) { s.ClearRecords(); }},
      {"Sort after a delete",
       [](JobSession& s) {
         s.DeleteRow(2);
         s.Sort();
       }},
      {"Insert row", [](JobSession& s) { ASSERT_TRUE(s.InsertRow(2)); }},
      {"Cut of a block",
       [](JobSession& s) {
         s.EmptyCells({2, 1, 4, 3});
       }},
      {"Paste of two rows", [](JobSession& s) { s.Paste(0, 2, "A\t\t1\t2\t3\nB\t\t4\t5\t6\n"); }},
      {"Import", [](JobSession& s) { s.AdoptImport(Points({"I1"}), "Total:1"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    JobSession s(English());
    s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1", "P2", "P3", "P4"})));
    const PointTable opened = s.Table();
    const std::vector<std::string> lines = s.Document().Lines;
    const std::string count = s.CountText();
    EXPECT_FALSE(s.CanUndo());

    c.command(s);
    const std::vector<std::string> afterNames = Column(s, 0, 6);
    const std::vector<std::string> afterN = Column(s, 2, 6);
    const std::vector<std::string> afterLines = s.Document().Lines;
    EXPECT_TRUE(s.Document().Modified);

    // "Sort after a delete" is two commands: two steps.
    if (std::string(c.label) == "Sort after a delete") s.Undo();
    ASSERT_TRUE(s.CanUndo());
    s.Undo();
    EXPECT_FALSE(s.CanUndo());
    for (int row = 1; row <= 6; ++row)
      for (int col = 0; col < kTableColumns; ++col)
        EXPECT_EQ(s.Table().Cell(col, row), opened.Cell(col, row)) << col << "," << row;
    EXPECT_EQ(s.Document().Lines, lines);
    EXPECT_EQ(s.CountText(), count);
    EXPECT_EQ(s.Document().FilePath, "/jobs/a.BDT");
    EXPECT_FALSE(s.Document().Untitled);
    EXPECT_FALSE(s.Document().Modified);

    if (std::string(c.label) == "Sort after a delete") s.Redo();
    ASSERT_TRUE(s.CanRedo());
    s.Redo();
    EXPECT_EQ(Column(s, 0, 6), afterNames);
    EXPECT_EQ(Column(s, 2, 6), afterN);
    EXPECT_EQ(s.Document().Lines, afterLines);
    EXPECT_TRUE(s.Document().Modified);
  }
}

TEST(UndoHistory, ATypedValueComesBackAndGoesAgain) {
  JobSession s(Chinese());
  s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1"})));
  Type(s, 2, 1, "12.340");
  EXPECT_EQ(s.Table().Cell(2, 1), "12.34");  // the leave check's rewrite is part of the step
  EXPECT_EQ(s.Undo(), std::make_pair(2, 1));
  EXPECT_EQ(s.Table().Cell(2, 1), "1.000");
  EXPECT_FALSE(s.Document().Modified);
  EXPECT_EQ(s.Redo(), std::make_pair(2, 1));
  EXPECT_EQ(s.Table().Cell(2, 1), "12.34");
  EXPECT_TRUE(s.Document().Modified);
}

// Undo back to the state saved in the file: unmodified; past it, or after another change from
// there: modified; a change made after an undo drops the steps that were undone.
TEST(UndoHistory, TheModifiedStateFollowsTheHistory) {
  const std::string dir = ScratchDir();
  JobSession s(English());
  s.AdoptOpenedFile(dir + "/a.BDT", JobFile(Points({"P1", "P2"})));
  Type(s, 0, 1, "A");
  std::string error;
  ASSERT_EQ(s.Save(&error), JobSession::SaveResult::Saved) << error;
  EXPECT_FALSE(s.Document().Modified);
  Type(s, 0, 2, "B");
  EXPECT_TRUE(s.Document().Modified);
  s.Undo();
  EXPECT_FALSE(s.Document().Modified);  // the saved state
  s.Undo();
  EXPECT_TRUE(s.Document().Modified);  // before the save
  s.Redo();
  EXPECT_FALSE(s.Document().Modified);
  s.Undo();
  Type(s, 1, 1, "X");  // a new branch: the saved state cannot come back
  EXPECT_FALSE(s.CanRedo());
  s.Undo();
  EXPECT_TRUE(s.Document().Modified);
  EXPECT_EQ(s.Table().Cell(0, 1), "P1");
}

TEST(UndoHistory, TypingBackTheOldTextIsNoStep) {
  JobSession s(English());
  s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1"})));
  s.EditCell(0, 1, "P12");
  s.EditCell(0, 1, "P1");
  EXPECT_EQ(s.LeaveCell(0, 1), LeaveCheck::Allowed);
  EXPECT_FALSE(s.CanUndo());
  EXPECT_FALSE(s.Document().Modified);
}

TEST(UndoHistory, EscapeRestoresTheCellAndLeavesNoStep) {
  JobSession s(English());
  s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1"})));
  s.EditCell(2, 1, "9");
  s.EditCell(2, 1, "9x");
  EXPECT_EQ(s.LeaveCell(2, 1), LeaveCheck::NotANumber);
  s.RestoreCell(2, 1);
  EXPECT_EQ(s.Table().Cell(2, 1), "1.000");
  EXPECT_EQ(s.LeaveCell(2, 1), LeaveCheck::Allowed);
  EXPECT_FALSE(s.CanUndo());
  EXPECT_FALSE(s.Document().Modified);
}

// A paste that refuses one value changes nothing at all and is no step.
TEST(UndoHistory, ARefusedPasteChangesNothing) {
  JobSession s(English());
  s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1"})));
  const PastePlan plan = s.Paste(0, 1, "A\t\t1\t2\t3\nB\t\tabc\t5\t6\n");
  ASSERT_EQ(plan.Refused.size(), 1u);
  EXPECT_EQ(plan.Refused[0].Row, 2);
  EXPECT_EQ(plan.Refused[0].Col, 2);
  EXPECT_EQ(s.Table().Cell(0, 1), "P1");
  EXPECT_EQ(s.Table().Cell(0, 2), "");
  EXPECT_FALSE(s.CanUndo());
  EXPECT_EQ(PasteRefusedMessage(English(), plan.Refused),
            "Nothing was pasted: these values cannot go into the table.\n"
            "Row 2, N: abc (not a number)");
}

// Two spreadsheet rows pasted at an empty row become two job lines on the next write-back.
TEST(UndoHistory, PastedRowsAreSavedAsJobLines) {
  JobSession s(English());
  s.Paste(0, 1, "A\tK\t10.50\t20\t30\r\nB\t\t11\t21\t31\r\n");
  s.WriteBack();
  EXPECT_EQ(s.Document().Lines, (std::vector<std::string>{MakeJobLine("A", "K", "10.5", "20", "30"),
                                                          MakeJobLine("B", "", "11", "21", "31")}));
}

TEST(UndoHistory, InsertRowRefusesToPushTheLastRowOut) {
  JobSession s(EarlyEnglish());
  s.Paste(0, EarlyEnglish().MaxRecords, "LAST");
  EXPECT_FALSE(s.InsertRow(1));
  EXPECT_EQ(s.Table().Cell(0, EarlyEnglish().MaxRecords), "LAST");
  s.Undo();
  EXPECT_TRUE(s.InsertRow(1));
}

TEST(UndoHistory, DeleteOfSeveralRowsCountsThemAll) {
  JobSession s(English());
  s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1", "P2", "P3", "P4", "P5"})));
  s.DeleteRows(2, 4);
  EXPECT_EQ(Column(s, 0, 5), (std::vector<std::string>{"P1", "", "", "", "P5"}));
  EXPECT_EQ(s.CountText(), "Total:2");
}

TEST(UndoHistory, OpeningAnotherJobForgetsTheHistory) {
  JobSession s(English());
  Type(s, 0, 1, "A");
  s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1"})));
  EXPECT_FALSE(s.CanUndo());
  Type(s, 0, 1, "B");
  s.StartNewJob();
  EXPECT_FALSE(s.CanUndo());
  EXPECT_FALSE(s.Document().Modified);
}

// ---------------------------------------------------------------- no cell that traps

// What came from a file is left as it is: leaving the cell neither refuses nor rewrites it. Once
// the user types into it, it is checked as any typed value.
TEST(CellTraps, OnlyATypedCellIsChecked) {
  struct Case {
    const char* label;
    std::string n;
    CellProblem problem;
    LeaveCheck typed;  // the same text typed
  };
  const std::vector<Case> cases = {
      {"over the range", "12000000.00", CellProblem::OutOfRange, LeaveCheck::OutOfRange},
      {"a column title", "abc", CellProblem::NotANumber, LeaveCheck::NotANumber},
      {"a good value", "100.000", CellProblem::None, LeaveCheck::Allowed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    JobSession s(English());
    s.AdoptOpenedFile("/jobs/a.BDT", JobFile({MakeJobLine("P1", "", c.n, "2", "3")}));
    EXPECT_EQ(s.ProblemAt(2, 1), c.problem);
    EXPECT_EQ(s.LeaveCell(2, 1), LeaveCheck::Allowed);
    EXPECT_EQ(s.Table().Cell(2, 1), c.n);  // not rewritten either
    EXPECT_FALSE(s.Document().Modified);
    s.EditCell(2, 1, c.n);  // the same text, but typed
    EXPECT_EQ(s.LeaveCell(2, 1), c.typed);
  }
}

TEST(CellTraps, AJobInFeetChecksTheRangeInMetres) {
  // 12 000 000 ft is 3 657 600 m; 40 000 000 ft is 12 192 000 m.
  JobSession s(English());
  JobSession::TransferJob job = s.BeginDownload();
  job.Unit = CoordUnit::Feet;
  job.Lines = {MakeJobLine("P1", "", "12000000", "40000000", "3")};
  s.EndDownload(job, DocumentKind::CoordinateJob);
  EXPECT_EQ(s.ProblemAt(2, 1), CellProblem::None);
  EXPECT_EQ(s.ProblemAt(3, 1), CellProblem::OutOfRange);
  s.EditCell(2, 1, "12000000.5");
  EXPECT_EQ(s.LeaveCell(2, 1), LeaveCheck::Allowed);
  s.EditCell(3, 1, "40000000");
  EXPECT_EQ(s.LeaveCell(3, 1), LeaveCheck::OutOfRange);
}

TEST(CellTraps, ANameWithACommaCannotBeLeftButOneFromAFileIsOnlyMarked) {
  JobSession s(English());
  s.AdoptOpenedFile("/jobs/a.BDT", JobFile({MakeJobLine("X,Y", "", "1", "2", "3")}));
  EXPECT_EQ(s.ProblemAt(0, 1), CellProblem::BadCharacter);
  EXPECT_EQ(s.LeaveCell(0, 1), LeaveCheck::Allowed);
  s.EditCell(1, 1, "A,B");
  EXPECT_EQ(s.LeaveCell(1, 1), LeaveCheck::BadCharacter);
}

// The values listed once when a job is opened: row by row, each with its column and problem.
TEST(CellTraps, TheMarkedValuesAreListedRowByRow) {
  JobSession s(English());
  s.AdoptOpenedFile("/jobs/a.BDT", JobFile({MakeJobLine("PT", "ID", "N", "E", "Z"),
                                            MakeJobLine("P1", "", "1", "2", "3"),
                                            MakeJobLine("P2", "", "12000000.00", "2", "3")}));
  EXPECT_EQ(MarkedCellsMessage(English(), s.ProblemCells()),
            "These values would not be accepted if typed. They are shown in red and stay as they "
            "are until you edit them:\n"
            "Row 1, N: N (not a number)\n"
            "Row 1, E: E (not a number)\n"
            "Row 1, Z: Z (not a number)\n"
            "Row 3, N: 12000000.00 (outside -1000000 m to 10000000 m)");
  JobSession clean(English());
  clean.AdoptOpenedFile("/jobs/b.BDT", JobFile(Points({"P1"})));
  EXPECT_EQ(MarkedCellsMessage(English(), clean.ProblemCells()), "");
}

// ---------------------------------------------------------------- a job longer than the table

// 2100 lines in the early English edition: 999 are loaded, 1101 left out. Save keeps those as
// they stand in the file after the job's own lines; Save As without them writes what is shown.
TEST(LongJobs, SaveKeepsTheLinesTheTableDidNotLoad) {
  const std::string dir = ScratchDir();
  const std::string path = dir + "/long.BDT";
  std::string bytes;
  for (int i = 1; i <= 2100; ++i)
    bytes += MakeJobLine("P" + std::to_string(i), "", "1", "2", "3") + (i > 999 ? "\n" : "\r\n");
  ASSERT_TRUE(WriteFileAtomically(path, bytes));

  OpenedFile file;
  std::string error;
  ASSERT_TRUE(ReadOpenedFile(path, EarlyEnglish(), &file, &error));
  EXPECT_EQ(file.Lines.size(), 999u);
  EXPECT_EQ(file.LinesLeftOut, 1101u);
  JobSession s(EarlyEnglish());
  s.AdoptOpenedFile(path, file);
  EXPECT_EQ(s.LinesPastCapacity(), 1101u);

  s.DeleteRow(1);  // the job now has 998 lines of its own
  ASSERT_EQ(s.Save(&error), JobSession::SaveResult::Saved) << error;
  std::string saved;
  ASSERT_TRUE(ReadFileBytes(path, &saved));
  std::vector<std::string> lines = SplitLines(saved);
  ASSERT_EQ(lines.size(), 2099u);
  EXPECT_EQ(JobLineName(lines[0]), "P2");
  EXPECT_EQ(JobLineName(lines[997]), "P999");
  EXPECT_EQ(JobLineName(lines[998]), "P1000");
  EXPECT_EQ(JobLineName(lines[2098]), "P2100");
  // The lines past the table stand as they were, LF ends included.
  EXPECT_EQ(saved.substr(saved.size() - 10), bytes.substr(bytes.size() - 10));

  // A second Save finds them after the 998 lines the file now starts with.
  ASSERT_EQ(s.Save(&error), JobSession::SaveResult::Saved) << error;
  std::string again;
  ASSERT_TRUE(ReadFileBytes(path, &again));
  EXPECT_EQ(again, saved);

  ASSERT_TRUE(s.SaveAs(dir + "/shown.BDT", &error, false)) << error;
  std::string shown;
  ASSERT_TRUE(ReadFileBytes(dir + "/shown.BDT", &shown));
  EXPECT_EQ(SplitLines(shown).size(), 998u);
  EXPECT_EQ(s.LinesPastCapacity(), 0u);
}

TEST(LongJobs, SaveAsCanCarryTheLinesAlong) {
  const std::string dir = ScratchDir();
  std::string bytes;
  for (int i = 1; i <= 1001; ++i)
    bytes += MakeJobLine("P" + std::to_string(i), "", "1", "2", "3") + "\r\n";
  ASSERT_TRUE(WriteFileAtomically(dir + "/a.BDT", bytes));
  OpenedFile file;
  std::string error;
  ASSERT_TRUE(ReadOpenedFile(dir + "/a.BDT", EarlyEnglish(), &file, &error));
  JobSession s(EarlyEnglish());
  s.AdoptOpenedFile(dir + "/a.BDT", file);
  s.WriteBack();
  ASSERT_TRUE(s.SaveAs(dir + "/b.BDT", &error, true)) << error;
  std::string copy;
  ASSERT_TRUE(ReadFileBytes(dir + "/b.BDT", &copy));
  EXPECT_EQ(copy, bytes);
  EXPECT_EQ(s.LinesPastCapacity(), 2u);
}

}  // namespace
