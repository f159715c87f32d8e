// Text files as lines, the form of jobs and listings. Reading and writing whole files comes with
// this header from text/file_system.h, so a unit that handles a file needs only this one.
#pragma once

#include <string>
#include <vector>

#include "text/file_system.h"

// Splits text into lines as a text-file loader does: CR LF, LF and a lone CR end a line; a
// final line without an end is kept; an empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& bytes);

// Joins lines, each followed by CR LF (the job and listing file form).
std::string JoinLinesCrLf(const std::vector<std::string>& lines);
