/*
 * QtPrintCanvas carries out the printout layout on a paged Qt device: each text arrives as GBK
 * bytes, is converted to Unicode at every call, and is measured and drawn in the device's units.
 * BeginDoc starts the painter, NewPage adds pages, and EndDoc or AbortDoc ends it; the destructor
 * ends a painter that is still active.
 */
#include "qtprint/qt_print_canvas.h"

#include <QPagedPaintDevice>
#include <QPrinter>

#include "qtprint/gbk_text.h"

QFont PrintoutFont() {
  QFont font(QStringLiteral("WenQuanYi Zen Hei Mono"), 10);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setKerning(false);
  return font;
}

// font_ is built for the device and declared before metrics_, so the metrics measure in the same
// device units the painter draws in.
QtPrintCanvas::QtPrintCanvas(QPagedPaintDevice& device, const QFont& font)
    : device_(device), font_(font, &device), metrics_(font_, &device) {}

QtPrintCanvas::~QtPrintCanvas() {
  if (painter_.isActive()) painter_.end();
}

int QtPrintCanvas::PageWidth() const { return device_.width(); }

int QtPrintCanvas::PageHeight() const { return device_.height(); }

int QtPrintCanvas::TextWidth(const std::string& text) const {
  return metrics_.horizontalAdvance(GbkToQString(text));
}

int QtPrintCanvas::TextHeight(const std::string& text) const {
  return metrics_.size(Qt::TextSingleLine, GbkToQString(text)).height();
}

void QtPrintCanvas::BeginDoc() {
  if (!painter_.begin(&device_)) throw PrintError("The printer cannot start the printout");
  painter_.setFont(font_);
  painter_.setPen(Qt::black);
}

void QtPrintCanvas::DrawText(int x, int y, const std::string& text) {
  if (text.empty()) return;
  // The layout places the top of the text; Qt places the baseline.
  painter_.drawText(x, y + metrics_.ascent(), GbkToQString(text));
}

void QtPrintCanvas::NewPage() {
  if (!device_.newPage()) throw PrintError("The printer cannot start a new page");
}

void QtPrintCanvas::EndDoc() {
  if (!painter_.isActive()) return;
  const bool ended = painter_.end();
  const auto* printer = dynamic_cast<const QPrinter*>(&device_);
  // A QPrinter can report an error through its state even when the painter ends without one.
  if (!ended || (printer && printer->printerState() == QPrinter::Error))
    throw PrintError("The printer reported an error while printing");
}

void QtPrintCanvas::AbortDoc() {
  if (!painter_.isActive()) return;
  // A printer that can abort drops the job here; what a device still writes on end() is
  // discarded by whoever made it.
  if (auto* printer = dynamic_cast<QPrinter*>(&device_)) printer->abort();
  painter_.end();
}
