/*
 * Implements the simulator's end of the line over one raw descriptor, either a serial device or
 * the master side of a pty pair. Reads and writes pass through two optional layers set by the
 * caller: SimFaults, which may change, drop, double or precede bytes in each direction and pause
 * before bytes sent, and pacing, which makes a pty behave as if it ran at a set baud. gone_
 * records that the far end closed or the descriptor failed; nothing here clears it, and after
 * HangUp every read and write returns at once. pending_ holds the second byte a received fault
 * made of one, and is handed out before the descriptor is read again.
 */
#include "sim_line.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

// Maps a baud number to its termios constant; any speed not listed, such as 14400, falls back to
// 9600.
speed_t SpeedOf(int baud) {
  switch (baud) {
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
  }
}

// cfmakeraw turns off echo, line editing, signal characters and byte translation so all 256 byte
// values pass unchanged; CLOCAL ignores the modem control lines so the port does not wait for
// carrier, and CREAD enables the receiver. False if a termios call fails, with errno set by that
// call.
[[nodiscard]] bool MakeRaw(int fd, int baud) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  cfsetispeed(&t, SpeedOf(baud));
  cfsetospeed(&t, SpeedOf(baud));
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

// Uses the steady clock, so pacing is not moved by changes to the wall clock.
long long NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Loops because nanosleep can return early on a signal; each round recomputes what is left from
// the clock.
void SleepUntilUs(long long us) {
  for (long long left = us - NowUs(); left > 0; left = us - NowUs()) {
    timespec ts{time_t(left / 1000000), long(left % 1000000) * 1000L};
    nanosleep(&ts, nullptr);
  }
}

}  // namespace

// After each interruption nanosleep leaves the remainder in ts, so the sleep resumes where it
// stopped; zero or a negative value does nothing.
void SleepMs(int ms) {
  if (ms <= 0) return;
  timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

SimLine::~SimLine() {
  if (fd_ >= 0) close(fd_);
  if (slaveFd_ >= 0) close(slaveFd_);
}

// O_NOCTTY keeps the device from becoming the simulator's controlling terminal.
bool SimLine::OpenDevice(const std::string& device, int baud, std::string* error) {
  fd_ = open(device.c_str(), O_RDWR | O_NOCTTY);
  if (fd_ < 0 || !MakeRaw(fd_, baud)) {
    *error = device + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool SimLine::OpenPty(std::string* error) {
  char name[256] = {};
  if (openpty(&fd_, &slaveFd_, name, nullptr, nullptr) != 0) {
    *error = std::string("openpty: ") + std::strerror(errno);
    return false;
  }
  // Raw on both sides before the program opens it: no echo, no line editing, all 256 bytes.
  if (!MakeRaw(slaveFd_, 9600) || !MakeRaw(fd_, 9600)) {
    *error = std::string("openpty: the line cannot be made raw: ") + std::strerror(errno);
    return false;
  }
  slavePath_ = name;
  return true;
}

bool SimLine::ReadByte(unsigned char* byte, int timeoutMs) {
  const bool got = faults_ ? ReadFaultyByte(byte, timeoutMs) : ReadRawByte(byte, timeoutMs);
  // Pacing follows only a byte actually got, so a time-out costs no extra byte time.
  if (got) PaceRead();
  return got;
}

void SimLine::PaceRead() {
  // A byte is ten bits: at 9600 baud each byte read waits 10*1000000/9600 = 1041 µs.
  if (paceBaud_ > 0) SleepUntilUs(NowUs() + 10LL * 1000000 / paceBaud_);
}

// The bytes reach the program together, when the last of them would have crossed the wire after
// everything sent before them.
void SimLine::PaceWrite(std::size_t bytes) {
  if (paceBaud_ <= 0 || bytes == 0) return;
  // Starting from the later of now and the previous end means idle time is not banked, while
  // writes in quick succession queue behind each other; 20 bytes at 9600 baud on an idle line end
  // 20*10*1000000/9600 = 20833 µs from now.
  lineFreeAtUs_ = std::max(lineFreeAtUs_, NowUs()) + (long long)bytes * 10 * 1000000 / paceBaud_;
  SleepUntilUs(lineFreeAtUs_);
}

bool SimLine::ReadRawByte(unsigned char* byte, int timeoutMs) {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  int r = poll(&p, 1, timeoutMs);
  if (r <= 0) return false;
  ssize_t n = read(fd_, byte, 1);
  if (n == 1) {
    Trace('<', byte, 1);
    return true;
  }
  // EAGAIN and EINTR are passing; any other error, or a read of 0 bytes after poll reported the
  // descriptor ready, means the far end is gone.
  if (n < 0 && errno != EAGAIN && errno != EINTR) gone_ = true;
  if (n == 0) gone_ = true;
  if (!gone_) return false;
  // A gone descriptor keeps polling ready, so this short sleep of at most 10 ms, never longer than
  // the time-out asked, keeps callers that loop on reads from spinning.
  SleepMs(timeoutMs > 10 ? 10 : timeoutMs);
  return false;
}

// A lost byte never arrives: the wait goes on for the rest of the time-out.
bool SimLine::ReadFaultyByte(unsigned char* byte, int timeoutMs) {
  // The second byte of a doubled or stray-led pair is handed out with no fault draw and no wait.
  if (!pending_.empty()) {
    *byte = static_cast<unsigned char>(pending_[0]);
    pending_.erase(0, 1);
    return true;
  }
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once, so a lost byte uses up part of the caller's time-out instead of
  // starting it again.
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (!ReadRawByte(byte, int(std::max<long long>(left, 0)))) return false;
    unsigned char stray = 0;
    // The trace, written inside ReadRawByte, shows the byte as it crossed the wire, before the
    // fault changes, drops or duplicates it.
    switch (faults_->OnReceived(byte, &stray)) {
      case SimFaults::Hit::Lose: continue;
      // The byte returned now plus the pending copy make two; for Insert the stray comes first and
      // the real byte waits for the next read.
      case SimFaults::Hit::Double: pending_.assign(1, char(*byte)); return true;
      case SimFaults::Hit::Insert:
        pending_.assign(1, char(*byte));
        *byte = stray;
        return true;
      default: return true;
    }
  }
}

std::string SimLine::ReadBytes(std::size_t n, int gapMs) {
  std::string out;
  // With faults or pacing each byte must go through ReadByte singly; otherwise reads take up to
  // 256 bytes at once. In both paths gapMs limits each wait, not the whole read.
  if (faults_ || paceBaud_ > 0) {
    unsigned char b = 0;
    while (out.size() < n && ReadByte(&b, gapMs)) out += char(b);
    return out;
  }
  while (out.size() < n && fd_ >= 0) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, gapMs) <= 0) break;
    char buf[256];
    ssize_t got = read(fd_, buf, std::min(sizeof buf, n - out.size()));
    if (got <= 0) {
      if (got == 0 || (errno != EAGAIN && errno != EINTR)) gone_ = true;
      break;
    }
    out.append(buf, std::size_t(got));
  }
  return out;
}

void SimLine::Write(const std::string& bytes) {
  if (faults_) {
    WriteFaulty(bytes);
  } else {
    WriteRaw(bytes);
  }
}

void SimLine::WriteRaw(const std::string& bytes) {
  if (fd_ < 0) return;
  // The sleep comes before the write, so the bytes reach the far end only when their last one
  // would have crossed the wire.
  PaceWrite(bytes.size());
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A full output buffer is waited out in 1 ms steps instead of dropping bytes.
      if (errno == EAGAIN) {
        SleepMs(1);
        continue;
      }
      // Any other write error marks the line gone and the rest of the bytes are dropped.
      gone_ = true;
      return;
    }
    Trace('>', reinterpret_cast<const unsigned char*>(bytes.data()) + done, std::size_t(n));
    done += std::size_t(n);
  }
}

void SimLine::Trace(char direction, const unsigned char* bytes, std::size_t n) {
  // Flushed after each line, so the trace holds every byte up to the last even if the simulator is
  // killed.
  if (!trace_ || n == 0) return;
  std::fputc(direction, trace_);
  for (std::size_t i = 0; i < n; ++i) std::fprintf(trace_, " %02X", unsigned(bytes[i]));
  std::fputc('\n', trace_);
  std::fflush(trace_);
}

// The bytes between two pauses go out in one write.
void SimLine::WriteFaulty(const std::string& bytes) {
  // Each input byte first takes a pause draw, then a hit draw; what was collected is written
  // before a pause so it arrives first. A pause before the third byte of ABCDE writes AB, sleeps,
  // then sends CDE in the final write. The trace shows the bytes after the faults.
  std::string run;
  for (char c : bytes) {
    if (const int pause = faults_->PauseBeforeSentMs(); pause > 0) {
      WriteRaw(run);
      run.clear();
      SleepMs(pause);
    }
    auto b = static_cast<unsigned char>(c);
    unsigned char stray = 0;
    switch (faults_->OnSent(&b, &stray)) {
      case SimFaults::Hit::Lose: break;
      case SimFaults::Hit::Double:
        run += char(b);
        run += char(b);
        break;
      case SimFaults::Hit::Insert:
        run += char(stray);
        run += char(b);
        break;
      default: run += char(b); break;
    }
  }
  WriteRaw(run);
}

void SimLine::Discard() {
  pending_.clear();
  unsigned char b = 0;
  // Drains with a zero time-out through ReadRawByte, so the discarded bytes take no fault draws
  // and no pacing but are still traced.
  while (ReadRawByte(&b, 0)) {
  }
}

void SimLine::LetGoOfProgramEnd() {
  // Once only the program holds its end, the program closing its port shows up here as the line
  // gone.
  if (slaveFd_ >= 0) close(slaveFd_);
  slaveFd_ = -1;
}

void SimLine::HangUp() {
  if (fd_ >= 0) close(fd_);
  if (slaveFd_ >= 0) close(slaveFd_);
  // -1 on both makes every later read and write return at once.
  fd_ = slaveFd_ = -1;
  gone_ = true;
}
