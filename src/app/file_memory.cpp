/*
 * Keeps the main window's file-dialog choices and recent files from run to run through an
 * AppSettings this object owns. The constructor loads the job folder and the last Import and
 * Export formats and coordinate systems, then builds the recent-file entries in the File menu.
 * ExchangeDialogsFor hands Import and Export references to this object's own path, format and
 * system fields, so the dialogs change them in place. KeepExchangeChoice then writes those fields
 * back to the settings. Recent-file changes go to the settings first, and ShowRecentFiles rebuilds
 * the menu from them.
 */
#include "file_memory.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>

#include "app_settings.h"
#include "job/dialog_filter.h"
#include "job/recent_files.h"
#include "window_text.h"

namespace {

constexpr int kRecentEntryWidth = 480;  // pixels of a recent entry's path in the File menu

}  // namespace

FileMemory::FileMemory(const EditionProfile& profile, QMenu* fileMenu, QAction* exit,
                       std::function<void(const QString& path)> open)
    : settings_(std::make_unique<AppSettings>(AppSettings::DefaultPath(), profile)),
      jobFolder_(QCoreApplication::applicationDirPath() + QLatin1Char('/')),
      menu_(fileMenu),
      open_(std::move(open)) {
  const QString jobFolder = settings_->Folder(AppSettings::Dialog::Job);
  // A saved job folder replaces the program's own folder only while it still names an existing
  // directory.
  if (!jobFolder.isEmpty() && QFileInfo(jobFolder).isDir()) jobFolder_ = jobFolder;
  importFormat_ = settings_->Format(AppSettings::Dialog::Import);
  exportFormat_ = settings_->Format(AppSettings::Dialog::Export);
  // An empty optional leaves the coordinate system chooser with nothing preselected, while ""
  // preselects its entry for no system.
  importSystem_ = settings_->CoordinateSystem(AppSettings::Dialog::Import);
  exportSystem_ = settings_->CoordinateSystem(AppSettings::Dialog::Export);
  // ShowRecentFiles inserts its entries before this separator, so the separator must exist before
  // the first call.
  separator_ = menu_->insertSeparator(exit);
  ShowRecentFiles();
}

FileMemory::~FileMemory() = default;

UiServices::FileDialogRequest FileMemory::JobDialog(const std::string& title,
                                                    const std::string& filter) const {
  UiServices::FileDialogRequest request;
  request.Title = Utf8(title);
  // No file name is preset, so the dialog opens on the folder alone.
  request.Filters = ParseDialogFilter(filter);
  request.Directory = jobFolder_;
  return request;
}

void FileMemory::RememberJobFolder(const QString& path) {
  const QString dir = QFileInfo(path).absolutePath();
  // An empty folder leaves the remembered one unchanged.
  if (dir.isEmpty()) return;
  // The trailing "/" keeps the same form the constructor gives the program's folder.
  jobFolder_ = dir + QLatin1Char('/');
  settings_->SetFolder(AppSettings::Dialog::Job, jobFolder_);
}

ExchangeDialogs FileMemory::ExchangeDialogsFor(bool import, UiServices& ui, QWidget* parent) {
  const QString kept =
      settings_->Folder(import ? AppSettings::Dialog::Import : AppSettings::Dialog::Export);
  // AskForFile uses this start folder only while no file has been chosen in this run's dialog.
  const QString start = !kept.isEmpty() && QFileInfo(kept).isDir() ? kept : jobFolder_;
  // The reference and pointers point into this object, so the result must not outlive it, and the
  // dialogs write the new choices straight into these fields.
  return ExchangeDialogs{ui,
                         parent,
                         import ? importPath_ : exportPath_,
                         start,
                         import ? &importFormat_ : &exportFormat_,
                         import ? &importSystem_ : &exportSystem_};
}

void FileMemory::KeepExchangeChoice(bool import) {
  const AppSettings::Dialog dialog =
      import ? AppSettings::Dialog::Import : AppSettings::Dialog::Export;
  const QString& path = import ? importPath_ : exportPath_;
  // Each setting is written only where something was chosen; an empty path or an empty optional
  // keeps the stored value.
  if (!path.isEmpty()) settings_->SetFolder(dialog, QFileInfo(path).absolutePath());
  if (const std::optional<ExchangeFormat>& format = import ? importFormat_ : exportFormat_)
    settings_->SetFormat(dialog, *format);
  if (const std::optional<std::string>& system = import ? importSystem_ : exportSystem_)
    settings_->SetCoordinateSystem(dialog, *system);
}

void FileMemory::RememberRecentFile(const std::string& path) {
  if (path.empty()) return;
  // Made absolute, the entry opens the same file whatever the working directory later is.
  const std::string absolute = ToPath(QFileInfo(FromPath(path)).absoluteFilePath());
  settings_->SetRecentFiles(WithRecentFile(TidyRecentFiles(settings_->RecentFiles()), absolute));
  ShowRecentFiles();
}

void FileMemory::ForgetRecentFile(const QString& path) {
  // The path is converted to the stored form with ToPath so that it can match an entry there.
  settings_->SetRecentFiles(WithoutRecentFile(settings_->RecentFiles(), ToPath(path)));
  ShowRecentFiles();
}

// The numbered entries stand between Export's separator and Exit, with a separator of their
// own; without any the menu is the one the editions always had.
void FileMemory::ShowRecentFiles() {
  for (QAction* action : recent_) {
    menu_->removeAction(action);
    // deleteLater keeps the action alive until control returns to the event loop, in case this
    // rebuild runs inside that action's own triggered handler.
    action->deleteLater();
  }
  recent_.clear();
  const std::vector<std::string> files = TidyRecentFiles(settings_->RecentFiles());
  // Elision is measured in the menu's own font, so the label fits as the menu draws it.
  const QFontMetrics metrics(menu_->font());
  int number = 1;
  for (const std::string& file : files) {
    const QString path = FromPath(file);
    const QString shown = QDir::toNativeSeparators(path);
    // A long path loses its middle; an "&" in it is a character, not a mnemonic.
    QString label = metrics.elidedText(shown, Qt::ElideMiddle, kRecentEntryWidth);
    label.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The number becomes the entry's mnemonic; the third file, for example, reads "&3 " followed
    // by its label.
    auto* action = new QAction(QStringLiteral("&%1 %2").arg(number++).arg(label), menu_);
    action->setObjectName(QStringLiteral("recentFile"));
    action->setStatusTip(shown);
    // The full path is captured by value, so the entry opens the real file rather than its elided
    // label.
    QObject::connect(action, &QAction::triggered, menu_, [this, path] { open_(path); });
    menu_->insertAction(separator_, action);
    recent_.push_back(action);
  }
  // With no recent files the separator is hidden, so no empty section appears.
  separator_->setVisible(!recent_.empty());
}

QByteArray FileMemory::WindowPlacement() const { return settings_->WindowGeometry(); }

void FileMemory::KeepWindowPlacement(const QByteArray& geometry) {
  settings_->SetWindowGeometry(geometry);
}
