// Every text the editions show, by id: one column per edition, so that a text and its
// translations are written once and side by side. UTF-8; callers convert to GBK where a text
// enters a document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
  WarningCaption,     // import errors, a port that cannot be opened
  RecentFileMissing,  // "%1": the path of a recent file that is gone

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

  // The plot view: its menu item (Record menu), its tool button, and the status bar's note of
  // the records it cannot place ("%1" is their number).
  MenuPlot,
  HintPlot,
  PlotOneNotPlotted,
  PlotSomeNotPlotted,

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
  // A coordinate an upload cannot send. %1: the point, %2: the axis, %3: the coordinate.
  UploadNotANumber,
  UploadOutOfRange,  // the binary form's packed range
  UploadTooLong,     // the text form's 11 columns

  // Observation listing blocks, one line per "\n", written into the listing in GBK. A binary
  // observation: %1 point, %2 code, %3 horizontal angle, %4 vertical angle, %5 slope distance,
  // %6-%8 the station's N, E, Z, %9 instrument height, %10 prism height.
  ListingBinaryObservation,
  // Text observations, as one line or as a labelled block by the edition's form: %1 point,
  // %2 code, and then
  // - coordinates: %3-%5 N, E, Z, %6 target height;
  // - distance: %3 slope distance, %4 zenith angle, %5 horizontal angle right, %6 target height;
  // - angles: %3 zenith angle, %4 horizontal angle right, %5 target height;
  // - station: %3-%5 N, E, Z, %6 instrument height.
  ListingCoordinateLine,
  ListingCoordinateBlock,
  ListingDistanceLine,
  ListingDistanceBlock,
  ListingAngleLine,
  ListingAngleBlock,
  ListingStationLine,
  ListingStationBlock,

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
  ImportRecords,             // "%1": the records Save keeps of an import
  ImportLinesWithoutRecord,  // "%1": the lines without a name or a coordinate
  ImportCutAtCapacity,       // "%1": the edition's capacity
  ImportTitleLine,
  ImportCharactersReplaced,  // "%1": characters of a UTF-8 file that GBK lacks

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
  PrintProgressText,    // %1: the page being printed, %2: the pages
  PrinterNotAccepting,  // %1: the printer, %2: the system's reason
  PrinterFailed,        // %1: the printer, %2: the system's reason
  PrinterNotFound,      // %1: the printer, %2: the system's reason

  // The transfer log, the port list and a port that cannot be opened.
  TransferDetails,     // the toggle that shows the log in the transfer dialog
  TransferSaveLog,     // saves the log after the transfer
  TransferClose,       // closes the dialog after a transfer whose log is shown
  TransferLogTitle,    // the save dialog's title
  TransferLogFilter,   // the save dialog's file types
  PortMissing,         // %1: a stored port the system does not report now
  PortOpenFailed,      // %1: the port, %2: the system's reason
  PortPermissionHint,  // %1: the group that owns the device

  // Observations of instruments reduced to coordinates: import, command and report window.
  FilterObservationsAuto,
  FilterGsi,
  FilterSdr33,
  FilterRw5,
  FilterNikonRaw,
  FilterGts7,
  FilterObservationListing,
  ObservationFormatUnknown,  // %1: the formats looked for
  ObservationsNoneUsable,    // %1: the format's name
  MenuComputeCoordinates,
  ReductionReportTitle,
  ReductionReportSave,
  ReductionReportSaveTitle,
  ReductionReportFilter,
  // Exchange with CAD, civil design and GIS programs
  FilterCadDxf,                    // the DXF for CAD programs (code page, layers by code)
  FilterLandXml,                   // LandXML 1.2
  ImportPointsWithoutName,         // %1: how many, %2: their numbers in the file
  ImportPointsWithoutCoordinates,  // %1: how many, %2: their numbers (and names) in the file
  // Editing the table: undo, the clipboard, rows, marked values and jobs longer than the table.
  MenuUndo,
  MenuRedo,
  MenuCut,
  MenuCopy,
  MenuPaste,
  MenuInsertRow,
  HintUndo,
  HintRedo,
  MessageColumnNames,  // the five columns' names in messages, "|" between them
  CellInMessage,       // %1: row, %2: column, %3: value, %4: what is wrong
  CellNotANumber,
  CellOutOfRange,  // in metres, whatever the job's unit
  CellBadCharacter,
  CellOutsideTable,
  CellMoreNotListed,         // %1: how many cells more
  PasteRefused,              // before the cells a paste refused
  MarkedCellsNote,           // before the cells of a job opened that would not be taken if typed
  MarkedCellTip,             // %1: what is wrong (a cell's tooltip)
  BadCharacterMessage,       // leaving a name or code with a comma or control character
  DeleteRowsQuestion,        // %1: how many records, %2: the first one's name
  ClearAllQuestion,          // Clear, in every edition
  InsertRowRefused,          // the last row of the table is not empty
  JobCutNote,                // %1: the file, %2: lines not loaded, %3: the table's capacity
  SaveCutJobQuestion,        // %1: lines not loaded; Yes keeps them, No saves as a new file
  SaveAsCutJobQuestion,      // %1: lines not loaded; Yes copies them along, No leaves them out
  UserFormatDuplicateField,  // %1: the field chosen twice
  UserFormatEmptyName,
  // The settings before a transfer, how a transfer ended, and the window's keyboard.
  // How a transfer ended, kept in the status bar: %1 the records, %2 "s" where English needs a
  // plural, %3 the number of a refused record that did not come again.
  OutcomeReceived,
  OutcomeSent,
  OutcomeDownloadCancelled,
  OutcomeUploadCancelled,
  OutcomeDownloadLineError,
  OutcomeUploadLineError,
  OutcomePortNotOpened,
  OutcomeNotSendable,
  OutcomeRefusedMissing,
  OutcomeNoAnswer,
  OutcomeResent,   // %1: records sent again
  OutcomeRefused,  // %1: records refused
  OutcomeFullStop,
  TransferStartOnInstrument,  // before the first record of a download
  TransferReadyInstrument,    // before the first record of an upload
  // The coordinate-system chooser of Export and Import, and what they say without systems.
  SystemChooserTitle,
  SystemChooserExportPrompt,  // %1: the file's name
  SystemChooserImportPrompt,  // %1: the file's name
  SystemChooserSearch,        // the search box's hint
  SystemChooserCodeHeader,
  SystemChooserNameHeader,
  SystemChooserUnknown,   // the entry for a job whose system is not known
  SystemChooserAsInFile,  // the import's entry that transforms nothing
  SystemChooserCount,     // %1: systems shown, %2: systems listed
  SystemsNotBuilt,        // why no system can be chosen in a program without them
  SystemsNeededText,      // %1: the format, %2: why no system can be chosen
  SystemsUnlistedExport,  // %1: why; the file is written without a system
  SystemsUnlistedImport,  // %1: why; the points are read as the file has them
  // GIS files through the GIS adapter: their file dialog entries and what their import reports.
  FilterGeoPackage,
  FilterShapefile,
  FilterKml,
  FilterGeoJson,
  ImportPointsNotTransformed,  // %1: how many, %2: their numbers (and names) in the file
  ImportFeaturesNotPoints,     // %1: how many, %2: their numbers in the file

  // The transfer log (the transfer dialog's Details): its events, the ends, the record types and
  // why a record was refused. %1 a record's number, %2 its type, unless a row says otherwise.
  LogStarted,
  LogDownload,
  LogUpload,
  LogDetailSeparator,  // between an event and why
  LogRecordStored,
  LogRecordSent,
  LogRecordAgain,
  LogRecordRefused,
  LogRecordTimedOut,
  LogTimeOut,
  LogRecordNotSent,  // %1 only
  LogCancelRequested,
  LogLineError,  // the event and the end alike
  LogEnded,      // %1 how it ended, %2 the records, %3 "s" where English needs a plural
  LogEndInstrument,
  LogEndAllSent,
  LogEndCancelled,
  LogEndPortNotOpened,
  LogEndRecordRefused,
  LogEndAfterRefusal,
  LogEndNoAnswer,
  LogTypeBinaryCoordinate,
  LogTypeBinaryObservation,
  LogTypeTextCoordinate,
  LogTypeCoordinateObservation,
  LogTypeDistanceObservation,
  LogTypeAngleObservation,
  LogTypeStationObservation,
  LogTypeRawObservation,
  LogRecordShort,     // %1 bytes read, %2 bytes due
  LogBytesBehindSum,  // %1 bytes, %2 "s" where English needs a plural
  LogWrongSum,        // %1 the checksum byte, %2 what the bytes sum to (hex)
  LogFieldsDamaged,   // %1 what is wrong with the fields
  LogSentAgainAfterRefusal,
  LogAcknowledgementLost,  // %1 the record before
  LogBytesForRequest,      // %1 bytes
  LogBytesForEcho,         // %1 bytes
  LogRequestForEcho,
  LogNoEcho,
  LogWrongEcho,      // %1 the echo, %2 what the record sums to (hex)
  LogNoAnswerEnds,   // %1 seconds
  LogNoAnswerWaits,  // %1 seconds
  LogDownloadPort,   // %1 the port, %2 its speed
  LogUploadPort,     // %1 the port, %2 its speed
  // What the plot writes beside its points, and the control that chooses it.
  PlotLabelNames,
  PlotLabelCodes,
  PlotLabelHeights,
  PlotLabelsHint,

  Count  // not a text: the number of ids
};

constexpr std::size_t kTextIdCount = static_cast<std::size_t>(TextId::Count);

// The text in the profile's edition; "" where the edition lacks what the text belongs to.
const char* Text(const EditionProfile& profile, TextId id);

// Whether the profile's edition has the text at all.
bool HasText(const EditionProfile& profile, TextId id);

// Puts values[0] in place of "%1", values[1] in place of "%2", and so on up to "%99", in one
// pass: a value that holds "%2" stays as it is, and a number without a value stays in the text.
// Fills GBK as well as UTF-8: no byte of a GBK character is a "%".
std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& values);

// The text in the profile's edition with its placeholders filled.
template <typename... Values>
std::string FillText(const EditionProfile& profile, TextId id, const Values&... values) {
  return FillPlaceholders(Text(profile, id), {std::string(values)...});
}
