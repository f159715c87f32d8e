/*
 * Keeps each setting under a key prefixed with the edition's DirName. The store is an INI file
 * through QSettings, synced on every write, or an in-memory map when no path was given. The typed
 * accessors convert values on the way in and out: paths between the system encoding and QString,
 * formats by their table name, and coordinate systems as optional text.
 */
#include "app/app_settings.h"

#include <QFile>
#include <QSettings>

#include "exchange/format_table.h"
#include "text/config_folder.h"

namespace {

// Export, and any value outside the enum, falls through to ExportFolder.
const char* FolderKey(AppSettings::Dialog dialog) {
  switch (dialog) {
    case AppSettings::Dialog::Job: return "JobFolder";
    case AppSettings::Dialog::Import: return "ImportFolder";
    case AppSettings::Dialog::Export: break;
  }
  return "ExportFolder";
}

const char* FormatKey(AppSettings::Dialog dialog) {
  return dialog == AppSettings::Dialog::Import ? "ImportFormat" : "ExportFormat";
}

const char* SystemKey(AppSettings::Dialog dialog) {
  return dialog == AppSettings::Dialog::Import ? "ImportCoordinateSystem"
                                               : "ExportCoordinateSystem";
}

}  // namespace

AppSettings::AppSettings(const QString& iniPath, const EditionProfile& profile)
    : group_(QString::fromLatin1(profile.DirName)) {
  if (!iniPath.isEmpty()) file_ = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

AppSettings::~AppSettings() = default;

QString AppSettings::DefaultPath() {
  const std::string folder = UserConfigFolder();
  if (folder.empty()) return QString();
  return QFile::decodeName(QByteArray::fromStdString(folder)) +
         QStringLiteral("/veltran/veltran.ini");
}

// QSettings reads the slash as a group separator, so in the INI file each edition's keys land in a
// section named after its DirName.
QString AppSettings::Key(const char* name) const {
  return group_ + QLatin1Char('/') + QLatin1String(name);
}

QVariant AppSettings::Value(const char* name) const {
  // A missing key gives an invalid QVariant from both QSettings and QVariantMap, so the two stores
  // look alike to callers.
  return file_ ? file_->value(Key(name)) : memory_.value(Key(name));
}

// Written through at once: a second window, or the next run after a crash, sees it.
void AppSettings::SetValue(const char* name, const QVariant& value) {
  if (!file_) {
    memory_.insert(Key(name), value);
    return;
  }
  file_->setValue(Key(name), value);
  file_->sync();
}

std::vector<std::string> AppSettings::RecentFiles() const {
  std::vector<std::string> files;
  for (const QString& path : Value("RecentFiles").toStringList())
    files.push_back(QFile::encodeName(path).toStdString());
  return files;
}

void AppSettings::SetRecentFiles(const std::vector<std::string>& files) {
  QStringList list;
  for (const std::string& path : files) list << QFile::decodeName(QByteArray::fromStdString(path));
  SetValue("RecentFiles", list);
}

QString AppSettings::Folder(Dialog dialog) const { return Value(FolderKey(dialog)).toString(); }

void AppSettings::SetFolder(Dialog dialog, const QString& folder) {
  // An empty folder never overwrites a kept one, and an unchanged folder costs no write or sync.
  if (folder.isEmpty() || Folder(dialog) == folder) return;
  SetValue(FolderKey(dialog), folder);
}

std::optional<ExchangeFormat> AppSettings::Format(Dialog dialog) const {
  ExchangeFormat format;
  const std::string name = Value(FormatKey(dialog)).toString().toStdString();
  // An unknown or missing name gives nullopt instead of a default format.
  if (!ExchangeFormatByName(name, &format)) return std::nullopt;
  return format;
}

void AppSettings::SetFormat(Dialog dialog, ExchangeFormat format) {
  SetValue(FormatKey(dialog), QString::fromLatin1(ExchangeFormatRow(format).Name));
}

std::optional<std::string> AppSettings::CoordinateSystem(Dialog dialog) const {
  const QVariant value = Value(SystemKey(dialog));
  // Only a missing key gives nullopt; a stored empty string comes back as "", which means no
  // system.
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

void AppSettings::SetCoordinateSystem(Dialog dialog, const std::string& code) {
  // nullopt never equals code, so the first choice is always written, even when it is "".
  if (CoordinateSystem(dialog) == code) return;
  SetValue(SystemKey(dialog), QString::fromStdString(code));
}

QByteArray AppSettings::WindowGeometry() const { return Value("WindowGeometry").toByteArray(); }

void AppSettings::SetWindowGeometry(const QByteArray& geometry) {
  SetValue("WindowGeometry", geometry);
}
