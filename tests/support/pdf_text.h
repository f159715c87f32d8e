// The text of a PDF as pdftotext lays it out, for tests that print.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <QString>

#include "text/files.h"

inline std::string PdfText(const QString& pdf) {
  const std::string txt = pdf.toStdString() + ".txt";
  EXPECT_EQ(std::system(("pdftotext -layout '" + pdf.toStdString() + "' '" + txt + "'").c_str()),
            0);
  std::string text;
  EXPECT_TRUE(ReadFileBytes(txt, &text)) << txt;
  return text;
}
