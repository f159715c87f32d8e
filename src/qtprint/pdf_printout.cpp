#include "qtprint/pdf_printout.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>

#include "job/file_error_texts.h"
#include "qtprint/qt_print_canvas.h"
#include "text/files.h"

PrintoutPages A4Pages() {
  // The PDF writer's own margins and resolution, as the printout has always had them.
  QBuffer unused;
  QPdfWriter writer(&unused);
  writer.setPageSize(QPageSize(QPageSize::A4));
  return {writer.pageLayout(), writer.resolution()};
}

std::optional<QByteArray> RenderPrintout(const PrintoutPages& pages, const EditionProfile& profile,
                                         DocumentKind kind, const std::vector<std::string>& lines,
                                         const std::string& title, PrintProgress* progress) {
  if (lines.empty()) throw PrintError("There is nothing to print");
  // The PDF is made in memory and goes anywhere only when it is complete: a failed, stopped or
  // killed printout leaves neither a partial file nor a partial job in a printer queue. The
  // writer makes the same pages as a QPrinter of the same page layout and resolution would.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  bool finished = false;
  {
    QPdfWriter writer(&pdf);
    writer.setResolution(pages.Resolution);
    writer.setPageLayout(pages.Layout);
    writer.setTitle(QString::fromStdString(title));
    QtPrintCanvas canvas(writer, PrintoutFont());
    finished = PrintDocumentLines(canvas, profile, kind, lines, progress);
  }
  if (!finished) return std::nullopt;
  if (pdf.data().isEmpty()) throw PrintError("The printout could not be made");
  return pdf.data();
}

void PrintPdfFile(const std::string& path, const EditionProfile& profile, DocumentKind kind,
                  const std::vector<std::string>& lines, const std::string& title) {
  const std::optional<QByteArray> pdf = RenderPrintout(A4Pages(), profile, kind, lines, title);
  if (!pdf) throw PrintError("The printout was stopped");
  if (!WriteFileAtomically(path, pdf->toStdString())) throw PrintError(CannotCreateFileText(path));
}
