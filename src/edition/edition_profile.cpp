// The three edition profiles.
#include "edition/edition_profile.h"

#include <algorithm>

namespace {

using F = ExchangeFormat;

const EditionProfile kChinese{
    EditionId::Chinese, TextColumn::Chinese, "V 2.45", AboutLayoutKind::Picture,
    "提示", 2000, 1999,
    /*CutCoordinatesOnWriteBack*/ true, /*ConfirmClear*/ false, /*WrapListing*/ false,
    /*HasUserFormat*/ true, "",
    {F::TopconPts, F::Scs2002, F::Sv300, F::Cass5, F::CommaText, F::AutocadDxf, F::UserDefined},
    {F::TopconPts, F::Scs2002, F::Sv300, F::Cass5, F::CommaText},
    /*ExportWritesBackFirst*/ true, /*RecordTypes*/ 8, /*InstrumentCharsetSize*/ 75,
    CoordUnitChoiceKind::FixedMetre, AngleForm::DecimalDigits, TextObservationFormKind::OneLine,
    SettingsDialogKind::ChineseForm, 1200, PortOpenFailureKind::WarningBox,
    /*UploadPauseAfterRecordMs*/ 0, /*RawRecords*/ true, /*MilDivisor*/ 216.0, "chinese"};

const EditionProfile kEnglish{
    EditionId::English, TextColumn::English, "Version 1.9", AboutLayoutKind::TwoTitles,
    "Message", 2000, 1999,
    true, false, false,
    true, "Ctrl+D",
    {F::TopconPts, F::CommaText, F::AutocadDxf, F::UserDefined},
    {F::TopconPts, F::CommaText},
    true, 8, 75,
    CoordUnitChoiceKind::Selectable, AngleForm::DecimalDigits, TextObservationFormKind::OneLine,
    SettingsDialogKind::EnglishFormWithUnit, 9600, PortOpenFailureKind::Nothing,
    0, true, 202.5, "english"};

const EditionProfile kEarlyEnglish{
    EditionId::EarlyEnglish, TextColumn::EarlyEnglish, "Version 1.2",
    AboutLayoutKind::TwoTitlesOtherColour,
    "Dromik", 1000, 999,
    false, true, true,
    false, "",
    {F::TopconPts, F::CommaText},
    {F::TopconPts, F::CommaText},
    false, 7, 66,
    CoordUnitChoiceKind::Absent, AngleForm::DegreesMinutesSeconds,
    TextObservationFormKind::LabelledBlock,
    SettingsDialogKind::PortComponentSetup, 1200, PortOpenFailureKind::ComponentErrorText,
    100, false, 0.0, "early-english"};

}  // namespace

const EditionProfile& EditionProfileFor(EditionId id) {
  switch (id) {
    case EditionId::Chinese: return kChinese;
    case EditionId::English: return kEnglish;
    case EditionId::EarlyEnglish: break;
  }
  return kEarlyEnglish;
}

const std::vector<const EditionProfile*>& AllEditionProfiles() {
  static const std::vector<const EditionProfile*> all{&kChinese, &kEnglish, &kEarlyEnglish};
  return all;
}

const char* EditionText(const EditionProfile& profile, const char* chinese, const char* english,
                        const char* earlyEnglish) {
  switch (profile.Texts) {
    case TextColumn::Chinese: return chinese;
    case TextColumn::English: return english;
    case TextColumn::EarlyEnglish: break;
  }
  return earlyEnglish ? earlyEnglish : english;
}

bool EditionOffersExport(const EditionProfile& profile, ExchangeFormat format) {
  return std::find(profile.ExportFormats.begin(), profile.ExportFormats.end(), format) !=
         profile.ExportFormats.end();
}

bool EditionOffersImport(const EditionProfile& profile, ExchangeFormat format) {
  return std::find(profile.ImportFormats.begin(), profile.ImportFormats.end(), format) !=
         profile.ImportFormats.end();
}
