// The point table: a grid of byte strings (header row 0, record rows below, five columns) and the
// rules that move records between it and the job lines, check a cell the user leaves, and run
// Find, Sort, Delete, Clear and the record count. The window is only a view over it.
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/document_types.h"

constexpr int kTableColumns = 5;
constexpr int kNameColumn = 0;
constexpr int kCodeColumn = 1;
constexpr int kLastColumn = 4;

// Longest name or code, and longest coordinate text, that a job line's columns hold (bytes).
constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kCoordinateWidth = 11;

class PointTable {
 public:
  explicit PointTable(int rows);  // rows counts the header row

  int RowCount() const { return rows_; }
  const std::string& Cell(int col, int row) const;
  // Every change of a cell makes it one that was not typed; EditCell of the session marks it.
  void SetCell(int col, int row, std::string text);
  // Typed: the user typed or edited the cell's text and it has not passed the leave check yet.
  // Only such a cell is checked on leaving: what a file or a download put there never blocks.
  bool Typed(int col, int row) const;
  void SetTyped(int col, int row, bool typed);

 private:
  std::size_t At(int col, int row) const;

  int rows_;
  std::vector<std::string> cells_;  // row-major
  std::vector<char> typed_;         // beside cells_
};

// Fills rows 1, 2, ... from the lines (at most the edition's capacity); touches no other row and
// does not clear first.
void LinesToTable(const std::vector<std::string>& lines, PointTable& table,
                  const EditionProfile& profile);

// The lines the table holds: every complete row in table order (name, N, E, Z non-empty after
// trimming), each field cut to what its columns hold so that no field shifts the next.
std::vector<std::string> TableToLines(const PointTable& table, const EditionProfile& profile);

// Lines through the table and back, without a grid: what LinesToTable into an empty table and
// then TableToLines give. The first capacity lines are taken, incomplete records drop out, gaps
// close and every field comes back trimmed. A job after Sort is in this form, and so is what
// Save, Upload and the export's write-back keep of lines nobody edited in the table: a job as
// Open or Import loads it, a download or a decoded capture.
std::vector<std::string> LinesThroughTable(const EditionProfile& profile,
                                           const std::vector<std::string>& lines);

// Empties every record row; the header row stays.
void ClearTable(PointTable& table);
void ClearRow(PointTable& table, int row);

// Complete rows among rows 1 .. capacity (the idle recount).
int CountCompleteRows(const PointTable& table, const EditionProfile& profile);

// Typing filter: may this character (taken as an unsigned byte) reach a cell of the column?
bool KeyAllowedInColumn(int col, unsigned char key);

// Is a coordinate cell's text (trimmed) a number as a whole, as leaving the cell takes it? A
// number begun but without a digit yet (a lone sign or point, or a sign and a point) counts, and
// reads as 0.
bool IsWholeNumber(const std::string& text);

// The check of the cell the user is leaving. Names and codes over 8 bytes (after trimming) are
// cut, and refused when they hold a comma or a control character (a comma would split the
// record in every comma-separated file); a coordinate is rewritten in the general number form,
// or the move is refused when it is not a number as a whole or out of range (the cell keeps its
// text). The range is in metres: a job in feet holds the same ground in larger numbers.
enum class LeaveCheck { Allowed, OutOfRange, NotANumber, BadCharacter };
LeaveCheck CheckCellOnLeave(PointTable& table, int col, int row, CoordUnit unit = CoordUnit::Metre);

// Whether a coordinate (in the job's unit) lies in the accepted range once taken to metres.
bool CoordinateInRange(double value, CoordUnit unit);
// Whether a name or code holds a byte no field may hold: a comma or a control character.
bool HasForbiddenNameByte(const std::string& text);

// What is wrong with a cell as it stands, whoever filled it: a coordinate that is not a number
// or out of range, a name or code with a forbidden byte. None for an empty cell.
enum class CellProblem { None, NotANumber, OutOfRange, BadCharacter };
CellProblem ProblemOfCell(const PointTable& table, int col, int row, CoordUnit unit);

// Searches column 0 for `name` (whole text, letter case ignored), starting after `currentRow`
// and wrapping past the last row to row 1. Returns the row, or 0 when no row matches.
int FindPointRow(const PointTable& table, int currentRow, const std::string& name);

// Sort: writes the table back into the lines, empties it and refills it without gaps. The lines
// are replaced; returns their number.
int SortTable(PointTable& table, std::vector<std::string>& lines, const EditionProfile& profile);

// The cells Enter moves to: the next column, or column 0 and then the next row when it exists.
// Each step is tried from wherever the previous attempt left the current cell.
enum class EnterStep { NextColumn, FirstColumn, NextRow };
std::vector<EnterStep> EnterSteps(int currentCol, int currentRow, int rowCount);

// The idle recount: refreshed only after a key or Delete, and only once the user is on another
// row than at the last recount.
struct RecountState {
  bool RecountPending = true;
  int LastRecountRow = 1;
};
// True with the new count when panel 1 should be rewritten.
bool IdleRecount(RecountState& state, int currentRow, const PointTable& table,
                 const EditionProfile& profile, int* count);
