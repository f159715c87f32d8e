#include "link/transfer_engine.h"

#include <algorithm>

#include "link/record_codecs.h"
#include "link/record_conversion.h"
#include "link/transfer_texts.h"
#include "text/bytes.h"

TransferEngine::TransferEngine(const EditionProfile& profile, const TransferSettings& settings,
                               LinkPort& port, LinkClock& clock, TransferRecords& records,
                               TransferListener& listener, std::vector<std::string>* lines)
    : profile_(profile),
      settings_(settings),
      port_(port),
      clock_(clock),
      records_(records),
      listener_(listener),
      lines_(lines),
      resultKind_(settings.InitialKind) {}

void TransferEngine::SetLineSpeed(int baud) {
  if (baud > 0) lineSpeed_ = baud;
}

// Ten bits a character: start bit, eight data bits, stop bit.
int TransferEngine::WireMs(std::size_t bytes) const {
  return int((std::int64_t(bytes) * 10 * 1000 + lineSpeed_ - 1) / lineSpeed_);
}

int TransferEngine::QuietMs() const { return std::max(kShortestQuietMs, WireMs(kQuietCharacters)); }

void TransferEngine::Start() {
  if (Closing()) return;
  started_ = true;
  port_.Clear(true, true);
  closingAllowed_ = true;
  cancelRequested_ = false;
  Notify(TransferEvent::Kind::Started, 0,
         {settings_.Direction == TransferDirection::Download ? TransferReason::Download
                                                             : TransferReason::Upload});
  if (settings_.Direction == TransferDirection::Download) {
    state_ = TransferState::AwaitHeader;
  } else {
    lineIndex_ = 0;
    pollValue_ = PollByte;
    pollEnabled_ = true;
    nextPollMs_ = clock_.NowMs() + kPollIntervalMs;
    lastAnswerMs_ = clock_.NowMs();
    state_ = TransferState::AwaitRequest;
  }
  DrainQueued();
}

void TransferEngine::StartFailed() {
  if (Closing()) return;
  closingAllowed_ = true;
  BeginClose(TransferEnd::PortNotOpened);
}

void TransferEngine::OnBytesArrived(std::size_t count) {
  if (Closing()) return;
  if (reading_) {
    ContinuePayload();
  } else if (settling_) {
    DiscardNoise();
  } else {
    Dispatch(count);
  }
  DrainQueued();
}

void TransferEngine::Dispatch(std::size_t count) {
  pendingCount_ = count;
  switch (state_) {
    case TransferState::AwaitHeader: ReceiveHeader(); break;
    case TransferState::AwaitRequest: ReceiveRequest(); break;
    case TransferState::AwaitEcho: ReceiveEcho(); break;
    case TransferState::Busy: break;  // the bytes stay queued for the next notification
  }
}

// Bytes that arrived while a handler, a pause or a record read ran get their notification once
// the dialogue waits again, as a queued notification would deliver them.
void TransferEngine::DrainQueued() {
  std::size_t previous = 0;
  while (!Closing() && !reading_ && !pausing_ && state_ != TransferState::Busy) {
    std::size_t waiting = port_.BytesWaiting();
    if (waiting == 0 || waiting == previous) return;
    previous = waiting;
    Dispatch(waiting);
  }
}

void TransferEngine::OnTimer() {
  if (finished_) return;
  const std::int64_t now = clock_.NowMs();
  if (closing_) {
    if (now >= closeAtMs_) Finish();
    return;
  }
  if (pausing_ && now >= pauseUntilMs_) {
    pausing_ = false;
    AfterPause next = afterPause_;
    afterPause_ = AfterPause::None;
    RunAfterPause(next);
  }
  if (reading_) {
    ContinuePayload();  // bytes whose notification has not come yet still count
    if (reading_ && now >= ReadDeadlineMs()) {
      if (cancelRequested_) {
        GiveUpRecord();
      } else {
        PayloadShort();
      }
    }
  }
  if (settling_) {
    DiscardNoise();
    if (now >= quietSinceMs_ + QuietMs()) {
      SendRefusal();
    } else if (cancelRequested_ && now >= cancelAtMs_ + kCancelGraceMs) {
      // A line that never goes quiet would keep the refusal waiting for ever: the end byte
      // answers the record instead.
      settling_ = false;
      EndWithEndByte(TransferEnd::Cancelled);
    }
  }
  CheckAnswerTime(now);
  if (pollEnabled_ && state_ == TransferState::AwaitRequest && now >= nextPollMs_) {
    if (port_.BytesWaiting() > 0) {
      // The instrument's answer is already here: it must not be cleared away by the poll.
      Dispatch(port_.BytesWaiting());
    } else {
      // Timer1Timer
      port_.Clear(true, false);
      SendByte(pollValue_);
      nextPollMs_ = now + kPollIntervalMs;
    }
  }
  DrainQueued();
  if (closing_ && now >= closeAtMs_) Finish();
}

void TransferEngine::OnCancel() {
  if (Closing()) return;
  if (!cancelRequested_) {
    cancelAtMs_ = clock_.NowMs();
    Notify(TransferEvent::Kind::CancelRequested, 0);
  }
  cancelRequested_ = true;
  if (!started_) return;
  // A pause inside a handler blocks the dialog: the click is seen only once the handler has done
  // what follows its pause (the end byte after the last record, the poll after a refusal). A
  // pause that only shows the end's text is cut short.
  if (pausing_) {
    if (afterPause_ == AfterPause::Close) BeginClose(TransferEnd::Cancelled);
    return;
  }
  // A record being read is finished or given up first, a refused one gets its answer first,
  // within kCancelGraceMs either way.
  if (reading_ || settling_) return;
  if (state_ == TransferState::AwaitHeader || state_ == TransferState::AwaitRequest ||
      state_ == TransferState::AwaitEcho) {
    EndWithEndByte(TransferEnd::Cancelled);
  } else if (closingAllowed_) {
    BeginClose(TransferEnd::Cancelled);
  }
}

void TransferEngine::OnInterrupt() { OnCancel(); }

void TransferEngine::OnLineError() {
  if (Closing()) return;
  if (end_) return;  // already ending (the last record was confirmed): the line may drop now
  // The port is gone: a record being read cannot be finished, and waiting for it helps nobody.
  reading_ = false;
  settling_ = false;
  pollEnabled_ = false;
  state_ = TransferState::Busy;
  closingAllowed_ = true;
  end_ = TransferEnd::LineError;
  Notify(TransferEvent::Kind::LineError, 0);
  ShowStatus(TransferDialogTexts(profile_).LineError);
  Pause(settings_.MessagePauseMs, AfterPause::Close);
}

std::optional<std::int64_t> TransferEngine::NextWakeMs() const {
  if (finished_) return std::nullopt;
  if (closing_) return closeAtMs_;
  std::optional<std::int64_t> wake;
  auto consider = [&wake](std::int64_t t) {
    if (!wake || t < *wake) wake = t;
  };
  if (pausing_) consider(pauseUntilMs_);
  if (reading_) consider(ReadDeadlineMs());
  if (settling_) {
    consider(quietSinceMs_ + QuietMs());
    if (cancelRequested_) consider(cancelAtMs_ + kCancelGraceMs);
  }
  if (pollEnabled_ && state_ == TransferState::AwaitRequest) consider(nextPollMs_);
  if (AwaitingAnswer()) {
    if (settings_.AnswerTimeoutMs > 0) consider(lastAnswerMs_ + settings_.AnswerTimeoutMs);
    if (settings_.AnswerNoticeMs > 0 && !answerNoticeShown_)
      consider(lastAnswerMs_ + settings_.AnswerNoticeMs);
  }
  return wake;
}

// The read's own time-outs; after a Cancel the record has one read interval more to go on.
std::int64_t TransferEngine::ReadDeadlineMs() const {
  std::int64_t deadline = readStartMs_ + kReadTotalTimeoutMs +
                          std::int64_t(kReadTimeoutPerByteMs) * (readingEntry_.PayloadLength + 1);
  if (anyByteRead_) deadline = std::min(deadline, lastByteMs_ + kReadIntervalTimeoutMs);
  if (cancelRequested_) {
    const std::int64_t lastSign = anyByteRead_ ? std::max(lastByteMs_, cancelAtMs_) : cancelAtMs_;
    deadline =
        std::min({deadline, lastSign + kReadIntervalTimeoutMs, cancelAtMs_ + kCancelGraceMs});
  }
  return deadline;
}

// ---- download ----

void TransferEngine::ReceiveHeader() {
  state_ = TransferState::Busy;
  // Only what came in is cleared: an answer just written may still be on its way out.
  if (pendingCount_ != 1) {
    port_.Clear(true, false);
    state_ = TransferState::AwaitHeader;
    return;
  }
  if (cancelRequested_) {
    SendByte(EndByte);
    BeginClose(TransferEnd::Cancelled);
    return;
  }
  std::string byte = port_.Read(1);
  if (byte.empty()) {
    state_ = TransferState::AwaitHeader;
    return;
  }
  const auto header = static_cast<std::uint8_t>(byte[0]);
  if (header == EndByte) {
    // The instrument sends a refused record again before anything else, so an end byte in its
    // place means that record is lost, whether the instrument gave up or the byte is damage.
    const TransferTexts texts = TransferDialogTexts(profile_);
    if (refusedRecord_ > 0) {
      ShowStatus(WithRecordsToCheck(texts.EndedAfterRefusal));
      BeginClose(TransferEnd::EndedAfterRefusal);
      return;
    }
    ShowStatus(WithRecordsToCheck(texts.DownloadEnded));
    BeginClose(TransferEnd::InstrumentEnded);
    return;
  }
  RecordTypeEntry entry{};
  if (!LookupRecordType(profile_, header, &entry)) {
    port_.Clear(true, false);
    state_ = TransferState::AwaitHeader;
    return;
  }
  // The input queue is cleared before the go-ahead, not after it: a fast instrument may
  // already be sending the payload by the time a later clear would run.
  port_.Clear(true, false);
  SendByte(ProceedByte);
  ReceivePayload(entry);
}

void TransferEngine::ReceivePayload(const RecordTypeEntry& entry) {
  closingAllowed_ = false;
  reading_ = true;
  readingEntry_ = entry;
  buffer_.clear();
  readStartMs_ = clock_.NowMs();
  anyByteRead_ = false;
  ContinuePayload();
}

void TransferEngine::ContinuePayload() {
  if (!reading_) return;
  const std::size_t want = std::size_t(readingEntry_.PayloadLength) + 1;
  if (buffer_.size() < want && port_.BytesWaiting() > 0) {
    std::string got = port_.Read(want - buffer_.size());
    if (!got.empty()) {
      buffer_ += got;
      lastByteMs_ = clock_.NowMs();
      anyByteRead_ = true;
    }
  }
  if (buffer_.size() >= want) FinishPayload();
}

void TransferEngine::PayloadShort() {
  if (observer_)
    NotifyRecord(TransferEvent::Kind::TimedOut, recordCount_ + 1, readingEntry_.Type, {},
                 {TransferReason::RecordShort, std::int64_t(buffer_.size()),
                  std::int64_t(readingEntry_.PayloadLength) + 1});
  Refuse(anyByteRead_ ? lastByteMs_ : readStartMs_);
}

// Cancelled while the instrument has stopped inside a record: the record is dropped and the
// end byte is the answer, so the instrument is told even though it sends nothing more.
void TransferEngine::GiveUpRecord() {
  reading_ = false;
  EndWithEndByte(TransferEnd::Cancelled);
}

void TransferEngine::FinishPayload() {
  reading_ = false;
  const std::size_t length = std::size_t(readingEntry_.PayloadLength);
  const std::string payload = buffer_.substr(0, length);
  const RecordType type = readingEntry_.Type;
  // The instrument sends nothing more before it has its answer: a byte already behind the sum
  // byte means that the record gained one on the line, so what was read as its payload and sum
  // is shifted, whatever the sum says, and the bytes behind it (an end byte among them) are
  // still the record's.
  if (const std::size_t behind = port_.BytesWaiting(); behind > 0) {
    if (observer_)
      NotifyRecord(TransferEvent::Kind::Refused, recordCount_ + 1, type, {},
                   {TransferReason::BytesBehindSum, std::int64_t(behind)});
    Refuse(clock_.NowMs());
    return;
  }
  if (LinkChecksum(payload) != static_cast<std::uint8_t>(buffer_[length])) {
    if (observer_)
      NotifyRecord(
          TransferEvent::Kind::Refused, recordCount_ + 1, type, {},
          {TransferReason::WrongSum, std::uint8_t(buffer_[length]), LinkChecksum(payload)});
    Refuse(lastByteMs_);
    return;
  }
  // A record whose fields no instrument sends is refused while the instrument can send it again;
  // the same bytes once more are what it holds, and are taken, so that it never loops.
  std::string why;
  if (records_.Check(type, payload, &why) == RecordShape::Damaged) {
    const std::string wire = std::string(1, char(readingEntry_.Header)) + buffer_;
    if (wire != refusedForShape_) {
      refusedForShape_ = wire;
      if (observer_)
        NotifyRecord(TransferEvent::Kind::Refused, recordCount_ + 1, type, {},
                     {TransferReason::FieldsDamaged, 0, 0, why});
      Refuse(lastByteMs_);
      return;
    }
  }
  refusedForShape_.clear();
  const std::size_t line = lines_ ? lines_->size() : 0;
  const RecordShape shape = records_.Append(type, payload, lines_);
  // The kind follows the records that were stored, so a header whose record never arrived
  // cannot turn a coordinate job into a listing.
  resultKind_ =
      IsCoordinateRecord(type) ? DocumentKind::CoordinateJob : DocumentKind::ObservationListing;
  ++recordCount_;
  if (observer_ && refusedRecord_ > 0)
    NotifyRecord(TransferEvent::Kind::Resent, recordCount_, type, {},
                 {TransferReason::SentAgainAfterRefusal});
  refusedRecord_ = 0;
  NoteStored(shape, why, line);
  if (observer_) {
    std::vector<std::string> added;
    if (lines_ && line < lines_->size())
      added.assign(lines_->begin() + std::ptrdiff_t(line), lines_->end());
    NotifyRecord(TransferEvent::Kind::RecordStored, recordCount_, type, std::move(added));
  }
  listener_.ShowCount(recordCount_);
  SendByte(AckByte);
  closingAllowed_ = true;
  state_ = TransferState::AwaitHeader;
  EndIfCancelled();
}

// A record that gained a byte on the line leaves its last bytes queued, and one of them read as
// the next header could end the download (0xEE) or start a record that is not there. The
// instrument sends nothing new before it has the answer, so whatever comes until the line is
// quiet belongs to the refused record and is dropped before the answer goes out.
void TransferEngine::Refuse(std::int64_t quietSinceMs) {
  reading_ = false;
  state_ = TransferState::Busy;
  settling_ = true;
  quietSinceMs_ = quietSinceMs;
  DiscardNoise();
  if (clock_.NowMs() >= quietSinceMs_ + QuietMs()) SendRefusal();
}

void TransferEngine::DiscardNoise() {
  for (std::size_t waiting = port_.BytesWaiting(); waiting > 0; waiting = port_.BytesWaiting()) {
    if (port_.Read(waiting).empty()) break;
    quietSinceMs_ = clock_.NowMs();
  }
}

void TransferEngine::SendRefusal() {
  settling_ = false;
  refusedRecord_ = recordCount_ + 1;
  SendByte(NakByte);
  closingAllowed_ = true;
  state_ = TransferState::AwaitHeader;
  EndIfCancelled();
}

// A resent record (its acknowledgement was lost) and a damaged one taken the second time are
// stored as they came; the result names them so that they can be looked at. A resent record is
// told by the point it brings, not by its bytes: a copy shifted on the line can bring the same.
void TransferEngine::NoteStored(RecordShape shape, const std::string& why, std::size_t line) {
  const RecordType type = readingEntry_.Type;
  const bool onePoint = IsCoordinateRecord(type) && lines_ && lines_->size() == line + 1;
  if (onePoint && haveStoredPoint_ && SameReceivedPoint(storedPoint_, (*lines_)[line])) {
    reports_.push_back(RecordReport{RecordReport::Kind::Repeats, recordCount_, line});
    if (observer_)
      NotifyRecord(TransferEvent::Kind::Resent, recordCount_, type, {},
                   {TransferReason::AcknowledgementLost, recordCount_ - 1});
  }
  if (shape == RecordShape::Damaged)
    reports_.push_back(RecordReport{RecordReport::Kind::Damaged, recordCount_, line, why});
  haveStoredPoint_ = onePoint;
  if (onePoint) storedPoint_ = (*lines_)[line];
}

// The end's text, and below it the numbers of the records that were reported, each once.
std::string TransferEngine::WithRecordsToCheck(const std::string& text) const {
  if (reports_.empty()) return text;
  std::string numbers;
  int last = 0;
  for (const RecordReport& report : reports_) {
    if (report.Record == last) continue;
    last = report.Record;
    numbers += (numbers.empty() ? " " : ", ") + std::to_string(report.Record);
  }
  return text + "\n" + TransferDialogTexts(profile_).RecordsToCheck + numbers;
}

// ---- upload ----

void TransferEngine::ReceiveRequest() {
  state_ = TransferState::Busy;
  pollEnabled_ = false;
  if (pendingCount_ != 1) {
    Notify(TransferEvent::Kind::Refused, 0,
           {TransferReason::BytesForRequest, std::int64_t(pendingCount_)});
    port_.Clear(true, false);
    SendByte(NakByte);
    Pause(kNakPauseMs, AfterPause::PollAgain);
    return;
  }
  if (cancelRequested_) {
    SendByte(EndByte);
    BeginClose(TransferEnd::Cancelled);
    return;
  }
  std::string byte = port_.Read(1);
  const auto request = byte.empty() ? std::uint8_t(0) : static_cast<std::uint8_t>(byte[0]);
  if (!byte.empty() && request == ProceedByte) {
    AnswerArrived();
    port_.Clear(true, false);
    SendRecord(false);
  } else if (!byte.empty() && request == ProceedTextByte) {
    AnswerArrived();
    port_.Clear(true, false);
    SendRecord(true);
  } else {
    // Cleared before the poll goes out, so that the answer to this poll is not cleared away.
    port_.Clear(true, false);
    SendByte(PollByte);
    state_ = TransferState::AwaitRequest;
  }
}

void TransferEngine::SendRecord(bool textForm) {
  closingAllowed_ = false;
  if (!lines_ || lineIndex_ >= lines_->size()) {
    SendByte(EndByte);
    closingAllowed_ = true;
    BeginClose(TransferEnd::AllSent);
    return;
  }
  JobLine line = (*lines_)[lineIndex_];
  if (!textForm) line = UpperAscii(line);
  if (observer_) {
    const RecordType form = textForm ? RecordType::TextCoordinate : RecordType::BinaryCoordinate;
    if (anySent_ && sentIndex_ == lineIndex_)
      NotifyRecord(TransferEvent::Kind::Resent, int(lineIndex_) + 1, form, {line});
    sentLine_ = line;
    sentTextForm_ = textForm;
    sentIndex_ = lineIndex_;
    anySent_ = true;
  }
  std::string error;
  if (!records_.Encode(line, textForm, &buffer_, &error)) {
    Notify(TransferEvent::Kind::NotSendable, int(lineIndex_) + 1,
           {TransferReason::None, 0, 0, error});
    // Nothing that would arrive as another value is sent: the upload stops here.
    SendByte(EndByte);
    closingAllowed_ = true;
    end_ = TransferEnd::RecordRefused;
    ShowStatus(error);
    Pause(settings_.MessagePauseMs, AfterPause::Close);
    return;
  }
  sentChecksum_ = LinkChecksum(buffer_);
  port_.Write(buffer_);
  recordSentMs_ = clock_.NowMs();
  closingAllowed_ = true;
  state_ = TransferState::AwaitEcho;
}

void TransferEngine::ReceiveEcho() {
  state_ = TransferState::Busy;
  const RecordType form = sentTextForm_ ? RecordType::TextCoordinate : RecordType::BinaryCoordinate;
  if (pendingCount_ != 1) {
    if (observer_)
      NotifyRecord(TransferEvent::Kind::Refused, recordCount_ + 1, form, {sentLine_},
                   {TransferReason::BytesForEcho, std::int64_t(pendingCount_)});
    port_.Clear(true, false);
    SendByte(NakByte);
    Pause(kNakPauseMs, AfterPause::PollAgain);
    return;
  }
  std::string byte = port_.Read(1);
  if (!byte.empty()) AnswerArrived();
  const auto answer = byte.empty() ? std::uint8_t(0) : static_cast<std::uint8_t>(byte[0]);
  const bool request = !byte.empty() && (answer == ProceedByte || answer == ProceedTextByte);
  if (!byte.empty() && answer == sentChecksum_ && (!request || EchoStillDue())) {
    port_.Clear(true, false);
    ++lineIndex_;
    SendByte(AckByte);
    ++recordCount_;
    if (observer_) NotifyRecord(TransferEvent::Kind::RecordSent, recordCount_, form, {sentLine_});
    listener_.ShowCount(recordCount_);
    if (profile_.UploadPauseAfterRecordMs > 0) {
      Pause(profile_.UploadPauseAfterRecordMs, AfterPause::AfterConfirmed);
    } else {
      AfterConfirmedRecord();
    }
    return;
  }
  // The instrument asks for the record again: it did not get it whole, or its echo was lost and
  // it waited for an answer in vain. Either way it wants this record, not a refusal.
  if (request) {
    if (observer_)
      NotifyRecord(TransferEvent::Kind::Refused, recordCount_ + 1, form, {sentLine_},
                   {TransferReason::RequestForEcho});
    port_.Clear(true, false);
    SendRecord(answer == ProceedTextByte);
    return;
  }
  if (observer_)
    NotifyRecord(TransferEvent::Kind::Refused, recordCount_ + 1, form, {sentLine_},
                 byte.empty() ? TransferWhy{TransferReason::NoEcho}
                              : TransferWhy{TransferReason::WrongEcho, answer, sentChecksum_});
  SendByte(NakByte);
  Pause(kNakPauseMs, AfterPause::PollAgain);
}

bool TransferEngine::EchoStillDue() const {
  return clock_.NowMs() <= recordSentMs_ + WireMs(buffer_.size()) + kEchoDueMs;
}

void TransferEngine::AfterConfirmedRecord() {
  if (lines_ && lineIndex_ >= lines_->size()) {
    SendByte(EndByte);
    end_ = TransferEnd::AllSent;
    ShowStatus(TransferDialogTexts(profile_).UploadEnded);
    Pause(settings_.MessagePauseMs, AfterPause::Close);
    return;
  }
  PollAgain();
}

// A Cancel seen here gets the end byte in place of the poll: the instrument waits for one or
// the other.
void TransferEngine::PollAgain() {
  if (cancelRequested_) {
    EndWithEndByte(TransferEnd::Cancelled);
    return;
  }
  SendByte(PollByte);
  state_ = TransferState::AwaitRequest;
}

void TransferEngine::EndIfCancelled() {
  if (cancelRequested_ && !Closing()) EndWithEndByte(TransferEnd::Cancelled);
}

void TransferEngine::EndWithEndByte(TransferEnd end) {
  SendByte(EndByte);
  closingAllowed_ = true;
  BeginClose(end);
}

// ---- the instrument's answers to an upload ----

bool TransferEngine::AwaitingAnswer() const {
  return settings_.Direction == TransferDirection::Upload && started_ && !Closing() && !pausing_ &&
         (state_ == TransferState::AwaitRequest || state_ == TransferState::AwaitEcho);
}

void TransferEngine::AnswerArrived() {
  lastAnswerMs_ = clock_.NowMs();
  if (!answerNoticeShown_) return;
  answerNoticeShown_ = false;
  ShowStatus(TransferDialogTexts(profile_).Waiting);
}

// The poll stops for good at the first answer, so a poll, request or echo lost on the line
// leaves both ends waiting: the user is told, and a time limit, where there is one, ends it.
void TransferEngine::CheckAnswerTime(std::int64_t now) {
  if (!AwaitingAnswer()) return;
  // An answer already waiting for its notification is taken first.
  if (settings_.AnswerTimeoutMs > 0 && now >= lastAnswerMs_ + settings_.AnswerTimeoutMs &&
      port_.BytesWaiting() == 0) {
    Notify(TransferEvent::Kind::TimedOut, 0,
           {TransferReason::NoAnswerEnds, (now - lastAnswerMs_) / 1000});
    EndWithEndByte(TransferEnd::NoAnswer);
    return;
  }
  if (settings_.AnswerNoticeMs > 0 && !answerNoticeShown_ &&
      now >= lastAnswerMs_ + settings_.AnswerNoticeMs) {
    answerNoticeShown_ = true;
    Notify(TransferEvent::Kind::TimedOut, 0,
           {TransferReason::NoAnswerWaits, (now - lastAnswerMs_) / 1000});
    ShowStatus(TransferDialogTexts(profile_).AwaitingInstrument);
  }
}

// ---- pauses, closing ----

void TransferEngine::Pause(int ms, AfterPause next) {
  state_ = TransferState::Busy;
  pausing_ = true;
  afterPause_ = next;
  pauseUntilMs_ = clock_.NowMs() + ms;
}

void TransferEngine::RunAfterPause(AfterPause next) {
  switch (next) {
    case AfterPause::None: break;
    case AfterPause::PollAgain: PollAgain(); break;
    case AfterPause::AfterConfirmed: AfterConfirmedRecord(); break;
    case AfterPause::Close: BeginClose(end_.value_or(TransferEnd::Cancelled)); break;
  }
  // A Cancel that came during the pause and found no check of its own ends the dialogue now.
  if (cancelRequested_ && !pausing_ && !Closing()) EndWithEndByte(TransferEnd::Cancelled);
}

void TransferEngine::ShowStatus(const std::string& text) {
  lastStatus_ = text;
  listener_.ShowStatus(text);
}

void TransferEngine::BeginClose(TransferEnd end) {
  if (Closing()) return;
  // A reason found earlier (the last record confirmed, a line error) stays the reason.
  if (!end_) end_ = end;
  reading_ = false;
  settling_ = false;
  pausing_ = false;
  pollEnabled_ = false;
  state_ = TransferState::Busy;
  closing_ = true;
  closeAtMs_ = clock_.NowMs() + settings_.ClosingPauseMs;
}

void TransferEngine::Finish() {
  if (finished_) return;
  closing_ = false;
  finished_ = true;
  TransferResult result{resultKind_, end_.value_or(TransferEnd::Cancelled), recordCount_,
                        lastStatus_};
  result.RefusedRecord = refusedRecord_;
  result.Reports = reports_;
  if (observer_) {
    TransferEvent event{TransferEvent::Kind::Ended, recordCount_};
    event.End = result.End;
    observer_->OnTransferEvent(event);
  }
  listener_.TransferClosed(result);
}

void TransferEngine::SendByte(std::uint8_t byte) { port_.Write(std::string(1, char(byte))); }

void TransferEngine::Notify(TransferEvent::Kind what, int record, TransferWhy why) {
  if (!observer_) return;
  TransferEvent event{what, record};
  event.Why = std::move(why);
  observer_->OnTransferEvent(event);
}

void TransferEngine::NotifyRecord(TransferEvent::Kind what, int record, RecordType type,
                                  std::vector<std::string> lines, TransferWhy why) {
  if (!observer_) return;
  TransferEvent event{what, record, type, std::move(lines), std::move(why)};
  observer_->OnTransferEvent(event);
}
