/*
 * Builds the UTF-8 messages that name table cells. Each cell line gives the row, the column as
 * named in the edition's column-name text, the cell's GBK text converted for the screen, and a
 * reason. After twelve cells, the rest are counted in a single line. Cell problems map onto paste
 * refusal reasons, so marked cells and refused pastes use the same wording.
 */
#include "job/edit_texts.h"

#include "edition/text_catalogue.h"
#include "text/bytes.h"

namespace {

// More than this many cells are summed up in one line: a message box has to fit the screen.
constexpr std::size_t kCellsListed = 12;

std::string ColumnName(const EditionProfile& profile, int col) {
  const std::string names = Text(profile, TextId::MessageColumnNames);
  std::size_t from = 0;
  // The names are one text split at '|', and skipping col separators reaches the col-th name: col
  // 2 skips two. When the text holds too few names, the column's 1-based number is used instead.
  for (int k = 0; k < col && from != std::string::npos; ++k) {
    from = names.find('|', from);
    if (from != std::string::npos) ++from;
  }
  if (from == std::string::npos) return std::to_string(col + 1);
  // For the last name there is no '|' after it, so find returns npos and substr runs to the end of
  // the text.
  return names.substr(from, names.find('|', from) - from);
}

TextId ReasonText(PasteRefusal why) {
  switch (why) {
    case PasteRefusal::NotANumber: return TextId::CellNotANumber;
    case PasteRefusal::OutOfRange: return TextId::CellOutOfRange;
    case PasteRefusal::BadCharacter: return TextId::CellBadCharacter;
    case PasteRefusal::OutsideTable: break;
  }
  // OutsideTable breaks out of the switch and gets the outside-table text here.
  return TextId::CellOutsideTable;
}

std::string CellList(const EditionProfile& profile, const std::string& heading,
                     const std::vector<CellNote>& cells) {
  std::string text = heading;
  for (std::size_t i = 0; i < cells.size() && i < kCellsListed; ++i) {
    const CellNote& c = cells[i];
    const std::string column =
        c.Col < kTableColumns ? ColumnName(profile, c.Col) : std::to_string(c.Col + 1);
    text += "\n" + FillText(profile, TextId::CellInMessage, std::to_string(c.Row), column,
                            GbkToUtf8(c.Text), std::string(Text(profile, ReasonText(c.Why))));
  }
  // For example, 15 cells give 12 cell lines and then one line saying 3 more.
  if (cells.size() > kCellsListed)
    text += "\n" + FillText(profile, TextId::CellMoreNotListed,
                            std::to_string(cells.size() - kCellsListed));
  return text;
}

}  // namespace

PasteRefusal RefusalOf(CellProblem problem) {
  switch (problem) {
    case CellProblem::OutOfRange: return PasteRefusal::OutOfRange;
    case CellProblem::BadCharacter: return PasteRefusal::BadCharacter;
    case CellProblem::None:
    case CellProblem::NotANumber: break;
  }
  // None and NotANumber both read as not a number.
  return PasteRefusal::NotANumber;
}

std::string PasteRefusedMessage(const EditionProfile& profile,
                                const std::vector<RefusedCell>& refused) {
  std::vector<CellNote> cells;
  cells.reserve(refused.size());
  for (const RefusedCell& r : refused) cells.push_back({r.Col, r.Row, r.Text, r.Why});
  return CellList(profile, Text(profile, TextId::PasteRefused), cells);
}

std::string MarkedCellsMessage(const EditionProfile& profile, const std::vector<CellNote>& cells) {
  // An empty list gives no message at all rather than a heading on its own.
  if (cells.empty()) return std::string();
  return CellList(profile, Text(profile, TextId::MarkedCellsNote), cells);
}

std::string MarkedCellTip(const EditionProfile& profile, CellProblem problem) {
  return FillText(profile, TextId::MarkedCellTip,
                  std::string(Text(profile, ReasonText(RefusalOf(problem)))));
}
