// File-type lists of the open and save dialogs, written as "Description|*.EXT|Description|*.EXT"
// the way the program's texts give them, and taken apart here for whatever dialog shows them.
#pragma once

#include <string>
#include <vector>

struct DialogFilter {
  std::string Description;  // "TS coord. data file(*.BDT)"
  std::string Pattern;      // "*.BDT"
  std::string Extension;    // "BDT": what a name typed without extension gets; may be empty
};

std::vector<DialogFilter> ParseDialogFilter(const std::string& filter);

// The extension a pattern gives a name typed without one: what follows its last dot ("BDT" for
// "*.BDT", a user-defined layout's extension as the user gave it); none for "*.*".
std::string PatternExtension(const std::string& pattern);
