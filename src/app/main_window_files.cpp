// MainWindow's ways to a job file beyond the Open dialog: the command line at start-up, the File
// menu's recent files and a file dropped onto the window; and what the window says after an
// import.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "edition/text_catalogue.h"
#include "file_memory.h"
#include "job/job_document.h"
#include "main_window.h"
#include "status_panels.h"
#include "window_text.h"

namespace {

// The one local .BDT or .TXT file a drag carries; empty for anything else (several files, a
// folder, a web address, another kind of file).
QString DroppedJobFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls() || mime->urls().size() != 1) return QString();
  const QUrl url = mime->urls().first();
  if (!url.isLocalFile()) return QString();
  const QFileInfo file(url.toLocalFile());
  if (!file.isFile() || !IsDroppableFileName(ToPath(file.fileName()))) return QString();
  return file.absoluteFilePath();
}

}  // namespace

void MainWindow::LoadStartupArguments(const QStringList& arguments) {
  std::vector<std::string> args;
  for (const QString& a : arguments) args.push_back(ToPath(a));
  if (!IsStartupJobArgument(args)) return;
  const std::string path = ToPath(QFileInfo(arguments.first()).absoluteFilePath());
  OpenedFile file;
  std::string error;
  if (!ReadStartupJob(path, profile_, &file, &error)) {
    ShowError(error);
    return;
  }
  ChangeRecords(JobChange::Records, [&] { session_.AdoptStartupJob(path, std::move(file)); });
  files_->RememberJobFolder(FromPath(path));
  files_->RememberRecentFile(path);
  ShowJobNotes(true);
}

void MainWindow::OpenPath(const QString& chosen) {
  const std::string path = ToPath(chosen);
  // The file is read before anything of the open job changes, so a file that cannot be read
  // leaves the previous job exactly as it was.
  OpenedFile file;
  std::string error;
  if (!ReadOpenedFile(path, profile_, &file, &error)) {
    ShowError(error);
    return;
  }
  SetJobNote(QString());  // what the last transfer or import said is of another job
  ChangeRecords(JobChange::Replaced, [&] { session_.AdoptOpenedFile(path, std::move(file)); });
  files_->RememberRecentFile(path);
  ShowJobNotes(true);
}

void MainWindow::OpenRecentFile(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    files_->ForgetRecentFile(path);
    QString text = Utf8(Text(profile_, TextId::RecentFileMissing));
    text.replace(QLatin1String("%1"), QDir::toNativeSeparators(path));
    ui_.Message(this, text, Utf8(Text(profile_, TextId::SaveChangesCaption)),
                UiServices::Icon::Information);
    return;
  }
  OpenFile(path);
}

void MainWindow::OpenFile(const QString& path) {
  if (!AskSaveChanges()) return;
  files_->RememberJobFolder(path);
  OpenPath(path);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedJobFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

// The drop is over before the file opens: the save-changes question must not stand inside the
// drag of the program the file came from.
void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = DroppedJobFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  QTimer::singleShot(0, this, [this, path] { OpenFile(path); });
}

// The counts go to the hint panel, which has room for them; what the user may not expect of
// the file (cut short, titles read as a record, characters GBK lacks) is said in a message.
void MainWindow::ShowImportReport(const ImportReport& report, const std::string& notes) {
  QStringList summary;
  for (const std::string& line : report.Summary) summary << QString::fromStdString(line);
  SetJobNote(summary.join(QStringLiteral("; ")));
  if (report.Warnings.empty() && notes.empty()) return;
  QStringList warnings;
  for (const std::string& line : report.Warnings) warnings << QString::fromStdString(line);
  QString text = warnings.join(QLatin1Char('\n'));
  if (!notes.empty()) text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + Utf8(notes);
  ui_.Message(this, text, Utf8(Text(profile_, TextId::ImportTitle)), UiServices::Icon::Information);
}
