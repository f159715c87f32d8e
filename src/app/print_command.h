// The window's Print command: the print job title, the print dialog asked through the dialog seam,
// and the printout on the printer chosen there.
#pragma once

#include <string>
#include <vector>
#include <QString>

#include "edition/edition_profile.h"
#include "job/document_types.h"

class QPrinter;
class QWidget;
class UiServices;

// Prints the document's lines as they stand: nothing for no lines, nothing when the dialog is
// cancelled; an error while printing ends the printout and goes to the error box. `caption` is
// the main window's caption, which names the job in the print queue. True when a printout was made.
bool RunPrintCommand(UiServices& ui, QWidget* parent, QPrinter& printer,
                     const EditionProfile& profile, const QString& caption, DocumentKind kind,
                     const std::vector<std::string>& lines);
