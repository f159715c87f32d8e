#include "qtprint/pdf_printout.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>

#include "qtprint/qt_print_canvas.h"
#include "text/files.h"

PrintoutPages A4Pages() {
  // The PDF writer's own margins and resolution, as the printout has always had them.
  QBuffer unused;
  QPdfWriter writer(&unused);
  writer.setPageSize(QPageSize(QPageSize::A4));
  return {writer.pageLayout(), writer.resolution()};
}

Printout RenderPrintout(const PrintoutPages& pages, const EditionProfile& profile,
                        DocumentKind kind, const std::vector<std::string>& lines,
                        const std::string& title, PrintProgress* progress) {
  if (lines.empty()) return {PrintoutEnd::NothingToPrint, {}};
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
  if (!finished) return {PrintoutEnd::Stopped, {}};
  if (pdf.data().isEmpty()) throw PrintError("The printout could not be made");
  return {PrintoutEnd::Done, pdf.data()};
}

PrintoutEnd PrintPdfFile(const std::string& path, const EditionProfile& profile, DocumentKind kind,
                         const std::vector<std::string>& lines, const std::string& title) {
  const Printout printout = RenderPrintout(A4Pages(), profile, kind, lines, title);
  if (printout.End != PrintoutEnd::Done) return printout.End;
  if (!WriteFileAtomically(path, printout.Pdf.toStdString())) return PrintoutEnd::CannotCreateFile;
  return PrintoutEnd::Done;
}
