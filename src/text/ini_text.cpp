#include "text/ini_text.h"

#include "text/bytes.h"
#include "text/config_folder.h"
#include "text/file_system.h"

namespace {

struct LineSpan {
  std::size_t begin, end;  // end includes the line's terminator
  std::string text;        // without the terminator
};

std::vector<LineSpan> Lines(const std::string& s) {
  std::vector<LineSpan> out;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = s.find_first_of("\r\n", i);
    std::size_t next = j == std::string::npos ? s.size() : j + 1;
    if (j != std::string::npos && s[j] == '\r' && next < s.size() && s[next] == '\n') ++next;
    out.push_back({i, next, s.substr(i, (j == std::string::npos ? s.size() : j) - i)});
    i = next;
  }
  return out;
}

// [begin, end) of the section's header and body; npos when absent.
std::pair<std::size_t, std::size_t> SectionRange(const std::vector<LineSpan>& lines,
                                                 const std::string& section, std::size_t size) {
  const std::string header = "[" + section + "]";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (TrimBytes(lines[i].text) != header) continue;
    std::size_t j = i + 1;
    while (j < lines.size() && !IsIniSectionHeader(lines[j].text)) ++j;
    // Blank lines before the next section belong to the file's layout, not to this section.
    std::size_t k = j;
    while (k > i + 1 && TrimBytes(lines[k - 1].text).empty()) --k;
    return {lines[i].begin, k < lines.size() ? lines[k].begin : size};
  }
  return {std::string::npos, std::string::npos};
}

}  // namespace

bool IsIniSectionHeader(const std::string& line) {
  const std::string t = TrimBytes(line);
  return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

std::map<std::string, std::string> ReadIniSection(const std::string& fileText,
                                                  const std::string& section) {
  std::map<std::string, std::string> out;
  auto lines = Lines(fileText);
  const std::string header = "[" + section + "]";
  bool inside = false;
  for (const LineSpan& l : lines) {
    if (IsIniSectionHeader(l.text)) {
      inside = TrimBytes(l.text) == header;
      continue;
    }
    if (!inside) continue;
    std::size_t eq = l.text.find('=');
    if (eq == std::string::npos) continue;
    out[TrimBytes(l.text.substr(0, eq))] = l.text.substr(eq + 1);
  }
  return out;
}

std::string ReplaceIniSection(const std::string& fileText, const std::string& section,
                              const std::vector<std::pair<std::string, std::string>>& keys) {
  std::string block = "[" + section + "]\r\n";
  for (const auto& kv : keys) block += kv.first + "=" + kv.second + "\r\n";
  auto lines = Lines(fileText);
  auto range = SectionRange(lines, section, fileText.size());
  if (range.first == std::string::npos) {
    std::string out = fileText;
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += "\r\n";
    return out + block;
  }
  // Keep the tail that followed the old section's last key (blank lines, next sections).
  return fileText.substr(0, range.first) + block + fileText.substr(range.second);
}

std::string CommparaDirectory(const std::string& programDir) {
  if (!programDir.empty() && FolderIsWritable(programDir)) return programDir;
  const std::string base = UserConfigFolder();
  if (base.empty()) return programDir;
  const std::string dir = base + "/veltran";
  // A folder that cannot be made shows when Commpara is stored there: that store fails and
  // says so with the file's name.
  (void)CreateFolders(dir);
  return dir;
}

std::string CommparaPath(const std::string& directory) {
  if (directory.empty()) return "Commpara";
  return directory.back() == '/' ? directory + "Commpara" : directory + "/Commpara";
}
