// The printer canvas over QPainter on a printer or PDF device, and the font of every printout.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "job/print_layout.h"

class QPagedPaintDevice;

// A fixed-pitch font that also has Chinese glyphs two columns wide, so that the column header
// stands over the fields of a job line whatever its names hold.
QFont PrintoutFont();

// Draws document bytes (GBK) on the device's printable area, in its device units. Failures of the
// device throw PrintError.
class QtPrintCanvas : public PrintCanvas {
 public:
  QtPrintCanvas(QPagedPaintDevice& device, const QFont& font);
  ~QtPrintCanvas() override;

  int PageWidth() const override;
  int PageHeight() const override;
  int TextWidth(const std::string& text) const override;
  int TextHeight(const std::string& text) const override;
  void BeginDoc() override;
  void DrawText(int x, int y, const std::string& text) override;
  void NewPage() override;
  void EndDoc() override;
  void AbortDoc() override;

 private:
  QPagedPaintDevice& device_;
  QFont font_;
  QFontMetrics metrics_;
  QPainter painter_;
};
