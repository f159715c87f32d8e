// What the export and import dialogs show in each edition: filter lists, titles, messages.
#include "edition/text_catalogue.h"
#include "exchange/exchange_formats.h"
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
