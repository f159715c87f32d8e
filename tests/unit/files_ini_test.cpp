// Whole-file helpers and INI sections that leave the rest of a file alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "link/record_types.h"
#include "text/files.h"
#include "text/ini_text.h"

namespace {

TEST(Files, SplitLinesLikeATextLoader) {
  EXPECT_EQ(SplitLines(""), std::vector<std::string>{});
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(JoinLinesCrLf({"a", ""}), "a\r\n\r\n");
}

TEST(Files, AtomicWriteReplacesAndFailsCleanly) {
  auto dir = std::filesystem::temp_directory_path() / "veltran-files-test";
  std::filesystem::create_directories(dir);
  std::string path = (dir / "job.BDT").string();
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  ASSERT_TRUE(WriteFileAtomically(path, "new\r\n"));
  std::string back;
  ASSERT_TRUE(ReadFileBytes(path, &back));
  EXPECT_EQ(back, "new\r\n");
  EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "x.BDT").string(), "x"));
  EXPECT_FALSE(ReadFileBytes((dir / "missing.BDT").string(), &back));
  std::filesystem::remove_all(dir);
}

TEST(IniText, ReplacesOneSectionAndKeepsTheRest) {
  const std::string file =
      "[ComPort1]\r\nPort=ttyS0\r\nBaudRate=1200\r\n\r\n[UserDefFormat1]\r\nDefName=x\r\n";
  std::string out = ReplaceIniSection(file, "ComPort1", {{"Port", "ttyUSB0"}, {"BaudRate", "9600"}});
  EXPECT_EQ(out, "[ComPort1]\r\nPort=ttyUSB0\r\nBaudRate=9600\r\n\r\n[UserDefFormat1]\r\nDefName=x\r\n");
  std::string added = ReplaceIniSection("[UserDefFormat1]\nDefName=x", "ComPort1", {{"Port", "a"}});
  EXPECT_EQ(added, "[UserDefFormat1]\nDefName=x\r\n[ComPort1]\r\nPort=a\r\n");
  auto keys = ReadIniSection(out, "ComPort1");
  EXPECT_EQ(keys["Port"], "ttyUSB0");
  EXPECT_EQ(keys.count("DefName"), 0u);
  EXPECT_TRUE(ReadIniSection(out, "Missing").empty());
}

TEST(RecordTypes, TableDependsOnTheEdition) {
  RecordTypeEntry e{};
  const auto& chinese = EditionProfileFor(EditionId::Chinese);
  const auto& early = EditionProfileFor(EditionId::EarlyEnglish);
  ASSERT_TRUE(LookupRecordType(chinese, 0xA8, &e));
  EXPECT_EQ(e.Type, RecordType::RawObservation);
  EXPECT_EQ(e.PayloadLength, 42);
  EXPECT_FALSE(LookupRecordType(early, 0xA8, &e));
  ASSERT_TRUE(LookupRecordType(early, 0x06, &e));
  EXPECT_EQ(e.PayloadLength, 53);
  EXPECT_FALSE(LookupRecordType(chinese, 0x55, &e));
  EXPECT_TRUE(IsCoordinateRecord(RecordType::TextCoordinate));
  EXPECT_FALSE(IsCoordinateRecord(RecordType::BinaryObservation));
}

}  // namespace
