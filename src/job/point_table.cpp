/*
 * Holds the job's point grid and moves records between it and the job's text lines. Row 0 is the
 * header and records start at row 1; a job uses at most the edition's MaxRecords of them. Lines go
 * into rows through SplitJobLine, and complete rows go back through MakeJobLine, so incomplete
 * rows drop out. The file also holds the key, leave-time and problem checks of single cells, name
 * search, sorting, and the idle recount. Each cell has a typed flag that SetCell clears; only
 * SetTyped raises it.
 */
#include "job/point_table.h"

#include <algorithm>
#include <utility>

#include "job/job_line.h"
#include "text/bytes.h"
#include "text/numbers.h"

// A grid always has at least the header row; typed_ runs parallel to cells_, one 0/1 flag per
// cell.
PointTable::PointTable(int rows)
    : rows_(std::max(rows, 1)),
      cells_(static_cast<std::size_t>(rows_) * kTableColumns),
      typed_(cells_.size(), 0) {}

// Cells are stored row after row, so (col, row) sits at row * kTableColumns + col; col and row
// must lie inside the grid.
std::size_t PointTable::At(int col, int row) const {
  return static_cast<std::size_t>(row) * kTableColumns + static_cast<std::size_t>(col);
}

const std::string& PointTable::Cell(int col, int row) const { return cells_[At(col, row)]; }

// Cells filled by loading, sorting or a leave check count as untyped afterwards.
void PointTable::SetCell(int col, int row, std::string text) {
  cells_[At(col, row)] = std::move(text);
  typed_[At(col, row)] = 0;
}

bool PointTable::Typed(int col, int row) const { return typed_[At(col, row)] != 0; }

void PointTable::SetTyped(int col, int row, bool typed) { typed_[At(col, row)] = typed ? 1 : 0; }

namespace {

// Record rows the edition lets a job use: the capacity, never beyond the grid.
int LastRecordRow(const PointTable& table, const EditionProfile& profile) {
  // The smaller of the edition's capacity and the grid's record rows, e.g. a 101-row grid with
  // MaxRecords 500 gives 100.
  return std::min(profile.MaxRecords, table.RowCount() - 1);
}

PointRecord RowCells(const PointTable& table, int row) {
  return {table.Cell(0, row), table.Cell(1, row), table.Cell(2, row), table.Cell(3, row),
          table.Cell(4, row)};
}

bool RowIsComplete(const PointTable& table, int row) {
  return IsCompleteRecord(RowCells(table, row));
}

// A name or code that fits its 8 columns stays as it stands; a longer one is trimmed and cut as
// the cell check would, so a cell still being edited or filled by pasting cannot shift the line.
std::string FitNameOrCode(const std::string& cell) {
  // A short cell is returned untrimmed, blanks included; only an overlong one is trimmed and cut.
  if (cell.size() <= kNameWidth) return cell;
  std::string t = TrimBytes(cell);
  if (t.size() > kNameWidth) t = CutBytesKeepingCharacters(t, kNameWidth);
  return t;
}

std::string FitCoordinate(const std::string& cell) {
  // Coordinates are only cut to their width, never trimmed or reformatted.
  return cell.size() > kCoordinateWidth ? cell.substr(0, kCoordinateWidth) : cell;
}

// The write-back of one row: false when it is not taken, else its line.
bool WriteBackRow(const PointRecord& cells, std::string* line) {
  if (!IsCompleteRecord(cells)) return false;
  *line = MakeJobLine(FitNameOrCode(cells.Name), FitNameOrCode(cells.Code), FitCoordinate(cells.N),
                      FitCoordinate(cells.E), FitCoordinate(cells.Z));
  return true;
}

}  // namespace

void LinesToTable(const std::vector<std::string>& lines, PointTable& table,
                  const EditionProfile& profile) {
  // Lines past the last record row are not loaded, and rows past the last line keep whatever they
  // held; SortTable clears the table first for that reason.
  const std::size_t limit =
      std::min(lines.size(), static_cast<std::size_t>(LastRecordRow(table, profile)));
  for (std::size_t i = 0; i < limit; ++i) {
    const int row = static_cast<int>(i) + 1;
    PointRecord r = SplitJobLine(lines[i]);
    table.SetCell(0, row, std::move(r.Name));
    table.SetCell(1, row, std::move(r.Code));
    table.SetCell(2, row, std::move(r.N));
    table.SetCell(3, row, std::move(r.E));
    table.SetCell(4, row, std::move(r.Z));
  }
}

std::vector<std::string> TableToLines(const PointTable& table, const EditionProfile& profile) {
  std::vector<std::string> lines;
  const int last = LastRecordRow(table, profile);
  std::string line;
  for (int row = 1; row <= last; ++row)
    if (WriteBackRow(RowCells(table, row), &line)) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> LinesThroughTable(const EditionProfile& profile,
                                           const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  // The lines a load followed by a write-back would give, without a table; only MaxRecords bounds
  // them here.
  const std::size_t rows = std::min(lines.size(), static_cast<std::size_t>(profile.MaxRecords));
  std::string line;
  for (std::size_t i = 0; i < rows; ++i)
    if (WriteBackRow(SplitJobLine(lines[i]), &line)) out.push_back(std::move(line));
  return out;
}

void ClearTable(PointTable& table) {
  for (int row = 1; row < table.RowCount(); ++row) ClearRow(table, row);
}

void ClearRow(PointTable& table, int row) {
  for (int col = 0; col < kTableColumns; ++col) table.SetCell(col, row, std::string());
}

int CountCompleteRows(const PointTable& table, const EditionProfile& profile) {
  int count = 0;
  const int last = LastRecordRow(table, profile);
  for (int row = 1; row <= last; ++row)
    if (RowIsComplete(table, row)) ++count;
  return count;
}

bool KeyAllowedInColumn(int col, unsigned char key) {
  // Control keys and digits pass in every column; names and codes take ASCII letters, coordinates
  // only '.' and '-'.
  const bool control = key < 0x20 || key == 0x7F;
  const bool digit = key >= '0' && key <= '9';
  if (control || digit) return true;
  if (col == kNameColumn || col == kCodeColumn)
    return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
  return key == '.' || key == '-';
}

bool IsWholeNumber(const std::string& text) {
  std::size_t used = 0;
  LeadingNumber(text, &used);
  // When no number is read at all, a lone sign, a lone point or a sign before a point still passes
  // ("-", ".", "-."); empty text fails.
  if (used != 0) return used == text.size();
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i != 0 && i == text.size();
}

bool CoordinateInRange(double value, CoordUnit unit) {
  // Feet are turned into metres before the limits are compared, so the same limits hold in either
  // unit.
  const double metres = unit == CoordUnit::Feet ? value * kMetresPerFoot : value;
  return metres <= kMaxCoordinate && metres >= kMinCoordinate;
}

bool HasForbiddenNameByte(const std::string& text) {
  for (unsigned char c : text)
    if (c == ',' || c < 0x20 || c == 0x7F) return true;
  return false;
}

LeaveCheck CheckCellOnLeave(PointTable& table, int col, int row, CoordUnit unit) {
  const std::string t = TrimBytes(table.Cell(col, row));
  if (col == kNameColumn || col == kCodeColumn) {
    if (HasForbiddenNameByte(t)) return LeaveCheck::BadCharacter;
    // A name that fits is left untrimmed in the cell; only an overlong one is rewritten.
    if (t.size() > kNameWidth) table.SetCell(col, row, CutBytesKeepingCharacters(t, kNameWidth));
    return LeaveCheck::Allowed;
  }
  if (t.empty()) return LeaveCheck::Allowed;
  // Reading only the leading number would quietly turn "3456032,166" into 3456032.
  if (!IsWholeNumber(t)) return LeaveCheck::NotANumber;
  const double x = LeadingNumber(t);
  if (!CoordinateInRange(x, unit)) return LeaveCheck::OutOfRange;
  // The cell takes FloatToStr's form of the number, so " 12.50 " is replaced by that form of 12.5.
  table.SetCell(col, row, FloatToStr(x));
  return LeaveCheck::Allowed;
}

CellProblem ProblemOfCell(const PointTable& table, int col, int row, CoordUnit unit) {
  const std::string t = TrimBytes(table.Cell(col, row));
  // Same rules as CheckCellOnLeave without changing the cell; an overlong name is not a problem
  // here.
  if (t.empty()) return CellProblem::None;
  if (col == kNameColumn || col == kCodeColumn)
    return HasForbiddenNameByte(t) ? CellProblem::BadCharacter : CellProblem::None;
  if (!IsWholeNumber(t)) return CellProblem::NotANumber;
  if (!CoordinateInRange(LeadingNumber(t), unit)) return CellProblem::OutOfRange;
  return CellProblem::None;
}

int FindPointRow(const PointTable& table, int currentRow, const std::string& name) {
  const int rows = table.RowCount();
  if (rows < 2) return 0;
  const std::string wanted = UpperAscii(name);
  // The search starts at the row after currentRow and wraps past the last row to row 1. The
  // current row is reached last. The cell is not trimmed, so its length must equal the wanted
  // name's, and case is ignored only for ASCII letters.
  int r = currentRow;
  for (int misses = 0; misses < rows; ++misses) {
    ++r;
    if (r >= rows) r = 1;
    const std::string& cell = table.Cell(kNameColumn, r);
    if (cell.size() == wanted.size() && UpperAscii(cell) == wanted) return r;
  }
  return 0;
}

int SortTable(PointTable& table, std::vector<std::string>& lines, const EditionProfile& profile) {
  // `lines` is replaced by the compacted write-back, and the table is refilled from it, leaving no
  // empty rows between records.
  lines = TableToLines(table, profile);
  ClearTable(table);
  LinesToTable(lines, table, profile);
  return static_cast<int>(lines.size());
}

std::vector<EnterStep> EnterSteps(int currentCol, int currentRow, int rowCount) {
  // Enter moves right until the last column, then back to the first column and down, except on the
  // grid's last row.
  if (currentCol < kLastColumn) return {EnterStep::NextColumn};
  if (currentRow < rowCount - 1) return {EnterStep::FirstColumn, EnterStep::NextRow};
  return {EnterStep::FirstColumn};
}

bool IdleRecount(RecountState& state, int currentRow, const PointTable& table,
                 const EditionProfile& profile, int* count) {
  if (!state.RecountPending) return false;
  // A pending recount waits while the cursor stays on the row of the last recount; the flag clears
  // only once a count is made.
  if (currentRow == state.LastRecountRow) return false;
  state.LastRecountRow = currentRow;
  *count = CountCompleteRows(table, profile);
  state.RecountPending = false;
  return true;
}
