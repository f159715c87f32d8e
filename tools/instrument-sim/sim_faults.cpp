#include "sim_faults.h"

namespace {

// splitmix64: a good mix of 64 bits, so that neighbouring records get unrelated faults.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// Pauses are rarer than hits: each costs the dialogue its time, not a byte.
constexpr double kPauseShare = 1.0 / 8;
constexpr int kShortestPauseMs = 20;
constexpr int kLongestPauseMs = 300;  // past the program's 200 ms between two bytes of a record

}  // namespace

std::uint64_t SimFaults::Stream::Next() {
  State += 1;
  return Mix(State);
}

double SimFaults::Stream::Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }

SimFaults::SimFaults(double rate, std::uint64_t seed) : rate_(rate), seed_(Mix(seed)) {
  BeginTry(0, 0);
}

void SimFaults::BeginTry(int record, int attempt) {
  const std::uint64_t base =
      Mix(seed_ ^ Mix((std::uint64_t(std::uint32_t(record)) << 32) | std::uint32_t(attempt)));
  sentStream_.State = Mix(base ^ 1);
  receivedStream_.State = Mix(base ^ 2);
  pauseStream_.State = Mix(base ^ 3);
}

// Every byte takes the same three draws, hit or not, so that one fault does not shift the next.
// Of the hits, 40% change one bit, 20% lose the byte, 20% double it and 20% put a stray byte
// before it.
SimFaults::Hit SimFaults::Draw(Stream& stream, unsigned char* byte, unsigned char* stray,
                               SimFaultCounts* counts) {
  const double hit = stream.Uniform();
  const double kind = stream.Uniform();
  const std::uint64_t bits = stream.Next();
  if (hit >= rate_) return Hit::None;
  if (kind < 0.4) {
    *byte = static_cast<unsigned char>(*byte ^ (1u << (bits % 8)));
    ++counts->Changed;
    return Hit::Change;
  }
  if (kind < 0.6) {
    ++counts->Lost;
    return Hit::Lose;
  }
  if (kind < 0.8) {
    ++counts->Doubled;
    return Hit::Double;
  }
  *stray = static_cast<unsigned char>(bits >> 8);
  ++counts->Inserted;
  return Hit::Insert;
}

SimFaults::Hit SimFaults::OnSent(unsigned char* byte, unsigned char* stray) {
  return Draw(sentStream_, byte, stray, &sent_);
}

SimFaults::Hit SimFaults::OnReceived(unsigned char* byte, unsigned char* stray) {
  return Draw(receivedStream_, byte, stray, &received_);
}

int SimFaults::PauseBeforeSentMs() {
  const double pause = pauseStream_.Uniform();
  const double length = pauseStream_.Uniform();
  if (pause >= rate_ * kPauseShare) return 0;
  ++pauses_;
  return kShortestPauseMs + int(length * (kLongestPauseMs - kShortestPauseMs + 1));
}
