/*
 * Builds a frameless, modal About dialog in one of two fixed-size layouts, chosen by the profile's
 * AboutLayout. Each layout places its labels on a bevelled panel at absolute pixel positions. A
 * press anywhere accepts the dialog, and so does the single-shot 1500 ms timer once something else
 * starts it. Label and picture fields that the chosen layout does not create stay null.
 */
#include "Unit_about.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

#include "bevel_panel.h"
#include "job/window_texts.h"
#include "screen_fonts.h"

namespace {

// Only the palette's WindowText colour changes; the geometry is absolute because the panel has no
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

TAboutBox::TAboutBox(const EditionProfile& profile, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("关于"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);

  Timer1 = new QTimer(this);
  Timer1->setInterval(1500);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &TAboutBox::Timer1Timer);

  if (profile.AboutLayout == AboutLayoutKind::Picture)
    BuildPictureLayout(profile);
  else
    BuildTitleLayout(profile);
}

void TAboutBox::BuildPictureLayout(const EditionProfile& profile) {
  const AboutTexts texts = AboutTextsFor(profile);
  // The panel takes the full 397 by 241 so that it covers the whole frameless window.
  setFixedSize(397, 241);
  Panel1 = new BevelPanel(BevelPanel::Bevel::Raised, BevelPanel::Bevel::None, 3, this);
  Panel1->SetColor(kInfoBackground);
  Panel1->setGeometry(0, 0, 397, 241);

  Image2 = new QLabel(Panel1);
  Image2->setPixmap(QPixmap(QStringLiteral(":/about/picture.png")));
  Image2->setGeometry(3, 3, 145, 235);

  // Label2 lies over the picture (x 12 to 142, inside the picture's 3 to 148), so its background
  // is made translucent to let the image show through.
  Label2 = MakeLabel(Panel1, texts.Maker, ScreenFont(ScreenFace::ArialBlack, 24), Qt::white,
                     QRect(12, 10, 130, 34));
  Label2->setAttribute(Qt::WA_TranslucentBackground);
  Label4 = MakeLabel(Panel1, texts.Product, ScreenFont(ScreenFace::ArialBlack, 29),
                     QColor(16, 52, 120), QRect(166, 16, 220, 42));
  Label1 = MakeLabel(Panel1, texts.Title, ScreenFont(ScreenFace::SongTi, 24, true), Qt::black,
                     QRect(166, 78, 222, 34));
  Label3 = MakeLabel(Panel1, texts.Series, ScreenFont(ScreenFace::HeiTi, 17), Qt::white,
                     QRect(166, 128, 200, 17));
  // The series label fills its own background so its white text stands on the blue band.
  Label3->setAutoFillBackground(true);
  QPalette seriesPalette = Label3->palette();
  seriesPalette.setColor(QPalette::Window, QColor(0, 128, 192));
  Label3->setPalette(seriesPalette);
  Version = MakeLabel(Panel1, texts.Version, ScreenFont(ScreenFace::TimesNewRoman, 19), Qt::black,
                      QRect(290, 196, 96, 26));
}

void TAboutBox::BuildTitleLayout(const EditionProfile& profile) {
  const AboutTexts texts = AboutTextsFor(profile);
  setFixedSize(343, 223);
  QPalette formPalette = palette();
  formPalette.setColor(QPalette::Window, QColor(121, 208, 251));
  setPalette(formPalette);
  setAutoFillBackground(true);

  // Only TwoTitlesOtherColour gets the cream panel; every other title layout gets the green one.
  const QColor panelColour = profile.AboutLayout == AboutLayoutKind::TwoTitlesOtherColour
                                 ? QColor(255, 240, 206)
                                 : QColor(72, 208, 171);
  Panel1 = new BevelPanel(BevelPanel::Bevel::Raised, BevelPanel::Bevel::Raised, 2, this);
  Panel1->SetColor(panelColour);
  Panel1->setGeometry(0, 0, 343, 223);

  const QFont titleFont = ScreenFont(ScreenFace::TimesNewRoman, 24, true);
  const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
  // Each centred label is 323 wide at x 10, which leaves a 10-pixel margin on both sides of the
  // 343-wide dialog.
  Label1 = MakeLabel(Panel1, texts.Title, titleFont, Qt::black, QRect(10, 48, 323, 32), centre);
  Label2 = MakeLabel(Panel1, texts.Subtitle, titleFont, Qt::black, QRect(10, 84, 323, 32), centre);
  Version = MakeLabel(Panel1, texts.Version, ScreenFont(ScreenFace::Arial, 19), Qt::black,
                      QRect(10, 146, 323, 28), centre);
}

void TAboutBox::Panel1Click() { accept(); }

void TAboutBox::Timer1Timer() { accept(); }

void TAboutBox::mousePressEvent(QMouseEvent* event) {
  // The labels and the picture pass their clicks on to here.
  event->accept();
  Panel1Click();
}
