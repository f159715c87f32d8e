// Export and Import for the main window: dialogs in, core calls, results out.
#include "app/exchange_commands.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "app/coordinate_system_dialog.h"
#include "app/gbk_text.h"
#include "app/ui_services.h"
#include "edition/text_catalogue.h"
#include "exchange/coordinate_systems.h"
#include "job/file_error_texts.h"
#include "text/files.h"
#include "text/ini_text.h"

namespace {

std::string SystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The file chosen in the dialog and the format of the entry it was chosen under; nothing when
// the dialog was cancelled.
struct ChosenFile {
  QString Path;
  ExchangeFormat Format;
};

std::optional<ChosenFile> AskForFile(const ExchangeDialogs& dialogs, bool save, const char* title,
                                     const std::vector<FileFilter>& filters, bool addExtension) {
  UiServices::FileDialogRequest request;
  request.Title = QString::fromUtf8(title);
  request.Filters = ExchangeDialogFilters(filters, addExtension);
  if (dialogs.LastFormat && *dialogs.LastFormat)
    for (std::size_t i = 0; i < filters.size(); ++i)
      if (filters[i].Format == **dialogs.LastFormat) request.FilterIndex = static_cast<int>(i);
  if (dialogs.LastPath.isEmpty()) {
    request.Directory = dialogs.StartDirectory;
  } else {
    const QFileInfo last(dialogs.LastPath);
    request.Directory = last.absolutePath();
    request.FileName = last.fileName();
  }
  const auto choice = save ? dialogs.Ui.SaveFileName(dialogs.Parent, request)
                           : dialogs.Ui.OpenFileName(dialogs.Parent, request);
  if (!choice) return std::nullopt;
  dialogs.LastPath = choice->Path;
  if (choice->Path.isEmpty() || choice->FilterIndex < 0 ||
      choice->FilterIndex >= static_cast<int>(filters.size()))
    return std::nullopt;
  const ExchangeFormat format = filters[static_cast<std::size_t>(choice->FilterIndex)].Format;
  if (dialogs.LastFormat) *dialogs.LastFormat = format;
  return ChosenFile{choice->Path, format};
}

// Whether the program has coordinate systems at all: the GIS adapter lent its catalogue.
bool SystemsLent() {
  const CoordinateSystemCatalog* catalog = CoordinateSystems();
  return catalog && catalog->ProjectedSystems;
}

// The catalogue's projected systems; false, with why, where none can be listed.
bool ListSystems(const EditionProfile& profile, std::vector<CoordinateSystemInfo>* systems,
                 std::string* reason) {
  const CoordinateSystemCatalog* catalog = CoordinateSystems();
  if (!SystemsLent()) {
    *reason = Text(profile, TextId::SystemsNotBuilt);
    return false;
  }
  // The first call loads the projection library and reads its database.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool listed = catalog->ProjectedSystems(systems, reason);
  QApplication::restoreOverrideCursor();
  return listed;
}

// The job's coordinate system for a file of `format` at `path`: exported in it (Export) or
// transformed into (Import), "" for none (unknown, or as the file has it). Nothing when the user
// cancelled, or when the format needs a system and none can be listed (that has been said).
std::optional<std::string> AskForSystem(const EditionProfile& profile,
                                        const ExchangeDialogs& dialogs, ExchangeWay way,
                                        const QString& path, const ExchangeFormatEntry& format) {
  const bool offersNone = format.TakesUnknownSystem(way);
  std::vector<CoordinateSystemInfo> systems;
  std::string reason;
  if (!ListSystems(profile, &systems, &reason)) {
    if (!offersNone) {
      dialogs.Ui.ReportError(dialogs.Parent,
                             FillText(profile, TextId::SystemsNeededText, format.Name, reason));
      return std::nullopt;
    }
    // A program built without systems says nothing: it never offered one.
    if (SystemsLent())
      dialogs.Ui.Message(dialogs.Parent,
                         QString::fromStdString(FillText(profile,
                                                         way == ExchangeWay::Export
                                                             ? TextId::SystemsUnlistedExport
                                                             : TextId::SystemsUnlistedImport,
                                                         reason)),
                         QString::fromUtf8(Text(profile, TextId::WarningCaption)),
                         UiServices::Icon::Warning);
    return std::string();
  }
  CoordinateSystemDialog::Question question;
  question.Asked = way;
  question.FileName = QFileInfo(path).fileName();
  question.OffersNone = offersNone;
  if (dialogs.LastSystem) question.Preselected = *dialogs.LastSystem;
  CoordinateSystemDialog dialog(profile, OrderCoordinateSystems(profile, std::move(systems)),
                                question, dialogs.Parent);
  if (dialogs.Ui.ExecDialog(dialog) != QDialog::Accepted) return std::nullopt;
  const std::optional<std::string> chosen = dialog.Chosen();
  if (chosen && dialogs.LastSystem) *dialogs.LastSystem = *chosen;
  // Accepted without a choice only where no system is a choice; a format that needs one then
  // refuses it.
  return chosen.value_or(std::string());
}

}  // namespace

std::vector<DialogFilter> ExchangeDialogFilters(const std::vector<FileFilter>& filters,
                                                bool addExtension) {
  std::vector<DialogFilter> entries;
  for (const FileFilter& f : filters)
    entries.push_back(
        {GbkToQString(f.Description).toStdString(), GbkToQString(f.Pattern).toStdString(),
         addExtension ? GbkToQString(PatternExtension(f.Pattern)).toStdString() : std::string()});
  return entries;
}

bool ExportJobToFile(const EditionProfile& profile, const std::string& commparaDir,
                     const std::vector<JobLine>& lines, const ExchangeDialogs& dialogs) {
  // A Commpara that is there but cannot be read must not turn into a layout the user never chose.
  UserFormat userFormat;
  if (!ReadExportUserDefFormat(profile, commparaDir, &userFormat)) {
    dialogs.Ui.ReportError(dialogs.Parent, CannotOpenFileText(CommparaPath(commparaDir)));
    return false;
  }
  const std::vector<FileFilter> filters = ExportFilters(profile, userFormat);
  const std::optional<ChosenFile> file =
      AskForFile(dialogs, true, ExchangeTextsFor(profile).ExportTitle, filters,
                 ExportAddsDefaultExtension(profile, userFormat));
  if (!file) return false;
  const ExchangeFormatEntry& format = ExchangeFormatRow(file->Format);
  std::string system;
  if (format.TakesCoordinateSystem(ExchangeWay::Export)) {
    const std::optional<std::string> chosen =
        AskForSystem(profile, dialogs, ExchangeWay::Export, file->Path, format);
    if (!chosen) return false;
    system = *chosen;
  }
  std::string reason;
  if (!ExportJobToPath(profile, lines, file->Format, userFormat, system, SystemPath(file->Path),
                       &reason)) {
    dialogs.Ui.ReportError(dialogs.Parent, reason);
    return false;
  }
  return true;
}

std::optional<ImportedJob> ImportJobFromFile(const EditionProfile& profile,
                                             const ExchangeDialogs& dialogs) {
  const ExchangeTexts texts = ExchangeTextsFor(profile);
  const std::optional<ChosenFile> file =
      AskForFile(dialogs, false, texts.ImportTitle, ImportFilters(profile), true);
  if (!file) return std::nullopt;
  // A file its library reads carries its own system: the points can be transformed into the
  // job's.
  const ExchangeFormatEntry& format = ExchangeFormatRow(file->Format);
  ImportOptions options;
  if (format.TakesCoordinateSystem(ExchangeWay::Import)) {
    const std::optional<std::string> chosen =
        AskForSystem(profile, dialogs, ExchangeWay::Import, file->Path, format);
    if (!chosen) return std::nullopt;
    options.CoordinateSystem = *chosen;
  }
  ImportResult result = ImportJobFile(profile, file->Format, SystemPath(file->Path), options);
  switch (result.Status) {
    case ImportStatus::NotScs2002:
      dialogs.Ui.Message(dialogs.Parent, QString::fromUtf8(texts.Scs2002RefusedText),
                         QString::fromUtf8(texts.Scs2002RefusedTitle), UiServices::Icon::Warning);
      return std::nullopt;
    case ImportStatus::Failed:
      dialogs.Ui.Message(dialogs.Parent, QString::fromUtf8(texts.ImportErrorText),
                         QString::fromUtf8(texts.ImportErrorTitle), UiServices::Icon::Warning);
      dialogs.Ui.ReportError(dialogs.Parent, result.Detail);
      return std::nullopt;
    case ImportStatus::Imported: break;
  }
  ImportedJob job;
  job.StatusText = ImportStatusText(profile, result.Lines.size());
  job.Report = DescribeImport(profile, result);
  job.Lines = std::move(result.Lines);
  if (result.Observations) job.ReductionReport = std::move(result.Observations->Report);
  return job;
}
