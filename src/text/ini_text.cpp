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

unsigned char LowerAscii(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

bool OpensSection(const std::string& line, const std::string& section) {
  return SameIniName(TrimBytes(line), "[" + section + "]");
}

struct SectionSpan {
  std::size_t header;  // index of the header line; npos when the section is absent
  std::size_t end;     // byte offset where the section's last key line ends
};

// The first section of that name.
SectionSpan FindSection(const std::vector<LineSpan>& lines, const std::string& section,
                        std::size_t size) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!OpensSection(lines[i].text, section)) continue;
    std::size_t j = i + 1;
    while (j < lines.size() && !IsIniSectionHeader(lines[j].text)) ++j;
    // Blank lines before the next section belong to the file's layout, not to this section.
    std::size_t k = j;
    while (k > i + 1 && TrimBytes(lines[k - 1].text).empty()) --k;
    return {i, k < lines.size() ? lines[k].begin : size};
  }
  return {std::string::npos, std::string::npos};
}

}  // namespace

bool IniNameLess::operator()(const std::string& a, const std::string& b) const {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = LowerAscii(a[i]), y = LowerAscii(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

bool SameIniName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool IsIniSectionHeader(const std::string& line) {
  const std::string t = TrimBytes(line);
  return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

IniKeys ReadIniSection(const std::string& fileText, const std::string& section) {
  IniKeys out;
  const std::vector<LineSpan> lines = Lines(fileText);
  const SectionSpan span = FindSection(lines, section, fileText.size());
  if (span.header == std::string::npos) return out;
  for (std::size_t i = span.header + 1; i < lines.size() && lines[i].begin < span.end; ++i) {
    const std::string& text = lines[i].text;
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos) continue;
    out.emplace(TrimBytes(text.substr(0, eq)), text.substr(eq + 1));
  }
  return out;
}

std::string ReplaceIniSection(const std::string& fileText, const std::string& section,
                              const std::vector<std::pair<std::string, std::string>>& keys) {
  std::string body;
  for (const auto& kv : keys) body += kv.first + "=" + kv.second + "\r\n";
  const std::vector<LineSpan> lines = Lines(fileText);
  const SectionSpan span = FindSection(lines, section, fileText.size());
  if (span.header == std::string::npos) {
    std::string out = fileText;
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += "\r\n";
    return out + "[" + section + "]\r\n" + body;
  }
  // The header line stays as it was written, whatever its letter case; so does the tail that
  // followed the old section's last key (blank lines, next sections).
  const LineSpan& header = lines[span.header];
  std::string head = fileText.substr(0, header.end);
  if (header.end == header.begin + header.text.size()) head += "\r\n";  // a header with no line end
  const std::size_t tail = span.end > header.end ? span.end : header.end;
  return head + body + fileText.substr(tail);
}

#ifdef VELTRAN_SETTINGS_IN_USER_CONFIG
// An installed program keeps its settings with the user, also when root could write /usr/bin.
constexpr bool kSettingsBesideProgram = false;
#else
constexpr bool kSettingsBesideProgram = true;
#endif

std::string CommparaDirectory(const std::string& programDir) {
  if (kSettingsBesideProgram && !programDir.empty() && FolderIsWritable(programDir))
    return programDir;
  const std::string base = UserConfigFolder();
  if (base.empty()) return programDir;
  std::string dir = base + "/veltran";
  // A folder that cannot be made shows when Commpara is stored there: that store fails and
  // says so with the file's name.
  (void)CreateFolders(dir);
  return dir;
}

std::string CommparaPath(const std::string& directory) {
  if (directory.empty()) return "Commpara";
  return directory.back() == '/' ? directory + "Commpara" : directory + "/Commpara";
}
