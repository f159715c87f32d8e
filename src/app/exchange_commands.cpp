// Export and Import for the main window: dialogs in, core calls, results out.
#include "app/exchange_commands.h"

#include <QFile>

#include "app/gbk_text.h"
#include "job/dialog_filter.h"
#include "job/file_error_texts.h"
#include "job/job_document.h"
#include "text/files.h"

namespace {

FileDialogRequest RequestFor(const char* title, const std::vector<FileFilter>& filters) {
  FileDialogRequest request;
  request.Title = QString::fromUtf8(title);
  for (const FileFilter& f : filters) {
    request.Filters << QtFileFilter(f);
    request.Patterns << GbkToQString(f.Pattern);
    request.Extensions << GbkToQString(PatternExtension(f.Pattern));
  }
  return request;
}

std::string SystemPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

QString QtFileFilter(const FileFilter& filter) {
  const QString description = GbkToQString(filter.Description);
  const QString pattern = GbkToQString(filter.Pattern);
  // The built-in descriptions already end with their pattern; Qt reads it from there.
  if (description.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')'))) return description;
  return description + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

bool ExportJobToFile(const EditionProfile& profile, const std::string& commparaDir,
                     const std::vector<JobLine>& lines, const ExchangeDialogs& dialogs) {
  const UserFormat userFormat = ExportUserDefFormat(profile, commparaDir);
  const std::vector<FileFilter> filters = ExportFilters(profile, userFormat);
  FileDialogRequest request = RequestFor(ExchangeTextsFor(profile).ExportTitle, filters);
  request.AddExtension = ExportAddsDefaultExtension(profile, userFormat);
  request.Save = true;
  const FileDialogAnswer answer = dialogs.AskFileName(request);
  if (answer.Path.isEmpty() || answer.FilterIndex < 0 ||
      answer.FilterIndex >= static_cast<int>(filters.size()))
    return false;
  const ExchangeFormat format = filters[static_cast<std::size_t>(answer.FilterIndex)].Format;
  if (!WriteFileAtomically(SystemPath(answer.Path),
                           ExportJobBytes(profile, lines, format, userFormat))) {
    dialogs.ShowErrorBox(QString::fromStdString(CannotCreateFileText(answer.Path.toStdString())));
    return false;
  }
  return true;
}

std::optional<ImportedJob> ImportJobFromFile(const EditionProfile& profile,
                                             const ExchangeDialogs& dialogs) {
  const ExchangeTexts texts = ExchangeTextsFor(profile);
  const std::vector<FileFilter> filters = ImportFilters(profile);
  const FileDialogAnswer answer = dialogs.AskFileName(RequestFor(texts.ImportTitle, filters));
  if (answer.Path.isEmpty() || answer.FilterIndex < 0 ||
      answer.FilterIndex >= static_cast<int>(filters.size()))
    return std::nullopt;
  const ExchangeFormat format = filters[static_cast<std::size_t>(answer.FilterIndex)].Format;
  ImportResult result = ImportJobFile(profile, format, SystemPath(answer.Path));
  switch (result.Status) {
    case ImportStatus::NotScs2002:
      dialogs.ShowWarning(QString::fromUtf8(texts.Scs2002RefusedTitle),
                          QString::fromUtf8(texts.Scs2002RefusedText));
      return std::nullopt;
    case ImportStatus::Failed:
      dialogs.ShowWarning(QString::fromUtf8(texts.ImportErrorTitle),
                          QString::fromUtf8(texts.ImportErrorText));
      dialogs.ShowErrorBox(QString::fromStdString(result.Detail));
      return std::nullopt;
    case ImportStatus::Imported: break;
  }
  ImportedJob job;
  job.StatusText = QString::fromUtf8(ImportStatusText(profile, result.Lines.size()));
  job.Lines = std::move(result.Lines);
  return job;
}
