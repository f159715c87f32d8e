// INI-style sections inside a text file, read and replaced without touching any other byte.
// Used for the settings file Commpara, whose sections belong to different parts of the program.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// A line that opens a section: "[...]" once blanks around it are trimmed.
bool IsIniSectionHeader(const std::string& line);

// As in a Windows INI file, section and key names compare without regard to ASCII case.
struct IniNameLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
bool SameIniName(const std::string& a, const std::string& b);

using IniKeys = std::map<std::string, std::string, IniNameLess>;

// Key/value pairs of the first [section] of the file (values untrimmed after '='; of a key
// written twice, the first); empty when the section is absent. A later section of the same
// name is not read, as it is not written.
IniKeys ReadIniSection(const std::string& fileText, const std::string& section);

// Returns fileText with the keys of the first [section] replaced by the given keys in order; its
// header line and every byte outside the section stay as they were. A missing section is
// appended at the end (after a CR LF if needed).
std::string ReplaceIniSection(const std::string& fileText, const std::string& section,
                              const std::vector<std::pair<std::string, std::string>>& keys);

// Where Commpara lives: the program's folder when it can be written, otherwise the folder
// veltran in the user's configuration folder (UserConfigFolder: $XDG_CONFIG_HOME or ~/.config),
// created on demand; the program's folder when there is no such folder either.
std::string CommparaDirectory(const std::string& programDir);
std::string CommparaPath(const std::string& directory);
