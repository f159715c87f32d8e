// The File menu's list of recently opened and saved files: newest first, each path once, at most
// kRecentFileLimit of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr std::size_t kRecentFileLimit = 8;

// The list with `path` on top: moved there when it was already listed, the oldest entry dropped
// when the list would grow past the limit. An empty path changes nothing.
std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path);

// The list without `path` (a file that is gone).
std::vector<std::string> WithoutRecentFile(std::vector<std::string> list, const std::string& path);

// A list as stored by an earlier run, put into shape: empty entries and repeats dropped (the
// first stays), cut to the limit.
std::vector<std::string> TidyRecentFiles(const std::vector<std::string>& stored);
