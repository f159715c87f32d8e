// The window's own settings that last from run to run: the recent-files list, the folder each
// file dialog last used, the format and coordinate system Import and Export last used and the
// window's place. They live
// in veltran/veltran.ini in the user's configuration folder, one section per edition, never in
// Commpara (which belongs to the port and the export layout).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QVariant>

#include "edition/edition_profile.h"
#include "exchange/format_table.h"

class QSettings;

class AppSettings {
 public:
  enum class Dialog { Job, Import, Export };  // Job: Open and Save As share one folder

  // Settings kept in the file at `iniPath`; an empty path keeps them for this run only.
  AppSettings(const QString& iniPath, const EditionProfile& profile);
  ~AppSettings();

  // veltran/veltran.ini in the user's configuration folder; empty when there is none.
  static QString DefaultPath();

  std::vector<std::string> RecentFiles() const;  // newest first, system paths
  void SetRecentFiles(const std::vector<std::string>& files);

  QString Folder(Dialog dialog) const;  // empty when none was kept
  void SetFolder(Dialog dialog, const QString& folder);

  std::optional<ExchangeFormat> Format(Dialog dialog) const;
  void SetFormat(Dialog dialog, ExchangeFormat format);

  // The coordinate system Import or Export last chose ("EPSG:4547"; "" for none); empty when
  // none was kept.
  std::optional<std::string> CoordinateSystem(Dialog dialog) const;
  void SetCoordinateSystem(Dialog dialog, const std::string& code);

  // The main window's size and position (QWidget::saveGeometry); empty when none was kept.
  QByteArray WindowGeometry() const;
  void SetWindowGeometry(const QByteArray& geometry);

 private:
  QString Key(const char* name) const;
  QVariant Value(const char* name) const;
  void SetValue(const char* name, const QVariant& value);

  QString group_;
  std::unique_ptr<QSettings> file_;  // null: kept in memory_
  QVariantMap memory_;
};
