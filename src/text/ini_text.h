// INI-style sections inside a text file, read and replaced without touching any other byte.
// Used for the settings file Commpara, whose sections belong to different parts of the program.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// A line that opens a section: "[...]" once blanks around it are trimmed.
bool IsIniSectionHeader(const std::string& line);

// Key/value pairs of [section] (keys compared exactly, values untrimmed after '='); empty when
// the section is absent.
std::map<std::string, std::string> ReadIniSection(const std::string& fileText,
                                                  const std::string& section);

// Returns fileText with [section] replaced by the given keys in order; every byte outside that
// section stays as it was. A missing section is appended at the end (after a CR LF if needed).
std::string ReplaceIniSection(const std::string& fileText, const std::string& section,
                              const std::vector<std::pair<std::string, std::string>>& keys);

// Where Commpara lives: the program's folder when it can be written, otherwise the folder
// veltran in the user's configuration folder (UserConfigFolder: $XDG_CONFIG_HOME or ~/.config),
// created on demand; the program's folder when there is no such folder either.
std::string CommparaDirectory(const std::string& programDir);
std::string CommparaPath(const std::string& directory);
