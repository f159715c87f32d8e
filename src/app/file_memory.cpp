// MainWindow's file dialogs' folders and formats and the File menu's recent files, kept
// between runs in AppSettings.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>

#include "app_settings.h"
#include "job/recent_files.h"
#include "main_window.h"
#include "window_text.h"

namespace {

constexpr int kRecentEntryWidth = 480;  // pixels of a recent entry's path in the File menu

}  // namespace

UiServices::FileDialogRequest MainWindow::FileRequest(const std::string& title,
                                                      const std::string& filter) const {
  UiServices::FileDialogRequest request;
  request.Title = Utf8(title);
  request.Filters = ParseDialogFilter(filter);
  request.Directory = dialogDirectory_;
  return request;
}

void MainWindow::RememberDirectory(const QString& path) {
  const QString dir = QFileInfo(path).absolutePath();
  if (dir.isEmpty()) return;
  dialogDirectory_ = dir + QLatin1Char('/');
  if (settings_) settings_->SetFolder(AppSettings::Dialog::Job, dialogDirectory_);
}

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
