/*
 * Three steps sit between the table and the clipboard. CopyCellsText turns a block of cells into
 * text joined by a separator. SplitPastedRows turns clipboard text into rows of trimmed fields.
 * PlanPaste checks those rows against the five columns, the edition's record capacity and the
 * job's unit, and sorts each value into cells to write or refusals. Neither CopyCellsText nor
 * PlanPaste changes the table, so a caller can inspect the whole plan before touching any cell.
 */
#include "job/table_clipboard.h"

#include <algorithm>

#include "text/bytes.h"
#include "text/numbers.h"

std::string CopyCellsText(const PointTable& table, const CellBlock& block, char separator) {
  auto rowEmpty = [&](int row) {
    for (int col = block.FirstCol; col <= block.LastCol; ++col)
      if (!TrimBytes(table.Cell(col, row)).empty()) return false;
    return true;
  };
  // Walks back over trailing rows whose cells are all blank after trimming. If every row is blank,
  // `last` ends below FirstRow and the result is an empty string, not a run of separators.
  int last = block.LastRow;
  while (last >= block.FirstRow && rowEmpty(last)) --last;
  std::string text;
  for (int row = block.FirstRow; row <= last; ++row) {
    for (int col = block.FirstCol; col <= block.LastCol; ++col) {
      if (col != block.FirstCol) text += separator;
      text += TrimBytes(table.Cell(col, row));
    }
    text += '\n';
  }
  return text;
}

std::vector<std::vector<std::string>> SplitPastedRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end;
    // A CR LF pair is stepped over as one break, and a lone CR or LF as one byte. So "a\r\nb\n"
    // gives the rows "a" and "b", and the trailing break leaves `at` at the end, so no empty row
    // follows.
    if (at < text.size()) at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    // The separator is chosen per line, so tab lines and comma lines can be mixed in one paste.
    const char separator = line.find('\t') != std::string::npos ? '\t' : ',';
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
      const std::size_t stop = line.find(separator, from);
      // When no separator is left, `stop` is npos and the unsigned `stop - from` wraps, so substr
      // takes the rest of the line. "1,,2" gives three fields with the middle one empty, and a
      // blank line in the middle gives one empty field.
      fields.push_back(TrimBytes(line.substr(from, stop - from)));
      if (stop == std::string::npos) break;
      from = stop + 1;
    }
    rows.push_back(std::move(fields));
  }
  return rows;
}

namespace {

bool HasDigit(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

PastePlan PlanPaste(const PointTable& table, const EditionProfile& profile, CoordUnit unit, int col,
                    int row, const std::vector<std::vector<std::string>>& rows) {
  PastePlan plan;
  // The last row a paste may reach is the edition's capacity or the table's last record row
  // (RowCount counts the header), whichever is smaller.
  const int lastRow = std::min(profile.MaxRecords, table.RowCount() - 1);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int at = row + static_cast<int>(r);
    for (std::size_t f = 0; f < rows[r].size(); ++f) {
      const int c = col + static_cast<int>(f);
      const std::string value = TrimBytes(rows[r][f]);
      // A blank value outside the table is dropped without a refusal, so trailing separators that
      // run past column 4 do no harm.
      if (c >= kTableColumns || at > lastRow) {
        if (!value.empty()) plan.Refused.push_back({c, at, value, PasteRefusal::OutsideTable});
        continue;
      }
      if (value.empty()) {
        plan.Cells.push_back({c, at, std::string()});
      } else if (c == kNameColumn || c == kCodeColumn) {
        if (HasForbiddenNameByte(value))
          plan.Refused.push_back({c, at, value, PasteRefusal::BadCharacter});
        else
          plan.Cells.push_back({c, at, CutBytesKeepingCharacters(value, kNameWidth)});
      } else if (!IsWholeNumber(value) || !HasDigit(value)) {
        plan.Refused.push_back({c, at, value, PasteRefusal::NotANumber});
      } else if (!CoordinateInRange(LeadingNumber(value), unit)) {
        plan.Refused.push_back({c, at, value, PasteRefusal::OutOfRange});
      } else {
        // The value is parsed once more and rewritten in the general number form, so "0012.50"
        // lands as FloatToStr gives 12.5.
        plan.Cells.push_back({c, at, FloatToStr(LeadingNumber(value))});
      }
    }
  }
  return plan;
}
