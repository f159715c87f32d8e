// The one table of exchange formats: the core's own formats, those added at start, and what the
// dialogs and the command line look up in it.
#include "exchange/format_table.h"

#include <algorithm>
#include <stdexcept>

#include "exchange/comma_scan.h"
#include "exchange/exchange_formats.h"
#include "exchange/observation_import.h"

namespace {

using E = EditionId;
using F = ExchangeFormat;
using T = TextId;

std::vector<EditionId> EveryEdition() { return {E::Chinese, E::English, E::EarlyEnglish}; }

// The user's layout belongs to the editions that have the dialog defining it.
std::vector<EditionId> EditionsWithTheUserLayout() {
  std::vector<EditionId> editions;
  // The user row's export editions follow each profile's HasUserFormat, so an edition gains or
  // loses the layout there.
  for (const EditionProfile* profile : AllEditionProfiles())
    if (profile->HasUserFormat) editions.push_back(profile->Id);
  return editions;
}

// The core's own formats, then the instruments' observation files.
std::vector<ExchangeFormatEntry>& ProgramTable() {
  // Built once on the first call; the observation formats go through AddExchangeFormat, so they
  // land before the user layout, and a name clash or an entry going neither way throws from that
  // first call.
  static std::vector<ExchangeFormatEntry> table = [] {
    std::vector<ExchangeFormatEntry> formats = BuiltInExchangeFormats();
    for (ExchangeFormatEntry& entry : ObservationImportFormats())
      if (!AddExchangeFormat(&formats, std::move(entry)))
        throw std::logic_error("observation format clashes with a format of the table");
    return formats;
  }();
  // Later registrations insert into this same vector, which may reallocate it, so row pointers or
  // references taken before then do not survive.
  return table;
}

}  // namespace

bool ExchangeFormatEntry::OfferedBy(const EditionProfile& profile, ExchangeWay way) const {
  const std::vector<EditionId>& editions = way == ExchangeWay::Export ? ExportedIn : ImportedIn;
  // A row is offered only when it has code for the way and lists the edition: listing alone,
  // without a writer or reader, offers nothing.
  return Goes(way) && std::find(editions.begin(), editions.end(), profile.Id) != editions.end();
}

std::vector<ExchangeFormatEntry> BuiltInExchangeFormats() {
  // This order is the filter order, with the user layout last as AddExchangeFormat expects; the
  // two DXF rows and the user layout have no reader, so they are never imported.
  return {
      {.Name = F::TopconPts.Name(),
       .Pattern = "*.pts",
       .Description = T::FilterTopconPts,
       .Writer = RecordPerLineWriter(FormatTopconPtsLine),
       .Reader = RecordPerLineReader(ParseTopconPtsLine),
       .ExportedIn = EveryEdition(),
       .ImportedIn = EveryEdition()},
      {.Name = F::Scs2002.Name(),
       .Pattern = "*.dat",
       .Description = T::FilterScs2002,
       .Writer = WriteScs2002File,
       .Reader = ReadScs2002Job,
       .ExportedIn = {E::Chinese},
       .ImportedIn = {E::Chinese}},
      {.Name = F::Sv300.Name(),
       .Pattern = "*.dat",
       .Description = T::FilterSv300,
       .Writer = WriteSv300File,
       .Reader = RecordPerLineReader(ParseSv300Line, "has no comma before its point name"),
       .ExportedIn = {E::Chinese},
       .ImportedIn = {E::Chinese}},
      {.Name = F::Cass5.Name(),
       .Pattern = "*.DAT",
       .Description = T::FilterCass5,
       .Writer = RecordPerLineWriter(FormatCassLine),
       .Reader = RecordPerLineReader(ParseCassLine),
       .ExportedIn = {E::Chinese},
       .ImportedIn = {E::Chinese}},
      {.Name = F::CommaText.Name(),
       .Pattern = "*.TXT",
       .Description = T::FilterCommaText,
       .Writer = RecordPerLineWriter(FormatCommaTextLine),
       .Reader = RecordPerLineReader(ParseCommaTextLine),
       .ExportedIn = EveryEdition(),
       .ImportedIn = EveryEdition()},
      {.Name = F::AutocadDxf.Name(),
       .Pattern = "*.DXF",
       .Description = T::FilterDxf,
       .Writer = WriteDxfFile,
       .ExportedIn = {E::Chinese, E::English}},
      {.Name = F::CadDxf.Name(),
       .Pattern = "*.dxf",
       .Description = T::FilterCadDxf,
       .Writer = WriteCadDxfFile,
       .ExportedIn = {E::Chinese, E::English}},
      {.Name = F::UserDefined.Name(),
       .Pattern = "",
       .Description = T::UserFormatFilterSuffix,
       .Writer = WriteUserLayoutFile,
       .ExportedIn = EditionsWithTheUserLayout(),
       .IsUserLayout = true},
  };
}

bool AddExchangeFormat(std::vector<ExchangeFormatEntry>* table, ExchangeFormatEntry entry) {
  // A null name is taken as empty and refused.
  const std::string_view name = entry.Name ? entry.Name : "";
  const auto named = [name](const ExchangeFormatEntry& row) { return name == row.Name; };
  // Names compare exactly, so "CSV" does not clash with "csv".
  if (name.empty() || std::any_of(table->begin(), table->end(), named)) return false;
  if (!entry.Exports() && !entry.Imports()) return false;
  const auto userLayout =
      std::find_if(table->begin(), table->end(),
                   [](const ExchangeFormatEntry& row) { return row.IsUserLayout; });
  table->insert(userLayout, std::move(entry));
  return true;
}

bool RegisterExchangeFormat(ExchangeFormatEntry entry) {
  return AddExchangeFormat(&ProgramTable(), std::move(entry));
}

const std::vector<ExchangeFormatEntry>& ExchangeFormatTable() { return ProgramTable(); }

const ExchangeFormatEntry* FindExchangeFormat(std::string_view name) {
  // A linear search in table order; the built-in names differ and AddExchangeFormat refuses
  // duplicates, so the first match is the only one.
  for (const ExchangeFormatEntry& row : ExchangeFormatTable())
    if (name == row.Name) return &row;
  return nullptr;
}

const ExchangeFormatEntry& ExchangeFormatRow(ExchangeFormat format) {
  // The lookup is by text, so an ExchangeFormat made from any pointer to the same characters finds
  // the row.
  if (const ExchangeFormatEntry* row = FindExchangeFormat(format.Name())) return *row;
  throw std::invalid_argument("exchange format without a row in the format table");
}

bool ExchangeFormatByName(const std::string& name, ExchangeFormat* format) {
  const ExchangeFormatEntry* row = FindExchangeFormat(name);
  // The format made keeps the row's own name pointer, as the class requires of a name it does not
  // copy.
  if (row) *format = row->Format();
  return row != nullptr;
}

std::string FormatNames(ExchangeWay way) {
  std::string names;
  for (const ExchangeFormatEntry& row : ExchangeFormatTable()) {
    // For import this leaves out the built-in DXF rows and the user layout, which have no reader.
    if (!row.Goes(way)) continue;
    if (!names.empty()) names += ' ';
    names += row.Name;
  }
  return names;
}

bool EditionOffers(const EditionProfile& profile, ExchangeFormat format, ExchangeWay way) {
  // A format the table lacks gives false here, where ExchangeFormatRow would throw.
  const ExchangeFormatEntry* row = FindExchangeFormat(format.Name());
  return row && row->OfferedBy(profile, way);
}

std::vector<ExchangeFormat> EditionFormats(const EditionProfile& profile, ExchangeWay way) {
  std::vector<ExchangeFormat> formats;
  // The same filter and order as the dialogs' entries, so the formats line up with ExportFilters
  // or ImportFilters index for index.
  for (const ExchangeFormatEntry& row : ExchangeFormatTable())
    if (row.OfferedBy(profile, way)) formats.push_back(row.Format());
  return formats;
}
