// MainWindow's files beyond the commands themselves: a recent file chosen in the File menu, a
// job dropped onto the window, and what the window says after an import.
#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "edition/text_catalogue.h"
#include "file_memory.h"
#include "job/job_document.h"
#include "job/recent_files.h"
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

void MainWindow::OpenRecentFile(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    files_->ForgetRecentFile(path);
    QString text = QString::fromUtf8(Text(profile_, TextId::RecentFileMissing));
    text.replace(QLatin1String("%1"), QDir::toNativeSeparators(path));
    ui_.Message(this, text, QString::fromUtf8(Text(profile_, TextId::SaveChangesCaption)),
                UiServices::Icon::Information);
    return;
  }
  if (!AskSaveChanges()) return;
  files_->RememberJobFolder(path);
  OpenPath(path);
}

void MainWindow::OpenDroppedFile(const QString& path) {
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
  QTimer::singleShot(0, this, [this, path] { OpenDroppedFile(path); });
}

// ---------------------------------------------------------------- Import and Export

// The counts go to the hint panel, which has room for them; what the user may not expect of
// the file (cut short, titles read as a record, characters GBK lacks) is said in a message.
void MainWindow::ShowImportReport(const ImportReport& report) {
  QStringList summary;
  for (const std::string& line : report.Summary) summary << QString::fromStdString(line);
  status_->SetHint(summary.join(QStringLiteral("; ")));
  if (report.Warnings.empty()) return;
  QStringList warnings;
  for (const std::string& line : report.Warnings) warnings << QString::fromStdString(line);
  ui_.Message(this, warnings.join(QLatin1Char('\n')),
              QString::fromUtf8(Text(profile_, TextId::ImportTitle)),
              UiServices::Icon::Information);
}
