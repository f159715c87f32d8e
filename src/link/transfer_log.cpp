/*
 * Turns the dialogue's events and the line's raw bytes into timed UTF-8 lines in the edition's
 * language. OnTransferEvent counts each event by kind. EventText then builds its words from a head
 * (RecordHead, for record events) and the event's reason (WhyText) after the catalogue's
 * separator. For stored or sent records it adds the record's lines, joined with " | ".
 * RecordingLinkPort hands every byte read or written to BytesReceived or BytesSent, which log them
 * as hex. Every line goes through Add, which prefixes the seconds since construction and a
 * direction tag, keeps the line and passes it to the sink if one is set.
 */
#include "link/transfer_log.h"

#include <cstdio>

#include "edition/text_catalogue.h"
#include "job/job_line.h"
#include "text/bytes.h"

namespace {

// Writes each byte as two uppercase hex digits, with one space between bytes and none before the
// first: the bytes 0x02 0xAB give "02 AB", which is why three characters a byte are reserved.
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
  // A byte at 0x80 or above can only be part of a GBK multibyte character, so only then is the
  // text converted.
  for (unsigned char c : gbk)
    if (c >= 0x80) return GbkToUtf8(gbk);
  return gbk;
}

// Strips only trailing spaces and NUL bytes; leading and inner ones stay.
std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// Each line is trimmed before it is converted; an empty vector gives an empty string, and a first
// line that trims to nothing adds no separator.
std::string LinesText(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += " | ";
    out += Utf8Of(TrimRight(line));
  }
  return out;
}

// Only the low 8 bits are printed, as two uppercase digits: 0x1A5 gives "A5" and -1 gives "FF".
std::string HexByte(std::int64_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", unsigned(value) & 0xFFu);
  return text;
}

// English counts "1 record", "2 records"; the other texts ignore the plural's placeholder.
const char* Plural(std::int64_t count) { return count == 1 ? "" : "s"; }

// The return after the switch is reached only for a value outside the enumerators, which is then
// logged as a cancel.
TextId EndTextId(TransferEnd end) {
  switch (end) {
    case TransferEnd::InstrumentEnded: return TextId::LogEndInstrument;
    case TransferEnd::AllSent: return TextId::LogEndAllSent;
    case TransferEnd::Cancelled: return TextId::LogEndCancelled;
    case TransferEnd::LineError: return TextId::LogLineError;
    case TransferEnd::PortNotOpened: return TextId::LogEndPortNotOpened;
    case TransferEnd::RecordRefused: return TextId::LogEndRecordRefused;
    case TransferEnd::EndedAfterRefusal: return TextId::LogEndAfterRefusal;
    case TransferEnd::NoAnswer: return TextId::LogEndNoAnswer;
  }
  return TextId::LogEndCancelled;
}

// RecordStored and every kind not listed fall to the stored text; EventText asks for a head only
// for record events.
TextId HeadTextId(TransferEvent::Kind kind) {
  using K = TransferEvent::Kind;
  switch (kind) {
    case K::RecordSent: return TextId::LogRecordSent;
    case K::Resent: return TextId::LogRecordAgain;
    case K::Refused: return TextId::LogRecordRefused;
    case K::TimedOut: return TextId::LogRecordTimedOut;
    default: break;
  }
  return TextId::LogRecordStored;
}

}  // namespace

// The initial id names a value outside the switch as a binary coordinate.
const char* RecordTypeLogName(const EditionProfile& profile, RecordType type) {
  TextId id = TextId::LogTypeBinaryCoordinate;
  switch (type) {
    case RecordType::BinaryCoordinate: id = TextId::LogTypeBinaryCoordinate; break;
    case RecordType::BinaryObservation: id = TextId::LogTypeBinaryObservation; break;
    case RecordType::TextCoordinate: id = TextId::LogTypeTextCoordinate; break;
    case RecordType::CoordinateObservation: id = TextId::LogTypeCoordinateObservation; break;
    case RecordType::DistanceObservation: id = TextId::LogTypeDistanceObservation; break;
    case RecordType::AngleObservation: id = TextId::LogTypeAngleObservation; break;
    case RecordType::StationObservation: id = TextId::LogTypeStationObservation; break;
    case RecordType::RawObservation: id = TextId::LogTypeRawObservation; break;
  }
  return ::Text(profile, id);
}

// The start time is read once here, so every line's time counts from the log's construction, not
// from the first event.
TransferLog::TransferLog(const EditionProfile& profile, LinkClock& clock)
    : profile_(profile), clock_(clock), startMs_(clock.NowMs()) {}

void TransferLog::OnTransferEvent(const TransferEvent& event) {
  // The kind's value indexes counts_, which is sized Ended + 1, so Ended must stay the last
  // enumerator.
  ++counts_[static_cast<std::size_t>(event.What)];
  Add(' ', EventText(event));
}

// "record 3 stored (binary coordinate) P3"; the name only for coordinate records, whose line
// has one.
std::string TransferLog::RecordHead(const TransferEvent& e) const {
  std::string head = FillText(profile_, HeadTextId(e.What), std::to_string(e.Record),
                              RecordTypeLogName(profile_, e.Type));
  // The name is added only when the first line yields a non-empty one.
  if (IsCoordinateRecord(e.Type) && !e.Lines.empty()) {
    const std::string name = JobLineName(e.Lines.front());
    if (!name.empty()) head += " " + Utf8Of(name);
  }
  return head;
}

std::string TransferLog::WhyText(const TransferWhy& why) const {
  using R = TransferReason;
  const std::string first = std::to_string(why.First), second = std::to_string(why.Second);
  switch (why.Reason) {
    // With no reason the line's own text is used as is; when that is empty too, EventText adds no
    // detail and no separator.
    case R::None: return why.Text;
    case R::Download: return ::Text(profile_, TextId::LogDownload);
    case R::Upload: return ::Text(profile_, TextId::LogUpload);
    case R::RecordShort: return FillText(profile_, TextId::LogRecordShort, first, second);
    case R::BytesBehindSum:
      // The byte count picks the plural: 1 gives "", 3 gives "s".
      return FillText(profile_, TextId::LogBytesBehindSum, first, Plural(why.First));
    case R::WrongSum:
      // Both values are shown as hex bytes, e.g. checksum "3F" against a sum of "41".
      return FillText(profile_, TextId::LogWrongSum, HexByte(why.First), HexByte(why.Second));
    case R::FieldsDamaged: return FillText(profile_, TextId::LogFieldsDamaged, why.Text);
    case R::SentAgainAfterRefusal: return ::Text(profile_, TextId::LogSentAgainAfterRefusal);
    case R::AcknowledgementLost: return FillText(profile_, TextId::LogAcknowledgementLost, first);
    case R::BytesForRequest: return FillText(profile_, TextId::LogBytesForRequest, first);
    case R::BytesForEcho: return FillText(profile_, TextId::LogBytesForEcho, first);
    case R::RequestForEcho: return ::Text(profile_, TextId::LogRequestForEcho);
    case R::NoEcho: return ::Text(profile_, TextId::LogNoEcho);
    case R::WrongEcho:
      return FillText(profile_, TextId::LogWrongEcho, HexByte(why.First), HexByte(why.Second));
    case R::NoAnswerEnds: return FillText(profile_, TextId::LogNoAnswerEnds, first);
    case R::NoAnswerWaits: return FillText(profile_, TextId::LogNoAnswerWaits, first);
  }
  return why.Text;
}

std::string TransferLog::EventText(const TransferEvent& e) const {
  using K = TransferEvent::Kind;
  const std::string separator = ::Text(profile_, TextId::LogDetailSeparator);
  const std::string why = WhyText(e.Why);
  // Detail is either empty or the separator followed by the reason, so events without a reason end
  // at their head.
  const std::string detail = why.empty() ? std::string() : separator + why;
  switch (e.What) {
    case K::Started: return ::Text(profile_, TextId::LogStarted) + detail;
    case K::RecordStored:
    // Stored and sent records always show the separator and their lines, and never a reason.
    case K::RecordSent: return RecordHead(e) + separator + LinesText(e.Lines);
    case K::Resent:
    case K::Refused: return RecordHead(e) + detail;
    case K::TimedOut:
      // A time-out with no record number (0) has no record to name, so the general time-out text
      // stands in for the head.
      return (e.Record > 0 ? RecordHead(e) : std::string(::Text(profile_, TextId::LogTimeOut))) +
             detail;
    case K::NotSendable:
      return FillText(profile_, TextId::LogRecordNotSent, std::to_string(e.Record)) + detail;
    case K::CancelRequested: return ::Text(profile_, TextId::LogCancelRequested) + detail;
    case K::LineError: return ::Text(profile_, TextId::LogLineError) + detail;
    case K::Ended:
      // The end line carries the end's text and the record count with its plural; it ignores the
      // reason.
      return FillText(profile_, TextId::LogEnded, ::Text(profile_, EndTextId(e.End)),
                      std::to_string(e.Record), Plural(e.Record));
  }
  return "";
}

int TransferLog::EventCount(TransferEvent::Kind kind) const {
  return counts_[static_cast<std::size_t>(kind)];
}

void TransferLog::Note(const std::string& utf8Text) { Add(' ', utf8Text); }

void TransferLog::NotePort(TransferDirection direction, const std::string& port, int baudRate) {
  Add(' ', FillText(profile_,
                    direction == TransferDirection::Download ? TextId::LogDownloadPort
                                                             : TextId::LogUploadPort,
                    port, std::to_string(baudRate)));
}

void TransferLog::BytesSent(const std::string& bytes) {
  // Empty reads and writes add no line, so polling a quiet port leaves the log unchanged.
  if (!bytes.empty()) Add('>', Hex(bytes));
}

void TransferLog::BytesReceived(const std::string& bytes) {
  if (!bytes.empty()) Add('<', Hex(bytes));
}

// Every line, the last included, ends in '\n'; an empty log gives an empty string.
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
  // Seconds and milliseconds are split from the difference: 12345 ms gives "   12.345 > " for a
  // sent line, the seconds padded to five columns.
  const std::int64_t ms = clock_.NowMs() - startMs_;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%5lld.%03lld %c ", static_cast<long long>(ms / 1000),
                static_cast<long long>(ms % 1000), tag);
  lines_.push_back(stamp + text);
  // The sink gets the line only after it is stored, so Lines() already holds it during the call.
  if (sink_) sink_(lines_.back());
}

std::string RecordingLinkPort::Read(std::size_t maxBytes) {
  // Only the bytes actually returned are logged, after the read.
  std::string bytes = port_.Read(maxBytes);
  log_.BytesReceived(bytes);
  return bytes;
}

void RecordingLinkPort::Write(const std::string& bytes) {
  // Bytes are logged before the write, so a sent request appears ahead of any reply read after it.
  log_.BytesSent(bytes);
  port_.Write(bytes);
}
