// The window's own settings file: what one run keeps the next finds, a section per edition, and
// values written by hand or by another version that make no sense are ignored.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/app_settings.h"

namespace {

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }

TEST(AppSettings, WhatOneRunKeepsTheNextFindsInItsEditionsSection) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("veltran/veltran.ini");
  {
    AppSettings run(ini, Chinese());
    // Both a name with Chinese text and one with a comma must come back element for element, so
    // the comma is not read as a list separator.
    run.SetRecentFiles({"/jobs/测量.BDT", "/jobs/a,b.TXT"});
    run.SetFolder(AppSettings::Dialog::Import, "/data/in");
    run.SetFormat(AppSettings::Dialog::Export, ExchangeFormat::Cass5);
  }
  ASSERT_TRUE(QFile::exists(ini));
  AppSettings next(ini, Chinese());
  EXPECT_EQ(next.RecentFiles(), (std::vector<std::string>{"/jobs/测量.BDT", "/jobs/a,b.TXT"}));
  EXPECT_EQ(next.Folder(AppSettings::Dialog::Import), "/data/in");
  // A folder that was never set reads back as an empty string, and a format that was never set
  // reads back as nullopt.
  EXPECT_EQ(next.Folder(AppSettings::Dialog::Export), "");
  EXPECT_EQ(next.Format(AppSettings::Dialog::Export), ExchangeFormat::Cass5);
  EXPECT_EQ(next.Format(AppSettings::Dialog::Import), std::nullopt);

  // This is the same file read with the English profile: each edition has its own section, so
  // nothing the Chinese run kept shows up here.
  AppSettings english(ini, English());
  EXPECT_TRUE(english.RecentFiles().empty());
  EXPECT_EQ(english.Format(AppSettings::Dialog::Export), std::nullopt);
}

TEST(AppSettings, AnUnknownFormatNameIsNone) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("veltran.ini");
  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The file is written by hand. Under its English section, "CSV" is not a known format name,
  // while "dxf" names the AutoCAD DXF format as written.
  file.write("[english]\nImportFormat=CSV\nExportFormat=dxf\n");
  file.close();
  AppSettings settings(ini, English());
  EXPECT_EQ(settings.Format(AppSettings::Dialog::Import), std::nullopt);  // names are exact
  EXPECT_EQ(settings.Format(AppSettings::Dialog::Export), ExchangeFormat::AutocadDxf);
}

TEST(AppSettings, WithoutAFileTheValuesLastTheRun) {
  // An empty path gives no file, so the setters keep their values in memory only, for as long as
  // this object lives.
  AppSettings settings(QString(), English());
  settings.SetRecentFiles({"/a.BDT"});
  settings.SetFormat(AppSettings::Dialog::Import, ExchangeFormat::TopconPts);
  EXPECT_EQ(settings.RecentFiles(), (std::vector<std::string>{"/a.BDT"}));
  EXPECT_EQ(settings.Format(AppSettings::Dialog::Import), ExchangeFormat::TopconPts);
}

TEST(AppSettings, TheFileIsInTheUsersConfigurationFolder) {
  // The variable is saved first and written back afterwards, so later tests see it as it was.
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", "/home/surveyor/.cfg");
  // The default path is the configuration folder, then a veltran folder, then veltran.ini.
  EXPECT_EQ(AppSettings::DefaultPath(), "/home/surveyor/.cfg/veltran/veltran.ini");
  qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace
