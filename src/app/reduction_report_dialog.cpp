// The reduction report window: the report in a read-only text box, Save and Close.
#include "app/reduction_report_dialog.h"

#include <algorithm>

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/gbk_text.h"
#include "app/ui_services.h"
#include "app/window_text.h"
#include "edition/text_catalogue.h"
#include "job/dialog_filter.h"
#include "job/file_error_texts.h"
#include "text/files.h"

// `report_` keeps the bytes as given, so SaveReport writes exactly what the reduction produced,
// while the view shows only their decoded text.
ReductionReportDialog::ReductionReportDialog(const EditionProfile& profile, std::string report,
                                             QString fileName, UiServices& ui, QWidget* parent)
    : QDialog(parent),
      profile_(profile),
      report_(std::move(report)),
      fileName_(std::move(fileName)),
      ui_(ui) {
  setObjectName(QStringLiteral("reductionReportDialog"));
  setWindowTitle(Utf8(Text(profile_, TextId::ReductionReportTitle)));
  setSizeGripEnabled(true);

  view_ = new QPlainTextEdit(this);
  view_->setObjectName(QStringLiteral("reportView"));
  view_->setReadOnly(true);
  view_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The report lines up its figures in columns; a fixed-pitch face keeps them so.
  view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Decoding happens here for display only; `report_` is not changed.
  view_->setPlainText(GbkToQString(report_));

  saveButton_ = new QPushButton(Utf8(Text(profile_, TextId::ReductionReportSave)), this);
  saveButton_->setObjectName(QStringLiteral("saveReportButton"));
  closeButton_ = new QPushButton(Utf8(Text(profile_, TextId::TransferClose)), this);
  closeButton_->setObjectName(QStringLiteral("closeReportButton"));
  // As the default button, Close is what Enter presses.
  closeButton_->setDefault(true);
  // Save leaves the dialog open, so the report can be saved more than once.
  connect(saveButton_, &QPushButton::clicked, this, [this] { SaveReport(); });
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(saveButton_);
  buttons->addStretch(1);
  buttons->addWidget(closeButton_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(view_, 1);
  column->addLayout(buttons);
  // Room for the report's longest lines (about a hundred signs), as far as the screen allows.
  const int columns = view_->fontMetrics().horizontalAdvance(QString(104, QLatin1Char('0')));
  // Without a parent, a 1024 by 768 screen is assumed.
  const QRect screen = parent ? parent->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  // On a 1024 by 768 screen, the width is at most 921 (90 percent) and the height is min(520, 614)
  // = 520, so a roomy screen still gets 520 pixels of height.
  resize(std::min(columns + 40, screen.width() * 9 / 10), std::min(520, screen.height() * 4 / 5));
}

void ReductionReportDialog::SaveReport() {
  UiServices::FileDialogRequest request;
  request.Title = Utf8(Text(profile_, TextId::ReductionReportSaveTitle));
  request.Filters = ParseDialogFilter(Text(profile_, TextId::ReductionReportFilter));
  request.FileName = fileName_;
  const auto choice = ui_.SaveFileName(this, request);
  // A cancelled dialog or an empty path writes nothing and reports nothing.
  if (!choice || choice->Path.isEmpty()) return;
  // The raw GBK bytes go to the file whole; if the write fails, the error names the chosen path.
  if (!WriteFileAtomically(ToPath(choice->Path), report_))
    ui_.ReportError(this, CannotCreateFileText(choice->Path.toStdString()));
}
