// What the transfer dialogue needs of the outside world: the serial line, the time, the records
// and the screen. The window and veltran-cli plug in the real ones, the tests plug in fakes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "job/document_types.h"
#include "job/job_line.h"
#include "link/record_types.h"

// The open serial line. Nothing here blocks: Read returns what is waiting now.
class LinkPort {
 public:
  virtual ~LinkPort() = default;
  virtual std::size_t BytesWaiting() = 0;
  // At most maxBytes of what is waiting, oldest first.
  virtual std::string Read(std::size_t maxBytes) = 0;
  virtual void Write(const std::string& bytes) = 0;
  // Discards what waits in the input queue and/or the output queue.
  virtual void Clear(bool input, bool output) = 0;
};

// Milliseconds of a steady clock; only differences matter.
class LinkClock {
 public:
  virtual ~LinkClock() = default;
  virtual std::int64_t NowMs() = 0;
};

// What the bytes of a received record look like. An 8-bit sum lets about one damaged record in
// 256 through, so a record whose fields cannot be what the instrument sends is told apart.
enum class RecordShape { Sound, Damaged };

// Turns received records into lines and job lines into the bytes that are sent.
class TransferRecords {
 public:
  virtual ~TransferRecords() = default;
  // Asked before a record whose checksum matched is answered: Damaged, with the reason in `why`
  // (English), when its fields are impossible. Records that cannot tell take every record as sound.
  virtual RecordShape Check(RecordType /*type*/, const std::string& /*payload*/,
                            std::string* /*why*/) {
    return RecordShape::Sound;
  }
  // Appends what the record adds, whatever its shape; Damaged when its fields are impossible.
  virtual RecordShape Append(RecordType type, const std::string& payload,
                             std::vector<std::string>* lines) = 0;
  // False, with a message for the user, when the line cannot be sent without changing a value.
  [[nodiscard]] virtual bool Encode(const JobLine& line, bool textForm, std::string* bytes,
                                    std::string* error) = 0;
};

// How a transfer ended.
enum class TransferEnd {
  InstrumentEnded,  // the instrument sent its end byte
  AllSent,          // the last record of an upload was confirmed
  Cancelled,        // the user cancelled
  LineError,        // the port reported an error or the far end hung up
  PortNotOpened,    // the port could not be opened; nothing was sent
  RecordRefused,    // a job line cannot be sent without changing a value; the upload stopped
  // The instrument sent its end byte while a record the PC had refused had not come again:
  // that record is missing from the download.
  EndedAfterRefusal,
  NoAnswer,  // the instrument did not answer an upload within the time allowed
};

// A stored record worth a look: kept as received, but named in the result.
struct RecordReport {
  enum class Kind {
    Repeats,  // the same point as the record stored just before it (a lost acknowledgement)
    // Fields no instrument sends, in a record whose checksum matched; it was refused for them
    // and came again byte for byte the same.
    Damaged,
  };
  Kind What;
  int Record;         // its number among the records stored, from 1
  std::size_t Line;   // where its line stands in the job's lines as received (before any Sort)
  std::string Why{};  // Damaged: what is wrong with it (English)
};

struct TransferResult {
  DocumentKind Kind;  // what the main window's document is now
  TransferEnd End;
  int RecordCount;        // records stored (download) or confirmed (upload)
  std::string Message;    // UTF-8; the status text shown last, empty when none was shown
  int RefusedRecord = 0;  // EndedAfterRefusal: the number the missing record would have had
  std::vector<RecordReport> Reports = {};  // in the order of the records
};

// What the dialogue shows and when it is over.
class TransferListener {
 public:
  virtual ~TransferListener() = default;
  virtual void ShowStatus(const std::string& utf8Text) = 0;
  virtual void ShowCount(int recordCount) = 0;
  // Called once, after the closing pause; the port may be closed from here on.
  virtual void TransferClosed(const TransferResult& result) = 0;
};
