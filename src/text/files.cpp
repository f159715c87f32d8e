// Lines of a text file, split and joined without regard to the system's own line end.
#include "text/files.h"

#include <utility>

LineSplitter::LineSplitter(std::size_t keep) : keep_(keep) {}

void LineSplitter::Take(std::string_view piece) {
  std::size_t next = 0;
  // A CR ended the previous piece, so a LF at the start of this one is the second half of that CR
  // LF, not an empty line.
  if (afterCr_ && !piece.empty()) {
    afterCr_ = false;
    if (piece.front() == '\n') next = 1;
  }
  while (next < piece.size()) {
    std::size_t end = next;
    while (end < piece.size() && piece[end] != '\r' && piece[end] != '\n') ++end;
    current_.append(piece.data() + next, end - next);
    // The piece ends inside a line: current_ keeps it until a later piece or Finish ends it.
    if (end == piece.size()) return;
    EndLine();
    if (piece[end] == '\r') {
      // When CR is the piece's last byte, whether a LF follows can only be known from the next
      // piece.
      if (end + 1 == piece.size())
        afterCr_ = true;
      else if (piece[end + 1] == '\n')
        ++end;
    }
    next = end + 1;
  }
}

void LineSplitter::Finish() {
  // An empty unfinished line is no line, so a text ending in LF gets no extra empty line.
  if (!current_.empty()) EndLine();
  afterCr_ = false;
}

const std::string& LineSplitter::Last() const {
  // With keep 2 and three lines ended, count_ 3 exceeds the 2 kept, so the third line is in last_.
  // Otherwise the last ended line is the last kept one.
  return count_ > kept_.size() || kept_.empty() ? last_ : kept_.back();
}

void LineSplitter::EndLine() {
  ++count_;
  // Once keep_ lines are kept, each new line overwrites last_, so memory holds one extra line at
  // most.
  if (kept_.size() < keep_)
    kept_.push_back(std::move(current_));
  else
    last_ = std::move(current_);
  current_.clear();
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  LineSplitter splitter;
  splitter.Take(bytes);
  splitter.Finish();
  return std::move(splitter.Kept());
}

bool ReadFileLines(const std::string& path, std::size_t maxLines, std::vector<std::string>* lines) {
  LineSplitter splitter(maxLines);
  if (!ReadFileInPieces(path, [&](std::string_view piece) {
        splitter.Take(piece);
        // Returning false once the splitter is Full stops the reading, so bytes beyond the kept
        // lines are never read.
        return !splitter.Full();
      }))
    return false;
  splitter.Finish();
  *lines = std::move(splitter.Kept());
  return true;
}

bool ReadFileLineSummary(const std::string& path, std::size_t keep, FileLineSummary* summary) {
  LineSplitter splitter(keep);
  if (!ReadFileInPieces(path, [&](std::string_view piece) {
        splitter.Take(piece);
        return true;
      }))
    return false;
  splitter.Finish();
  summary->LineCount = splitter.Count();
  summary->LastLine = splitter.Last();
  summary->FirstLines = std::move(splitter.Kept());
  return true;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}
