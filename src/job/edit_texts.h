// The texts of editing the table that name cells: a paste refused, the values of a job that the
// table marks, a marked cell's tooltip. UTF-8, for the screen only.
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/point_table.h"
#include "job/table_clipboard.h"

// One cell named in a message; its text is document bytes (GBK).
struct CellNote {
  int Col = 0;
  int Row = 1;
  std::string Text;
  PasteRefusal Why = PasteRefusal::NotANumber;
};

// The cells a paste refused, after the message that nothing was pasted.
std::string PasteRefusedMessage(const EditionProfile& profile,
                                const std::vector<RefusedCell>& refused);
// The cells of a job just opened that would not be taken if typed; "" when there are none.
std::string MarkedCellsMessage(const EditionProfile& profile, const std::vector<CellNote>& cells);
// The tooltip of a marked cell.
std::string MarkedCellTip(const EditionProfile& profile, CellProblem problem);
// What a marked cell's problem is, in a message's terms.
PasteRefusal RefusalOf(CellProblem problem);
