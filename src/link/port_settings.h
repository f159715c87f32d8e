// The serial port settings of a transfer: their defaults per edition, the speed list of the
// settings dialog, and the [ComPort1] section of Commpara, which they share with other sections.
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"

struct PortSettings {
  std::string Port;  // "ttyS0" as the system names it, or a device path such as /dev/pts/3
  int BaudRate = 1200;
  std::string StopBits = "1";        // "1", "1.5", "2"
  std::string DataBits = "8";        // "5".."8"
  std::string Parity = "None";       // None, Odd, Even, Mark, Space
  std::string FlowControl = "None";  // Hardware, Software, None, Custom
};

// The fixed settings of a new transfer: the edition's speed, 8 data bits, no parity, 1 stop bit,
// no flow control, and the first port the system reports (there is no COM1 here).
PortSettings DefaultPortSettings(const EditionProfile& profile, const std::string& firstSystemPort);

// The section and the forms of its values.
constexpr const char* kPortSection = "ComPort1";
const std::vector<std::string>& StoredBaudRateValues();  // "Custom", "110", ... "256000"
const std::vector<std::string>& StoredStopBitsValues();
const std::vector<std::string>& StoredDataBitsValues();
const std::vector<std::string>& StoredParityValues();
const std::vector<std::string>& StoredFlowControlValues();

// Takes the keys of [ComPort1] from the file's text; a missing key or a value of the wrong form
// leaves that setting as it was.
void LoadPortSettings(const std::string& fileText, PortSettings* settings);

// The file's text with [ComPort1] written anew; every other byte of the file stays.
std::string StorePortSettings(const std::string& fileText, const PortSettings& settings);

// Commpara in `directory` (see CommparaDirectory): loaded only when it exists; stored by
// creating or updating it. False when the file exists but cannot be read, or cannot be written.
[[nodiscard]] bool LoadPortSettingsFile(const std::string& directory, PortSettings* settings);
[[nodiscard]] bool StorePortSettingsFile(const std::string& directory,
                                         const PortSettings& settings);

// ---- the settings dialog ----

// The six speeds the dialog offers, in list order.
const std::vector<int>& SpeedList();
// The list entry of a baud rate; a rate that is not one of the six selects 9600.
int SpeedListIndex(int baudRate);

// A change of either list (Chinese edition): the chosen speed always applies; the chosen port
// applies when one is selected, otherwise the port keeps its name.
void ApplyListChoice(PortSettings* settings, const std::string& selectedPort, int speedIndex);

struct SettingsTexts {
  const char* Caption;
  const char* Group;
  const char* PortLabel;
  const char* SpeedLabel;
  const char* OkButton;
  const char* UnitUpload;    // English edition: the unit group's caption for an upload
  const char* UnitDownload;  // ... and for a download
  const char* Metre;
  const char* Feet;
};
SettingsTexts SettingsDialogTexts(const EditionProfile& profile);

// The early English edition's own port setup dialog.
struct SetupTexts {
  const char* Caption;
  const char* Group;
  const char* Port;
  const char* BaudRate;
  const char* DataBits;
  const char* StopBits;
  const char* Parity;
  const char* FlowControl;
  const char* Ok;
  const char* Cancel;
};
SetupTexts PortSetupTexts(const EditionProfile& profile);
