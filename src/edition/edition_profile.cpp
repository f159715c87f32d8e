// The three edition profiles.
#include "edition/edition_profile.h"

namespace {

// Designated initialisers must follow the order of the members. Texts, MaxRecords and RecordTypes
// are left out and take their defaults from earlier members: here Texts is Chinese, MaxRecords is
// 2000 − 1 = 1999 and RecordTypes is 8.
const EditionProfile kChinese{
    .Id = EditionId::Chinese,
    .DirName = "chinese",
    .VersionText = "V 2.45",
    .AboutLayout = AboutLayoutKind::Picture,
    .TableFont = {ScreenFace::SongTi, 15},
    .ListingFont = {ScreenFace::TimesNewRoman, 14},
    .SearchBoxFont = {ScreenFace::SongTi, 18},
    .StatusBarFont = {ScreenFace::SongTi, 15},
    .StandardDialogLocale = "zh_CN",
    .StarsAroundLaterTitles = true,
    .TableRows = 2000,
    .ConfirmClear = false,
    .WrapListing = false,
    .HasUserFormat = true,
    .UserFormatShortcut = "",
    .ExportWritesBackFirst = true,
    .RawRecords = true,
    .MilDivisor = 216.0,
    .InstrumentCharsetSize = 75,
    .CoordUnitChoice = CoordUnitChoiceKind::FixedMetre,
    .ObservationAngleForm = AngleForm::DecimalDigits,
    .TextObservationForm = TextObservationFormKind::OneLine,
    .SettingsDialog = SettingsDialogKind::ChineseForm,
    .DefaultBaudRate = 1200,
    .PortOpenFailure = PortOpenFailureKind::WarningBox,
    .UploadPauseAfterRecordMs = 0,
};

// MaxRecords is 1999 and RecordTypes is 8. It is the only Selectable edition, so --feet passes
// FeetOptionAllowed here alone.
const EditionProfile kEnglish{
    .Id = EditionId::English,
    .DirName = "english",
    .VersionText = "Version 1.9",
    .AboutLayout = AboutLayoutKind::TwoTitles,
    .TableFont = {ScreenFace::TimesNewRoman, 16},
    .ListingFont = {ScreenFace::TimesNewRoman, 15},
    .SearchBoxFont = {ScreenFace::TimesNewRoman, 16},
    .StatusBarFont = {ScreenFace::TimesNewRoman, 15},
    .StandardDialogLocale = "",
    .StarsAroundLaterTitles = false,
    .TableRows = 2000,
    .ConfirmClear = false,
    .WrapListing = false,
    .HasUserFormat = true,
    .UserFormatShortcut = "Ctrl+D",
    .ExportWritesBackFirst = true,
    .RawRecords = true,
    .MilDivisor = 202.5,
    .InstrumentCharsetSize = 75,
    .CoordUnitChoice = CoordUnitChoiceKind::Selectable,
    .ObservationAngleForm = AngleForm::DecimalDigits,
    .TextObservationForm = TextObservationFormKind::OneLine,
    .SettingsDialog = SettingsDialogKind::EnglishFormWithUnit,
    .DefaultBaudRate = 9600,
    .PortOpenFailure = PortOpenFailureKind::Nothing,
    .UploadPauseAfterRecordMs = 0,
};

// With 1000 rows, MaxRecords is 999. RawRecords is false, so RecordTypes is 7 and MilDivisor is 0.
const EditionProfile kEarlyEnglish{
    .Id = EditionId::EarlyEnglish,
    .DirName = "early-english",
    .VersionText = "Version 1.2",
    .AboutLayout = AboutLayoutKind::TwoTitlesOtherColour,
    .TableFont = {ScreenFace::TimesNewRoman, 16},
    .ListingFont = {ScreenFace::SongTi, 16},
    .SearchBoxFont = {ScreenFace::TimesNewRoman, 16},
    .StatusBarFont = {ScreenFace::TimesNewRoman, 15},
    .StandardDialogLocale = "",
    .StarsAroundLaterTitles = false,
    .TableRows = 1000,
    .ConfirmClear = true,
    .WrapListing = true,
    .HasUserFormat = false,
    .UserFormatShortcut = "",
    .ExportWritesBackFirst = false,
    .RawRecords = false,
    .MilDivisor = 0.0,
    .InstrumentCharsetSize = 66,
    .CoordUnitChoice = CoordUnitChoiceKind::Absent,
    .ObservationAngleForm = AngleForm::DegreesMinutesSeconds,
    .TextObservationForm = TextObservationFormKind::LabelledBlock,
    .SettingsDialog = SettingsDialogKind::PortComponentSetup,
    .DefaultBaudRate = 1200,
    .PortOpenFailure = PortOpenFailureKind::ComponentErrorText,
    .UploadPauseAfterRecordMs = 100,
};

}  // namespace

// Any id other than Chinese or English, including a value outside the enum, falls through to the
// early English profile.
const EditionProfile& EditionProfileFor(EditionId id) {
  switch (id) {
    case EditionId::Chinese: return kChinese;
    case EditionId::English: return kEnglish;
    case EditionId::EarlyEnglish: break;
  }
  return kEarlyEnglish;
}

const std::vector<const EditionProfile*>& AllEditionProfiles() {
  // Built once, on the first call. It holds pointers to the namespace constants, in the order
  // Chinese, English, early English.
  static const std::vector<const EditionProfile*> all{&kChinese, &kEnglish, &kEarlyEnglish};
  return all;
}

const char* EditionText(const EditionProfile& profile, const char* chinese, const char* english,
                        const char* earlyEnglish) {
  // Switches on Texts, not Id, so a copy with another column, as the command line's English texts
  // use, picks that column's text. For example, an early English profile given a null earlyEnglish
  // returns english.
  switch (profile.Texts) {
    case TextColumn::Chinese: return chinese;
    case TextColumn::English: return english;
    case TextColumn::EarlyEnglish: break;
  }
  return earlyEnglish ? earlyEnglish : english;
}
