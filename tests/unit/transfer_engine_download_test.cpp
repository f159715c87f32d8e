// The download dialogue byte by byte: what the PC answers to each header, payload, time-out,
// Cancel and line error, against a fake port and a fake clock.
#include <gtest/gtest.h>

#include "fake_link.h"
#include "link/transfer_texts.h"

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

struct DownloadRig : EngineRig {
  explicit DownloadRig(const EditionProfile& p = Chinese(),
                       TransferSettings s = Download())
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
        EXPECT_EQ(rig.port.Take(), Log({"clear io"}));
        EXPECT_TRUE(rig.lines.empty());
        continue;
      }
      EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB"}));
      EXPECT_FALSE(rig.engine.ClosingAllowed());
      std::string record = Record(row.length);
      rig.Feed(record);
      EXPECT_EQ(rig.port.Take(), Log({"00"}));
      ASSERT_EQ(rig.lines.size(), 1u);
      EXPECT_EQ(rig.lines[0], std::to_string(row.type) + ":" +
                                  ToHex(record.substr(0, std::size_t(row.length))));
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
  EXPECT_EQ(rig.port.Take(), Log({"clear io"}));
  EXPECT_EQ(rig.engine.State(), TransferState::AwaitHeader);
  rig.Feed(Hex("55 13"));  // noise
  EXPECT_EQ(rig.port.Take(), Log({"clear io"}));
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
  EXPECT_EQ(rig.port.Take(), Log({"clear io"}));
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

TEST(DownloadEngine, WrongChecksumIsRefusedAndTheRepeatIsStoredOnce) {
  DownloadRig rig;
  rig.Feed(Hex("AA"));
  rig.Feed(Record(32, 1, +1));
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB", "FF"}));
  EXPECT_TRUE(rig.lines.empty());
  EXPECT_TRUE(rig.listener.counts.empty());
  EXPECT_EQ(rig.engine.State(), TransferState::AwaitHeader);
  rig.Feed(Hex("AA"));
  rig.Feed(Record(32));
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB", "00"}));
  EXPECT_EQ(rig.lines.size(), 1u);
  EXPECT_EQ(rig.listener.counts, std::vector<int>({1}));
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
  rig.Feed(Hex("EE"));
  rig.Advance(2000);
  ASSERT_TRUE(rig.listener.result);
  EXPECT_EQ(rig.listener.result->Kind, DocumentKind::CoordinateJob);
}

TEST(DownloadEngine, BytesQueuedBehindARecordAreHandledAfterTheAnswer) {
  DownloadRig rig;
  rig.Feed(Hex("AA"));
  rig.Feed(Record(32) + Hex("EE"));
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB", "00"}));
  EXPECT_EQ(rig.lines.size(), 1u);
  rig.Advance(2000);
  ASSERT_TRUE(rig.listener.result);
  EXPECT_EQ(rig.listener.result->End, TransferEnd::InstrumentEnded);
}

TEST(DownloadEngine, CancelWhileWaitingForAHeaderClosesAfterThePauseWithoutEndByte) {
  DownloadRig rig;
  rig.Feed(Hex("AA"));
  rig.Feed(Record(32));
  rig.port.Take();
  rig.engine.OnCancel();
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

TEST(DownloadEngine, CancelDuringARecordIsRefusedAndTheNextHeaderGetsTheEndByte) {
  DownloadRig rig;
  rig.Feed(Hex("AA"));
  rig.engine.OnCancel();
  rig.Advance(100);
  EXPECT_FALSE(rig.listener.result);
  rig.Feed(Record(32));
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "BB", "00"}));
  rig.Feed(Hex("AF"));
  EXPECT_EQ(rig.port.Take(), Log({"EE"}));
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
    EXPECT_EQ(rig.listener.statuses,
              Log({p->Id == EditionId::Chinese ? "通讯错误!请重新连接！" : "Communication error!"}));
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

}  // namespace
