// The transfer log: a line for every record stored or sent and for every resend, refusal,
// time-out, cancel and line error of the dialogue, each with its time, and on request every byte
// that went over the line. The engine reports its events to a TransferObserver; TransferLog is
// the one that writes them down, for the transfer dialog's Details and for veltran-cli --log.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "link/record_types.h"
#include "link/transfer_seams.h"

// Why the dialogue did what an event reports; the log words it in its own edition's language.
enum class TransferReason {
  None,
  Download,               // Started
  Upload,                 // Started
  RecordShort,            // First bytes of Second read
  BytesBehindSum,         // First bytes behind the checksum byte
  WrongSum,               // the checksum byte First, the bytes sum to Second
  FieldsDamaged,          // Text: what is wrong with the fields
  SentAgainAfterRefusal,  // the refused record came again
  AcknowledgementLost,    // the same point as record First came again
  BytesForRequest,        // First bytes in place of a request
  BytesForEcho,           // First bytes in place of the echo
  RequestForEcho,
  NoEcho,
  WrongEcho,      // the echo First, the record sums to Second
  NoAnswerEnds,   // First seconds without an answer
  NoAnswerWaits,  // First seconds without an answer
};

struct TransferWhy {
  TransferReason Reason = TransferReason::None;
  std::int64_t First = 0;
  std::int64_t Second = 0;
  std::string Text = {};  // UTF-8, the line's own words: a fault, a line that cannot be sent
};

// What happened in the dialogue.
struct TransferEvent {
  enum class Kind {
    Started,       // the port is open and the dialogue begins
    RecordStored,  // download: a record was stored and acknowledged
    RecordSent,    // upload: the instrument confirmed a record
    Resent,        // a record went again: the instrument resent a refused or unacknowledged
                   // record (download), or the PC sends a refused one again (upload)
    Refused,       // download: a record arrived with a wrong checksum; upload: a wrong echo
    TimedOut,      // download: a record stopped short; upload: the instrument did not answer
    NotSendable,   // upload: a line that cannot be sent without changing a value
    CancelRequested,
    LineError,
    Ended,  // the dialogue is over; End says how
  };
  Kind What;
  int Record = 0;  // the record's number (stored or confirmed ones count from 1); 0 when none
  RecordType Type = RecordType::BinaryCoordinate;  // RecordStored, RecordSent, Resent, Refused
  std::vector<std::string> Lines = {};       // what was stored or sent: job or listing lines (GBK)
  TransferWhy Why = {};                      // what the line says of itself
  TransferEnd End = TransferEnd::Cancelled;  // Ended
};

class TransferObserver {
 public:
  virtual ~TransferObserver() = default;
  virtual void OnTransferEvent(const TransferEvent& event) = 0;
};

// How a record type is named in the log ("binary coordinate", ...), in the edition's language.
const char* RecordTypeLogName(const EditionProfile& profile, RecordType type);

class TransferLog : public TransferObserver {
 public:
  // The lines are in the profile's language; times are the clock's, counted from the log's
  // creation.
  TransferLog(const EditionProfile& profile, LinkClock& clock);

  // Called with each line as it is written (the window's Details shows them live).
  void SetLineSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

  void OnTransferEvent(const TransferEvent& event) override;
  // A line of the caller's own (which port, which speed, why the port did not open).
  void Note(const std::string& utf8Text);
  // The first line of a transfer: its direction, port and speed.
  void NotePort(TransferDirection direction, const std::string& port, int baudRate);
  // The bytes of the line, from RecordingLinkPort.
  void BytesSent(const std::string& bytes);
  void BytesReceived(const std::string& bytes);

  // UTF-8 lines without their ends; Text() joins them, each ending in '\n'.
  const std::vector<std::string>& Lines() const { return lines_; }
  std::string Text() const;
  // How many events of a kind the dialogue has reported so far.
  int EventCount(TransferEvent::Kind kind) const;

 private:
  void Add(char tag, const std::string& text);
  std::string EventText(const TransferEvent& e) const;
  std::string RecordHead(const TransferEvent& e) const;
  std::string WhyText(const TransferWhy& why) const;

  EditionProfile profile_;
  LinkClock& clock_;
  std::int64_t startMs_;
  std::vector<std::string> lines_;
  std::array<int, static_cast<std::size_t>(TransferEvent::Kind::Ended) + 1> counts_{};
  std::function<void(const std::string&)> sink_;
};

// The port as the engine sees it, with every byte read from it and written to it passed to the
// log as well. Bytes a Clear discards were never read, and are not in the log.
class RecordingLinkPort : public LinkPort {
 public:
  RecordingLinkPort(LinkPort& port, TransferLog& log) : port_(port), log_(log) {}

  std::size_t BytesWaiting() override { return port_.BytesWaiting(); }
  std::string Read(std::size_t maxBytes) override;
  void Write(const std::string& bytes) override;
  void Clear(bool input, bool output) override { port_.Clear(input, output); }

 private:
  LinkPort& port_;
  TransferLog& log_;
};
