// Random faults of a noisy line: bytes changed in one bit, lost, doubled or with a stray byte
// put before them, in both directions, and short pauses before bytes the instrument sends. The same
// seed plays the same faults on the same try of the same record, however long the program takes to
// answer.
#pragma once

#include <cstdint>

struct SimFaultCounts {
  int Changed = 0, Lost = 0, Doubled = 0, Inserted = 0;
};

class SimFaults {
 public:
  // `rate` is the chance that a byte is hit (0 to 1).
  SimFaults(double rate, std::uint64_t seed);

  // Starts the faults of one try of record `record` (an upload's exchanges count as tries).
  void BeginTry(int record, int attempt);

  enum class Hit { None, Change, Lose, Double, Insert };
  // What happens to the next byte sent / received; a changed byte is `*byte` with one bit flipped;
  // Insert puts `*stray` before it.
  Hit OnSent(unsigned char* byte, unsigned char* stray);
  Hit OnReceived(unsigned char* byte, unsigned char* stray);
  // How long to wait before the next byte sent: mostly 0, now and then 20-300 ms.
  int PauseBeforeSentMs();

  const SimFaultCounts& Sent() const { return sent_; }
  const SimFaultCounts& Received() const { return received_; }
  int Pauses() const { return pauses_; }

 private:
  struct Stream {
    std::uint64_t State = 0;
    std::uint64_t Next();
    double Uniform();  // [0, 1)
  };
  Hit Draw(Stream& stream, unsigned char* byte, unsigned char* stray, SimFaultCounts* counts);

  double rate_;
  std::uint64_t seed_;
  Stream sentStream_, receivedStream_, pauseStream_;
  SimFaultCounts sent_, received_;
  int pauses_ = 0;
};
