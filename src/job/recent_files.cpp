// The recent-files list's rule; the window stores the list and shows it.
#include "job/recent_files.h"

#include <algorithm>

// Removing first and inserting after keeps each path once. A path already listed returns to the
// same size, while a new path on a full list of eight makes nine, and the resize drops the last,
// oldest entry.
std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path) {
  if (path.empty()) return list;
  list = WithoutRecentFile(std::move(list), path);
  list.insert(list.begin(), path);
  if (list.size() > kRecentFileLimit) list.resize(kRecentFileLimit);
  return list;
}

std::vector<std::string> WithoutRecentFile(std::vector<std::string> list, const std::string& path) {
  list.erase(std::remove(list.begin(), list.end(), path), list.end());
  return list;
}

std::vector<std::string> TidyRecentFiles(const std::vector<std::string>& stored) {
  std::vector<std::string> list;
  for (const std::string& path : stored) {
    // A repeat keeps the place of its first occurrence in stored order.
    if (path.empty() || std::find(list.begin(), list.end(), path) != list.end()) continue;
    list.push_back(path);
    if (list.size() == kRecentFileLimit) break;
  }
  return list;
}
