// The text of a PDF as pdftotext lays it out, for tests that print.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <QString>

#include "text/files.h"

inline std::string PdfText(const std::string& pdf) {
  const std::string txt = pdf + ".txt";
  EXPECT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
  std::string text;
  EXPECT_TRUE(ReadFileBytes(txt, &text)) << txt;
  return text;
}

inline std::string PdfText(const QString& pdf) { return PdfText(pdf.toStdString()); }
