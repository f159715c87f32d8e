#include "link/transfer_log.h"

#include <cstdio>

#include "job/job_line.h"
#include "text/bytes.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Job and listing lines are GBK; most hold ASCII only, which is UTF-8 as it is.
std::string Utf8Of(const std::string& gbk) {
  for (unsigned char c : gbk)
    if (c >= 0x80) return GbkToUtf8(gbk);
  return gbk;
}

std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// "record 3 (binary coordinate) P3"; the name only for coordinate records, whose line has one.
std::string RecordHead(const TransferEvent& e, const char* what) {
  std::string head =
      "record " + std::to_string(e.Record) + " " + what + " (" + RecordTypeLogName(e.Type) + ")";
  if (IsCoordinateRecord(e.Type) && !e.Lines.empty()) {
    const std::string name = JobLineName(e.Lines.front());
    if (!name.empty()) head += " " + Utf8Of(name);
  }
  return head;
}

std::string LinesText(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += " | ";
    out += Utf8Of(TrimRight(line));
  }
  return out;
}

const char* EndText(TransferEnd end) {
  switch (end) {
    case TransferEnd::InstrumentEnded: return "the instrument sent its end byte";
    case TransferEnd::AllSent: return "every record was confirmed";
    case TransferEnd::Cancelled: return "cancelled";
    case TransferEnd::LineError: return "line error";
    case TransferEnd::PortNotOpened: return "the port could not be opened";
    case TransferEnd::RecordRefused: return "a record cannot be sent";
    case TransferEnd::EndedAfterRefusal:
      return "the instrument sent its end byte while a refused record was missing";
    case TransferEnd::NoAnswer: return "the instrument stopped answering";
  }
  return "";
}

std::string EventText(const TransferEvent& e) {
  using K = TransferEvent::Kind;
  const std::string detail = e.Detail.empty() ? std::string() : ": " + e.Detail;
  switch (e.What) {
    case K::Started: return "started" + detail;
    case K::RecordStored: return RecordHead(e, "stored") + ": " + LinesText(e.Lines);
    case K::RecordSent: return RecordHead(e, "sent") + ": " + LinesText(e.Lines);
    case K::Resent: return RecordHead(e, "again") + detail;
    case K::Refused: return RecordHead(e, "refused") + detail;
    case K::TimedOut:
      return (e.Record > 0 ? RecordHead(e, "timed out") : std::string("time-out")) + detail;
    case K::NotSendable: return "record " + std::to_string(e.Record) + " not sent" + detail;
    case K::CancelRequested: return "cancel requested" + detail;
    case K::LineError: return "line error" + detail;
    case K::Ended:
      return std::string("ended: ") + EndText(e.End) + ", " + std::to_string(e.Record) +
             (e.Record == 1 ? " record" : " records");
  }
  return "";
}

}  // namespace

const char* RecordTypeLogName(RecordType type) {
  switch (type) {
    case RecordType::BinaryCoordinate: return "binary coordinate";
    case RecordType::BinaryObservation: return "binary observation";
    case RecordType::TextCoordinate: return "text coordinate";
    case RecordType::CoordinateObservation: return "coordinate observation";
    case RecordType::DistanceObservation: return "distance observation";
    case RecordType::AngleObservation: return "angle observation";
    case RecordType::StationObservation: return "station observation";
    case RecordType::RawObservation: return "raw observation";
  }
  return "record";
}

TransferLog::TransferLog(LinkClock& clock) : clock_(clock), startMs_(clock.NowMs()) {}

void TransferLog::OnTransferEvent(const TransferEvent& event) {
  ++counts_[static_cast<std::size_t>(event.What)];
  Add(' ', EventText(event));
}

int TransferLog::EventCount(TransferEvent::Kind kind) const {
  return counts_[static_cast<std::size_t>(kind)];
}

void TransferLog::Note(const std::string& utf8Text) { Add(' ', utf8Text); }

void TransferLog::BytesSent(const std::string& bytes) {
  if (!bytes.empty()) Add('>', Hex(bytes));
}

void TransferLog::BytesReceived(const std::string& bytes) {
  if (!bytes.empty()) Add('<', Hex(bytes));
}

std::string TransferLog::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += '\n';
  }
  return text;
}

// "   12.345 > BB": seconds since the start, the direction ('>' sent, '<' received, ' ' an event)
// and the text.
void TransferLog::Add(char tag, const std::string& text) {
  const std::int64_t ms = clock_.NowMs() - startMs_;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%5lld.%03lld %c ", static_cast<long long>(ms / 1000),
                static_cast<long long>(ms % 1000), tag);
  lines_.push_back(stamp + text);
  if (sink_) sink_(lines_.back());
}

std::string RecordingLinkPort::Read(std::size_t maxBytes) {
  std::string bytes = port_.Read(maxBytes);
  log_.BytesReceived(bytes);
  return bytes;
}

void RecordingLinkPort::Write(const std::string& bytes) {
  log_.BytesSent(bytes);
  port_.Write(bytes);
}
