// The download dialogue byte by byte: what the PC answers to each header, payload, time-out,
// Cancel and line error, against a fake port and a fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "fake_link.h"
#include "link/document_records.h"
#include "link/transfer_texts.h"
#include "rawconv/raw_records.h"

namespace {

using Log = std::vector<std::string>;

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }

TransferSettings Download(DocumentKind kind = DocumentKind::CoordinateJob) {
  TransferSettings s;
  s.Direction = TransferDirection::Download;
  s.InitialKind = kind;
  return s;
}

// A payload of the given length whose bytes count up from `first`, followed by its sum.
std::string Record(int length, int first = 1, int sumOffset = 0) {
  std::string payload;
  for (int i = 0; i < length; ++i) payload += char((first + i) & 0xFF);
  return payload + char(Sum8(payload) + sumOffset);
}

Log Words(const std::string& text) {
  Log words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

struct DownloadRig : EngineRig {
  explicit DownloadRig(const EditionProfile& p = Chinese(), TransferSettings s = Download())
      : EngineRig(p, s) {
    engine.Start();
    port.Take();
  }
};

TEST(DownloadEngine, StartClearsBothQueuesAndWaitsForAHeader) {
  EngineRig rig(Chinese(), Download());
  EXPECT_EQ(rig.engine.State(), TransferState::Busy);
  EXPECT_FALSE(rig.engine.ClosingAllowed());
  rig.engine.Start();
  EXPECT_EQ(rig.port.Take(), Log({"clear io"}));
  EXPECT_EQ(rig.engine.State(), TransferState::AwaitHeader);
  EXPECT_TRUE(rig.engine.ClosingAllowed());
  EXPECT_FALSE(rig.engine.NextWakeMs());  // waits for bytes only
}

TEST(DownloadEngine, PortThatCannotBeOpenedSendsNothingAndKeepsTheKind) {
  EngineRig rig(Chinese(), Download(DocumentKind::ObservationListing));
  rig.engine.StartFailed();
  rig.Advance(1999);
  EXPECT_FALSE(rig.listener.result);
  rig.Advance(1);
  ASSERT_TRUE(rig.listener.result);
  EXPECT_EQ(rig.listener.result->End, TransferEnd::PortNotOpened);
  EXPECT_EQ(rig.listener.result->Kind, DocumentKind::ObservationListing);
  EXPECT_TRUE(rig.port.log.empty());
  EXPECT_TRUE(rig.lines.empty());
}

// Every row of the record-type table in every edition: the go-ahead, the payload of the row's
// length with its sum, the acknowledgement, the record handed to its handler, the kind.
TEST(DownloadEngine, EveryKnownHeaderIsAnsweredReadAndAcknowledged) {
  struct Row {
    std::uint8_t header;
    int length;
    int type;
  };
  const Row rows[] = {{0xAA, 32, 0}, {0xAF, 51, 1}, {0x06, 53, 2}, {0xA0, 56, 3},
                      {0xA1, 47, 4}, {0xA2, 39, 5}, {0xA3, 56, 6}, {0xA8, 42, 7}};
  for (const EditionProfile* p : AllEditionProfiles()) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(p->DirName) + " header " + ToHex(std::string(1, char(row.header))));
      DownloadRig rig(*p);
      rig.Feed(std::string(1, char(row.header)));
      if (row.type >= p->RecordTypes) {
        EXPECT_EQ(rig.port.Take(), Log({"clear i"}));
        EXPECT_TRUE(rig.lines.empty());
        continue;
      }
      EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB"}));
      EXPECT_FALSE(rig.engine.ClosingAllowed());
      std::string record = Record(row.length);
      rig.Feed(record);
      EXPECT_EQ(rig.port.Take(), Log({"00"}));
      ASSERT_EQ(rig.lines.size(), 1u);
      EXPECT_EQ(rig.lines[0],
                std::to_string(row.type) + ":" + ToHex(record.substr(0, std::size_t(row.length))));
      EXPECT_EQ(rig.listener.counts, std::vector<int>({1}));
      EXPECT_EQ(rig.engine.ResultKind(), row.type == 0 || row.type == 2
                                             ? DocumentKind::CoordinateJob
                                             : DocumentKind::ObservationListing);
      EXPECT_TRUE(rig.engine.ClosingAllowed());
      EXPECT_EQ(rig.engine.State(), TransferState::AwaitHeader);
    }
  }
}

TEST(DownloadEngine, BytesThatArriveTogetherWhenAHeaderIsDueAreDiscardedUnanswered) {
  DownloadRig rig;
  rig.Feed(Hex("AA") + Record(32));  // header and payload in one go
  EXPECT_EQ(rig.port.Take(), Log({"clear i"}));
  EXPECT_EQ(rig.engine.State(), TransferState::AwaitHeader);
  rig.Feed(Hex("55 13"));  // noise
  EXPECT_EQ(rig.port.Take(), Log({"clear i"}));
  EXPECT_TRUE(rig.lines.empty());
  // The instrument tries again with the header alone.
  rig.Feed(Hex("AA"));
  rig.Feed(Record(32));
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB", "00"}));
  EXPECT_EQ(rig.lines.size(), 1u);
}

TEST(DownloadEngine, UnknownHeaderIsDiscardedUnanswered) {
  DownloadRig rig;
  rig.Feed(Hex("55"));
  EXPECT_EQ(rig.port.Take(), Log({"clear i"}));
  EXPECT_EQ(rig.engine.State(), TransferState::AwaitHeader);
  EXPECT_TRUE(rig.engine.ClosingAllowed());
}

TEST(DownloadEngine, EndByteFirstEndsWithTheEndTextAndKeepsTheKind) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    DownloadRig rig(*p, Download(DocumentKind::CoordinateJob));
    rig.Feed(Hex("EE"));
    EXPECT_TRUE(rig.port.Take().empty());
    EXPECT_EQ(rig.listener.statuses,
              Log({p->Id == EditionId::Chinese ? "数据转输终止!" : "Transfer terminated."}));
    rig.Advance(1999);
    EXPECT_FALSE(rig.listener.result);  // the closing pause
    rig.Advance(1);
    ASSERT_TRUE(rig.listener.result);
    EXPECT_EQ(rig.listener.result->End, TransferEnd::InstrumentEnded);
    EXPECT_EQ(rig.listener.result->Kind, DocumentKind::CoordinateJob);
    EXPECT_EQ(rig.listener.result->RecordCount, 0);
    EXPECT_TRUE(rig.lines.empty());
  }
}

TEST(DownloadEngine, WrongChecksumIsRefusedOnceTheLineIsQuietAndTheRepeatIsStoredOnce) {
  DownloadRig rig;
  rig.Feed(Hex("AA"));
  rig.Feed(Record(32, 1, +1));
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB"}));
  EXPECT_FALSE(rig.engine.ClosingAllowed());
  rig.Advance(19);  // 10 characters at 9600 baud take 10.4 ms; the quiet lasts 20 ms at least
  EXPECT_TRUE(rig.port.Take().empty());
  rig.Advance(1);
  EXPECT_EQ(rig.port.Take(), Log({"FF"}));
  EXPECT_TRUE(rig.lines.empty());
  EXPECT_TRUE(rig.listener.counts.empty());
  EXPECT_EQ(rig.engine.State(), TransferState::AwaitHeader);
  rig.Feed(Hex("AA"));
  rig.Feed(Record(32));
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB", "00"}));
  EXPECT_EQ(rig.lines.size(), 1u);
  EXPECT_EQ(rig.listener.counts, std::vector<int>({1}));
}

// Quiet is ten characters at the port's speed (ten bits each), and never less than 20 ms.
TEST(DownloadEngine, RefusalWaitsForTenQuietCharacterTimesAtThePortsSpeed) {
  struct Speed {
    int baud;
    int quietMs;
  };
  // 100 bits: 0.35 ms at 115200, 10.4 ms at 9600, 83.3 ms at 1200, 333.3 ms at 300.
  for (const Speed speed : {Speed{115200, 20}, Speed{9600, 20}, Speed{1200, 84}, Speed{300, 334}}) {
    SCOPED_TRACE(speed.baud);
    EngineRig rig(Chinese(), Download());
    rig.engine.SetLineSpeed(speed.baud);
    rig.engine.Start();
    rig.Feed(Hex("AA"));
    rig.Feed(Record(32, 1, +1));
    rig.port.Take();
    rig.Advance(speed.quietMs - 5);
    rig.Feed(Hex("55"));  // still the refused record's: the quiet starts again
    rig.Advance(speed.quietMs - 1);
    EXPECT_TRUE(rig.port.Take().empty());
    rig.Advance(1);
    EXPECT_EQ(rig.port.Take(), Log({"FF"}));
  }
}

TEST(DownloadEngine, ChecksumWrapsAtTwoHundredFiftySix) {
  DownloadRig rig;
  rig.Feed(Hex("AA"));
  rig.Feed(std::string(32, char(0xFF)) + Hex("E0"));
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB", "00"}));
}

TEST(DownloadEngine, PayloadOneByteShortIsRefusedTwoHundredMillisecondsAfterItsLastByte) {
  DownloadRig rig;
  rig.Feed(Hex("AA"));
  rig.port.Take();
  rig.Advance(5000);  // before the first byte only the total time-out runs
  rig.Feed(Record(32).substr(0, 32));
  rig.Advance(199);
  EXPECT_TRUE(rig.port.Take().empty());
  EXPECT_FALSE(rig.engine.ClosingAllowed());
  rig.Advance(1);
  EXPECT_EQ(rig.port.Take(), Log({"FF"}));
  EXPECT_TRUE(rig.engine.ClosingAllowed());
  EXPECT_EQ(rig.engine.State(), TransferState::AwaitHeader);
  EXPECT_TRUE(rig.lines.empty());
  EXPECT_TRUE(rig.listener.counts.empty());
}

TEST(DownloadEngine, SilentInstrumentIsRefusedAfterTheTotalTimeOut) {
  DownloadRig rig;
  rig.Feed(Hex("AA"));
  rig.port.Take();
  rig.Advance(20000 + 100 * 33 - 1);
  EXPECT_TRUE(rig.port.Take().empty());
  rig.Advance(1);
  EXPECT_EQ(rig.port.Take(), Log({"FF"}));
}

TEST(DownloadEngine, PayloadInPiecesWithShortGapsIsOneRecord) {
  DownloadRig rig;
  rig.Feed(Hex("A2"));
  std::string record = Record(39);
  rig.Advance(150);
  rig.Feed(record.substr(0, 10));
  rig.Advance(199);
  rig.Feed(record.substr(10, 20));
  rig.Advance(199);
  rig.Feed(record.substr(30));
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB", "00"}));
  EXPECT_EQ(rig.lines.size(), 1u);
}

TEST(DownloadEngine, MixedRecordsKeepArrivalOrderAndTheLastKindIsHandedBack) {
  DownloadRig rig;
  const char* headers[] = {"AA", "A1", "06", "A0"};
  int first = 1;
  for (const char* h : headers) {
    RecordTypeEntry e{};
    ASSERT_TRUE(LookupRecordType(Chinese(), std::uint8_t(Hex(h)[0]), &e));
    rig.Feed(Hex(h));
    rig.Feed(Record(e.PayloadLength, first++));
  }
  ASSERT_EQ(rig.lines.size(), 4u);
  EXPECT_EQ(rig.lines[0].substr(0, 2), "0:");
  EXPECT_EQ(rig.lines[1].substr(0, 2), "4:");
  EXPECT_EQ(rig.lines[2].substr(0, 2), "2:");
  EXPECT_EQ(rig.lines[3].substr(0, 2), "3:");
  rig.Feed(Hex("EE"));
  rig.Advance(2000);
  ASSERT_TRUE(rig.listener.result);
  EXPECT_EQ(rig.listener.result->Kind, DocumentKind::ObservationListing);
  EXPECT_EQ(rig.listener.result->RecordCount, 4);
}

// A header alone does not decide the kind: a record that never arrives whole leaves the kind
// of the records stored.
TEST(DownloadEngine, HeaderOfARefusedRecordDoesNotChangeTheKind) {
  DownloadRig rig;
  rig.Feed(Hex("AA"));
  rig.Feed(Record(32));
  rig.Feed(Hex("A0"));
  rig.Feed(Record(56, 1, +3));
  rig.Advance(200);
  rig.Feed(Hex("EE"));
  rig.Advance(2000);
  ASSERT_TRUE(rig.listener.result);
  EXPECT_EQ(rig.listener.result->Kind, DocumentKind::CoordinateJob);
  EXPECT_EQ(rig.listener.result->End, TransferEnd::EndedAfterRefusal);
}

// The instrument sends nothing before it has its answer, so a byte already queued behind a
// record's sum byte shows that the record came with a byte too many: its sum may match by
// chance, and the byte behind it (an end byte too) is the record's, not the next header.
TEST(DownloadEngine, BytesQueuedBehindARecordBeforeItsAnswerHaveItRefused) {
  for (const char* behind : {"EE", "55", "AA", "EE EE", "00"}) {
    SCOPED_TRACE(behind);
    DownloadRig rig;
    rig.Feed(Hex("AA"));
    rig.Feed(Record(32) + Hex(behind));
    EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB"}));
    rig.Advance(20);
    EXPECT_EQ(rig.port.Take(), Log({"FF"}));
    EXPECT_TRUE(rig.lines.empty());
    EXPECT_FALSE(rig.listener.result);
    rig.Feed(Hex("AA"));
    rig.Feed(Record(32));
    EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB", "00"}));
    rig.Feed(Hex("EE"));
    rig.Advance(2000);
    ASSERT_TRUE(rig.listener.result);
    EXPECT_EQ(rig.listener.result->End, TransferEnd::InstrumentEnded);
    EXPECT_EQ(rig.listener.result->RecordCount, 1);
  }
}

// A byte that comes after the answer went out is cleared from the input alone: the answer must
// not be taken back from the output on its way to the instrument.
TEST(DownloadEngine, StrayByteAfterAnAnswerClearsOnlyTheInput) {
  DownloadRig rig;
  rig.Feed(Hex("AA"));
  rig.Feed(Record(32));
  rig.Feed(Hex("55"));
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB", "00", "clear i"}));
  EXPECT_EQ(rig.lines.size(), 1u);
}

// The instrument that has gone quiet is told at once; the closing pause follows as on every
// close.
TEST(DownloadEngine, CancelWhileWaitingForAHeaderSendsTheEndByteAtOnceAndCloses) {
  DownloadRig rig;
  rig.Feed(Hex("AA"));
  rig.Feed(Record(32));
  rig.port.Take();
  rig.engine.OnCancel();
  EXPECT_EQ(rig.port.Take(), Log({"EE"}));
  rig.Feed(Hex("AA"));  // too late: the dialog is closing
  rig.Advance(1999);
  EXPECT_FALSE(rig.listener.result);
  rig.Advance(1);
  ASSERT_TRUE(rig.listener.result);
  EXPECT_EQ(rig.listener.result->End, TransferEnd::Cancelled);
  EXPECT_EQ(rig.listener.result->RecordCount, 1);
  EXPECT_TRUE(rig.port.Take().empty());
  EXPECT_EQ(rig.lines.size(), 1u);  // what was stored stays
}

TEST(DownloadEngine, CancelDuringARecordThatGoesOnFinishesItThenSendsTheEndByte) {
  DownloadRig rig;
  rig.Feed(Hex("AA"));
  const std::string record = Record(32);
  rig.Feed(record.substr(0, 10));
  rig.engine.OnCancel();
  EXPECT_FALSE(rig.engine.ClosingAllowed());
  rig.Advance(150);
  rig.Feed(record.substr(10, 10));
  rig.Advance(150);  // 300 ms after the click, but the line never was quiet for 200 ms
  EXPECT_FALSE(rig.listener.result);
  rig.Feed(record.substr(20));
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB", "00", "EE"}));
  rig.Feed(Hex("AF"));  // nothing more is answered
  EXPECT_TRUE(rig.port.Take().empty());
  rig.Advance(2000);
  ASSERT_TRUE(rig.listener.result);
  EXPECT_EQ(rig.listener.result->End, TransferEnd::Cancelled);
  EXPECT_EQ(rig.lines.size(), 1u);
}

TEST(DownloadEngine, LineErrorShowsItsTextWaitsAndClosesKeepingWhatWasStored) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    DownloadRig rig(*p);
    rig.Feed(Hex("AA"));
    rig.Feed(Record(32));
    rig.Feed(Hex("AA"));
    rig.Feed(Record(32).substr(0, 12));
    rig.port.Take();
    rig.engine.OnLineError();
    EXPECT_EQ(rig.listener.statuses, Log({p->Id == EditionId::Chinese ? "通讯错误!请重新连接！"
                                                                      : "Communication error!"}));
    rig.Feed(Record(32).substr(12));  // nothing more is read
    rig.Advance(3999);
    EXPECT_FALSE(rig.listener.result);
    rig.Advance(1);
    ASSERT_TRUE(rig.listener.result);
    EXPECT_EQ(rig.listener.result->End, TransferEnd::LineError);
    EXPECT_TRUE(rig.port.Take().empty());
    EXPECT_EQ(rig.lines.size(), 1u);
    EXPECT_EQ(rig.listener.closedCalls, 1);
  }
}

TEST(DownloadEngine, CommandLineClosesWithoutPausesAndItsInterruptSendsTheEndByte) {
  TransferSettings s = Download();
  s.ClosingPauseMs = 0;
  s.MessagePauseMs = 0;
  DownloadRig idle(Chinese(), s);
  idle.engine.OnInterrupt();
  EXPECT_EQ(idle.port.Take(), Log({"EE"}));
  idle.Advance(0);
  ASSERT_TRUE(idle.listener.result);
  EXPECT_EQ(idle.listener.result->End, TransferEnd::Cancelled);

  // Interrupted in the middle of a record: the record is finished, then the end byte goes out.
  DownloadRig busy(Chinese(), s);
  busy.Feed(Hex("AA"));
  busy.engine.OnInterrupt();
  EXPECT_FALSE(busy.listener.result);
  busy.Feed(Record(32));
  EXPECT_EQ(busy.port.Take(), Log({"clear i", "BB", "00", "EE"}));
  busy.Advance(0);
  ASSERT_TRUE(busy.listener.result);
  EXPECT_EQ(busy.listener.result->RecordCount, 1);
}

// ---- what a byte fault on the line must not do ----

// A 32-byte payload of zeros whose last byte (it carries no field) is `last`: its checksum is
// `last` too.
std::string ZerosEndingIn(std::uint8_t last) { return std::string(31, '\0') + char(last); }

// One byte too many inside a record: the engine takes the first 33 bytes as payload and sum, so
// the record's real checksum byte is left over. Read as a header it would end the download
// (0xEE) or start a record the instrument is not sending; it must go with the refused record.
TEST(DownloadEngine, ByteLeftBehindARefusedRecordIsNeverTakenAsAHeader) {
  for (std::uint8_t leftover : {0xEE, 0xAA, 0xA0, 0x55}) {
    SCOPED_TRACE(ToHex(std::string(1, char(leftover))));
    DownloadRig rig;
    const std::string payload = ZerosEndingIn(leftover);
    std::string wire = payload + char(leftover);
    wire.insert(5, 1,
                '\x11');  // read as payload: 0x11 and zeros, sum 0x11; read as sum: `leftover`
    rig.Feed(Hex("AA"));
    rig.Feed(wire);
    EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB"}));
    rig.Advance(200);
    EXPECT_EQ(rig.port.Take(), Log({"FF"}));
    EXPECT_TRUE(rig.lines.empty());
    EXPECT_FALSE(rig.listener.result);
    // The instrument sends the record again after the refusal.
    rig.Feed(Hex("AA"));
    rig.Feed(payload + char(leftover));
    EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB", "00"}));
    EXPECT_EQ(rig.lines, Log({"0:" + ToHex(payload)}));
    rig.Feed(Hex("EE"));
    rig.Advance(2000);
    ASSERT_TRUE(rig.listener.result);
    EXPECT_EQ(rig.listener.result->End, TransferEnd::InstrumentEnded);
    EXPECT_EQ(rig.listener.result->RecordCount, 1);
  }
}

TEST(DownloadEngine, BytesThatKeepComingAfterARefusedRecordPutTheRefusalOff) {
  DownloadRig rig;
  const std::string payload = ZerosEndingIn(0xEE);
  std::string wire = payload;
  wire.insert(5, 1, '\x11');
  rig.Feed(Hex("AA"));
  rig.Feed(wire);  // 33 bytes: a complete record with a wrong sum
  rig.port.Take();
  rig.Advance(15);
  rig.Feed(Hex("EE"));  // the real sum, late
  rig.Advance(19);
  EXPECT_TRUE(rig.port.Take().empty());
  rig.Advance(1);
  EXPECT_EQ(rig.port.Take(), Log({"FF"}));
  EXPECT_EQ(rig.engine.State(), TransferState::AwaitHeader);
  EXPECT_FALSE(rig.listener.result);
}

// The instrument answers a refusal with the same record: an end byte in its place means the
// record is lost (the instrument gave up, or its header was damaged into 0xEE).
TEST(DownloadEngine, EndByteWhileARefusedRecordIsMissingEndsAsAFailure) {
  struct Refusal {
    const char* label;
    std::string bytes;  // after the header of record 2
  };
  const Refusal refusals[] = {{"wrong sum", Record(32, 7, +1)},
                              {"cut short", Record(32, 7).substr(0, 20)}};
  for (const EditionProfile* p : AllEditionProfiles()) {
    for (const Refusal& r : refusals) {
      SCOPED_TRACE(std::string(p->DirName) + ", " + r.label);
      DownloadRig rig(*p);
      rig.Feed(Hex("AA"));
      rig.Feed(Record(32));
      rig.Feed(Hex("AA"));
      rig.Feed(r.bytes);
      rig.Advance(200);
      EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB", "00", "clear i", "BB", "FF"}));
      rig.Feed(Hex("EE"));
      EXPECT_EQ(rig.listener.statuses,
                Log({p->Id == EditionId::Chinese
                         ? "被拒收的记录尚未重发，传输就已结束!"
                         : "Transfer ended before a refused record came again."}));
      rig.Advance(2000);
      ASSERT_TRUE(rig.listener.result);
      EXPECT_EQ(rig.listener.result->End, TransferEnd::EndedAfterRefusal);
      EXPECT_EQ(rig.listener.result->RefusedRecord, 2);
      EXPECT_EQ(rig.listener.result->RecordCount, 1);
      EXPECT_EQ(rig.lines.size(), 1u);
    }
  }
}

// A lost acknowledgement makes the instrument send a stored record again: stored as it came and
// named in the result. A record whose fields no instrument sends, though its sum matches, is
// refused; the same bytes again are what the instrument holds: stored, and named too.
TEST(DownloadEngine, RepeatedAndDamagedRecordsAreStoredAndReported) {
  using K = RecordReport::Kind;
  struct Sent {
    const char* header;
    int first;  // the payload's first byte; equal `first` and header give equal records
    int sumOffset = 0;
  };
  struct Case {
    const char* label;
    std::vector<Sent> records;
    int damagedFirst;     // the first byte of the payload the records seam calls damaged; 0: none
    const char* answers;  // the PC's answer to each record, in order
    std::vector<std::pair<K, int>> reports;
    const char* toCheck;  // the record numbers under the end text; empty: no line for them
  };
  const Case cases[] = {
      {"binary record sent twice", {{"AA", 1}, {"AA", 1}}, 0, "00 00", {{K::Repeats, 2}}, "2"},
      {"text record sent twice",
       {{"AA", 1}, {"06", 2}, {"06", 2}},
       0,
       "00 00 00",
       {{K::Repeats, 3}},
       "3"},
      {"three times",
       {{"AA", 1}, {"AA", 1}, {"AA", 1}},
       0,
       "00 00 00",
       {{K::Repeats, 2}, {K::Repeats, 3}},
       "2, 3"},
      {"not just before it", {{"AA", 1}, {"AA", 2}, {"AA", 1}}, 0, "00 00 00", {}, ""},
      {"same bytes, other type", {{"AA", 1}, {"06", 1}}, 0, "00 00", {}, ""},
      {"observations may repeat", {{"A1", 1}, {"A1", 1}}, 0, "00 00", {}, ""},
      {"damaged, then the same again",
       {{"AA", 1}, {"AA", 2}, {"AA", 2}, {"AA", 3}},
       2,
       "00 FF 00 00",
       {{K::Damaged, 2}},
       "2"},
      {"damaged, then a sound record", {{"AA", 2}, {"AA", 3}}, 2, "FF 00", {}, ""},
      {"damaged, a wrong sum, then the same again",
       {{"AA", 2}, {"AA", 2, +1}, {"AA", 2}},
       2,
       "FF FF 00",
       {{K::Damaged, 1}},
       "1"},
      {"damaged, then a sound record, then the damaged one",
       {{"AA", 2}, {"AA", 3}, {"AA", 2}, {"AA", 2}},
       2,
       "FF 00 FF 00",
       {{K::Damaged, 2}},
       "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DownloadRig rig;
    if (c.damagedFirst) rig.records.damagedPayload = Record(32, c.damagedFirst).substr(0, 32);
    Log answers;
    for (const Sent& r : c.records) {
      RecordTypeEntry e{};
      ASSERT_TRUE(LookupRecordType(Chinese(), std::uint8_t(Hex(r.header)[0]), &e));
      rig.Feed(Hex(r.header));
      rig.Feed(Record(e.PayloadLength, r.first, r.sumOffset));
      rig.Advance(20);
      Log sent = rig.port.Take();
      ASSERT_EQ(sent.size(), 3u);
      EXPECT_EQ(Log(sent.begin(), sent.begin() + 2), Log({"clear i", "BB"}));
      answers.push_back(sent.back());
    }
    EXPECT_EQ(answers, Words(c.answers));
    rig.Feed(Hex("EE"));
    rig.Advance(2000);
    ASSERT_TRUE(rig.listener.result);
    const std::size_t stored = std::size_t(std::count(answers.begin(), answers.end(), "00"));
    EXPECT_EQ(rig.listener.result->RecordCount, int(stored));
    EXPECT_EQ(rig.lines.size(), stored);
    std::vector<std::pair<K, int>> got;
    for (const RecordReport& r : rig.listener.result->Reports) {
      got.emplace_back(r.What, r.Record);
      EXPECT_EQ(r.Line, std::size_t(r.Record - 1));  // every record here adds one line
      EXPECT_EQ(r.Why, r.What == K::Damaged ? "damaged" : "");
    }
    EXPECT_EQ(got, c.reports);
    const std::string end = c.answers[std::strlen(c.answers) - 1] == 'F'
                                ? "被拒收的记录尚未重发，传输就已结束!"
                                : "数据转输终止!";
    EXPECT_EQ(rig.listener.statuses, Log({*c.toCheck ? end + "\n请核对记录: " + c.toCheck : end}));
  }
}

// A copy of a stored record that the line shifted or changed where no field is (the last byte
// of a binary record) brings the same point: it is a repeat, whatever its bytes.
TEST(DownloadEngine, RepeatIsToldByThePointItBrings) {
  const EditionProfile& profile = Chinese();
  RawUnitState rawUnits;
  DocumentRecords records(profile, CoordUnit::Metre, rawUnits);
  FakePort port;
  FakeClock clock;
  FakeListener listener;
  std::vector<std::string> lines;
  TransferEngine engine(profile, Download(), port, clock, records, listener, &lines);
  engine.Start();
  port.Take();
  // P1, code C, N 123.450, E -0.500, Z 10.000; then the same with another last byte; then the
  // same point in text form; then another point.
  const std::string p1 = Hex("1A 01 FF FF FF FF FF FF  0D FF FF FF FF FF FF FF") +
                         Hex("00 00 12 34 50  00 00 0F 05 00  00 00 01 00 00");
  std::string text = "P1,C,123.45,-0.5,10";
  text.resize(53, '\0');
  const std::string p2 = Hex("1A 02 FF FF FF FF FF FF  0D FF FF FF FF FF FF FF") +
                         Hex("00 00 12 34 50  00 00 0F 05 00  00 00 01 00 00  FF");
  const std::pair<const char*, std::string> sent[] = {
      {"AA", p1 + Hex("FF")}, {"AA", p1 + Hex("00")}, {"06", text}, {"AA", p2}};
  for (const auto& [header, payload] : sent) {
    FeedEngine(engine, port, Hex(header));
    FeedEngine(engine, port, payload + char(Sum8(payload)));
  }
  EXPECT_EQ(port.Take(), Log({"clear i", "BB", "00", "clear i", "BB", "00", "clear i", "BB", "00",
                              "clear i", "BB", "00"}));
  FeedEngine(engine, port, Hex("EE"));
  AdvanceEngine(engine, clock, 2000);
  ASSERT_TRUE(listener.result);
  std::vector<int> repeats;
  for (const RecordReport& r : listener.result->Reports) {
    EXPECT_EQ(r.What, RecordReport::Kind::Repeats);
    repeats.push_back(r.Record);
  }
  EXPECT_EQ(repeats, std::vector<int>({2, 3}));
}

// ---- Cancel while the instrument is silent ----

TEST(DownloadEngine, CancelWhileTheInstrumentStallsInsideARecordEndsWithinTheReadInterval) {
  struct Stall {
    const char* label;
    std::size_t bytesBefore;  // of the record, before it stops
  };
  for (const Stall& stall : {Stall{"before its first byte", 0}, Stall{"halfway", 16}}) {
    SCOPED_TRACE(stall.label);
    DownloadRig rig;
    rig.Feed(Hex("AA"));
    rig.Advance(50);
    if (stall.bytesBefore) rig.Feed(Record(32).substr(0, stall.bytesBefore));
    rig.port.Take();
    rig.engine.OnCancel();
    rig.Advance(199);
    EXPECT_TRUE(rig.port.Take().empty());
    rig.Advance(1);
    EXPECT_EQ(rig.port.Take(), Log({"EE"}));  // in place of an answer to the record
    EXPECT_TRUE(rig.engine.ClosingAllowed());
    rig.Feed(Record(32).substr(stall.bytesBefore));  // the instrument wakes up too late
    EXPECT_TRUE(rig.port.Take().empty());
    rig.Advance(2000);
    ASSERT_TRUE(rig.listener.result);
    EXPECT_EQ(rig.listener.result->End, TransferEnd::Cancelled);
    EXPECT_EQ(rig.listener.result->RecordCount, 0);
    EXPECT_TRUE(rig.lines.empty());
  }
}

// A line that never goes quiet after a refusal: Cancel, and the command line's interrupt and
// --idle, still end the transfer with the end byte, within half a second, keeping what was stored.
TEST(DownloadEngine, CancelEndsATransferWhoseLineBabblesAfterARefusal) {
  for (bool interrupt : {false, true}) {
    SCOPED_TRACE(interrupt ? "interrupt" : "cancel");
    DownloadRig rig;
    rig.Feed(Hex("AA"));
    rig.Feed(Record(32));
    rig.Feed(Hex("AA"));
    rig.Feed(Record(32, 5, +1));
    rig.port.Take();
    std::int64_t cancelAt = 0, endAt = 0;
    for (int ms = 0; ms < 3000 && !rig.listener.result; ms += 5) {
      rig.Feed(Hex(ms % 2 ? "EE" : "55"));  // an end byte among the noise is noise too
      if (ms == 1000) {
        cancelAt = rig.clock.now;
        interrupt ? rig.engine.OnInterrupt() : rig.engine.OnCancel();
      }
      rig.Advance(5);
      if (endAt == 0 && !rig.port.log.empty()) endAt = rig.clock.now;
    }
    EXPECT_EQ(rig.port.Take(), Log({"EE"}));
    ASSERT_NE(cancelAt, 0);
    EXPECT_LE(endAt - cancelAt, 500);
    rig.Advance(2000);
    ASSERT_TRUE(rig.listener.result);
    EXPECT_EQ(rig.listener.result->End, TransferEnd::Cancelled);
    EXPECT_EQ(rig.lines.size(), 1u);
  }
}

TEST(DownloadEngine, CancelWhileARefusalWaitsForQuietSendsTheRefusalThenTheEndByte) {
  DownloadRig rig;
  rig.Feed(Hex("AA"));
  rig.Feed(Record(32, 1, +1));
  rig.port.Take();
  rig.engine.OnCancel();
  EXPECT_TRUE(rig.port.Take().empty());
  rig.Advance(20);
  EXPECT_EQ(rig.port.Take(), Log({"FF", "EE"}));
  rig.Advance(2000);
  ASSERT_TRUE(rig.listener.result);
  EXPECT_EQ(rig.listener.result->End, TransferEnd::Cancelled);
}

}  // namespace
