// The build's edition: every choice of text, feature and limit that differs between the Chinese,
// English and early English deliverables. Core routines take the profile as an argument.
#pragma once

#include <string>
#include <vector>

enum class EditionId { Chinese, English, EarlyEnglish };

// Which column of a per-edition text table applies.
enum class TextColumn { Chinese, English, EarlyEnglish };

enum class AboutLayoutKind { Picture, TwoTitles, TwoTitlesOtherColour };

enum class CoordUnitChoiceKind { FixedMetre, Selectable, Absent };

enum class AngleForm { DecimalDigits, DegreesMinutesSeconds };

enum class TextObservationFormKind { OneLine, LabelledBlock };

enum class SettingsDialogKind { ChineseForm, EnglishFormWithUnit, PortComponentSetup };

enum class PortOpenFailureKind { WarningBox, Nothing, ComponentErrorText };

enum class ScreenFace { SongTi, HeiTi, TimesNewRoman, Arial, ArialBlack };

// A font of the main window: the face it names and its size in pixels.
struct WindowFont {
  ScreenFace Face;
  int PixelSize;
};

// Every edition reads its texts from a column of its own.
constexpr TextColumn TextColumnOf(EditionId id) {
  switch (id) {
    case EditionId::Chinese: return TextColumn::Chinese;
    case EditionId::English: return TextColumn::English;
    case EditionId::EarlyEnglish: break;
  }
  return TextColumn::EarlyEnglish;
}

// The profiles are written with designated initialisers; the members with an initialiser here
// follow from those before them and are never set by a profile.
struct EditionProfile {
  EditionId Id;
  const char* DirName;  // build folder and command-line name: chinese, english, early-english
  TextColumn Texts = TextColumnOf(Id);

  const char* VersionText;  // About box version label
  AboutLayoutKind AboutLayout;

  WindowFont TableFont;  // the point table, its header and the plot view
  WindowFont ListingFont;
  WindowFont SearchBoxFont;
  WindowFont StatusBarFont;
  // The locale of the translations that the standard dialogs and buttons load ("zh_CN"); ""
  // leaves them in English.
  const char* StandardDialogLocale;
  // A job printout frames the title line of every page after the first with stars.
  bool StarsAroundLaterTitles;

  int TableRows;                   // point table rows, header row included
  int MaxRecords = TableRows - 1;  // one record a row below the header
  bool ConfirmClear;
  bool WrapListing;

  // The user's own export layout: its export entry, and the Tools menu and dialog that define it.
  // Which other exchange formats an edition offers, the format table says (exchange/).
  bool HasUserFormat;
  const char* UserFormatShortcut;  // "" when the menu item has none
  bool ExportWritesBackFirst;

  bool RawRecords;
  double MilDivisor;  // seconds of arc per mil; 0 where raw records are absent
  // The raw record is the last row of the record-type table.
  int RecordTypes = RawRecords ? 8 : 7;
  int InstrumentCharsetSize;
  CoordUnitChoiceKind CoordUnitChoice;
  AngleForm ObservationAngleForm;
  TextObservationFormKind TextObservationForm;
  SettingsDialogKind SettingsDialog;
  int DefaultBaudRate;
  PortOpenFailureKind PortOpenFailure;
  int UploadPauseAfterRecordMs;
};

const EditionProfile& EditionProfileFor(EditionId id);

// All three profiles, for tests and tools that check every edition.
const std::vector<const EditionProfile*>& AllEditionProfiles();

// Picks the text of the profile's column. Where the early English column is not given
// (nullptr), the English text applies.
const char* EditionText(const EditionProfile& profile, const char* chinese, const char* english,
                        const char* earlyEnglish = nullptr);
