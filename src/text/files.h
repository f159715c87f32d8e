// Text files as lines, the form of jobs and listings. Reading and writing whole files comes with
// this header from text/file_system.h, so a unit that handles a file needs only this one.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "text/file_system.h"

// Splits text into lines as a text-file loader does: CR LF, LF and a lone CR end a line; a
// final line without an end is kept; an empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& bytes);

// Splits a text that comes in pieces into the very lines SplitLines makes of the whole of it, a
// CR LF torn between two pieces included. Keeps only the first `keep` lines; of the lines after
// them it counts each and remembers the last, so that a file far larger than anything kept costs
// no more memory than its longest line.
class LineSplitter {
 public:
  explicit LineSplitter(std::size_t keep = std::numeric_limits<std::size_t>::max());

  // Splits the next piece of the text.
  void Take(std::string_view piece);
  // Whether `keep` lines are complete: no later piece adds a kept line.
  bool Full() const { return kept_.size() >= keep_; }
  // Ends the text: a last line without a line end is a line unless it is empty.
  void Finish();

  // The first lines, at most `keep` of them.
  std::vector<std::string>& Kept() { return kept_; }
  // Every line ended so far, kept or not.
  std::size_t Count() const { return count_; }
  // The last line ended so far; empty when there is none.
  const std::string& Last() const;

 private:
  void EndLine();

  std::size_t keep_;
  std::vector<std::string> kept_;
  std::string current_;  // the line being read
  std::string last_;     // the last line that was not kept
  std::size_t count_ = 0;
  bool afterCr_ = false;  // the previous piece ended in CR: a LF at the start belongs to it
};

// The first `maxLines` lines of a file as SplitLines would split the whole of it. Reading stops
// as soon as they are complete, so the size of the file beyond them costs nothing. False when
// the file cannot be opened or read.
[[nodiscard]] bool ReadFileLines(const std::string& path, std::size_t maxLines,
                                 std::vector<std::string>* lines);

// A whole file read for its shape: its first lines, how many lines it has and its last line.
struct FileLineSummary {
  std::vector<std::string> FirstLines;  // at most as many as were asked for
  std::size_t LineCount = 0;
  std::string LastLine;  // empty when the file has no lines
};

// Reads the whole file, line by line as SplitLines splits it, keeping only `keep` first lines.
// False when the file cannot be opened or read.
[[nodiscard]] bool ReadFileLineSummary(const std::string& path, std::size_t keep,
                                       FileLineSummary* summary);

// Joins lines, each followed by CR LF (the job and listing file form).
std::string JoinLinesCrLf(const std::vector<std::string>& lines);
