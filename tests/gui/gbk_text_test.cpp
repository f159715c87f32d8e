// The screen conversion never changes document bytes and shows broken GBK as a replacement sign.
#include <gtest/gtest.h>

#include "app/gbk_text.h"

TEST(GbkText, RoundTripAndReplacement) {
  const std::string bytes = "\xB5\xE3\xBA\xC5 P1";
  EXPECT_EQ(GbkToQString(bytes), QString::fromUtf8("点号 P1"));
  EXPECT_EQ(QStringToGbk(QString::fromUtf8("点号 P1")), bytes);
  EXPECT_TRUE(GbkToQString("A\xB5").contains(QChar(0xFFFD)));
}
