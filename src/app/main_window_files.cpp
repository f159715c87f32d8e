// MainWindow's files beyond the commands themselves: the File menu's recent-files list, a job
// dropped onto the window, and the folders and formats the file dialogs keep between runs.
#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "app_settings.h"
#include "edition/text_catalogue.h"
#include "job/job_document.h"
#include "job/recent_files.h"
#include "main_window.h"
#include "window_text.h"

namespace {

constexpr int kRecentEntryWidth = 480;  // pixels of a recent entry's path in the File menu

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

void MainWindow::RestoreFileSettings() {
  settings_ = std::make_unique<AppSettings>(AppSettings::DefaultPath(), profile_);
  const QString jobFolder = settings_->Folder(AppSettings::Dialog::Job);
  if (!jobFolder.isEmpty() && QFileInfo(jobFolder).isDir()) dialogDirectory_ = jobFolder;
  importFormat_ = settings_->Format(AppSettings::Dialog::Import);
  exportFormat_ = settings_->Format(AppSettings::Dialog::Export);

  recentSeparator_ = jobMenu_->insertSeparator(exitAction_);
  ShowRecentFiles();
  setAcceptDrops(true);
}

// The numbered entries stand between Export's separator and Exit, with a separator of their
// own; without any the menu is the one the editions always had.
void MainWindow::ShowRecentFiles() {
  for (QAction* action : recentActions_) {
    jobMenu_->removeAction(action);
    action->deleteLater();
  }
  recentActions_.clear();
  const std::vector<std::string> files = TidyRecentFiles(settings_->RecentFiles());
  const QFontMetrics metrics(jobMenu_->font());
  int number = 1;
  for (const std::string& file : files) {
    const QString path = FromPath(file);
    const QString shown = QDir::toNativeSeparators(path);
    // A long path loses its middle; an "&" in it is a character, not a mnemonic.
    QString label = metrics.elidedText(shown, Qt::ElideMiddle, kRecentEntryWidth);
    label.replace(QLatin1Char('&'), QLatin1String("&&"));
    auto* action = new QAction(QStringLiteral("&%1 %2").arg(number++).arg(label), jobMenu_);
    action->setObjectName(QStringLiteral("recentFile"));
    action->setStatusTip(shown);
    connect(action, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    jobMenu_->insertAction(recentSeparator_, action);
    recentActions_.push_back(action);
  }
  recentSeparator_->setVisible(!recentActions_.empty());
}

void MainWindow::RememberRecentFile(const std::string& path) {
  if (!settings_ || path.empty()) return;
  const std::string absolute = ToPath(QFileInfo(FromPath(path)).absoluteFilePath());
  settings_->SetRecentFiles(WithRecentFile(TidyRecentFiles(settings_->RecentFiles()), absolute));
  ShowRecentFiles();
}

void MainWindow::OpenRecentFile(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    settings_->SetRecentFiles(WithoutRecentFile(settings_->RecentFiles(), ToPath(path)));
    ShowRecentFiles();
    QString text = QString::fromUtf8(Text(profile_, TextId::RecentFileMissing));
    text.replace(QLatin1String("%1"), QDir::toNativeSeparators(path));
    ui_.Message(this, text, QString::fromUtf8(Text(profile_, TextId::SaveChangesCaption)),
                UiServices::Icon::Information);
    return;
  }
  if (!AskSaveChanges()) return;
  RememberDirectory(path);
  OpenPath(path);
}

void MainWindow::OpenDroppedFile(const QString& path) {
  if (!AskSaveChanges()) return;
  RememberDirectory(path);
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

ExchangeDialogs MainWindow::ExchangeDialogsFor(bool import) {
  const QString kept =
      settings_->Folder(import ? AppSettings::Dialog::Import : AppSettings::Dialog::Export);
  const QString start = !kept.isEmpty() && QFileInfo(kept).isDir() ? kept : dialogDirectory_;
  return ExchangeDialogs{ui_, this, import ? importPath_ : exportPath_, start,
                         import ? &importFormat_ : &exportFormat_};
}

void MainWindow::KeepExchangeChoice(bool import) {
  const AppSettings::Dialog dialog =
      import ? AppSettings::Dialog::Import : AppSettings::Dialog::Export;
  const QString& path = import ? importPath_ : exportPath_;
  if (!path.isEmpty()) settings_->SetFolder(dialog, QFileInfo(path).absolutePath());
  if (const std::optional<ExchangeFormat>& format = import ? importFormat_ : exportFormat_)
    settings_->SetFormat(dialog, *format);
}

// The counts go to the hint panel, which has room for them; what the user may not expect of
// the file (cut short, titles read as a record, characters GBK lacks) is said in a message.
void MainWindow::ShowImportReport(const ImportReport& report) {
  QStringList summary;
  for (const std::string& line : report.Summary) summary << QString::fromStdString(line);
  panels_[0]->setText(summary.join(QStringLiteral("; ")));
  if (report.Warnings.empty()) return;
  QStringList warnings;
  for (const std::string& line : report.Warnings) warnings << QString::fromStdString(line);
  ui_.Message(this, warnings.join(QLatin1Char('\n')),
              QString::fromUtf8(Text(profile_, TextId::ImportTitle)),
              UiServices::Icon::Information);
}
