// listingView on screen: the read-only view of an observation listing. It shows the document's own
// lines without copying them and lays out only the lines in sight, so a listing of a million
// lines (or a 50 MB file opened as one) opens at once. Whole lines can be selected and copied.
#pragma once

#include <string>
#include <vector>

#include <QAbstractScrollArea>

class ListingView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit ListingView(QWidget* parent = nullptr);

  // The lines to show (GBK bytes), owned by the caller and kept alive while shown; nullptr shows
  // nothing. Call again after the lines changed.
  void SetLines(const std::vector<std::string>* lines);
  void SetWrap(bool wrap);
  bool Wraps() const { return wrap_; }

  int LineCount() const;
  // A line as it is shown: decoded, and cut when it is very long (the document keeps it whole).
  QString LineText(int index) const;
  int FirstVisibleLine() const;

  void SelectAll();
  QString SelectedText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int LineAt(int y) const;
  void UpdateScrollBars();
  int VisibleLineCount() const;

  const std::vector<std::string>* lines_ = nullptr;
  bool wrap_ = false;
  std::size_t longestLine_ = 0;  // bytes, as shown
  int widest_ = 0;               // widest line painted so far, in pixels
  int anchor_ = -1;              // selection of whole lines, anchor_ .. caret_
  int caret_ = -1;
};
