// The transfer log of a download and of an upload, line by line: what the dialogue did, when,
// and the bytes it read and wrote, against the fake port and the fake clock.
#include <gtest/gtest.h>

#include "fake_link.h"
#include "job/job_line.h"
#include "link/transfer_log.h"
#include "text/bytes.h"

namespace {

using Lines = std::vector<std::string>;

// The engine in LoggedRig runs under the Chinese profile while its log is written under English(),
// so the log's language comes from the log's own profile.
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }

// A point named after the first byte of its payload, as a real record names its point.
class PointRecords : public FakeRecords {
 public:
  // Names the point "P" plus the first payload byte in decimal (a first byte of 7 gives "P7") and
  // always answers Sound, so no damaged path is taken here.
  RecordShape Append(RecordType, const std::string& payload, Lines* lines) override {
    lines->push_back(
        MakeJobLine("P" + std::to_string(int(payload[0])), "WALL", "100.000", "200.000", "10.000"));
    return RecordShape::Sound;
  }
};

// Strips trailing blanks, because the log shows each job line without its padding.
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
  TransferLog log{English(), clock};
  // Every byte the engine reads or writes passes through this port, and the log writes those bytes
  // as "<" and ">" lines.
  RecordingLinkPort recording{port, log};
  TransferEngine engine;

  // `lines` is moved in before the engine takes its address; for an upload those are the job lines
  // to send.
  LoggedRig(TransferDirection direction, Lines jobLines)
      : lines(std::move(jobLines)),
        engine(Chinese(), Settings(direction), recording, clock, records, listener, &lines) {
    // As the observer, the log receives the engine's events and writes them among the byte lines.
    engine.SetObserver(&log);
  }
  // Only the direction is set; every other setting keeps its default.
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
  // Holds the payload only: the header byte 0xAA and the checksum are fed separately, making 33
  // bytes after the header.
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
  // The checksum is one too high (0x17 against 0x16), which the refusal line names.
  rig.Feed(p7 + char(sum + 1));  // a wrong checksum: refused once the line is quiet (20 ms)
  // The FF goes out once the line has been quiet for 20 ms, so it is stamped 0.020.
  rig.Advance(200);
  rig.Feed("\xAA");
  rig.Feed(p7 + char(sum));
  rig.Advance(30);
  // After 30 ms this third copy is stamped 0.230.
  rig.Feed("\xAA");  // the acknowledgement was lost: the same record again
  rig.Feed(p7 + char(sum));
  rig.Advance(20);
  rig.Feed("\xEE");
  // The end byte came at 0.250 and the ended line is written 2000 ms later, at 2.250.
  rig.Advance(2000);
  ASSERT_TRUE(rig.listener.result);

  const std::string bytes = ToHex(p7);
  const std::string stored = Trimmed(MakeJobLine("P7", "WALL", "100.000", "200.000", "10.000"));
  // The resend after a refusal stays record 1. The copy after a lost acknowledgement becomes
  // record 2 and is stored again, so the end counts 2 records.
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
    // Ten payload bytes against 33 expected, payload and checksum together.
    rig.Feed(Payload(7).substr(0, 10));
    rig.Advance(200);  // quiet for the read interval: the record is short
    rig.engine.OnCancel();
    rig.Advance(2000);
    const Lines& got = rig.log.Lines();
    // The first four lines are started, "< AA", "> BB" and the ten bytes, so the time-out is the
    // fifth.
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[4],
              "    0.200   record 1 timed out (binary coordinate): 10 of 33 bytes; refused");
    EXPECT_EQ(got[5], "    0.200 > FF");
    EXPECT_EQ(got[6], "    0.200   cancel requested");
    // The end byte goes out at once on Cancel, and the ended line follows 2 s later.
    EXPECT_EQ(got[7], "    0.200 > EE");
    EXPECT_EQ(got.back(), "    2.200   ended: cancelled, 0 records");
  }
  {
    LoggedRig rig(TransferDirection::Download, {});
    rig.engine.Start();
    // The clock is moved without running the engine, so the line error is stamped 1.500 and
    // nothing is logged between.
    rig.clock.now += 1500;
    rig.engine.OnLineError();
    rig.Advance(4000);
    const Lines& got = rig.log.Lines();
    // Only three lines appear: started, line error, ended.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], "    1.500   line error");
    // The ended line comes 4000 ms after the line error, at 5.500.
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
  // The sum is worked out over the same '.'-padded 32 bytes that FakeRecords sends.
  sent.resize(32, '.');  // what FakeRecords sends for the line
  const std::uint8_t sum = Sum8(sent);
  // Flipping the lowest bit makes the echo differ from the sum for every value of `sum`.
  rig.Feed(std::string(1, char(sum ^ 0x01)));
  // The 100 ms pause after the refusal ends with the next poll, stamped 0.200.
  rig.Advance(100);  // the pause after the refusal, then the poll
  rig.Feed("\xBB");
  rig.Feed(std::string(1, char(sum)));
  // Cancel comes after record 1 is confirmed and its next poll has gone out, so the end counts 1
  // record.
  rig.engine.OnCancel();
  rig.Advance(2000);
  ASSERT_TRUE(rig.listener.result);
  EXPECT_EQ(rig.listener.result->End, TransferEnd::Cancelled);

  const std::string s = ToHex(std::string(1, char(sum)));
  const std::string wrong = ToHex(std::string(1, char(sum ^ 0x01)));
  // In an upload the "again" line carries the point name and no reason.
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
  TransferLog log(English(), clock);
  Lines seen;
  log.SetLineSink([&](const std::string& line) { seen.push_back(line); });
  // Note writes free text under the current time.
  log.Note("port /dev/pts/3, 1200 baud");
  // 61234 ms shows as "61.234", right-aligned in the same nine characters as "0.000".
  clock.now += 61234;
  log.BytesReceived(std::string("\x00\xFF", 2));
  log.BytesSent("");  // nothing went out: no line
  EXPECT_EQ(seen, Lines({"    0.000   port /dev/pts/3, 1200 baud", "   61.234 < 00 FF"}));
  // Text joins the lines, each ending in a newline, the last one included.
  EXPECT_EQ(log.Text(), "    0.000   port /dev/pts/3, 1200 baud\n   61.234 < 00 FF\n");
}

// Lines are GBK bytes; the log is UTF-8 text.
TEST(TransferLog, GbkNamesAndLinesAreWrittenAsUtf8) {
  FakeClock clock;
  TransferLog log(English(), clock);
  TransferEvent stored{TransferEvent::Kind::RecordStored, 4, RecordType::TextCoordinate};
  // Name and code are given in GBK; the log line shows them as UTF-8 in the job line's columns.
  stored.Lines = {MakeJobLine(Utf8ToGbk("界桩1"), Utf8ToGbk("房角"), "1.5", "2", "3")};
  log.OnTransferEvent(stored);
  EXPECT_EQ(log.Lines(), Lines({"    0.000   record 4 stored (text coordinate) 界桩1: "
                                "界桩1    房角     1.5         2           3"}));
}

// Every line the log writes of its own, in the Chinese edition and in both English editions: the
// Chinese log takes the Chinese texts, the English ones stay word for word what they were.
TEST(TransferLog, EachEventIsWrittenInTheEditionsLanguage) {
  using K = TransferEvent::Kind;
  using R = TransferReason;
  const std::string p7 = MakeJobLine("P7", "WALL", "100.000", "200.000", "10.000");
  const std::string p7Shown = Trimmed(p7);
  // Builds an event whose reason is carried in `Why`, with its numbers and text.
  auto event = [](K kind, int record, RecordType type, Lines lines, TransferWhy why) {
    TransferEvent e{kind, record, type, std::move(lines)};
    e.Why = std::move(why);
    return e;
  };
  // For Ended events the second field is the record count, and `End` picks the wording.
  auto ended = [](TransferEnd end, int records) {
    TransferEvent e{K::Ended, records};
    e.End = end;
    return e;
  };
  const auto BC = RecordType::BinaryCoordinate;
  struct Case {
    const char* name;
    TransferEvent event;
    std::string chinese;
    std::string english;
  };
  const std::vector<Case> cases = {
      {"startedDownload", event(K::Started, 0, BC, {}, {R::Download}), "开始：下载",
       "started: download"},
      {"startedUpload", event(K::Started, 0, BC, {}, {R::Upload}), "开始：上传", "started: upload"},
      {"storedWithName", event(K::RecordStored, 4, RecordType::TextCoordinate, {p7}, {}),
       "第 4 条记录已接收（文本坐标） P7：" + p7Shown,
       "record 4 stored (text coordinate) P7: " + p7Shown},
      {"storedObservationLines",
       event(K::RecordStored, 2, RecordType::BinaryObservation, {"  PT# A1  ", "  ID X"}, {}),
       "第 2 条记录已接收（二进制观测）：  PT# A1 |   ID X",
       "record 2 stored (binary observation):   PT# A1 |   ID X"},
      {"sent", event(K::RecordSent, 1, BC, {p7}, {}),
       "第 1 条记录已发送（二进制坐标） P7：" + p7Shown,
       "record 1 sent (binary coordinate) P7: " + p7Shown},
      {"againAfterRefusal", event(K::Resent, 1, BC, {}, {R::SentAgainAfterRefusal}),
       "第 1 条记录重发（二进制坐标）：拒收后全站仪重发了该记录",
       "record 1 again (binary coordinate): the instrument sent it again after its refusal"},
      {"againUploadWithoutReason", event(K::Resent, 3, BC, {p7}, {}),
       "第 3 条记录重发（二进制坐标） P7", "record 3 again (binary coordinate) P7"},
      {"acknowledgementLost", event(K::Resent, 2, BC, {}, {R::AcknowledgementLost, 1}),
       "第 2 条记录重发（二进制坐标）：与第 1 条记录为同一点：确认信号丢失，再次存储",
       "record 2 again (binary coordinate): the same point as record 1: its acknowledgement was "
       "lost; stored again"},
      {"wrongSum", event(K::Refused, 1, BC, {}, {R::WrongSum, 0x17, 0x16}),
       "第 1 条记录被拒收（二进制坐标）：校验和为 17，数据累加和为 16",
       "record 1 refused (binary coordinate): checksum 17, the bytes sum to 16"},
      {"oneByteBehind",
       event(K::Refused, 5, RecordType::RawObservation, {}, {R::BytesBehindSum, 1}),
       "第 5 条记录被拒收（原始观测）：校验和字节后多出 1 字节",
       "record 5 refused (raw observation): 1 byte behind its checksum byte"},
      {"bytesBehind",
       event(K::Refused, 5, RecordType::StationObservation, {}, {R::BytesBehindSum, 3}),
       "第 5 条记录被拒收（测站观测）：校验和字节后多出 3 字节",
       "record 5 refused (station observation): 3 bytes behind its checksum byte"},
      {"fieldsDamaged",
       event(K::Refused, 2, RecordType::AngleObservation, {}, {R::FieldsDamaged, 0, 0, "X"}),
       "第 2 条记录被拒收（角度观测）：校验和相符，但X",
       "record 2 refused (angle observation): its checksum matches, but X"},
      {"bytesForRequest", event(K::Refused, 0, BC, {}, {R::BytesForRequest, 2}),
       "第 0 条记录被拒收（二进制坐标）：收到 2 字节而非请求，拒收",
       "record 0 refused (binary coordinate): 2 bytes in place of a request; refused"},
      {"bytesForEcho",
       event(K::Refused, 1, RecordType::DistanceObservation, {}, {R::BytesForEcho, 4}),
       "第 1 条记录被拒收（距离观测）：收到 4 字节而非回送的校验和，拒收",
       "record 1 refused (distance observation): 4 bytes in place of the echo; refused"},
      {"requestForEcho",
       event(K::Refused, 1, RecordType::CoordinateObservation, {}, {R::RequestForEcho}),
       "第 1 条记录被拒收（坐标观测）：收到请求而非回送的校验和，重发该记录",
       "record 1 refused (coordinate observation): a request in place of the echo; the record "
       "goes again"},
      {"noEcho", event(K::Refused, 1, BC, {p7}, {R::NoEcho}),
       "第 1 条记录被拒收（二进制坐标） P7：未回送校验和，拒收",
       "record 1 refused (binary coordinate) P7: no echo; refused"},
      {"wrongEcho", event(K::Refused, 1, BC, {p7}, {R::WrongEcho, 0xA5, 0x0B}),
       "第 1 条记录被拒收（二进制坐标） P7：回送的校验和为 A5，记录累加和为 0B，拒收",
       "record 1 refused (binary coordinate) P7: echo A5, the record sums to 0B; refused"},
      {"recordShort", event(K::TimedOut, 1, BC, {}, {R::RecordShort, 10, 33}),
       "第 1 条记录超时（二进制坐标）：应收 33 字节，只收到 10 字节，拒收",
       "record 1 timed out (binary coordinate): 10 of 33 bytes; refused"},
      {"noAnswerWaits", event(K::TimedOut, 0, BC, {}, {R::NoAnswerWaits, 10}),
       "超时：全站仪 10 秒无应答，继续等待",
       "time-out: no answer from the instrument for 10 s; still waiting"},
      {"noAnswerEnds", event(K::TimedOut, 0, BC, {}, {R::NoAnswerEnds, 60}),
       "超时：全站仪 60 秒无应答，上传结束",
       "time-out: no answer from the instrument for 60 s; the upload ends"},
      {"notSendable", event(K::NotSendable, 3, BC, {}, {R::None, 0, 0, "P3: N"}),
       "第 3 条记录未发送：P3: N", "record 3 not sent: P3: N"},
      {"cancel", event(K::CancelRequested, 0, BC, {}, {}), "请求取消", "cancel requested"},
      {"lineError", event(K::LineError, 0, BC, {}, {}), "通讯线路错误", "line error"},
      {"endedByInstrument", ended(TransferEnd::InstrumentEnded, 1),
       "结束：全站仪发送了结束符，共 1 条记录",
       "ended: the instrument sent its end byte, 1 record"},
      {"endedAllSent", ended(TransferEnd::AllSent, 12), "结束：全部记录均已确认，共 12 条记录",
       "ended: every record was confirmed, 12 records"},
      {"endedCancelled", ended(TransferEnd::Cancelled, 4), "结束：已取消，共 4 条记录",
       "ended: cancelled, 4 records"},
      {"endedLineError", ended(TransferEnd::LineError, 0), "结束：通讯线路错误，共 0 条记录",
       "ended: line error, 0 records"},
      {"endedPortNotOpened", ended(TransferEnd::PortNotOpened, 0),
       "结束：串口无法打开，共 0 条记录", "ended: the port could not be opened, 0 records"},
      {"endedRecordRefused", ended(TransferEnd::RecordRefused, 2),
       "结束：有记录无法发送，共 2 条记录", "ended: a record cannot be sent, 2 records"},
      {"endedAfterRefusal", ended(TransferEnd::EndedAfterRefusal, 3),
       "结束：被拒收的记录未重发，全站仪即发送了结束符，共 3 条记录",
       "ended: the instrument sent its end byte while a refused record was missing, 3 records"},
      {"endedNoAnswer", ended(TransferEnd::NoAnswer, 7), "结束：全站仪停止应答，共 7 条记录",
       "ended: the instrument stopped answering, 7 records"},
  };
  const EditionProfile& earlyEnglish = EditionProfileFor(EditionId::EarlyEnglish);
  // Each case is written under all three profiles. Only the Chinese one takes the Chinese text;
  // both English editions must give the same words.
  for (const Case& c : cases) {
    for (const EditionProfile* p : {&Chinese(), &English(), &earlyEnglish}) {
      FakeClock clock;
      TransferLog log(*p, clock);
      log.OnTransferEvent(c.event);
      // The Chinese text is chosen by comparing the profile's address with the one Chinese()
      // returns.
      const std::string& expected = p == &Chinese() ? c.chinese : c.english;
      EXPECT_EQ(log.Lines(), Lines({"    0.000   " + expected})) << c.name << " " << p->DirName;
    }
  }
}

// The transfer's first line: its direction, port and speed.
TEST(TransferLog, PortLineIsWrittenInTheEditionsLanguage) {
  struct Case {
    EditionId edition;
    TransferDirection direction;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {EditionId::Chinese, TransferDirection::Download, "下载，串口 /dev/pts/3，波特率 1200"},
      {EditionId::Chinese, TransferDirection::Upload, "上传，串口 /dev/pts/3，波特率 1200"},
      {EditionId::English, TransferDirection::Download, "download, port /dev/pts/3, 1200 baud"},
      {EditionId::EarlyEnglish, TransferDirection::Upload, "upload, port /dev/pts/3, 1200 baud"},
  };
  for (const Case& c : cases) {
    FakeClock clock;
    TransferLog log(EditionProfileFor(c.edition), clock);
    // NotePort writes direction, port and speed as a single line in the profile's language.
    log.NotePort(c.direction, "/dev/pts/3", 1200);
    EXPECT_EQ(log.Lines(), Lines({"    0.000   " + c.expected})) << c.expected;
  }
}

}  // namespace
