// Replaying a captured download: the kind of the result follows the records that were stored,
// as the download hands it back.
#include <gtest/gtest.h>

#include "fake_link.h"
#include "link/capture_replay.h"
#include "rawconv/raw_records.h"

namespace {

std::string Framed(std::uint8_t header, const std::string& payload, int sumOffset = 0) {
  return std::string(1, char(header)) + payload + char(Sum8(payload) + sumOffset);
}

TEST(CaptureReplay, RefusedObservationAfterAStoredCoordinateKeepsACoordinateJob) {
  // P1, no code, N 100.000, E 200.000, Z 1.000; then an angle record whose sum is wrong.
  const std::string coordinate =
      Hex("1A 01 FF FF FF FF FF FF  FF FF FF FF FF FF FF FF  00 00 10 00 00  00 00 20 00 00"
          "00 00 00 10 00  FF");
  std::string angle = "P2";
  angle.resize(39, '\0');
  const std::string capture = Framed(0xAA, coordinate) + Framed(0xA2, angle, 1) + "\xEE";
  RawUnitState units;
  const CaptureReplay replay =
      ReplayCapture(EditionProfileFor(EditionId::Chinese), capture, CoordUnit::Metre, units);
  EXPECT_EQ(replay.Kind, DocumentKind::CoordinateJob);
  EXPECT_EQ(replay.RecordCount, 1);
  ASSERT_EQ(replay.Lines.size(), 1u);
  const PointRecord p = SplitJobLine(replay.Lines[0]);
  EXPECT_EQ(p.Name, "P1");
  EXPECT_EQ(p.N, "100.000");
  EXPECT_EQ(p.Z, "1.000");
  ASSERT_EQ(replay.Notes.size(), 1u);
  EXPECT_NE(replay.Notes[0].find("bad checksum"), std::string::npos);
}

}  // namespace
