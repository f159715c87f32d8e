// Export and Import for the main window: dialogs in, core calls, results out.
#include "app/exchange_commands.h"

#include <QFile>
#include <QFileInfo>

#include "app/gbk_text.h"
#include "app/ui_services.h"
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
  if (!WriteFileAtomically(SystemPath(file->Path),
                           ExportJobBytes(profile, lines, file->Format, userFormat))) {
    dialogs.Ui.ReportError(dialogs.Parent, CannotCreateFileText(file->Path.toStdString()));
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
  ImportResult result = ImportJobFile(profile, file->Format, SystemPath(file->Path));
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
