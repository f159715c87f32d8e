// What the export and import dialogs show in each edition: filter lists, titles, messages.
#include "edition/text_catalogue.h"
#include "exchange/exchange_formats.h"
#include "job/point_table.h"
#include "text/bytes.h"

namespace {

struct BuiltInFilter {
  ExchangeFormat Format;
  TextId Description;
  const char* Pattern;
};

const BuiltInFilter kBuiltInFilters[] = {
    {ExchangeFormat::TopconPts, TextId::FilterTopconPts, "*.pts"},
    {ExchangeFormat::Scs2002, TextId::FilterScs2002, "*.dat"},
    {ExchangeFormat::Sv300, TextId::FilterSv300, "*.dat"},
    {ExchangeFormat::Cass5, TextId::FilterCass5, "*.DAT"},
    {ExchangeFormat::CommaText, TextId::FilterCommaText, "*.TXT"},
    {ExchangeFormat::AutocadDxf, TextId::FilterDxf, "*.DXF"},
};

std::vector<FileFilter> BuiltInFilters(const EditionProfile& profile,
                                       const std::vector<ExchangeFormat>& formats) {
  std::vector<FileFilter> filters;
  for (ExchangeFormat format : formats) {
    for (const BuiltInFilter& f : kBuiltInFilters) {
      if (f.Format != format) continue;
      filters.push_back({format, Utf8ToGbk(Text(profile, f.Description)), f.Pattern});
    }
  }
  return filters;
}

}  // namespace

std::vector<FileFilter> ExportFilters(const EditionProfile& profile, const UserFormat& userFormat) {
  std::vector<FileFilter> filters = BuiltInFilters(profile, profile.ExportFormats);
  if (EditionOffersExport(profile, ExchangeFormat::UserDefined)) {
    const std::string suffix = Utf8ToGbk(Text(profile, TextId::UserFormatFilterSuffix));
    const std::string pattern =
        userFormat.DefFileExt.empty() ? std::string("*.*") : "*." + userFormat.DefFileExt;
    filters.push_back({ExchangeFormat::UserDefined, userFormat.DefName + suffix, pattern});
  }
  return filters;
}

std::vector<FileFilter> ImportFilters(const EditionProfile& profile) {
  return BuiltInFilters(profile, profile.ImportFormats);
}

std::string JoinFilterList(const std::vector<FileFilter>& filters) {
  std::string list;
  for (const FileFilter& f : filters) {
    if (!list.empty()) list += "|";
    list += f.Description + "|" + f.Pattern;
  }
  return list;
}

bool ExportAddsDefaultExtension(const EditionProfile& profile, const UserFormat& userFormat) {
  return !profile.HasUserFormat || !userFormat.DefFileExt.empty();
}

bool ReadExportUserDefFormat(const EditionProfile& profile, const std::string& commparaDir,
                             UserFormat* def) {
  UserFormat stored;
  bool found = false;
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
  return ExchangeTextsFor(profile).ImportStatusPrefix + std::to_string(count);
}

namespace {

// The catalogue's import texts carry their number as "%1".
std::string WithCount(const EditionProfile& profile, TextId id, std::size_t count) {
  std::string text = Text(profile, id);
  const std::string number = std::to_string(count);
  for (std::size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at))
    text.replace(at, 2, number);
  return text;
}

}  // namespace

ImportReport DescribeImport(const EditionProfile& profile, const ImportResult& result) {
  ImportReport report;
  report.RecordsSaved = LinesThroughTable(profile, result.Lines).size();
  report.LinesWithoutRecord = result.Lines.size() - report.RecordsSaved;
  report.Summary.push_back(WithCount(profile, TextId::ImportRecords, report.RecordsSaved));
  if (report.LinesWithoutRecord > 0)
    report.Summary.push_back(
        WithCount(profile, TextId::ImportLinesWithoutRecord, report.LinesWithoutRecord));
  const ImportNotes& notes = result.Notes;
  if (notes.CutAtCapacity)
    report.Warnings.push_back(WithCount(profile, TextId::ImportCutAtCapacity,
                                        static_cast<std::size_t>(profile.MaxRecords)));
  if (notes.FirstLineLooksLikeTitles)
    report.Warnings.push_back(Text(profile, TextId::ImportTitleLine));
  if (notes.CharactersReplaced > 0)
    report.Warnings.push_back(
        WithCount(profile, TextId::ImportCharactersReplaced, notes.CharactersReplaced));
  return report;
}
