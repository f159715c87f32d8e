// The entries of an open or save dialog's file-type list, the one form every dialog request of the
// program carries them in (UTF-8). The window's texts write a list as
// "Description|*.EXT|Description|*.EXT" and are taken apart here.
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

// The entry as a file dialog lists it: the description with its pattern in parentheses at the
// end, where the dialog reads the pattern from. Descriptions that already end so stay as they are.
std::string DialogFilterLabel(const DialogFilter& filter);
