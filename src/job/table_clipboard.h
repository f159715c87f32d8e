// Cells of the point table to and from the clipboard: the text spreadsheets take and give (a tab
// between fields, a line per row) and plain comma text, and a paste checked whole, as typed values
// are checked, before any cell changes.
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/document_types.h"
#include "job/point_table.h"

// A block of cells, both corners included.
struct CellBlock {
  int FirstCol = 0;
  int FirstRow = 1;
  int LastCol = 0;
  int LastRow = 1;
};

// The block's cells as text: fields joined by `separator`, "\n" after each row. Rows at the end of
// the block whose cells are all empty are left out (Select All takes the whole empty table).
std::string CopyCellsText(const PointTable& table, const CellBlock& block, char separator);

// Splits pasted text into rows of fields: a line that holds a tab is split at tabs, any other at
// commas. CR LF, LF and a lone CR end a line; an empty last line is no row; fields are trimmed.
std::vector<std::vector<std::string>> SplitPastedRows(const std::string& text);

enum class PasteRefusal { NotANumber, OutOfRange, BadCharacter, OutsideTable };

struct PastedCell {
  int Col = 0;
  int Row = 1;
  std::string Text;
};
struct RefusedCell {
  int Col = 0;
  int Row = 1;
  std::string Text;  // as pasted
  PasteRefusal Why = PasteRefusal::NotANumber;
};
// What a paste would write, cell by cell, and what it refuses. A paste with anything refused
// writes nothing.
struct PastePlan {
  std::vector<PastedCell> Cells;
  std::vector<RefusedCell> Refused;
};

// The rows placed with their first field at (col, row). Names and codes are trimmed and cut to 8
// bytes without halving a character, and refused with a comma or control character; coordinates
// must be numbers as a whole within the range (in metres) and are written in the general number
// form; an empty field empties its cell. A value that would land beyond the last column or the
// edition's last record row is refused; an empty one there is left out.
PastePlan PlanPaste(const PointTable& table, const EditionProfile& profile, CoordUnit unit, int col,
                    int row, const std::vector<std::vector<std::string>>& rows);
