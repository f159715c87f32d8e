/*
 * Builds the About dialog in one of two fixed-size layouts picked by the profile's AboutLayout.
 * The edition's texts come from the text catalogue and are placed on a bevelled panel, and both
 * layouts also get a small program-version line. A press anywhere accepts the dialog, and so does
 * the single-shot 1500 ms close timer once something starts it. The getters hand out the labels,
 * and any label a layout does not build stays null.
 */
#include "about_box.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

#include "bevel_panel.h"
#include "edition/text_catalogue.h"
#include "screen_fonts.h"
#include "veltran_version.h"

namespace {

// Only the palette's WindowText colour changes; placement is absolute because the panel has no
// layout manager.
QLabel* MakeLabel(QWidget* parent, const std::string& text, const QFont& font, const QColor& colour,
                  const QRect& geometry, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  label->setFont(font);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, colour);
  label->setPalette(pal);
  label->setAlignment(align);
  label->setGeometry(geometry);
  return label;
}

const QColor kInfoBackground(255, 255, 225);  // the tooltip yellow of the classic desktop

}  // namespace

AboutBox::AboutBox(const EditionProfile& profile, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("关于"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);

  closeTimer_ = new QTimer(this);
  closeTimer_->setInterval(1500);
  closeTimer_->setSingleShot(true);
  connect(closeTimer_, &QTimer::timeout, this, &AboutBox::CloseOnTimer);

  if (profile.AboutLayout == AboutLayoutKind::Picture)
    BuildPictureLayout(profile);
  else
    BuildTitleLayout(profile);
  // The program's version beside the edition's own, as --version gives both.
  const bool picture = profile.AboutLayout == AboutLayoutKind::Picture;
  // This label is created after the layout so that panel_ already exists to be its parent.
  // "veltran " and VELTRAN_VERSION are joined as adjacent literals, so the macro must expand to a
  // string literal. In the picture layout the line sits left-aligned at (166, 220); in the title
  // layout it is centred across the 323-pixel width at y 200.
  programVersionLabel_ =
      MakeLabel(panel_, "veltran " VELTRAN_VERSION, ScreenFont(ScreenFace::Arial, 12),
                QColor(64, 64, 64), picture ? QRect(166, 220, 120, 16) : QRect(10, 200, 323, 16),
                picture ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignHCenter | Qt::AlignVCenter);
}

void AboutBox::BuildPictureLayout(const EditionProfile& profile) {
  setFixedSize(397, 241);
  panel_ = new BevelPanel(BevelPanel::Bevel::Raised, BevelPanel::Bevel::None, 3, this);
  panel_->SetColor(kInfoBackground);
  panel_->setGeometry(0, 0, 397, 241);

  picture_ = new QLabel(panel_);
  picture_->setPixmap(QPixmap(QStringLiteral(":/about/picture.png")));
  picture_->setGeometry(3, 3, 145, 235);

  // In this layout subtitleLabel_ carries the maker's name over the picture, so its background is
  // translucent.
  subtitleLabel_ =
      MakeLabel(panel_, Text(profile, TextId::AboutMaker), ScreenFont(ScreenFace::ArialBlack, 24),
                Qt::white, QRect(12, 10, 130, 34));
  subtitleLabel_->setAttribute(Qt::WA_TranslucentBackground);
  productLabel_ =
      MakeLabel(panel_, Text(profile, TextId::AboutProduct), ScreenFont(ScreenFace::ArialBlack, 29),
                QColor(16, 52, 120), QRect(166, 16, 220, 42));
  titleLabel_ =
      MakeLabel(panel_, Text(profile, TextId::AboutTitle), ScreenFont(ScreenFace::SongTi, 24, true),
                Qt::black, QRect(166, 78, 222, 34));
  seriesLabel_ = MakeLabel(panel_, Text(profile, TextId::AboutSeries),
                           ScreenFont(ScreenFace::HeiTi, 17), Qt::white, QRect(166, 128, 200, 17));
  // The label fills its own background so its white text stands on the blue band.
  seriesLabel_->setAutoFillBackground(true);
  QPalette seriesPalette = seriesLabel_->palette();
  seriesPalette.setColor(QPalette::Window, QColor(0, 128, 192));
  seriesLabel_->setPalette(seriesPalette);
  versionLabel_ = MakeLabel(panel_, profile.VersionText, ScreenFont(ScreenFace::TimesNewRoman, 19),
                            Qt::black, QRect(290, 196, 96, 26));
}

void AboutBox::BuildTitleLayout(const EditionProfile& profile) {
  setFixedSize(343, 223);
  QPalette formPalette = palette();
  formPalette.setColor(QPalette::Window, QColor(121, 208, 251));
  setPalette(formPalette);
  setAutoFillBackground(true);

  // Only TwoTitlesOtherColour gets the cream panel; any other title layout gets the green one.
  const QColor panelColour = profile.AboutLayout == AboutLayoutKind::TwoTitlesOtherColour
                                 ? QColor(255, 240, 206)
                                 : QColor(72, 208, 171);
  panel_ = new BevelPanel(BevelPanel::Bevel::Raised, BevelPanel::Bevel::Raised, 2, this);
  panel_->SetColor(panelColour);
  panel_->setGeometry(0, 0, 343, 223);

  const QFont titleFont = ScreenFont(ScreenFace::TimesNewRoman, 24, true);
  const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
  // The labels span 323 pixels from x 10, which leaves a 10-pixel margin on each side of the
  // 343-wide window, and their text is centred.
  titleLabel_ = MakeLabel(panel_, Text(profile, TextId::AboutTitle), titleFont, Qt::black,
                          QRect(10, 48, 323, 32), centre);
  subtitleLabel_ = MakeLabel(panel_, Text(profile, TextId::AboutSubtitle), titleFont, Qt::black,
                             QRect(10, 84, 323, 32), centre);
  versionLabel_ = MakeLabel(panel_, profile.VersionText, ScreenFont(ScreenFace::Arial, 19),
                            Qt::black, QRect(10, 146, 323, 28), centre);
}

void AboutBox::Dismiss() { accept(); }

void AboutBox::CloseOnTimer() { accept(); }

void AboutBox::mousePressEvent(QMouseEvent* event) {
  // The labels and the picture pass their clicks on to here.
  event->accept();
  Dismiss();
}
