// The settings file Commpara, shared by the port settings ([ComPort1]) and the user-defined
// export layout ([UserDefFormat1]), from any text that may already be there.
//
// Storing the port settings rewrites [ComPort1] only: every byte outside its first occurrence
// stays (a missing section is added at the end, after a line end if the text lacks one), and
// loading gives back what was stored. Storing the layout keeps every non-blank line of the other
// sections in order and byte for byte (only blank lines and its own old section go), reads back
// as what was stored, changes no port setting, and a second store of the same layout changes
// nothing. Neither store changes what the other one reads.
//
// The input starts with the settings and the layout to store; the rest is the file's text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/user_format.h"
#include "fuzz_support.h"
#include "link/port_settings.h"
#include "text/files.h"
#include "text/ini_text.h"

namespace {

struct Line {
  std::size_t Begin, End;  // End includes the line's end (CR LF, LF or CR)
  std::string Text;
};

std::vector<Line> LinesOf(const std::string& s) {
  std::vector<Line> out;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = i;
    while (j < s.size() && s[j] != '\r' && s[j] != '\n') ++j;
    std::size_t next = j;
    if (j < s.size()) next = s[j] == '\r' && j + 1 < s.size() && s[j + 1] == '\n' ? j + 2 : j + 1;
    out.push_back({i, next, s.substr(i, j - i)});
    i = next;
  }
  return out;
}

// The port section's name is compared without regard to ASCII letter case, as INI files have it.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    const auto lx = x >= 'A' && x <= 'Z' ? x + 32 : x, ly = y >= 'A' && y <= 'Z' ? y + 32 : y;
    if (lx != ly) return false;
  }
  return true;
}

bool IsHeader(const std::string& line) {
  const std::string t = fuzz::Trim(line);
  return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

// The text without the first [section]: its header, its lines up to the next header, less the
// blank lines that end it. False when there is no such section.
bool WithoutSection(const std::string& text, const std::string& section, std::string* rest) {
  const std::vector<Line> lines = LinesOf(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!SameName(fuzz::Trim(lines[i].Text), "[" + section + "]")) continue;
    std::size_t j = i + 1;
    while (j < lines.size() && !IsHeader(lines[j].Text)) ++j;
    while (j > i + 1 && fuzz::Trim(lines[j - 1].Text).empty()) --j;
    const std::size_t end = j < lines.size() ? lines[j].Begin : text.size();
    *rest = text.substr(0, lines[i].Begin) + text.substr(end);
    return true;
  }
  *rest = text;
  return false;
}

// The non-blank lines that storing the layout must keep: all but those of [UserDefFormat1]
// sections and the stray key lines before the first section.
std::vector<std::string> LinesTheLayoutKeeps(const std::string& text) {
  std::vector<std::string> out;
  enum { Before, Layout, Other } where = Before;
  for (const std::string& line : SplitLines(text)) {
    const std::string t = fuzz::Trim(line);
    // The layout's section is read and written as text lines: its name must match exactly.
    if (IsHeader(line)) where = t == "[UserDefFormat1]" ? Layout : Other;
    if (t.empty() || where == Layout) continue;
    if (where == Before && (line.find("DefName=") != std::string::npos ||
                            line.find("DefFileExt=") != std::string::npos ||
                            line.find("DefOrderWord=") != std::string::npos))
      continue;
    out.push_back(line);
  }
  return out;
}

bool SameSettings(const PortSettings& a, const PortSettings& b) {
  return a.Port == b.Port && a.BaudRate == b.BaudRate && a.StopBits == b.StopBits &&
         a.DataBits == b.DataBits && a.Parity == b.Parity && a.FlowControl == b.FlowControl;
}

// Settings that differ from every stored value, so that a load that takes nothing shows.
PortSettings Untouched() {
  PortSettings s;
  s.Port = "?";
  s.BaudRate = 7;
  s.StopBits = s.DataBits = s.Parity = s.FlowControl = "?";
  return s;
}

PortSettings Loaded(const std::string& text) {
  PortSettings s = Untouched();
  LoadPortSettings(text, &s);
  return s;
}

std::string Describe(const PortSettings& s) {
  return s.Port + " " + std::to_string(s.BaudRate) + " " + s.StopBits + " " + s.DataBits + " " +
         s.Parity + " " + s.FlowControl;
}

// A text for a value on one line: no line end, no blank or control byte at its ends.
std::string OneLineValue(FuzzedDataProvider& provider, std::size_t maxLength) {
  std::string text = provider.ConsumeRandomLengthString(maxLength);
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return fuzz::Trim(out);
}

PortSettings SettingsFrom(FuzzedDataProvider& provider) {
  PortSettings s;
  s.Port = OneLineValue(provider, 24);
  if (s.Port.empty()) s.Port = "ttyUSB0";
  const int speeds[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 115200};
  s.BaudRate = provider.ConsumeBool() ? provider.PickValueInArray(speeds)
                                      : provider.ConsumeIntegralInRange(1, 999999999);
  s.StopBits = provider.PickValueInArray({"1", "1.5", "2"});
  s.DataBits = provider.PickValueInArray({"5", "6", "7", "8"});
  s.Parity = provider.PickValueInArray({"None", "Odd", "Even", "Mark", "Space"});
  s.FlowControl = provider.PickValueInArray({"Hardware", "Software", "None", "Custom"});
  return s;
}

UserFormat LayoutFrom(FuzzedDataProvider& provider) {
  UserFormat def;
  def.DefName = OneLineValue(provider, 30);
  if (def.DefName.empty()) def.DefName = "Format defined by user";
  def.DefFileExt = OneLineValue(provider, 3);
  for (int& field : def.FieldOrder) field = provider.ConsumeIntegralInRange(0, 4);
  def.AddSequenceNumber = provider.ConsumeIntegralInRange(0, 1);
  return def;
}

void CheckPortStore(const std::string& text, const PortSettings& settings, std::string* stored) {
  *stored = StorePortSettings(text, settings);
  std::string outsideBefore, outsideAfter;
  const bool had = WithoutSection(text, kPortSection, &outsideBefore);
  FUZZ_CHECK(WithoutSection(*stored, kPortSection, &outsideAfter), text, "stored", *stored);
  if (had) {
    FUZZ_CHECK(outsideAfter == outsideBefore, text, "stored", *stored);
  } else {
    const bool endsLine = text.empty() || text.back() == '\n' || text.back() == '\r';
    FUZZ_CHECK(outsideAfter == (endsLine ? text : text + "\r\n"), text, "stored", *stored);
  }
  const PortSettings back = Loaded(*stored);
  FUZZ_CHECK(SameSettings(back, settings), text, "stored", *stored, "loaded", Describe(back),
             "expected", Describe(settings));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const PortSettings settings = SettingsFrom(provider);
  const PortSettings later = SettingsFrom(provider);
  const UserFormat layout = LayoutFrom(provider);
  const std::string text = provider.ConsumeRemainingBytesAsString();

  // The port settings first.
  std::string withPort;
  CheckPortStore(text, settings, &withPort);
  UserFormat before, after;
  const bool hadLayout = ParseUserDefFormat(text, &before);
  FUZZ_CHECK(ParseUserDefFormat(withPort, &after) == hadLayout, text, "stored", withPort);
  if (hadLayout) FUZZ_CHECK(after == before, text, "stored", withPort);

  // Then the layout.
  const std::string withLayout = WithUserDefFormat(withPort, layout);
  UserFormat read;
  FUZZ_CHECK(ParseUserDefFormat(withLayout, &read) && read == layout, withPort, "stored",
             withLayout);
  FUZZ_CHECK(SameSettings(Loaded(withLayout), Loaded(withPort)), withPort, "stored", withLayout);
  std::vector<std::string> kept = LinesTheLayoutKeeps(withPort);
  const std::vector<std::string> lines = SplitLines(withLayout);
  FUZZ_CHECK(lines.size() == kept.size() + 5, withPort, "stored", withLayout);
  std::string order;
  for (int field : layout.FieldOrder) order += static_cast<char>('0' + field);
  order += static_cast<char>('0' + layout.AddSequenceNumber);
  kept.insert(kept.end(), {"", "[UserDefFormat1]", "DefName=" + layout.DefName,
                           "DefFileExt=" + layout.DefFileExt, "DefOrderWord=" + order});
  FUZZ_CHECK(lines == kept, withPort, "stored", withLayout);
  FUZZ_CHECK(WithUserDefFormat(withLayout, layout) == withLayout, withLayout);

  // The port settings again, over the layout.
  std::string again;
  CheckPortStore(withLayout, later, &again);
  FUZZ_CHECK(ParseUserDefFormat(again, &read) && read == layout, withLayout, "stored", again);
  return 0;
}
