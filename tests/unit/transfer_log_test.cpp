// The transfer log of a download and of an upload, line by line: what the dialogue did, when,
// and the bytes it read and wrote, against the fake port and the fake clock.
#include <gtest/gtest.h>

#include "fake_link.h"
#include "job/job_line.h"
#include "link/transfer_log.h"
#include "text/bytes.h"

namespace {

using Lines = std::vector<std::string>;

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }

// A point named after the first byte of its payload, as a real record names its point.
class PointRecords : public FakeRecords {
 public:
  RecordShape Append(RecordType, const std::string& payload, Lines* lines) override {
    lines->push_back(
        MakeJobLine("P" + std::to_string(int(payload[0])), "WALL", "100.000", "200.000", "10.000"));
    return RecordShape::Sound;
  }
};

std::string Trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The engine on a port that records into the log, as the window and veltran-cli run it.
struct LoggedRig {
  FakePort port;
  FakeClock clock;
  PointRecords records;
  FakeListener listener;
  Lines lines;
  TransferLog log{clock};
  RecordingLinkPort recording{port, log};
  TransferEngine engine;

  LoggedRig(TransferDirection direction, Lines jobLines)
      : lines(std::move(jobLines)),
        engine(Chinese(), Settings(direction), recording, clock, records, listener, &lines) {
    engine.SetObserver(&log);
  }
  static TransferSettings Settings(TransferDirection direction) {
    TransferSettings s;
    s.Direction = direction;
    return s;
  }
  void Feed(const std::string& bytes) { FeedEngine(engine, port, bytes); }
  void Advance(std::int64_t ms) { AdvanceEngine(engine, clock, ms); }
};

// A binary coordinate record (header 0xAA, 32 bytes) whose payload begins with `first`.
std::string Payload(int first) {
  std::string payload(32, '\x11');
  payload[0] = char(first);
  return payload;
}

// The instrument's side: a record refused for its checksum comes again and is stored; then its
// acknowledgement is lost and it comes a third time; then the end byte.
TEST(TransferLog, DownloadNamesTheRefusalTheResendsAndEveryByteWithItsTime) {
  LoggedRig rig(TransferDirection::Download, {});
  rig.engine.Start();
  const std::string p7 = Payload(7);
  const std::uint8_t sum = Sum8(p7);  // 7 + 31 * 0x11 = 0x216 -> 0x16
  ASSERT_EQ(sum, 0x16);
  rig.Feed("\xAA");
  rig.Feed(p7 + char(sum + 1));  // a wrong checksum: refused once the line is quiet (20 ms)
  rig.Advance(200);
  rig.Feed("\xAA");
  rig.Feed(p7 + char(sum));
  rig.Advance(30);
  rig.Feed("\xAA");  // the acknowledgement was lost: the same record again
  rig.Feed(p7 + char(sum));
  rig.Advance(20);
  rig.Feed("\xEE");
  rig.Advance(2000);
  ASSERT_TRUE(rig.listener.result);

  const std::string bytes = ToHex(p7);
  const std::string stored = Trimmed(MakeJobLine("P7", "WALL", "100.000", "200.000", "10.000"));
  const Lines expected = {
      "    0.000   started: download",
      "    0.000 < AA",
      "    0.000 > BB",
      "    0.000 < " + bytes + " 17",
      "    0.000   record 1 refused (binary coordinate): checksum 17, the bytes sum to 16",
      "    0.020 > FF",
      "    0.200 < AA",
      "    0.200 > BB",
      "    0.200 < " + bytes + " 16",
      "    0.200   record 1 again (binary coordinate): the instrument sent it again after its "
      "refusal",
      "    0.200   record 1 stored (binary coordinate) P7: " + stored,
      "    0.200 > 00",
      "    0.230 < AA",
      "    0.230 > BB",
      "    0.230 < " + bytes + " 16",
      "    0.230   record 2 again (binary coordinate): the same point as record 1: its "
      "acknowledgement was lost; stored again",
      "    0.230   record 2 stored (binary coordinate) P7: " + stored,
      "    0.230 > 00",
      "    0.250 < EE",
      "    2.250   ended: the instrument sent its end byte, 2 records",
  };
  EXPECT_EQ(rig.log.Lines(), expected);
}

// A record cut short is a time-out of that record; a line error and Cancel have lines of their
// own.
TEST(TransferLog, DownloadTimeOutCancelAndLineErrorEachHaveALine) {
  {
    LoggedRig rig(TransferDirection::Download, {});
    rig.engine.Start();
    rig.Feed("\xAA");
    rig.Feed(Payload(7).substr(0, 10));
    rig.Advance(200);  // quiet for the read interval: the record is short
    rig.engine.OnCancel();
    rig.Advance(2000);
    const Lines& got = rig.log.Lines();
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[4],
              "    0.200   record 1 timed out (binary coordinate): 10 of 33 bytes; refused");
    EXPECT_EQ(got[5], "    0.200 > FF");
    EXPECT_EQ(got[6], "    0.200   cancel requested");
    EXPECT_EQ(got[7], "    0.200 > EE");
    EXPECT_EQ(got.back(), "    2.200   ended: cancelled, 0 records");
  }
  {
    LoggedRig rig(TransferDirection::Download, {});
    rig.engine.Start();
    rig.clock.now += 1500;
    rig.engine.OnLineError();
    rig.Advance(4000);
    const Lines& got = rig.log.Lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], "    1.500   line error");
    EXPECT_EQ(got[2], "    5.500   ended: line error, 0 records");
  }
}

// The instrument refuses the first record's echo, asks again, confirms it, and the user cancels
// while the PC polls for the second record.
TEST(TransferLog, CancelledUploadNamesTheRefusedEchoTheResendAndTheCancel) {
  const std::string p1 = MakeJobLine("P1", "", "1.000", "2.000", "3.000");
  const std::string p2 = MakeJobLine("P2", "", "4.000", "5.000", "6.000");
  LoggedRig rig(TransferDirection::Upload, {p1, p2});
  rig.engine.Start();
  rig.Advance(100);  // the first poll
  rig.Feed("\xBB");  // binary form
  std::string sent = p1;
  sent.resize(32, '.');  // what FakeRecords sends for the line
  const std::uint8_t sum = Sum8(sent);
  rig.Feed(std::string(1, char(sum ^ 0x01)));
  rig.Advance(100);  // the pause after the refusal, then the poll
  rig.Feed("\xBB");
  rig.Feed(std::string(1, char(sum)));
  rig.engine.OnCancel();
  rig.Advance(2000);
  ASSERT_TRUE(rig.listener.result);
  EXPECT_EQ(rig.listener.result->End, TransferEnd::Cancelled);

  const std::string s = ToHex(std::string(1, char(sum)));
  const std::string wrong = ToHex(std::string(1, char(sum ^ 0x01)));
  const Lines expected = {
      "    0.000   started: upload",
      "    0.100 > AA",
      "    0.100 < BB",
      "    0.100 > " + ToHex(sent),
      "    0.100 < " + wrong,
      "    0.100   record 1 refused (binary coordinate) P1: echo " + wrong +
          ", the record sums to " + s + "; refused",
      "    0.100 > FF",
      "    0.200 > AA",
      "    0.200 < BB",
      "    0.200   record 1 again (binary coordinate) P1",
      "    0.200 > " + ToHex(sent),
      "    0.200 < " + s,
      "    0.200 > 00",
      "    0.200   record 1 sent (binary coordinate) P1: " + Trimmed(p1),
      "    0.200 > AA",
      "    0.200   cancel requested",
      "    0.200 > EE",
      "    2.200   ended: cancelled, 1 record",
  };
  EXPECT_EQ(rig.log.Lines(), expected);
}

// Lines go to the sink as they are written, so the window can show them while the dialogue runs.
TEST(TransferLog, SinkGetsEachLineAsItIsWritten) {
  FakeClock clock;
  TransferLog log(clock);
  Lines seen;
  log.SetLineSink([&](const std::string& line) { seen.push_back(line); });
  log.Note("port /dev/pts/3, 1200 baud");
  clock.now += 61234;
  log.BytesReceived(std::string("\x00\xFF", 2));
  log.BytesSent("");  // nothing went out: no line
  EXPECT_EQ(seen, Lines({"    0.000   port /dev/pts/3, 1200 baud", "   61.234 < 00 FF"}));
  EXPECT_EQ(log.Text(), "    0.000   port /dev/pts/3, 1200 baud\n   61.234 < 00 FF\n");
}

// Lines are GBK bytes; the log is UTF-8 text.
TEST(TransferLog, GbkNamesAndLinesAreWrittenAsUtf8) {
  FakeClock clock;
  TransferLog log(clock);
  TransferEvent stored{TransferEvent::Kind::RecordStored, 4, RecordType::TextCoordinate};
  stored.Lines = {MakeJobLine(Utf8ToGbk("界桩1"), Utf8ToGbk("房角"), "1.5", "2", "3")};
  log.OnTransferEvent(stored);
  EXPECT_EQ(log.Lines(), Lines({"    0.000   record 4 stored (text coordinate) 界桩1: "
                                "界桩1    房角     1.5         2           3"}));
}

}  // namespace
