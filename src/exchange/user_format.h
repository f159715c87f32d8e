// The user-defined export layout: its definition, its section in Commpara, and the line it writes.
// The dialog that edits it lives in app/user_format_dialog.*; everything it decides lives here.
#pragma once

#include <array>
#include <string>

#include "edition/edition_profile.h"
#include "job/job_line.h"

// One user-defined layout. Texts are document bytes (GBK), as Commpara holds them.
struct UserFormat {
  std::string DefName;
  std::string DefFileExt;  // at most 3 bytes, may be empty
  std::array<int, 5> FieldOrder{0, 1, 2, 3,
                                4};  // per output position: 0 name, 1 N, 2 E, 3 Z, 4 code
  int AddSequenceNumber = 0;         // 1: each line starts with its running number
};

bool operator==(const UserFormat& a, const UserFormat& b);

// What would keep a definition from being used: a name empty after trimming (the stored section
// would be read as none), or a field chosen for two positions (*field: the field, 0-4).
enum class UserFormatFault { None, EmptyName, DuplicateField };
UserFormatFault FindUserFormatFault(const UserFormat& def, int* field);

// What the export uses when no valid definition is stored.
UserFormat ExportFallbackUserDefFormat(const EditionProfile& profile);

// What the dialog shows when no valid definition is stored.
UserFormat DialogDefaultUserDefFormat(const EditionProfile& profile);

// The definition found in the text of a Commpara file; false when there is no complete, valid
// one (some fields of *def may be filled even then).
[[nodiscard]] bool ParseUserDefFormat(const std::string& commparaText, UserFormat* def);

// The Commpara text with its definition replaced by `def`, appended at the end after an empty
// line. Other sections keep their lines byte for byte; only blank lines between them go.
std::string WithUserDefFormat(const std::string& commparaText, const UserFormat& def);

// Reads Commpara in `commparaDir` (see CommparaDirectory). False when the file is missing or
// holds no valid definition, and also when it cannot be read.
[[nodiscard]] bool LoadUserDefFormat(const std::string& commparaDir, UserFormat* def);

// Reads Commpara in `commparaDir` and tells a missing file from one that cannot be read. False
// when Commpara is there but cannot be read (a folder, no permission), or when whether it is
// there cannot be told: the caller says CannotOpenFileText(CommparaPath(commparaDir)).
// Otherwise true, and *found says whether a complete, valid definition was read into *def.
[[nodiscard]] bool ReadStoredUserDefFormat(const std::string& commparaDir, UserFormat* def,
                                           bool* found);

// Rewrites the definition's section of Commpara in `commparaDir`, creating the file when missing.
// False, with the file untouched, when it exists but cannot be read or cannot be replaced.
[[nodiscard]] bool StoreUserDefFormat(const std::string& commparaDir, const UserFormat& def);

// One exported line (without line end); `number` counts exported records from 1.
std::string FormatUserDefinedLine(int number, const JobLine& line, const UserFormat& def);

// The dialog's texts for the profile's edition, UTF-8 (they only go to the screen).
struct UserDefFormTexts {
  const char* Caption;
  const char* GroupBox;
  std::array<const char*, 5> FieldLabels;
  std::array<const char*, 5> FieldItems;  // by field number: name, N, E, Z, code
  const char* NameLabel;
  const char* ExtensionLabel;
  const char* SequenceCheckBox;
  const char* OkButton;
  const char* CancelButton;
};

UserDefFormTexts UserDefFormTextsFor(const EditionProfile& profile);

// The dialog's two edit fields hold at most this many bytes of document text, as every limit of
// the program counts them: an extension typed longer would be cut inside a character on reading.
constexpr int kUserDefNameMaxChars = 30;
constexpr int kUserDefExtMaxChars = 3;

// Whether a field's text (document bytes) fits within its limit.
inline bool FitsUserDefField(const std::string& text, int maxBytes) {
  return text.size() <= static_cast<std::size_t>(maxBytes);
}
