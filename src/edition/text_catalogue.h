// Every text the editions show, by id: one column per edition, so that a text and its
// translations are written once and side by side. UTF-8; callers convert to GBK where a text
// enters a document.
#pragma once

#include <cstddef>

#include "edition/edition_profile.h"

enum class TextId {
  // Main window: caption suffixes, status bar, table header.
  CoordinateSuffix,
  ListingSuffix,
  CountPrefix,       // Open, recount, table commands
  PointCountPrefix,  // start-up with a file, import, Clear
  RowPrefix,
  TableHeaderName,
  TableHeaderCode,
  TableHeaderN,
  TableHeaderE,
  TableHeaderZ,

  // Message boxes of the main window.
  SaveChangesQuestion,
  SaveChangesCaption,
  OutOfRangeMessage,
  OutOfRangeCaption,
  NotANumberMessage,  // shown under OutOfRangeCaption
  NotFoundMessage,
  NotFoundCaption,
  DeleteQuestion,
  DeleteCaption,
  ClearQuestion,
  ClearCaption,
  WarningCaption,  // import errors, a port that cannot be opened

  // Open and Save As dialogs.
  OpenDialogFilter,
  OpenDialogTitle,
  SaveListingFilter,
  SaveDialogTitle,

  // Main menu.
  MenuJob,
  MenuJobNew,
  MenuJobOpen,
  MenuJobSave,
  MenuJobSaveAs,
  MenuJobPrint,
  MenuJobImport,
  MenuJobExport,
  MenuJobExit,
  MenuRecord,
  MenuSortRecords,
  MenuDeleteRecord,
  MenuClearRecords,
  MenuComm,
  MenuDownload,
  MenuUpload,
  MenuTools,
  MenuDefineExportFormat,
  MenuHelp,
  MenuHelpAbout,

  // Tool bar hints ("tooltip|status-bar text") and the search box.
  HintNew,
  HintSave,
  HintOpen,
  HintPrint,
  HintSort,
  HintDelete,
  HintClear,
  HintFind,
  HintDownload,
  HintUpload,
  SearchBoxHint,

  // About box.
  AboutMaker,
  AboutProduct,
  AboutTitle,
  AboutSubtitle,
  AboutSeries,

  // Buttons shared by several dialogs.
  OkButton,
  CancelButton,

  // Transfer dialog.
  TransferCaption,
  TransferWaiting,
  TransferCounterCaption,
  TransferCancel,
  DownloadEnded,
  UploadEnded,
  LineError,
  PortWarning,
  DownloadEndedAfterRefusal,  // the end byte came while a refused record had not come again
  AwaitingInstrument,         // an upload has had no answer for a while
  RecordsToCheck,             // before the numbers of repeated and damaged records
  UploadNotANumber,           // after "Point P1: N=abc": a coordinate no upload sends

  // Communication settings: the settings form and the early English setup dialog.
  SettingsCaption,
  SettingsGroup,
  PortLabel,
  SettingsSpeedLabel,
  UnitUploadCaption,
  UnitDownloadCaption,
  UnitMetre,
  UnitFeet,
  SetupCaption,
  SetupGroup,
  SetupBaudRate,
  SetupDataBits,
  SetupStopBits,
  SetupParity,
  SetupFlowControl,

  // Export and import.
  FilterTopconPts,
  FilterScs2002,
  FilterSv300,
  FilterCass5,
  FilterCommaText,
  FilterDxf,
  UserFormatFilterSuffix,
  ExportTitle,
  ImportTitle,
  ImportErrorText,
  Scs2002Refused,

  // The user-defined export format and its dialog.
  UserFormatFallbackName,
  UserFormatDialogDefaultName,
  UserFormatCaption,
  UserFormatGroup,
  UserFormatField1,
  UserFormatField2,
  UserFormatField3,
  UserFormatField4,
  UserFormatField5,
  UserFormatPointItem,
  UserFormatCodeItem,
  UserFormatNameLabel,
  UserFormatExtensionLabel,
  UserFormatSequenceCheck,

  // Printing.
  PrintCoordinatesJobTitle,
  PrintListingJobTitle,
  PrintBannerTitle,

  Count  // not a text: the number of ids
};

constexpr std::size_t kTextIdCount = static_cast<std::size_t>(TextId::Count);

// The text in the profile's edition; "" where the edition lacks what the text belongs to.
const char* Text(const EditionProfile& profile, TextId id);

// Whether the profile's edition has the text at all.
bool HasText(const EditionProfile& profile, TextId id);
