// The instrument's end of a pty pair, held by the test itself: silent, or played byte by byte
// where veltran-sim has no fault for what a test needs.
#pragma once

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "hex_bytes.h"

// A record's payload followed by its 8-bit sum, as the instrument sends it.
inline std::string WithSum(const std::string& payload) {
  unsigned sum = 0;
  for (unsigned char c : payload) sum += c;
  return payload + char(sum & 0xFF);
}

// A binary coordinate payload: name in instrument code, no code, packed N, E, Z (hex), and the
// unused last byte.
inline std::string BinaryPoint(const char* nameHex, const char* n, const char* e, const char* z,
                               const char* last = "FF") {
  std::string name = Hex(nameHex);
  name.resize(8, '\xFF');
  return name + std::string(8, '\xFF') + Hex(n) + Hex(e) + Hex(z) + Hex(last);
}

class PtyLine {
 public:
  PtyLine() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
      termios t{};
      tcgetattr(slave_, &t);
      cfmakeraw(&t);
      tcsetattr(slave_, TCSANOW, &t);
      path_ = name;
    }
  }
  ~PtyLine() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  PtyLine(const PtyLine&) = delete;
  PtyLine& operator=(const PtyLine&) = delete;

  const std::string& Path() const { return path_; }

  void Write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += std::size_t(n);
    }
  }

  // The next byte the program sends; -1 when none comes within timeoutMs.
  int ReadByte(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return -1;
    unsigned char c = 0;
    return read(master_, &c, 1) == 1 ? c : -1;
  }

  // Everything the program has sent so far, waiting up to timeoutMs for the first byte.
  std::string Drain(int timeoutMs) {
    std::string got;
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, got.empty() ? timeoutMs : 50) > 0) {
      char buf[256];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, std::size_t(n));
    }
    return got;
  }

  // One record of a download as the instrument sends it: the header, again every 150 ms until
  // the program answers with 0xBB (it may not have opened the port yet), then `bytes` (payload
  // and checksum, or whatever the test makes of them). The program's answer, or -1 when none
  // comes within 3 s; 0xEE when the program ended the transfer instead of taking the header.
  int OfferRecord(std::uint8_t header, const std::string& bytes) {
    for (int tries = 0;; ++tries) {
      if (tries == 100) return -1;
      Write(std::string(1, char(header)));
      const int b = ReadByte(150);
      if (b == 0xEE) return b;
      if (b == 0xBB) break;
    }
    Write(bytes);
    return ReadByte(3000);
  }

 private:
  int master_ = -1, slave_ = -1;
  std::string path_;
};
