// The transfer dialogue with the instrument (download and upload) as a state machine: events in
// (bytes arrived, the clock reached a wake time, Cancel, a line error), bytes and texts out.
// The window and veltran-cli own one engine each and forward their events; nothing here waits,
// so the caller's event loop keeps running while a record is read or a pause runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/document_types.h"
#include "link/record_types.h"
#include "link/transfer_log.h"
#include "link/transfer_seams.h"

// Which handler a receive notification runs; Busy while a handler, a pause or a record read runs
// and before the port is open.
enum class TransferState { Busy, AwaitHeader, AwaitRequest, AwaitEcho };

struct TransferSettings {
  TransferDirection Direction = TransferDirection::Download;
  DocumentKind InitialKind = DocumentKind::CoordinateJob;  // the main window's kind
  int ClosingPauseMs = 2000;  // every close waits this long (0 on the command line)
  int MessagePauseMs = 2000;  // the end of an upload and a line error show their text this long
  // Upload: after this long without a request or an echo the status says that the dialogue
  // waits for the instrument (0: never).
  int AnswerNoticeMs = 10000;
  // Upload: after this long without a request or an echo the upload ends (0: it waits until
  // cancelled).
  int AnswerTimeoutMs = 0;
};

// Protocol times in milliseconds.
constexpr int kPollIntervalMs = 100;
constexpr int kNakPauseMs = 100;
constexpr int kReadIntervalTimeoutMs = 200;
constexpr int kReadTotalTimeoutMs = 20000;
constexpr int kReadTimeoutPerByteMs = 100;

// A refused record is answered once the line has been quiet for this many character times at
// the port's speed, and never sooner than kShortestQuietMs.
constexpr int kQuietCharacters = 10;
constexpr int kShortestQuietMs = 20;
// Cancel ends a record being read or refused within this long, however noisy the line.
constexpr int kCancelGraceMs = 500;
// Upload: an echo comes as soon as the record is through; a request comes only after the
// instrument has waited for bytes that did not come. A request byte that equals the record's sum
// is taken for its echo up to this long after the record's last byte was due.
constexpr int kEchoDueMs = 100;
constexpr int kDefaultLineSpeed = 9600;

class TransferEngine {
 public:
  // `lines` is the job's line list: received records are appended, uploaded lines are read.
  TransferEngine(const EditionProfile& profile, const TransferSettings& settings, LinkPort& port,
                 LinkClock& clock, TransferRecords& records, TransferListener& listener,
                 std::vector<std::string>* lines);

  // Every event of the dialogue goes to `observer` too (null: to none); it must outlive the
  // engine. Set it before Start.
  void SetObserver(TransferObserver* observer) { observer_ = observer; }

  // The port's speed in baud (before Start); it sets how long a quiet line is. Without it the
  // engine counts with kDefaultLineSpeed.
  void SetLineSpeed(int baud);

  // The port is open: clear the queues and wait for the instrument (or start polling).
  void Start();
  // The port could not be opened: nothing is sent; the dialog closes.
  void StartFailed();

  // ComPort1RxChar: bytes have arrived; count is the number now waiting.
  void OnBytesArrived(std::size_t count);
  // The clock has reached NextWakeMs() (calling it early does no harm).
  void OnTimer();
  // cancelButton: Cancel, and the close request that comes with it. A dialogue that waits for
  // the instrument tells it with the end byte at once; a record being read or refused is
  // finished first (or given up once the line has been quiet for the read interval, and after
  // kCancelGraceMs in any case) and then ended the same way, so the instrument is told even when
  // it has stopped sending or never stops.
  void OnCancel();
  // veltran-cli's Ctrl+C and termination signals: the same as Cancel.
  void OnInterrupt();
  // ComPort1Error: the line failed (the port is already closed by the caller).
  void OnLineError();

  // When OnTimer must be called next; none while only waiting for bytes.
  std::optional<std::int64_t> NextWakeMs() const;

  bool ClosingAllowed() const { return closingAllowed_; }
  bool Finished() const { return finished_; }
  TransferState State() const { return state_; }
  int RecordCount() const { return recordCount_; }
  DocumentKind ResultKind() const { return resultKind_; }

 private:
  // The dialogue's handlers.
  void ReceiveHeader();
  void ReceivePayload(const RecordTypeEntry& entry);
  void ReceiveRequest();
  void SendRecord(bool textForm);
  void ReceiveEcho();

  // What runs when a pause is over.
  enum class AfterPause { None, PollAgain, AfterConfirmed, Close };

  void Dispatch(std::size_t count);
  void DrainQueued();
  void ContinuePayload();
  void FinishPayload();
  void PayloadShort();
  void GiveUpRecord();
  void Refuse(std::int64_t quietSinceMs);
  void DiscardNoise();
  void SendRefusal();
  void NoteStored(RecordShape shape, const std::string& why, std::size_t line);
  std::int64_t ReadDeadlineMs() const;
  int QuietMs() const;
  int WireMs(std::size_t bytes) const;
  bool EchoStillDue() const;
  bool AwaitingAnswer() const;
  void AnswerArrived();
  void CheckAnswerTime(std::int64_t now);
  void EndWithEndByte(TransferEnd end);
  void Pause(int ms, AfterPause next);
  void RunAfterPause(AfterPause next);
  void AfterConfirmedRecord();
  void PollAgain();
  void EndIfCancelled();
  void ShowStatus(const std::string& text);
  std::string WithRecordsToCheck(const std::string& text) const;
  void BeginClose(TransferEnd end);
  void Finish();
  void SendByte(std::uint8_t byte);
  void Notify(TransferEvent::Kind what, int record, TransferWhy why = {});
  void NotifyRecord(TransferEvent::Kind what, int record, RecordType type,
                    std::vector<std::string> lines, TransferWhy why = {});
  bool Closing() const { return closing_ || finished_; }

  const EditionProfile& profile_;
  TransferSettings settings_;
  LinkPort& port_;
  LinkClock& clock_;
  TransferRecords& records_;
  TransferListener& listener_;
  std::vector<std::string>* lines_;

  TransferState state_ = TransferState::Busy;
  std::size_t pendingCount_ = 0;
  int recordCount_ = 0;
  bool cancelRequested_ = false;
  bool closingAllowed_ = false;
  DocumentKind resultKind_;
  std::size_t lineIndex_ = 0;
  std::uint8_t pollValue_ = PollByte;
  std::string lastStatus_;

  // The one record buffer: the payload being read, or the record sent last and its sum.
  std::string buffer_;
  std::uint8_t sentChecksum_ = 0;

  bool started_ = false;
  bool reading_ = false;
  RecordTypeEntry readingEntry_{};
  std::int64_t readStartMs_ = 0;
  std::int64_t lastByteMs_ = 0;
  bool anyByteRead_ = false;
  std::int64_t cancelAtMs_ = 0;

  int lineSpeed_ = kDefaultLineSpeed;

  // A refused record: what still arrives is dropped until the line is quiet, then 0xFF goes out.
  bool settling_ = false;
  std::int64_t quietSinceMs_ = 0;
  int refusedRecord_ = 0;  // the number of a refused record that has not come again; 0 when none
  // Header, payload and sum of the record refused last for its fields: the same bytes again are
  // what the instrument holds, and are taken.
  std::string refusedForShape_;

  // The coordinate line stored last, to tell a resent one (its acknowledgement was lost).
  bool haveStoredPoint_ = false;
  std::string storedPoint_;
  std::vector<RecordReport> reports_;

  // Upload: when the instrument last answered, and whether the status says it is awaited.
  std::int64_t lastAnswerMs_ = 0;
  bool answerNoticeShown_ = false;

  bool pollEnabled_ = false;
  std::int64_t nextPollMs_ = 0;

  bool pausing_ = false;
  std::int64_t pauseUntilMs_ = 0;
  AfterPause afterPause_ = AfterPause::None;

  bool closing_ = false;
  bool finished_ = false;
  std::int64_t closeAtMs_ = 0;
  std::optional<TransferEnd> end_;

  TransferObserver* observer_ = nullptr;
  // Upload, for the log: the line sent last, its form and where it stands in the job.
  std::string sentLine_;
  bool sentTextForm_ = false;
  std::int64_t recordSentMs_ = 0;  // when the record sent last was written
  std::size_t sentIndex_ = 0;
  bool anySent_ = false;
};
