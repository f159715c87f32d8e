#include "qtprint/pdf_printout.h"

#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include "job/file_error_texts.h"
#include "job/print_layout.h"
#include "qtprint/qt_print_canvas.h"
#include "text/files.h"

void PrintPdfFile(const std::string& path, const EditionProfile& profile, DocumentKind kind,
                  const std::vector<std::string>& lines, const std::string& title) {
  if (lines.empty()) throw PrintError("There is nothing to print");
  // QPrinter writes as it goes; printing into a scratch folder keeps a failed run from leaving a
  // partial PDF under the name asked for.
  QTemporaryDir scratch;
  if (!scratch.isValid()) throw PrintError("Cannot create a temporary folder for the printout");
  const QString scratchPdf = scratch.filePath(QStringLiteral("printout.pdf"));
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(scratchPdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(QString::fromStdString(title));
    QtPrintCanvas canvas(printer, PrintoutFont());
    PrintDocumentLines(canvas, profile, kind, lines);
  }
  std::string pdf;
  if (!ReadFileBytes(scratchPdf.toStdString(), &pdf) || pdf.empty())
    throw PrintError("The printout could not be read back");
  if (!WriteFileAtomically(path, pdf)) throw PrintError(CannotCreateFileText(path));
}
