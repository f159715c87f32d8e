#include "link/transfer_engine.h"

#include <algorithm>

#include "link/record_codecs.h"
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

void TransferEngine::Start() {
  if (Closing()) return;
  port_.Clear(true, true);
  closingAllowed_ = true;
  cancelRequested_ = false;
  if (settings_.Direction == TransferDirection::Download) {
    state_ = TransferState::AwaitHeader;
  } else {
    lineIndex_ = 0;
    pollValue_ = PollByte;
    pollEnabled_ = true;
    nextPollMs_ = clock_.NowMs() + kPollIntervalMs;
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
    std::int64_t deadline = readStartMs_ + kReadTotalTimeoutMs +
                            std::int64_t(kReadTimeoutPerByteMs) * (readingEntry_.PayloadLength + 1);
    if (anyByteRead_) deadline = std::min(deadline, lastByteMs_ + kReadIntervalTimeoutMs);
    if (reading_ && now >= deadline) PayloadShort();
  }
  if (pollEnabled_ && state_ == TransferState::AwaitRequest && now >= nextPollMs_) {
    if (port_.BytesWaiting() > 0) {
      // The instrument's answer is already here: it must not be cleared away by the poll.
      Dispatch(port_.BytesWaiting());
    } else {
      // Timer1Timer
      port_.Clear(true, true);
      SendByte(pollValue_);
      nextPollMs_ = now + kPollIntervalMs;
    }
  }
  DrainQueued();
  if (closing_ && now >= closeAtMs_) Finish();
}

void TransferEngine::OnCancel() {
  if (Closing()) return;
  cancelRequested_ = true;
  // A pause inside a handler blocks the dialog: the click is seen only once the handler has done
  // what follows its pause (the end byte after the last record, the poll after a refusal).
  if (pausing_ && afterPause_ != AfterPause::Close) return;
  if (closingAllowed_) BeginClose(TransferEnd::Cancelled);
}

void TransferEngine::OnInterrupt() {
  if (Closing()) return;
  cancelRequested_ = true;
  interruptRequested_ = true;
  if (reading_ || !closingAllowed_) return;  // the record is finished first
  if (!pausing_ &&
      (state_ == TransferState::AwaitHeader || state_ == TransferState::AwaitRequest)) {
    SendByte(EndByte);
  }
  BeginClose(TransferEnd::Cancelled);
}

void TransferEngine::OnLineError() {
  if (Closing()) return;
  if (end_) return;  // already ending (the last record was confirmed): the line may drop now
  // The port is gone: a record being read cannot be finished, and waiting for it helps nobody.
  reading_ = false;
  pollEnabled_ = false;
  state_ = TransferState::Busy;
  closingAllowed_ = true;
  end_ = TransferEnd::LineError;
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
  if (reading_) {
    std::int64_t deadline = readStartMs_ + kReadTotalTimeoutMs +
                            std::int64_t(kReadTimeoutPerByteMs) * (readingEntry_.PayloadLength + 1);
    if (anyByteRead_) deadline = std::min(deadline, lastByteMs_ + kReadIntervalTimeoutMs);
    consider(deadline);
  }
  if (pollEnabled_ && state_ == TransferState::AwaitRequest) consider(nextPollMs_);
  return wake;
}

// ---- download ----

void TransferEngine::ReceiveHeader() {
  state_ = TransferState::Busy;
  if (pendingCount_ != 1) {
    port_.Clear(true, true);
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
    ShowStatus(TransferDialogTexts(profile_).DownloadEnded);
    BeginClose(TransferEnd::InstrumentEnded);
    return;
  }
  RecordTypeEntry entry{};
  if (!LookupRecordType(profile_, header, &entry)) {
    port_.Clear(true, true);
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
  reading_ = false;
  SendByte(NakByte);
  state_ = TransferState::AwaitHeader;
  closingAllowed_ = true;
  if (interruptRequested_) OnInterrupt();
}

void TransferEngine::FinishPayload() {
  reading_ = false;
  const std::size_t length = std::size_t(readingEntry_.PayloadLength);
  const std::string payload = buffer_.substr(0, length);
  if (LinkChecksum(payload) != static_cast<std::uint8_t>(buffer_[length])) {
    SendByte(NakByte);
    closingAllowed_ = true;
    state_ = TransferState::AwaitHeader;
    if (interruptRequested_) OnInterrupt();
    return;
  }
  records_.Append(readingEntry_.Type, payload, lines_);
  // The kind follows the records that were stored, so a header whose record never arrived
  // cannot turn a coordinate job into a listing.
  resultKind_ = IsCoordinateRecord(readingEntry_.Type) ? DocumentKind::CoordinateJob
                                                       : DocumentKind::ObservationListing;
  ++recordCount_;
  listener_.ShowCount(recordCount_);
  SendByte(AckByte);
  closingAllowed_ = true;
  state_ = TransferState::AwaitHeader;
  if (interruptRequested_) OnInterrupt();
}

// ---- upload ----

void TransferEngine::ReceiveRequest() {
  state_ = TransferState::Busy;
  pollEnabled_ = false;
  if (pendingCount_ != 1) {
    port_.Clear(true, true);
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
    port_.Clear(true, true);
    SendRecord(false);
  } else if (!byte.empty() && request == ProceedTextByte) {
    port_.Clear(true, true);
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
  std::string error;
  if (!records_.Encode(line, textForm, &buffer_, &error)) {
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
  closingAllowed_ = true;
  state_ = TransferState::AwaitEcho;
}

void TransferEngine::ReceiveEcho() {
  state_ = TransferState::Busy;
  if (pendingCount_ != 1) {
    port_.Clear(true, true);
    SendByte(NakByte);
    Pause(kNakPauseMs, AfterPause::PollAgain);
    return;
  }
  std::string byte = port_.Read(1);
  if (!byte.empty() && static_cast<std::uint8_t>(byte[0]) == sentChecksum_) {
    port_.Clear(true, true);
    ++lineIndex_;
    SendByte(AckByte);
    ++recordCount_;
    listener_.ShowCount(recordCount_);
    if (profile_.UploadPauseAfterRecordMs > 0) {
      Pause(profile_.UploadPauseAfterRecordMs, AfterPause::AfterConfirmed);
    } else {
      AfterConfirmedRecord();
    }
    return;
  }
  SendByte(NakByte);
  Pause(kNakPauseMs, AfterPause::CancelCheckThenPoll);
}

void TransferEngine::AfterConfirmedRecord() {
  if (lines_ && lineIndex_ >= lines_->size()) {
    SendByte(EndByte);
    end_ = TransferEnd::AllSent;
    ShowStatus(TransferDialogTexts(profile_).UploadEnded);
    Pause(settings_.MessagePauseMs, AfterPause::Close);
    return;
  }
  CancelCheckThenPoll();
}

void TransferEngine::CancelCheckThenPoll() {
  if (cancelRequested_) {
    closingAllowed_ = true;
    BeginClose(TransferEnd::Cancelled);
    return;
  }
  PollAgain();
}

void TransferEngine::PollAgain() {
  SendByte(PollByte);
  state_ = TransferState::AwaitRequest;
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
    case AfterPause::CancelCheckThenPoll: CancelCheckThenPoll(); break;
    case AfterPause::AfterConfirmed: AfterConfirmedRecord(); break;
    case AfterPause::Close: BeginClose(end_.value_or(TransferEnd::Cancelled)); break;
  }
  // A Cancel that came during the pause and found no check of its own closes the dialog now.
  if (cancelRequested_ && closingAllowed_ && !pausing_ && !Closing())
    BeginClose(TransferEnd::Cancelled);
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
  listener_.TransferClosed(
      TransferResult{resultKind_, end_.value_or(TransferEnd::Cancelled), recordCount_, lastStatus_});
}

void TransferEngine::SendByte(std::uint8_t byte) { port_.Write(std::string(1, char(byte))); }
