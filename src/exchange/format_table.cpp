// The one table of exchange formats, and the name lists the command line prints from it.
#include "exchange/format_table.h"

#include <stdexcept>

namespace {

using F = ExchangeFormat;

std::string Names(bool ExchangeFormatEntry::*way) {
  std::string names;
  for (const ExchangeFormatEntry& row : ExchangeFormatTable()) {
    if (!(row.*way)) continue;
    if (!names.empty()) names += ' ';
    names += row.Name;
  }
  return names;
}

}  // namespace

const std::vector<ExchangeFormatEntry>& ExchangeFormatTable() {
  static const std::vector<ExchangeFormatEntry> table{
      // format         name       exports imports pattern
      {F::TopconPts, "pts", true, true, "*.pts"}, {F::Scs2002, "scs2002", true, true, "*.dat"},
      {F::Sv300, "sv300", true, true, "*.dat"},   {F::Cass5, "cass", true, true, "*.DAT"},
      {F::CommaText, "csv", true, true, "*.TXT"}, {F::AutocadDxf, "dxf", true, false, "*.DXF"},
      {F::UserDefined, "user", true, false, ""},
  };
  return table;
}

const ExchangeFormatEntry& ExchangeFormatRow(ExchangeFormat format) {
  for (const ExchangeFormatEntry& row : ExchangeFormatTable())
    if (row.Format == format) return row;
  throw std::invalid_argument("exchange format without a row in the format table");
}

bool ExchangeFormatByName(const std::string& name, ExchangeFormat* format) {
  for (const ExchangeFormatEntry& row : ExchangeFormatTable()) {
    if (name == row.Name) {
      *format = row.Format;
      return true;
    }
  }
  return false;
}

std::string ExportFormatNames() { return Names(&ExchangeFormatEntry::Exports); }
std::string ImportFormatNames() { return Names(&ExchangeFormatEntry::Imports); }
