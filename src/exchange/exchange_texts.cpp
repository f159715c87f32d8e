// What the export and import dialogs show in each edition: filter lists, titles, messages.
#include "exchange/exchange_formats.h"
#include "text/bytes.h"

namespace {

struct BuiltInFilter {
  ExchangeFormat Format;
  const char* Chinese;
  const char* English;
  const char* Pattern;
};

const BuiltInFilter kBuiltInFilters[] = {
    {ExchangeFormat::TopconPts, "拓普康 GTS700/600/800 Points(*.pts)",
     "Topcon GTS-700/600/800 Coords(*.pts)", "*.pts"},
    {ExchangeFormat::Scs2002, "SCS2002 坐标文件(*.dat)", nullptr, "*.dat"},
    {ExchangeFormat::Sv300, "SV300坐标文件(*.dat)", nullptr, "*.dat"},
    {ExchangeFormat::Cass5, "CASS5.X文件(*.DAT)", nullptr, "*.DAT"},
    {ExchangeFormat::CommaText, "文本文件(逗号分隔)(*.TXT)", "Text File(comma delimiter)(*.TXT)",
     "*.TXT"},
    {ExchangeFormat::AutocadDxf, "AutoCAD DXF 文件(*.DXF)", "AutoCAD DXF File(*.DXF)", "*.DXF"},
};

std::vector<FileFilter> BuiltInFilters(const EditionProfile& profile,
                                       const std::vector<ExchangeFormat>& formats) {
  std::vector<FileFilter> filters;
  for (ExchangeFormat format : formats) {
    for (const BuiltInFilter& f : kBuiltInFilters) {
      if (f.Format != format) continue;
      const char* text = EditionText(profile, f.Chinese, f.English ? f.English : "");
      filters.push_back({format, Utf8ToGbk(text), f.Pattern});
    }
  }
  return filters;
}

}  // namespace

std::vector<FileFilter> ExportFilters(const EditionProfile& profile,
                                      const UserFormat& userFormat) {
  std::vector<FileFilter> filters = BuiltInFilters(profile, profile.ExportFormats);
  if (EditionOffersExport(profile, ExchangeFormat::UserDefined)) {
    const std::string suffix = Utf8ToGbk(EditionText(profile, "(自定义)", "(User's)"));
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

UserFormat ExportUserDefFormat(const EditionProfile& profile, const std::string& commparaDir) {
  UserFormat stored;
  if (profile.HasUserFormat && LoadUserDefFormat(commparaDir, &stored)) return stored;
  return ExportFallbackUserDefFormat(profile);
}

ExchangeTexts ExchangeTextsFor(const EditionProfile& profile) {
  return {EditionText(profile, "导出为", "Export"),
          EditionText(profile, "导入", "Import"),
          EditionText(profile, "导入错误！", "Importing Error！", "Import Error！"),
          EditionText(profile, "警告", "Warnning"),
          EditionText(profile, "数据格式不符，无法导入！", ""),
          EditionText(profile, "警告", ""),
          EditionText(profile, "点号总数:", "Total:")};
}

std::string ImportStatusText(const EditionProfile& profile, std::size_t count) {
  return ExchangeTextsFor(profile).ImportStatusPrefix + std::to_string(count);
}
