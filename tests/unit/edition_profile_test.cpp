// The three edition profiles: every field of the edition table.
#include <gtest/gtest.h>

#include <string>

#include "edition/edition_profile.h"
#include "exchange/format_table.h"

namespace {

using F = ExchangeFormat;

// The instruments' observation files, which every edition imports.
constexpr F kAuto{"auto"}, kGsi{"gsi"}, kSdr33{"sdr33"}, kNikonRaw{"nikon-raw"}, kGts7{"gts7"},
    kRw5{"rw5"}, kListing{"listing"};

// Every field of the Chinese entry is pinned here, so any change to its table row fails this test.
// The format lists are compared as vectors, element by element, so their order is checked as well
// as their contents.
TEST(EditionProfile, Chinese) {
  const EditionProfile& p = EditionProfileFor(EditionId::Chinese);
  EXPECT_EQ(p.Texts, TextColumn::Chinese);
  EXPECT_STREQ(p.VersionText, "V 2.45");
  EXPECT_EQ(p.AboutLayout, AboutLayoutKind::Picture);
  EXPECT_EQ(p.TableRows, 2000);
  // This is one less than TableRows: 2000 rows hold at most 1999 records. The last test in this
  // file checks the same relation for every edition.
  EXPECT_EQ(p.MaxRecords, 1999);
  EXPECT_FALSE(p.ConfirmClear);
  EXPECT_FALSE(p.WrapListing);
  EXPECT_TRUE(p.HasUserFormat);
  // The shortcut is an empty string here but "Ctrl+D" in the English edition, while HasUserFormat
  // is true in both.
  EXPECT_STREQ(p.UserFormatShortcut, "");
  EXPECT_EQ(EditionFormats(p, ExchangeWay::Export),
            (std::vector<F>{F::TopconPts, F::Scs2002, F::Sv300, F::Cass5, F::CommaText,
                            F::AutocadDxf, F::CadDxf, F::UserDefined}));
  // Import keeps the five coordinate layouts of the export list, in the same order. It leaves out
  // the two DXF layouts and UserDefined, then appends the seven observation-file formats declared
  // at the top of the file.
  EXPECT_EQ(EditionFormats(p, ExchangeWay::Import),
            (std::vector<F>{F::TopconPts, F::Scs2002, F::Sv300, F::Cass5, F::CommaText, kAuto, kGsi,
                            kSdr33, kNikonRaw, kGts7, kRw5, kListing}));
  EXPECT_TRUE(p.ExportWritesBackFirst);
  EXPECT_EQ(p.RecordTypes, 8);
  EXPECT_EQ(p.InstrumentCharsetSize, 75);
  EXPECT_EQ(p.CoordUnitChoice, CoordUnitChoiceKind::FixedMetre);
  EXPECT_EQ(p.ObservationAngleForm, AngleForm::DecimalDigits);
  EXPECT_EQ(p.TextObservationForm, TextObservationFormKind::OneLine);
  EXPECT_EQ(p.SettingsDialog, SettingsDialogKind::ChineseForm);
  // The Chinese edition defaults to 1200 baud and English to 9600. A changed default would show up
  // here rather than in any port code.
  EXPECT_EQ(p.DefaultBaudRate, 1200);
  EXPECT_EQ(p.PortOpenFailure, PortOpenFailureKind::WarningBox);
  EXPECT_EQ(p.UploadPauseAfterRecordMs, 0);
  EXPECT_TRUE(p.RawRecords);
  // EXPECT_DOUBLE_EQ allows only four units in the last place, so the table must hold this value
  // almost exactly.
  EXPECT_DOUBLE_EQ(p.MilDivisor, 216.0);
}

// The checks are the same as for Chinese. The English edition differs in its texts, about layout,
// shortcut, shorter format lists, selectable unit, settings dialog, baud rate, port failure
// handling and MilDivisor.
TEST(EditionProfile, English) {
  const EditionProfile& p = EditionProfileFor(EditionId::English);
  EXPECT_EQ(p.Texts, TextColumn::English);
  EXPECT_STREQ(p.VersionText, "Version 1.9");
  EXPECT_EQ(p.AboutLayout, AboutLayoutKind::TwoTitles);
  EXPECT_EQ(p.TableRows, 2000);
  EXPECT_EQ(p.MaxRecords, 1999);
  EXPECT_FALSE(p.ConfirmClear);
  EXPECT_FALSE(p.WrapListing);
  EXPECT_TRUE(p.HasUserFormat);
  EXPECT_STREQ(p.UserFormatShortcut, "Ctrl+D");
  EXPECT_EQ(EditionFormats(p, ExchangeWay::Export),
            (std::vector<F>{F::TopconPts, F::CommaText, F::AutocadDxf, F::CadDxf, F::UserDefined}));
  EXPECT_EQ(EditionFormats(p, ExchangeWay::Import),
            (std::vector<F>{F::TopconPts, F::CommaText, kAuto, kGsi, kSdr33, kNikonRaw, kGts7, kRw5,
                            kListing}));
  EXPECT_TRUE(p.ExportWritesBackFirst);
  EXPECT_EQ(p.RecordTypes, 8);
  EXPECT_EQ(p.InstrumentCharsetSize, 75);
  EXPECT_EQ(p.CoordUnitChoice, CoordUnitChoiceKind::Selectable);
  EXPECT_EQ(p.ObservationAngleForm, AngleForm::DecimalDigits);
  EXPECT_EQ(p.TextObservationForm, TextObservationFormKind::OneLine);
  EXPECT_EQ(p.SettingsDialog, SettingsDialogKind::EnglishFormWithUnit);
  EXPECT_EQ(p.DefaultBaudRate, 9600);
  EXPECT_EQ(p.PortOpenFailure, PortOpenFailureKind::Nothing);
  EXPECT_EQ(p.UploadPauseAfterRecordMs, 0);
  EXPECT_TRUE(p.RawRecords);
  EXPECT_DOUBLE_EQ(p.MilDivisor, 202.5);
}

TEST(EditionProfile, EarlyEnglish) {
  const EditionProfile& p = EditionProfileFor(EditionId::EarlyEnglish);
  EXPECT_EQ(p.Texts, TextColumn::EarlyEnglish);
  EXPECT_STREQ(p.VersionText, "Version 1.2");
  EXPECT_EQ(p.AboutLayout, AboutLayoutKind::TwoTitlesOtherColour);
  // This edition has half the table, so MaxRecords is 999. The long-job tests rely on this: 999
  // lines are loaded and the rest are carried past the table.
  EXPECT_EQ(p.TableRows, 1000);
  EXPECT_EQ(p.MaxRecords, 999);
  EXPECT_TRUE(p.ConfirmClear);
  EXPECT_TRUE(p.WrapListing);
  EXPECT_FALSE(p.HasUserFormat);
  // Only two export layouts are offered here. The export test expects AutocadDxf and UserDefined
  // to throw for this edition.
  EXPECT_EQ(EditionFormats(p, ExchangeWay::Export), (std::vector<F>{F::TopconPts, F::CommaText}));
  EXPECT_EQ(EditionFormats(p, ExchangeWay::Import),
            (std::vector<F>{F::TopconPts, F::CommaText, kAuto, kGsi, kSdr33, kNikonRaw, kGts7, kRw5,
                            kListing}));
  EXPECT_FALSE(p.ExportWritesBackFirst);
  EXPECT_EQ(p.RecordTypes, 7);
  EXPECT_EQ(p.InstrumentCharsetSize, 66);
  EXPECT_EQ(p.CoordUnitChoice, CoordUnitChoiceKind::Absent);
  EXPECT_EQ(p.ObservationAngleForm, AngleForm::DegreesMinutesSeconds);
  EXPECT_EQ(p.TextObservationForm, TextObservationFormKind::LabelledBlock);
  EXPECT_EQ(p.SettingsDialog, SettingsDialogKind::PortComponentSetup);
  EXPECT_EQ(p.DefaultBaudRate, 1200);
  EXPECT_EQ(p.PortOpenFailure, PortOpenFailureKind::ComponentErrorText);
  // This is the only edition that pauses after each uploaded record (100 ms), and the only one
  // whose records are not raw.
  EXPECT_EQ(p.UploadPauseAfterRecordMs, 100);
  EXPECT_FALSE(p.RawRecords);
}

// The window's fonts, the language of the standard dialogs and the stars of the printed title:
// what the editions used to pick by their text column.
struct LookCase {
  // The four fonts are compared slot by slot, in the order the profile holds them: table, listing,
  // search box, status bar.
  EditionId Id;
  WindowFont Table, Listing, SearchBox, StatusBar;
  // This is empty for both English editions. It is compared with EXPECT_STREQ, which treats a null
  // pointer and "" as different.
  const char* DialogLocale;
  bool StarsAroundLaterTitles;
};

// Fonts count as equal when face and pixel size both match. The operator is defined in this
// namespace so the EXPECT_TRUE checks below can use it.
bool operator==(const WindowFont& a, const WindowFont& b) {
  return a.Face == b.Face && a.PixelSize == b.PixelSize;
}

TEST(EditionProfile, LookOfEachEdition) {
  using S = ScreenFace;
  // The early English edition keeps the English table, search box and status bar fonts but lists
  // in SongTi at 16 pixels. Only the Chinese edition sets a dialog locale and stars around later
  // titles.
  const LookCase cases[] = {
      {EditionId::Chinese,
       {S::SongTi, 15},
       {S::TimesNewRoman, 14},
       {S::SongTi, 18},
       {S::SongTi, 15},
       "zh_CN",
       true},
      {EditionId::English,
       {S::TimesNewRoman, 16},
       {S::TimesNewRoman, 15},
       {S::TimesNewRoman, 16},
       {S::TimesNewRoman, 15},
       "",
       false},
      {EditionId::EarlyEnglish,
       {S::TimesNewRoman, 16},
       {S::SongTi, 16},
       {S::TimesNewRoman, 16},
       {S::TimesNewRoman, 15},
       "",
       false},
  };
  for (const LookCase& c : cases) {
    const EditionProfile& p = EditionProfileFor(c.Id);
    // Each failure is labelled with the edition's directory name, so the loop shows which edition
    // broke.
    SCOPED_TRACE(p.DirName);
    EXPECT_TRUE(p.TableFont == c.Table);
    EXPECT_TRUE(p.ListingFont == c.Listing);
    EXPECT_TRUE(p.SearchBoxFont == c.SearchBox);
    EXPECT_TRUE(p.StatusBarFont == c.StatusBar);
    EXPECT_STREQ(p.StandardDialogLocale, c.DialogLocale);
    EXPECT_EQ(p.StarsAroundLaterTitles, c.StarsAroundLaterTitles);
  }
}

// The checks depend on AllEditionProfiles giving exactly three profiles in this order. Index 0
// takes the first text. Index 1 takes the English text even when an early one is passed. Index 2
// takes the early text when one is given and the English text otherwise.
TEST(EditionProfile, TextColumnFallsBackToEnglish) {
  const auto& all = AllEditionProfiles();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_STREQ(EditionText(*all[0], "中", "en"), "中");
  EXPECT_STREQ(EditionText(*all[1], "中", "en", "early"), "en");
  EXPECT_STREQ(EditionText(*all[2], "中", "en"), "en");
  EXPECT_STREQ(EditionText(*all[2], "中", "en", "early"), "early");
  // Every edition must keep MaxRecords exactly one below TableRows.
  for (const EditionProfile* p : all) EXPECT_EQ(p->MaxRecords, p->TableRows - 1);
}

}  // namespace
