// The simulator's end of the serial line: a device it is given, or the master side of a
// pseudo-terminal pair it creates for the program to open.
#pragma once

#include <cstdio>
#include <string>

#include "sim_faults.h"

class SimLine {
 public:
  ~SimLine();
  // Opens DEV raw at the given speed. False with a message.
  [[nodiscard]] bool OpenDevice(const std::string& device, int baud, std::string* error);
  // Creates a pty pair; the program opens SlavePath().
  [[nodiscard]] bool OpenPty(std::string* error);
  const std::string& SlavePath() const { return slavePath_; }

  // Waits up to timeoutMs for one byte; false on time-out or when the line is gone.
  [[nodiscard]] bool ReadByte(unsigned char* byte, int timeoutMs);
  // Reads up to n bytes; stops when `gapMs` pass without a byte. Returns what arrived.
  std::string ReadBytes(std::size_t n, int gapMs);
  void Write(const std::string& bytes);
  void Discard();  // throws away what the program sent and the sim has not read
  void HangUp();   // closes the line: the program sees its far end gone
  bool Gone() const { return gone_; }

  // From now on every byte read or written goes through `faults` (kept by the caller).
  void SetFaults(SimFaults* faults) { faults_ = faults; }
  // From now on the line runs at `baud` (ten bits a byte): what the sim sends reaches the program
  // when its last byte would have crossed the wire, and each byte read costs one byte's time.
  // A pty has no speed of its own; this gives it one. 0: as fast as the pty.
  void SetPace(int baud) { paceBaud_ = baud; }
  // The sim's own hold on the program's end of a pty: once the program holds that end open, the
  // sim may let go, and then sees the line gone when the program closes its port.
  void LetGoOfProgramEnd();
  // From now on every byte that goes over the line is written to `trace` (kept open by the
  // caller): "> 1A 2B" for what the sim sent, "< BB" for what it read, a line per write or read.
  void SetTrace(std::FILE* trace) { trace_ = trace; }

 private:
  bool ReadRawByte(unsigned char* byte, int timeoutMs);
  bool ReadFaultyByte(unsigned char* byte, int timeoutMs);
  void WriteRaw(const std::string& bytes);
  void WriteFaulty(const std::string& bytes);

  int fd_ = -1;
  int slaveFd_ = -1;  // kept open so that the program may open and close the slave freely
  bool gone_ = false;
  std::string slavePath_;
  SimFaults* faults_ = nullptr;
  std::FILE* trace_ = nullptr;
  void Trace(char direction, const unsigned char* bytes, std::size_t n);
  void PaceWrite(std::size_t bytes);
  void PaceRead();
  std::string pending_;  // received bytes the line made of one (doubled, or after a stray one)
  int paceBaud_ = 0;
  long long lineFreeAtUs_ = 0;  // steady clock: when the sim's last byte is through
};

void SleepMs(int ms);
