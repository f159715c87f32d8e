// The upload dialogue byte by byte: polling, the instrument's choice of form, the echoed sum,
// resends, the end, Cancel and line errors, against a fake port and a fake clock.
#include <gtest/gtest.h>

#include "fake_link.h"

namespace {

using Log = std::vector<std::string>;

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& Early() { return EditionProfileFor(EditionId::EarlyEnglish); }

TransferSettings Upload() {
  TransferSettings s;
  s.Direction = TransferDirection::Upload;
  s.InitialKind = DocumentKind::CoordinateJob;
  return s;
}

const std::vector<std::string> kThreeLines = {"p1 ab 1", "Q2 cd 2", "r3 3"};

std::string Byte(std::uint8_t b) { return std::string(1, char(b)); }

struct UploadRig : EngineRig {
  explicit UploadRig(const EditionProfile& p = Chinese(),
                     std::vector<std::string> jobLines = kThreeLines, TransferSettings s = Upload())
      : EngineRig(p, s, std::move(jobLines)) {
    engine.Start();
    port.Take();
  }
  // Answers the first poll with a request and returns what went out since.
  Log Request(std::uint8_t form) {
    Feed(Byte(form));
    return port.Take();
  }
  // Echoes the sum of the record sent last (plus `offset`).
  Log Echo(int offset = 0) {
    Feed(Byte(std::uint8_t(Sum8(port.records.back()) + offset)));
    return port.Take();
  }
};

TEST(UploadEngine, PollsEveryHundredMillisecondsUntilTheFirstAnswerThenNeverAgain) {
  UploadRig rig;
  EXPECT_EQ(rig.engine.State(), TransferState::AwaitRequest);
  rig.Advance(99);
  EXPECT_TRUE(rig.port.Take().empty());
  rig.Advance(1);
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "AA"}));
  rig.Advance(200);
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "AA", "clear i", "AA"}));
  EXPECT_EQ(rig.Request(0x55), Log({"clear i", "AA"}));  // not a request: poll again at once
  EXPECT_EQ(rig.engine.State(), TransferState::AwaitRequest);
  rig.Advance(1000);
  EXPECT_TRUE(rig.port.Take().empty());  // the first answer stopped the timer for good
}

TEST(UploadEngine, BinaryRequestsGetTheLineInCapitalsTextRequestsGetItUnchanged) {
  UploadRig rig;
  rig.Advance(100);
  rig.port.Take();
  EXPECT_EQ(rig.Request(0xBB), Log({"clear i", "rec 32"}));
  EXPECT_EQ(rig.engine.State(), TransferState::AwaitEcho);
  EXPECT_EQ(rig.Echo(), Log({"clear i", "00", "AA"}));
  EXPECT_EQ(rig.Request(0xB7), Log({"clear i", "rec 49"}));
  EXPECT_EQ(rig.Echo(), Log({"clear i", "00", "AA"}));
  EXPECT_EQ(rig.records.encoded, Log({"B:P1 AB 1", "T:Q2 cd 2"}));
  // No header byte and no checksum byte go out with a record.
  EXPECT_EQ(rig.port.records[0].size(), 32u);
  EXPECT_EQ(rig.port.records[1].size(), 49u);
  EXPECT_EQ(rig.listener.counts, std::vector<int>({1, 2}));
}

TEST(UploadEngine, ThreeLinesEndWithTheEndByteTheEndTextAndTwoPauses) {
  UploadRig rig;
  for (int i = 0; i < 2; ++i) {
    rig.Request(0xBB);
    EXPECT_EQ(rig.Echo(), Log({"clear i", "00", "AA"}));
  }
  rig.Request(0xBB);
  EXPECT_EQ(rig.Echo(), Log({"clear i", "00", "EE"}));
  EXPECT_EQ(rig.listener.statuses, Log({"数据传输结束!"}));
  EXPECT_EQ(rig.listener.counts.back(), 3);
  rig.Advance(3999);  // the end text stays 2000 ms, then the closing pause
  EXPECT_FALSE(rig.listener.result);
  rig.Advance(1);
  ASSERT_TRUE(rig.listener.result);
  EXPECT_EQ(rig.listener.result->End, TransferEnd::AllSent);
  EXPECT_EQ(rig.listener.result->RecordCount, 3);
  EXPECT_EQ(rig.listener.result->Kind, DocumentKind::CoordinateJob);
  EXPECT_TRUE(rig.port.Take().empty());
}

TEST(UploadEngine, WrongEchoIsRefusedPausedAndTheSameLineOfferedAgainCountedOnce) {
  UploadRig rig;
  rig.Request(0xBB);
  rig.Echo();
  rig.Request(0xBB);
  EXPECT_EQ(rig.Echo(+1), Log({"FF"}));
  rig.Advance(99);
  EXPECT_TRUE(rig.port.Take().empty());
  rig.Advance(1);
  EXPECT_EQ(rig.port.Take(), Log({"AA"}));
  EXPECT_EQ(rig.engine.State(), TransferState::AwaitRequest);
  rig.Request(0xB7);  // the same line, now in the other form
  rig.Echo();
  EXPECT_EQ(rig.records.encoded, Log({"B:P1 AB 1", "B:Q2 CD 2", "T:Q2 cd 2"}));
  EXPECT_EQ(rig.listener.counts, std::vector<int>({1, 2}));
}

// An instrument that did not get the record whole, or whose echo was lost, asks for it again
// where its echo is due: the same line goes again, in the form asked for, with no refusal; only
// the echo that follows confirms it.
TEST(UploadEngine, RequestWhereTheEchoIsDueSendsTheSameLineAgain) {
  for (std::uint8_t again : {std::uint8_t(0xBB), std::uint8_t(0xB7)}) {
    SCOPED_TRACE(ToHex(Byte(again)));
    UploadRig rig;
    rig.Request(0xBB);
    rig.Echo();
    rig.Request(0xBB);
    rig.Advance(400);  // the instrument waited for bytes that did not come
    ASSERT_NE(Sum8(rig.port.records.back()), again);
    EXPECT_EQ(rig.Request(again), Log({"clear i", again == 0xBB ? "rec 32" : "rec 49"}));
    EXPECT_EQ(rig.engine.State(), TransferState::AwaitEcho);
    EXPECT_EQ(rig.listener.counts, std::vector<int>({1}));
    EXPECT_EQ(rig.Echo(), Log({"clear i", "00", "AA"}));
    EXPECT_EQ(rig.records.encoded.back(), again == 0xBB ? "B:Q2 CD 2" : "T:Q2 cd 2");
    EXPECT_EQ(rig.listener.counts, std::vector<int>({1, 2}));
  }
}

// A record whose sum is the request byte itself: its echo comes as soon as the record is
// through (at 9600 baud 32 bytes take 34 ms), a request only after the instrument has waited.
TEST(UploadEngine, RequestByteEqualToTheSumIsTheEchoOnlyWhileTheEchoIsDue) {
  // A one-character line whose 32 bytes of binary form (the fake pads with '.') sum to 0xBB.
  std::string line;
  for (int c = '!'; c <= '~' && line.empty(); ++c) {
    std::string padded(1, char(c));
    padded.resize(32, '.');
    if (Sum8(padded) == 0xBB) line = std::string(1, char(c));
  }
  ASSERT_FALSE(line.empty());
  struct Case {
    int afterMs;
    Log answer;
  };
  for (const Case& c : {Case{0, {"clear i", "00", "EE"}}, Case{134, {"clear i", "00", "EE"}},
                        Case{135, {"clear i", "rec 32"}}}) {
    SCOPED_TRACE(c.afterMs);
    UploadRig rig(Chinese(), {line});
    rig.Request(0xBB);
    rig.Advance(c.afterMs);
    EXPECT_EQ(rig.Request(0xBB), c.answer);
  }
}

TEST(UploadEngine, SeveralBytesForARequestOrAnEchoAreRefusedPausedAndPolledAgain) {
  UploadRig rig;
  rig.Feed(Hex("BB BB"));
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "FF"}));
  rig.Advance(100);
  EXPECT_EQ(rig.port.Take(), Log({"AA"}));
  rig.Request(0xBB);
  rig.Feed(Hex("12 34"));
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "FF"}));
  rig.Advance(100);
  EXPECT_EQ(rig.port.Take(), Log({"AA"}));
  EXPECT_EQ(rig.engine.State(), TransferState::AwaitRequest);
  EXPECT_TRUE(rig.listener.counts.empty());
}

TEST(UploadEngine, RequestThatArrivesDuringAPauseIsAnsweredAfterThePoll) {
  UploadRig rig;
  rig.Request(0xBB);
  rig.Echo(+1);
  rig.Feed(Hex("BB"));  // ignored while the pause runs, but not lost
  EXPECT_TRUE(rig.port.Take().empty());
  rig.Advance(100);
  EXPECT_EQ(rig.port.Take(), Log({"AA", "clear i", "rec 32"}));
}

TEST(UploadEngine, AnswerWaitingWhenThePollTimerTicksIsNotClearedAway) {
  UploadRig rig;
  rig.port.input = Hex("B7");  // arrived, notification not yet delivered
  rig.Advance(100);
  EXPECT_EQ(rig.port.Take(), Log({"clear i", "rec 49"}));
}

TEST(UploadEngine, EarlyEnglishPausesAfterEachConfirmedRecordBeforeItGoesOn) {
  UploadRig rig(Early(), {"A 1", "B 2"});
  rig.Request(0xBB);
  EXPECT_EQ(rig.Echo(), Log({"clear i", "00"}));
  rig.Advance(99);
  EXPECT_TRUE(rig.port.Take().empty());
  rig.Advance(1);
  EXPECT_EQ(rig.port.Take(), Log({"AA"}));
  rig.Request(0xBB);
  EXPECT_EQ(rig.Echo(), Log({"clear i", "00"}));
  rig.Advance(100);
  EXPECT_EQ(rig.port.Take(), Log({"EE"}));
  EXPECT_EQ(rig.listener.statuses, Log({"Transfer terminated."}));
}

TEST(UploadEngine, CancelAfterAnEchoSendsTheEndByteInPlaceOfThePoll) {
  // Confirmed record (seen during the early English pause) and refused record (seen during
  // the pause after 0xFF): the instrument, waiting for the next poll, gets the end byte.
  UploadRig confirmed(Early(), {"A 1", "B 2"});
  confirmed.Request(0xBB);
  confirmed.Echo();
  confirmed.engine.OnCancel();
  UploadRig refused;
  refused.Request(0xBB);
  refused.Echo(+5);
  refused.engine.OnCancel();
  for (UploadRig* rig : {&confirmed, &refused}) {
    rig->Advance(99);
    EXPECT_TRUE(rig->port.Take().empty());
    rig->Advance(1);  // the 100 ms pause runs out first, then the closing pause
    EXPECT_EQ(rig->port.Take(), Log({"EE"}));
    rig->Advance(1999);
    EXPECT_FALSE(rig->listener.result);
    rig->Advance(1);
    ASSERT_TRUE(rig->listener.result);
    EXPECT_EQ(rig->listener.result->End, TransferEnd::Cancelled);
    EXPECT_TRUE(rig->port.Take().empty());
  }
  EXPECT_EQ(confirmed.listener.result->RecordCount, 1);
  EXPECT_EQ(refused.listener.result->RecordCount, 0);
}

TEST(UploadEngine, CancelDuringAPauseIsSeenOnlyAfterWhatFollowsThePause) {
  // Early English, last record confirmed: the pause after it runs out, then 0xEE and the end
  // text go out as after any last record; the click does not swallow the end byte.
  UploadRig last(Early(), {"A 1"});
  last.Request(0xBB);
  EXPECT_EQ(last.Echo(), Log({"clear i", "00"}));
  last.engine.OnCancel();
  last.Advance(100);
  EXPECT_EQ(last.port.Take(), Log({"EE"}));
  EXPECT_EQ(last.listener.statuses, Log({"Transfer terminated."}));
  last.Advance(4000);
  ASSERT_TRUE(last.listener.result);
  EXPECT_EQ(last.listener.result->End, TransferEnd::AllSent);
  EXPECT_EQ(last.listener.result->RecordCount, 1);

  // Several bytes for a request: 0xFF, the pause, then the end byte where the poll would go.
  UploadRig several;
  several.Feed(Hex("BB BB"));
  several.port.Take();
  several.engine.OnCancel();
  several.Advance(100);
  EXPECT_EQ(several.port.Take(), Log({"EE"}));
  several.Advance(1999);
  EXPECT_FALSE(several.listener.result);
  several.Advance(1);
  ASSERT_TRUE(several.listener.result);
  EXPECT_EQ(several.listener.result->End, TransferEnd::Cancelled);
  EXPECT_TRUE(several.port.Take().empty());
}

// The window's Cancel and the command line's interrupt alike: an instrument that does not
// answer, whether to a poll or with an echo, is told with the end byte at once.
TEST(UploadEngine, CancelWhileWaitingForTheInstrumentSendsTheEndByteAtOnce) {
  for (bool echoDue : {false, true}) {
    for (bool interrupt : {false, true}) {
      SCOPED_TRACE(std::string(echoDue ? "echo due" : "polling") +
                   (interrupt ? ", interrupt" : ""));
      UploadRig rig;
      rig.Advance(100);
      if (echoDue) rig.Request(0xBB);
      rig.port.Take();
      if (interrupt) {
        rig.engine.OnInterrupt();
      } else {
        rig.engine.OnCancel();
      }
      EXPECT_EQ(rig.port.Take(), Log({"EE"}));
      rig.Advance(2000);
      EXPECT_TRUE(rig.port.Take().empty());  // no more polls
      ASSERT_TRUE(rig.listener.result);
      EXPECT_EQ(rig.listener.result->End, TransferEnd::Cancelled);
      EXPECT_EQ(rig.listener.result->RecordCount, 0);
    }
  }
}

TEST(UploadEngine, LineThatCannotBeSentStopsTheUploadWithItsMessage) {
  UploadRig rig;
  rig.records.refuseLine = "Q2 CD 2";
  rig.Request(0xBB);
  rig.Echo();
  EXPECT_EQ(rig.Request(0xBB), Log({"clear i", "EE"}));
  EXPECT_EQ(rig.listener.statuses, Log({"cannot send Q2 CD 2"}));
  rig.Advance(4000);
  ASSERT_TRUE(rig.listener.result);
  EXPECT_EQ(rig.listener.result->End, TransferEnd::RecordRefused);
  EXPECT_EQ(rig.listener.result->RecordCount, 1);
}

TEST(UploadEngine, LineErrorWhileWaitingForTheEchoEndsTheUpload) {
  UploadRig rig;
  rig.Request(0xBB);
  rig.engine.OnLineError();
  rig.Feed(Hex("12"));
  rig.Advance(4000);
  ASSERT_TRUE(rig.listener.result);
  EXPECT_EQ(rig.listener.result->End, TransferEnd::LineError);
  EXPECT_EQ(rig.listener.result->Message, "通讯错误!请重新连接！");
  EXPECT_TRUE(rig.port.Take().empty());
}

TEST(UploadEngine, HangUpAfterTheLastRecordStillEndsAsSent) {
  UploadRig rig(Chinese(), {"A 1"});
  rig.Request(0xBB);
  rig.Echo();
  rig.engine.OnLineError();
  rig.Advance(4000);
  ASSERT_TRUE(rig.listener.result);
  EXPECT_EQ(rig.listener.result->End, TransferEnd::AllSent);
}

// ---- an instrument that stops answering ----

TransferSettings UploadWithLimit(int timeoutMs) {
  TransferSettings s = Upload();
  s.AnswerTimeoutMs = timeoutMs;
  return s;
}

// The poll stops at the first answer, so a poll lost after a confirmed record leaves both ends
// waiting. The window says so after 10 s and goes on waiting for a Cancel.
TEST(UploadEngine, SilenceOfTenSecondsIsShownAndAnAnswerTakesTheNoticeBack) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    SCOPED_TRACE(p->DirName);
    UploadRig rig(*p);
    rig.Request(0xBB);
    rig.Echo();  // confirmed; the poll that follows (after the early English pause) is lost
    rig.Advance(100);
    rig.port.Take();
    rig.Advance(9899);
    EXPECT_TRUE(rig.listener.statuses.empty());
    rig.Advance(1);
    const bool chinese = p->Id == EditionId::Chinese;
    EXPECT_EQ(rig.listener.statuses,
              Log({chinese ? "正在等待全站仪应答..." : "Waiting for the instrument to answer..."}));
    EXPECT_TRUE(rig.port.Take().empty());  // the poll rule stays: no poll goes out again
    rig.Advance(600000);
    EXPECT_FALSE(rig.listener.result);
    EXPECT_EQ(rig.listener.statuses.size(), 1u);
    rig.Request(0xBB);  // the instrument asks after all
    EXPECT_EQ(rig.listener.statuses.back(),
              chinese ? "正在与全站仪转输数据，请稍候..." : "Transferring the data.Please wait...");
    EXPECT_EQ(rig.engine.State(), TransferState::AwaitEcho);
    rig.engine.OnCancel();  // Cancel stays available
    EXPECT_EQ(rig.port.Take(), Log({"EE"}));
  }
}

TEST(UploadEngine, TimeLimitWithoutARequestOrAnEchoEndsTheUploadWithTheEndByte) {
  struct Case {
    const char* label;
    int confirmedBefore;   // records confirmed before the instrument goes quiet
    bool requestAnswered;  // the instrument asked for the next record and sent no echo
  };
  const Case cases[] = {{"never answers a poll", 0, false},
                        {"poll lost after a record", 1, false},
                        {"echo lost", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    UploadRig rig(Chinese(), kThreeLines, UploadWithLimit(60000));
    for (int i = 0; i < c.confirmedBefore; ++i) {
      rig.Request(0xBB);
      rig.Echo();
    }
    if (c.requestAnswered) rig.Request(0xB7);
    rig.port.Take();
    rig.Advance(59999);
    EXPECT_FALSE(rig.listener.result);
    Log sent = rig.port.Take();
    if (c.confirmedBefore == 0) {
      // Polls every 100 ms all along, as before any answer.
      EXPECT_EQ(sent.size(), 2u * 599u);
    } else {
      EXPECT_TRUE(sent.empty());
    }
    rig.Advance(1);
    EXPECT_EQ(rig.port.Take(), Log({"EE"}));
    rig.Advance(2000);
    ASSERT_TRUE(rig.listener.result);
    EXPECT_EQ(rig.listener.result->End, TransferEnd::NoAnswer);
    EXPECT_EQ(rig.listener.result->RecordCount, c.confirmedBefore);
  }
}

// Every request and every echo, right or wrong, shows the instrument is there.
TEST(UploadEngine, TimeLimitCountsFromTheLastRequestOrEcho) {
  UploadRig rig(Chinese(), kThreeLines, UploadWithLimit(1000));
  rig.Advance(900);
  rig.Request(0xBB);
  rig.Advance(900);
  rig.Echo(+1);  // wrong: refused, offered again after the pause
  rig.Advance(900);
  EXPECT_FALSE(rig.listener.result);
  rig.Request(0xBB);
  rig.Advance(999);
  EXPECT_FALSE(rig.listener.result);
  rig.port.Take();
  rig.Advance(1);
  EXPECT_EQ(rig.port.Take(), Log({"EE"}));
  rig.Advance(2000);
  ASSERT_TRUE(rig.listener.result);
  EXPECT_EQ(rig.listener.result->End, TransferEnd::NoAnswer);
}

}  // namespace
