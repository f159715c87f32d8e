// What the export and import dialogs show in each edition: filter lists, titles, messages.
#include "edition/text_catalogue.h"
#include "exchange/exchange_formats.h"
#include "job/point_table.h"
#include "text/bytes.h"

namespace {

// The dialog entry of a format: its description and pattern, or for the user's layout its
// stored name with the edition's suffix and its stored extension.
FileFilter DialogEntry(const EditionProfile& profile, const ExchangeFormatEntry& row,
                       const UserFormat& userFormat) {
  // Text gives the catalogue's UTF-8, so the description is converted to GBK, the bytes a
  // FileFilter holds.
  const std::string description = Utf8ToGbk(Text(profile, row.Description));
  // Only the user layout's row, whose table pattern is empty, builds its pattern from the stored
  // extension.
  if (!row.IsUserLayout) return {row.Format(), description, row.Pattern};
  // A stored extension "dat" gives "*.dat"; an empty one gives "*.*".
  const std::string pattern =
      userFormat.DefFileExt.empty() ? std::string("*.*") : "*." + userFormat.DefFileExt;
  return {row.Format(), userFormat.DefName + description, pattern};
}

std::vector<FileFilter> DialogEntries(const EditionProfile& profile, ExchangeWay way,
                                      const UserFormat& userFormat) {
  // Entries follow table order, and AddExchangeFormat keeps the user layout last, so its entry
  // ends the export list.
  std::vector<FileFilter> filters;
  for (const ExchangeFormatEntry& row : ExchangeFormatTable())
    if (row.OfferedBy(profile, way)) filters.push_back(DialogEntry(profile, row, userFormat));
  return filters;
}

}  // namespace

std::vector<FileFilter> ExportFilters(const EditionProfile& profile, const UserFormat& userFormat) {
  return DialogEntries(profile, ExchangeWay::Export, userFormat);
}

std::vector<FileFilter> ImportFilters(const EditionProfile& profile) {
  // The user layout's row has no reader, so OfferedBy never takes it for import and this empty
  // UserFormat goes unread.
  return DialogEntries(profile, ExchangeWay::Import, UserFormat());
}

std::string JoinFilterList(const std::vector<FileFilter>& filters) {
  // Filters {"A", "*.a"} and {"B", "*.b"} give "A|*.a|B|*.b"; no filters give an empty string.
  std::string list;
  for (const FileFilter& f : filters) {
    if (!list.empty()) list += "|";
    list += f.Description + "|" + f.Pattern;
  }
  return list;
}

bool ExportAddsDefaultExtension(const EditionProfile& profile, const UserFormat& userFormat) {
  // Editions without the user layout always add the extension; the others add it only while a
  // stored extension exists, whichever entry is selected.
  return !profile.HasUserFormat || !userFormat.DefFileExt.empty();
}

bool ReadExportUserDefFormat(const EditionProfile& profile, const std::string& commparaDir,
                             UserFormat* def) {
  UserFormat stored;
  bool found = false;
  // Only editions with the layout read Commpara; elsewhere found stays false and the fallback is
  // used. A failed read returns before *def is written.
  if (profile.HasUserFormat && !ReadStoredUserDefFormat(commparaDir, &stored, &found)) return false;
  *def = found ? stored : ExportFallbackUserDefFormat(profile);
  return true;
}

ExchangeTexts ExchangeTextsFor(const EditionProfile& profile) {
  return {.ExportTitle = Text(profile, TextId::ExportTitle),
          .ImportTitle = Text(profile, TextId::ImportTitle),
          .ImportErrorText = Text(profile, TextId::ImportErrorText),
          .ImportErrorTitle = Text(profile, TextId::WarningCaption),
          .Scs2002RefusedText = Text(profile, TextId::Scs2002Refused),
          .Scs2002RefusedTitle = Text(profile, TextId::WarningCaption),
          .ImportStatusPrefix = Text(profile, TextId::PointCountPrefix)};
}

std::string ImportStatusText(const EditionProfile& profile, std::size_t count) {
  // The count follows the prefix directly: "Total:" and 12 give "Total:12".
  return ExchangeTextsFor(profile).ImportStatusPrefix + std::to_string(count);
}

namespace {

// The catalogue's import texts carry their number as "%1".
std::string WithCount(const EditionProfile& profile, TextId id, std::size_t count) {
  std::string text = Text(profile, id);
  const std::string number = std::to_string(count);
  // The search resumes at the inserted number, whose digits hold no "%", so it cannot match again:
  // "%1 of %1" with 5 gives "5 of 5".
  for (std::size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at))
    text.replace(at, 2, number);
  return text;
}

}  // namespace

ImportReport DescribeImport(const EditionProfile& profile, const ImportResult& result) {
  ImportReport report;
  // LinesThroughTable keeps the lines Save makes records of; the rest count as without record, so
  // 10 lines with 8 kept give 8 and 2.
  report.RecordsSaved = LinesThroughTable(profile, result.Lines).size();
  report.LinesWithoutRecord = result.Lines.size() - report.RecordsSaved;
  report.Summary.push_back(WithCount(profile, TextId::ImportRecords, report.RecordsSaved));
  if (report.LinesWithoutRecord > 0)
    report.Summary.push_back(
        WithCount(profile, TextId::ImportLinesWithoutRecord, report.LinesWithoutRecord));
  const ImportNotes& notes = result.Notes;
  // The capacity warning names the edition's MaxRecords, not the count of lines read.
  if (notes.CutAtCapacity)
    report.Warnings.push_back(WithCount(profile, TextId::ImportCutAtCapacity,
                                        static_cast<std::size_t>(profile.MaxRecords)));
  if (notes.FirstLineLooksLikeTitles)
    report.Warnings.push_back(Text(profile, TextId::ImportTitleLine));
  if (notes.CharactersReplaced > 0)
    report.Warnings.push_back(
        WithCount(profile, TextId::ImportCharactersReplaced, notes.CharactersReplaced));
  // These entries are appended as they are, after the catalogue's warnings.
  for (const std::string& points : notes.PointsWithoutRecord) report.Warnings.push_back(points);
  return report;
}
