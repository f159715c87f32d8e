// The main window's Export and Import commands without the window: they run the file dialog and
// the message boxes through ExchangeDialogs and hand back what the window must show.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "exchange/exchange_formats.h"

struct FileDialogRequest {
  QString Title;
  QStringList Filters;     // Qt form, one per entry: "Description (*.ext)"
  QStringList Patterns;    // per entry, its pattern: "*.ext"
  QStringList Extensions;  // per entry, what a name typed without extension gets ("" for none)
  bool AddExtension = true;
  bool Save = false;       // a save dialog asks before replacing a file; an open one wants it to exist
};

struct FileDialogAnswer {
  QString Path;          // empty: cancelled
  int FilterIndex = -1;  // the entry selected when the dialog closed
};

// The seam for the dialogs and boxes: the main window builds it over its UiServices
// (command_seams.h), tests use a fake.
struct ExchangeDialogs {
  std::function<FileDialogAnswer(const FileDialogRequest&)> AskFileName;
  std::function<void(const QString& title, const QString& text)> ShowWarning;
  std::function<void(const QString& text)> ShowErrorBox;  // the application's error box
};

// The filter entry in Qt's form.
QString QtFileFilter(const FileFilter& filter);

// Export (after the window's write-back where the edition does it): reads the user-defined
// layout from Commpara in `commparaDir`, asks for the format and file, and writes the file
// whole through a temporary file. True when the file was written; on a write failure the error
// box says "Cannot create file <name>" and any old file of that name is left as it was.
bool ExportJobToFile(const EditionProfile& profile, const std::string& commparaDir,
                     const std::vector<JobLine>& lines, const ExchangeDialogs& dialogs);

struct ImportedJob {
  std::vector<JobLine> Lines;  // the job's new lines, to be shown in the table
  QString StatusText;          // for panel 1 of the status bar: "点号总数:" / "Total:" + count
};

// Import (after the window's save-changes prompt): asks for the format and file and reads it
// whole. Empty when cancelled or when the file was refused or failed (the warning and the error
// box have then been shown); the caller's job is untouched in every such case.
std::optional<ImportedJob> ImportJobFromFile(const EditionProfile& profile,
                                             const ExchangeDialogs& dialogs);
