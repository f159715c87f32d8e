// Files read back whole by tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "text/files.h"

// The file's bytes; a file that cannot be read fails the test.
inline std::string FileText(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(path, &bytes)) << path;
  return bytes;
}

// The file's bytes, or none where there is no file (yet): a program's output while it runs.
inline std::string FileOrEmpty(const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, &bytes)) bytes.clear();
  return bytes;
}
