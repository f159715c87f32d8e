// The About box of each edition: its texts and picture, and how it closes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "app/about_box.h"
#include "veltran_version.h"
#include "window_fixture.h"

namespace {

class AboutBoxEdition : public ::testing::TestWithParam<EditionId> {};

TEST_P(AboutBoxEdition, ShowsTheEditionsVersionAndLayout) {
  const EditionProfile& p = EditionProfileFor(GetParam());
  // Each test is run once for each EditionId it is given, and every value is read from that
  // edition's profile.
  AboutBox box(p);
  EXPECT_EQ(box.versionLabel()->text().toStdString(), p.VersionText);
  // The program's version as --version says it, in the box.
  const std::string line = VeltranVersionLine("veltran", p.DirName, p.VersionText);
  EXPECT_EQ(box.programVersionLabel()->text().toStdString(), "veltran " VELTRAN_VERSION);
  // Checking from position 0 means the --version line must begin with the label's text followed by
  // " (".
  EXPECT_EQ(line.rfind(box.programVersionLabel()->text().toStdString() + " (", 0), 0u) << line;
  // The edition's version text must come after ", " and just before a closing parenthesis, so the
  // line reads the program version, then the edition's version in parentheses.
  EXPECT_NE(line.find(std::string(", ") + p.VersionText + ")"), std::string::npos) << line;
  EXPECT_TRUE(box.rect().contains(box.programVersionLabel()->geometry()));
  // Building the box leaves its close timer stopped, so the timer only ever runs when someone
  // starts it.
  EXPECT_FALSE(box.closeTimer()->isActive());
  EXPECT_EQ(box.closeTimer()->interval(), 1500);
  // The Chinese edition is the only one with a picture and the larger size; every other edition
  // has no picture.
  if (GetParam() == EditionId::Chinese) {
    EXPECT_EQ(box.size(), QSize(397, 241));
    ASSERT_NE(box.picture(), nullptr);
    EXPECT_EQ(box.picture()->pixmap().size(), QSize(145, 235));
    EXPECT_EQ(box.subtitleLabel()->text(), "VORK");
    EXPECT_EQ(box.productLabel()->text(), "TAVIK");
    EXPECT_EQ(box.titleLabel()->text(), QString::fromUtf8("全站仪通讯软件"));
  } else {
    EXPECT_EQ(box.size(), QSize(343, 223));
    EXPECT_EQ(box.picture(), nullptr);
    EXPECT_EQ(box.titleLabel()->text(), "Total Station ");
    EXPECT_EQ(box.subtitleLabel()->text(), "Communication Software");
  }
}

TEST_P(AboutBoxEdition, TheTimerOrAClickClosesIt) {
  const EditionProfile& p = EditionProfileFor(GetParam());
  {
    // Each case builds its own box so the first one's result cannot carry over into the second.
    AboutBox box(p);
    box.closeTimer()->setInterval(1);  // its 1500 ms are checked above; here only that it closes
    box.closeTimer()->start();
    // exec only returns once the timer's timeout has accepted the dialog.
    EXPECT_EQ(box.exec(), QDialog::Accepted);
  }
  {
    AboutBox box(p);
    box.show();
    // The click is only sent once the window is exposed, so the label is really on screen to
    // receive it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.versionLabel(), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
  }
}

VELTRAN_ALL_EDITIONS(AboutBoxEdition);

}  // namespace
