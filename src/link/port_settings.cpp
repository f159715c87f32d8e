/*
 * Keeps the serial settings in the [ComPort1] section of the Commpara file and supplies the
 * settings dialog's speed list and texts. Loading trims each key's value and takes it only when it
 * has one of the stored forms, so a bad or missing key keeps the earlier value. Defaults therefore
 * have to be set before a load. Storing writes six keys, or seven with a custom baud rate, back
 * through ReplaceIniSection. The file helpers wrap these in reads and atomic writes.
 */
#include "link/port_settings.h"

#include <algorithm>
#include <cstdlib>

#include "edition/text_catalogue.h"
#include "text/files.h"
#include "text/ini_text.h"

namespace {

bool OneOf(const std::vector<std::string>& values, const std::string& v) {
  return std::find(values.begin(), values.end(), v) != values.end();
}

// A positive decimal integer and nothing else.
[[nodiscard]] bool ReadBaud(const std::string& text, int* value) {
  // At most nine digits keeps atoi inside int (999999999 fits). "0" passes the digit test and is
  // refused at the next check.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  int v = std::atoi(text.c_str());
  if (v <= 0) return false;
  *value = v;
  return true;
}

// Values as the storage writes them: no blanks around them, whatever an editor left.
std::string Trimmed(const std::string& s) {
  // Carriage returns count as blanks, so lines ending in CR LF still match the stored forms.
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

}  // namespace

PortSettings DefaultPortSettings(const EditionProfile& profile,
                                 const std::string& firstSystemPort) {
  PortSettings s;
  s.Port = firstSystemPort;
  s.BaudRate = profile.DefaultBaudRate;
  return s;
}

const std::vector<std::string>& StoredBaudRateValues() {
  // "Custom" is no number, so ReadBaud refuses it if it is read as a rate; it means the rate is
  // stored under CustomBaudRate.
  static const std::vector<std::string> v{"Custom", "110",    "300",    "600",   "1200",  "2400",
                                          "4800",   "9600",   "14400",  "19200", "38400", "56000",
                                          "57600",  "115200", "128000", "256000"};
  return v;
}
const std::vector<std::string>& StoredStopBitsValues() {
  static const std::vector<std::string> v{"1", "1.5", "2"};
  return v;
}
const std::vector<std::string>& StoredDataBitsValues() {
  static const std::vector<std::string> v{"5", "6", "7", "8"};
  return v;
}
const std::vector<std::string>& StoredParityValues() {
  static const std::vector<std::string> v{"None", "Odd", "Even", "Mark", "Space"};
  return v;
}
const std::vector<std::string>& StoredFlowControlValues() {
  static const std::vector<std::string> v{"Hardware", "Software", "None", "Custom"};
  return v;
}

void LoadPortSettings(const std::string& fileText, PortSettings* s) {
  auto keys = ReadIniSection(fileText, kPortSection);
  // get fails only for a missing key; a key with an empty value is found and yields "".
  auto get = [&keys](const char* key, std::string* value) {
    auto it = keys.find(key);
    if (it == keys.end()) return false;
    *value = Trimmed(it->second);
    return true;
  };
  std::string v;
  // An empty Port keeps the port already set.
  if (get("Port", &v) && !v.empty()) s->Port = v;
  if (get("BaudRate", &v)) {
    int baud = 0;
    if (v == "Custom") {
      std::string custom;
      if (get("CustomBaudRate", &custom) && ReadBaud(custom, &baud)) s->BaudRate = baud;
    } else if (OneOf(StoredBaudRateValues(), v) && ReadBaud(v, &baud)) {
      s->BaudRate = baud;
    }
  }
  if (get("StopBits", &v) && OneOf(StoredStopBitsValues(), v)) s->StopBits = v;
  if (get("DataBits", &v) && OneOf(StoredDataBitsValues(), v)) s->DataBits = v;
  if (get("Parity", &v) && OneOf(StoredParityValues(), v)) s->Parity = v;
  if (get("FlowControl", &v) && OneOf(StoredFlowControlValues(), v)) s->FlowControl = v;
}

std::string StorePortSettings(const std::string& fileText, const PortSettings& s) {
  std::vector<std::pair<std::string, std::string>> keys;
  keys.emplace_back("Port", s.Port);
  const std::string baud = std::to_string(s.BaudRate);
  // This keeps the round trip with LoadPortSettings. 9600 is listed and is stored as
  // BaudRate=9600. 1000 is not listed and is stored as BaudRate=Custom with CustomBaudRate=1000.
  if (OneOf(StoredBaudRateValues(), baud)) {
    keys.emplace_back("BaudRate", baud);
  } else {
    keys.emplace_back("BaudRate", "Custom");
    keys.emplace_back("CustomBaudRate", baud);
  }
  keys.emplace_back("StopBits", s.StopBits);
  keys.emplace_back("DataBits", s.DataBits);
  keys.emplace_back("Parity", s.Parity);
  keys.emplace_back("FlowControl", s.FlowControl);
  // Only this section's keys are replaced; the file's other sections pass through.
  return ReplaceIniSection(fileText, kPortSection, keys);
}

bool LoadPortSettingsFile(const std::string& directory, PortSettings* settings) {
  const std::string path = CommparaPath(directory);
  // A first start: the defaults apply. So they do when the folder may not even be looked into.
  bool exists = false;
  // A failed existence check counts as no file, so the defaults stand and the load succeeds. Only
  // an existing file that cannot be read returns false.
  if (!PathExists(path, &exists) || !exists) return true;
  std::string text;
  if (!ReadFileBytes(path, &text)) return false;
  LoadPortSettings(text, settings);
  return true;
}

bool StorePortSettingsFile(const std::string& directory, const PortSettings& settings) {
  const std::string path = CommparaPath(directory);
  std::string text;
  bool exists = false;
  // An existing file is read first so its other sections survive the rewrite; without a file, the
  // text stays empty and the new file holds only this section.
  if (PathExists(path, &exists) && exists && !ReadFileBytes(path, &text)) return false;
  return WriteFileAtomically(path, StorePortSettings(text, settings));
}

const std::vector<int>& SpeedList() {
  static const std::vector<int> v{600, 1200, 2400, 4800, 9600, 19200};
  return v;
}

int SpeedListIndex(int baudRate) {
  const auto& list = SpeedList();
  auto it = std::find(list.begin(), list.end(), baudRate);
  // Index 4 is 9600 in the list. 1200 gives 1; 115200 is not listed and gives 4.
  return it == list.end() ? 4 : int(it - list.begin());
}

void ApplyListChoice(PortSettings* settings, const std::string& selectedPort, int speedIndex) {
  if (!selectedPort.empty()) settings->Port = selectedPort;
  // A negative or too large index leaves the rate unchanged.
  if (speedIndex >= 0 && speedIndex < int(SpeedList().size()))
    settings->BaudRate = SpeedList()[std::size_t(speedIndex)];
}

SettingsTexts SettingsDialogTexts(const EditionProfile& p) {
  // Designated initializers must follow the members' declared order.
  return {.Caption = Text(p, TextId::SettingsCaption),
          .Group = Text(p, TextId::SettingsGroup),
          .PortLabel = Text(p, TextId::PortLabel),
          .SpeedLabel = Text(p, TextId::SettingsSpeedLabel),
          .OkButton = Text(p, TextId::OkButton),
          .UnitUpload = Text(p, TextId::UnitUploadCaption),
          .UnitDownload = Text(p, TextId::UnitDownloadCaption),
          .Metre = Text(p, TextId::UnitMetre),
          .Feet = Text(p, TextId::UnitFeet)};
}

SetupTexts PortSetupTexts(const EditionProfile& p) {
  return {.Caption = Text(p, TextId::SetupCaption),
          .Group = Text(p, TextId::SetupGroup),
          .Port = Text(p, TextId::PortLabel),
          .BaudRate = Text(p, TextId::SetupBaudRate),
          .DataBits = Text(p, TextId::SetupDataBits),
          .StopBits = Text(p, TextId::SetupStopBits),
          .Parity = Text(p, TextId::SetupParity),
          .FlowControl = Text(p, TextId::SetupFlowControl),
          .Ok = Text(p, TextId::OkButton),
          .Cancel = Text(p, TextId::CancelButton)};
}
