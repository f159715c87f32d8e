#include "qtprint/pdf_printout.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>

#include "job/file_error_texts.h"
#include "job/print_layout.h"
#include "qtprint/qt_print_canvas.h"
#include "text/files.h"

void PrintPdfFile(const std::string& path, const EditionProfile& profile, DocumentKind kind,
                  const std::vector<std::string>& lines, const std::string& title) {
  if (lines.empty()) throw PrintError("There is nothing to print");
  // The PDF is made in memory and written only when it is complete, through the same writer as
  // every other file: a failed or killed run leaves neither a partial PDF under the name asked
  // for nor a scratch file anywhere. QPdfWriter at its default 1200 dpi makes the same pages,
  // byte for byte, as a high-resolution QPrinter printing to a PDF file.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setTitle(QString::fromStdString(title));
    QtPrintCanvas canvas(writer, PrintoutFont());
    PrintDocumentLines(canvas, profile, kind, lines);
  }
  if (pdf.data().isEmpty()) throw PrintError("The printout could not be made");
  if (!WriteFileAtomically(path, pdf.data().toStdString()))
    throw PrintError(CannotCreateFileText(path));
}
