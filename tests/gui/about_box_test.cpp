// The About box of each edition: its texts and picture, and how it closes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "app/Unit_about.h"
#include "window_fixture.h"

namespace {

class AboutBox : public ::testing::TestWithParam<EditionId> {};

TEST_P(AboutBox, ShowsTheEditionsVersionAndLayout) {
  const EditionProfile& p = EditionProfileFor(GetParam());
  TAboutBox box(p);
  EXPECT_EQ(box.Version->text().toStdString(), p.VersionText);
  EXPECT_FALSE(box.Timer1->isActive());
  EXPECT_EQ(box.Timer1->interval(), 1500);
  if (GetParam() == EditionId::Chinese) {
    EXPECT_EQ(box.size(), QSize(397, 241));
    ASSERT_NE(box.Image2, nullptr);
    EXPECT_EQ(box.Image2->pixmap().size(), QSize(145, 235));
    EXPECT_EQ(box.Label2->text(), "VORK");
    EXPECT_EQ(box.Label4->text(), "TAVIK");
    EXPECT_EQ(box.Label1->text(), QString::fromUtf8("全站仪通讯软件"));
  } else {
    EXPECT_EQ(box.size(), QSize(343, 223));
    EXPECT_EQ(box.Image2, nullptr);
    EXPECT_EQ(box.Label1->text(), "Total Station ");
    EXPECT_EQ(box.Label2->text(), "Communication Software");
  }
}

TEST_P(AboutBox, TheTimerOrAClickClosesIt) {
  const EditionProfile& p = EditionProfileFor(GetParam());
  {
    TAboutBox box(p);
    box.Timer1->setInterval(1);  // its 1500 ms are checked above; here only that it closes
    box.Timer1->start();
    EXPECT_EQ(box.exec(), QDialog::Accepted);
  }
  {
    TAboutBox box(p);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.Version, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
  }
}

VELTRAN_ALL_EDITIONS(AboutBox);

}  // namespace
