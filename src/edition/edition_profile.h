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

enum class ExchangeFormat { TopconPts, Scs2002, Sv300, Cass5, CommaText, AutocadDxf, UserDefined };

struct EditionProfile {
  EditionId Id;
  TextColumn Texts;
  const char* VersionText;          // About box version label
  AboutLayoutKind AboutLayout;
  const char* PromptCaption;        // save-changes question caption (UTF-8)
  int TableRows;                    // point table rows, header row included
  int MaxRecords;                   // TableRows - 1
  // The early English program wrote long coordinates back uncut and shifted later columns; the
  // write-back now cuts in every edition, and this records only what that edition used to do.
  bool CutCoordinatesOnWriteBack;
  bool ConfirmClear;
  bool WrapListing;
  bool HasUserFormat;
  const char* UserFormatShortcut;   // "" when the menu item has none
  std::vector<ExchangeFormat> ExportFormats;  // in filter order
  std::vector<ExchangeFormat> ImportFormats;  // in filter order
  bool ExportWritesBackFirst;
  int RecordTypes;                  // rows of the record-type table
  int InstrumentCharsetSize;
  CoordUnitChoiceKind CoordUnitChoice;
  AngleForm ObservationAngleForm;
  TextObservationFormKind TextObservationForm;
  SettingsDialogKind SettingsDialog;
  int DefaultBaudRate;
  PortOpenFailureKind PortOpenFailure;
  int UploadPauseAfterRecordMs;
  bool RawRecords;
  double MilDivisor;                // seconds of arc per mil; 0 where raw records are absent
  const char* DirName;              // build folder and command-line name: chinese, english, early-english
};

const EditionProfile& EditionProfileFor(EditionId id);

// All three profiles, for tests and tools that check every edition.
const std::vector<const EditionProfile*>& AllEditionProfiles();

// Picks the text of the profile's column. Where the early English column is not given
// (nullptr), the English text applies.
const char* EditionText(const EditionProfile& profile, const char* chinese, const char* english,
                        const char* earlyEnglish = nullptr);

bool EditionOffersExport(const EditionProfile& profile, ExchangeFormat format);
bool EditionOffersImport(const EditionProfile& profile, ExchangeFormat format);
