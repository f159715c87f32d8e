// The one table of exchange formats, and the name lists the command line prints from it.
#include "exchange/format_table.h"

#include <stdexcept>

#include "exchange/comma_scan.h"
#include "exchange/exchange_formats.h"

namespace {

using F = ExchangeFormat;
using T = TextId;

std::string Names(bool (ExchangeFormatEntry::*goes)() const) {
  std::string names;
  for (const ExchangeFormatEntry& row : ExchangeFormatTable()) {
    if (!(row.*goes)()) continue;
    if (!names.empty()) names += ' ';
    names += row.Name;
  }
  return names;
}

}  // namespace

const std::vector<ExchangeFormatEntry>& ExchangeFormatTable() {
  static const std::vector<ExchangeFormatEntry> table{
      {.Format = F::TopconPts,
       .Name = "pts",
       .Pattern = "*.pts",
       .Description = T::FilterTopconPts,
       .Writer = RecordPerLineWriter(FormatTopconPtsLine),
       .Reader = RecordPerLineReader(ParseTopconPtsLine)},
      {.Format = F::Scs2002,
       .Name = "scs2002",
       .Pattern = "*.dat",
       .Description = T::FilterScs2002,
       .Writer = WriteScs2002File,
       .Reader = ReadScs2002Job},
      {.Format = F::Sv300,
       .Name = "sv300",
       .Pattern = "*.dat",
       .Description = T::FilterSv300,
       .Writer = WriteSv300File,
       .Reader = RecordPerLineReader(ParseSv300Line, "has no comma before its point name")},
      {.Format = F::Cass5,
       .Name = "cass",
       .Pattern = "*.DAT",
       .Description = T::FilterCass5,
       .Writer = RecordPerLineWriter(FormatCassLine),
       .Reader = RecordPerLineReader(ParseCassLine)},
      {.Format = F::CommaText,
       .Name = "csv",
       .Pattern = "*.TXT",
       .Description = T::FilterCommaText,
       .Writer = RecordPerLineWriter(FormatCommaTextLine),
       .Reader = RecordPerLineReader(ParseCommaTextLine)},
      {.Format = F::AutocadDxf,
       .Name = "dxf",
       .Pattern = "*.DXF",
       .Description = T::FilterDxf,
       .Writer = WriteDxfFile},
      {.Format = F::UserDefined,
       .Name = "user",
       .Pattern = "",
       .Description = T::UserFormatFilterSuffix,
       .Writer = WriteUserLayoutFile,
       .IsUserLayout = true},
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
