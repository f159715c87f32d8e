// The window's Print command: the print job title, the print dialog asked through the dialog seam,
// and the printout on the printer chosen there.
#pragma once

#include <string>
#include <vector>
#include <QString>

#include "edition/edition_profile.h"
#include "job/document_types.h"

class PrintSpooler;
class QPrinter;
class QWidget;
class UiServices;

// Prints the document's lines as they stand: nothing for no lines, nothing when the dialog is
// cancelled; a long printout shows its progress and can be cancelled, and then nothing reaches
// the printer or the file. A queue that does not take the printout, or an error while printing,
// goes to the error box. `caption` is the main window's caption, which names the job in the print
// queue. True when a printout was made.
bool RunPrintCommand(UiServices& ui, QWidget* parent, QPrinter& printer,
                     const EditionProfile& profile, const QString& caption, DocumentKind kind,
                     const std::vector<std::string>& lines);
// The same with the queues reached through `spooler`; nullptr lets Qt print on its own (a build
// without CUPS).
bool RunPrintCommand(UiServices& ui, QWidget* parent, QPrinter& printer, PrintSpooler* spooler,
                     const EditionProfile& profile, const QString& caption, DocumentKind kind,
                     const std::vector<std::string>& lines);
