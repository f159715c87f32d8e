// The main window's Export and Import commands without the window: they ask for the file and show
// their messages through the dialog seam and hand back what the window must show.
#pragma once

#include <optional>
#include <string>
#include <vector>
#include <QString>

#include "edition/edition_profile.h"
#include "exchange/exchange_formats.h"
#include "job/dialog_filter.h"

class QWidget;
class UiServices;

// What Export and Import ask through: the dialog seam and the window its dialogs belong to. The
// file dialog opens on the file last chosen in it during the run, kept in `LastPath`, or else
// in `StartDirectory`; with `LastFormat` it preselects the entry of the format last chosen (when
// the edition still lists it) and keeps the one chosen now. With `LastSystem` the coordinate
// system chooser preselects the system last chosen in it ("" for none) and keeps the one chosen
// now.
struct ExchangeDialogs {
  UiServices& Ui;
  QWidget* Parent;
  QString& LastPath;
  QString StartDirectory;
  std::optional<ExchangeFormat>* LastFormat = nullptr;
  std::optional<std::string>* LastSystem = nullptr;
};

// The exchange formats' file types as the file dialog takes them; without `addExtension` a name
// typed without extension stays as it is.
std::vector<DialogFilter> ExchangeDialogFilters(const std::vector<FileFilter>& filters,
                                                bool addExtension);

// Export (after the window's write-back where the edition does it): reads the user-defined
// layout from Commpara in `commparaDir`, asks for the format and file and, for a format whose
// file records the job's coordinate system, for that system; then writes the file whole (through
// a temporary file, or by the format's library). True when the file was written; on a failure the
// error box says why ("Cannot create file <name>") and any old file of that name is left as it
// was. Cancelled in either dialog, it writes nothing.
bool ExportJobToFile(const EditionProfile& profile, const std::string& commparaDir,
                     const std::vector<JobLine>& lines, const ExchangeDialogs& dialogs);

struct ImportedJob {
  std::vector<JobLine> Lines;   // the job's new lines, to be shown in the table
  std::string StatusText;       // UTF-8, for the count panel: "点号总数:" / "Total:" + count
  ImportReport Report;          // what became of the file's lines, and what to warn of
  std::string ReductionReport;  // of a file of observations: how they were reduced (GBK)
};

// Import (after the window's save-changes prompt): asks for the format and file and, for a
// format its library reads (GIS files), the job's coordinate system to transform the points
// into; then reads it whole. Empty when cancelled or when the file was refused or failed (the
// warning and the error box have then been shown); the caller's job is untouched in every such
// case.
std::optional<ImportedJob> ImportJobFromFile(const EditionProfile& profile,
                                             const ExchangeDialogs& dialogs);
