// Whole-file reading and safe whole-file writing, shared by every command that touches a file.
#pragma once

#include <string>
#include <vector>

// Reads the whole file as bytes. False when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string* bytes);

// Writes the bytes to a temporary file in the same folder and renames it over `path`, so that
// a failed write never destroys the previous file. False (and no file changed) on any failure.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// Splits text into lines as a text-file loader does: CR LF, LF and a lone CR end a line; a
// final line without an end is kept; an empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& bytes);

// Joins lines, each followed by CR LF (the job and listing file form).
std::string JoinLinesCrLf(const std::vector<std::string>& lines);
