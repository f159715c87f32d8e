// The user-defined layout: reading and rewriting its Commpara section, and writing one line.
#include "exchange/user_format.h"

#include <vector>

#include "edition/text_catalogue.h"
#include "text/bytes.h"
#include "text/files.h"
#include "text/ini_text.h"

namespace {

// The header that opens the definition's section, compared with each line after trimming, so
// spaces around it still match.
const char kSectionLine[] = "[UserDefFormat1]";
const char kNameKey[] = "DefName=";
const char kExtKey[] = "DefFileExt=";
const char kOrderKey[] = "DefOrderWord=";

bool Contains(const std::string& text, const char* key) {
  return text.find(key) != std::string::npos;
}

// The text after a key of `keyLength` bytes; the key is looked for anywhere in the line, but the
// value always starts right after the line's first keyLength bytes, as the stored form puts it.
std::string ValueAfter(const std::string& line, std::size_t keyLength) {
  return line.size() > keyLength ? line.substr(keyLength) : std::string();
}

// The five field numbers followed by the sequence flag. The natural order without numbering gives
// "012340", the six-digit word ParseUserDefFormat reads back. The word stays six bytes only while
// each entry is a single digit.
std::string OrderWord(const UserFormat& def) {
  std::string word;
  for (int field : def.FieldOrder) word += std::to_string(field);
  return word + std::to_string(def.AddSequenceNumber);
}

// Relies on UserFormat's defaults for the rest: fields in order 0 to 4 and no running number.
UserFormat NaturalOrder(const std::string& name) {
  UserFormat def;
  def.DefName = name;
  def.DefFileExt = "dat";
  return def;
}

}  // namespace

bool operator==(const UserFormat& a, const UserFormat& b) {
  return a.DefName == b.DefName && a.DefFileExt == b.DefFileExt && a.FieldOrder == b.FieldOrder &&
         a.AddSequenceNumber == b.AddSequenceNumber;
}

// The name is checked first, so a definition that is both nameless and duplicated reports
// EmptyName. *field is written only for DuplicateField, and then holds the first repeated value in
// position order: {0,2,2,3,1} gives 2.
UserFormatFault FindUserFormatFault(const UserFormat& def, int* field) {
  if (TrimBytes(def.DefName).empty()) return UserFormatFault::EmptyName;
  for (std::size_t a = 0; a < def.FieldOrder.size(); ++a)
    for (std::size_t b = a + 1; b < def.FieldOrder.size(); ++b)
      if (def.FieldOrder[a] == def.FieldOrder[b]) {
        *field = def.FieldOrder[a];
        return UserFormatFault::DuplicateField;
      }
  return UserFormatFault::None;
}

UserFormat ExportFallbackUserDefFormat(const EditionProfile& profile) {
  // The catalogue text is converted to GBK because a UserFormat holds document bytes.
  return NaturalOrder(Utf8ToGbk(Text(profile, TextId::UserFormatFallbackName)));
}

UserFormat DialogDefaultUserDefFormat(const EditionProfile& profile) {
  return NaturalOrder(Utf8ToGbk(Text(profile, TextId::UserFormatDialogDefaultName)));
}

// Only the first [UserDefFormat1] header counts. Its next three lines must be the name, extension
// and order keys, in that order.
bool ParseUserDefFormat(const std::string& commparaText, UserFormat* def) {
  const std::vector<std::string> lines = SplitLines(commparaText);
  std::size_t at = 0;
  while (at < lines.size() && TrimBytes(lines[at]) != kSectionLine) ++at;
  // At least three lines must follow the header. `at` is below lines.size() here, so the
  // subtraction cannot wrap.
  if (at == lines.size() || lines.size() - at - 1 < 3) return false;

  const std::string nameLine = TrimBytes(lines[at + 1]);
  if (!Contains(nameLine, kNameKey)) return false;
  const std::string name = ValueAfter(nameLine, sizeof kNameKey - 1);
  if (TrimBytes(name).empty()) return false;
  // The name is stored before the later checks, so a failure further down leaves it already
  // overwritten.
  def->DefName = name;

  const std::string extLine = TrimBytes(lines[at + 2]);
  if (!Contains(extLine, kExtKey)) return false;
  const std::string ext = ValueAfter(extLine, sizeof kExtKey - 1);
  // An extension of only spaces is stored empty. Any other extension is cut to three bytes.
  def->DefFileExt = TrimBytes(ext).empty() ? std::string() : CutBytesKeepingCharacters(ext, 3);

  const std::string orderLine = TrimBytes(lines[at + 3]);
  if (!Contains(orderLine, kOrderKey)) return false;
  const std::string word = ValueAfter(orderLine, sizeof kOrderKey - 1);
  // Exactly six digits: five field numbers from 0 to 4, then a 0 or 1 for the running number.
  // "310241" gives order {3,1,0,2,4} with numbering. Repeated fields are not rejected here.
  if (word.size() != 6) return false;
  for (std::size_t k = 0; k < 6; ++k) {
    const char highest = k < 5 ? '4' : '1';
    if (word[k] < '0' || word[k] > highest) return false;
  }
  // The order is assigned only after all six digits have passed, so a bad word leaves FieldOrder
  // as it was.
  for (std::size_t k = 0; k < 5; ++k) def->FieldOrder[k] = word[k] - '0';
  def->AddSequenceNumber = word[5] - '0';
  return true;
}

std::string WithUserDefFormat(const std::string& commparaText, const UserFormat& def) {
  enum class Where {
    BeforeAnySection,
    OldDefinition,
    OtherSection
  } where = Where::BeforeAnySection;
  std::vector<std::string> kept;
  for (const std::string& line : SplitLines(commparaText)) {
    const std::string trimmed = TrimBytes(line);
    if (IsIniSectionHeader(trimmed)) {
      where = trimmed == kSectionLine ? Where::OldDefinition : Where::OtherSection;
      // The old header is dropped, and so are the lines under it up to the next header. A second
      // [UserDefFormat1] section is dropped the same way.
      if (where == Where::OldDefinition) continue;
    } else if (trimmed.empty() || where == Where::OldDefinition) {
      continue;
    } else if (where == Where::BeforeAnySection &&
               (Contains(line, kNameKey) || Contains(line, kExtKey) || Contains(line, kOrderKey))) {
      // A stray key line left by an older store; it belongs to no section and would be read
      // by no one but this definition.
      continue;
    }
    // Lines of the port settings (and any other section) stay exactly as they are.
    kept.push_back(line);
  }
  // The definition always goes last, after one blank line. An empty Commpara yields the blank line
  // plus the four definition lines.
  kept.push_back("");
  kept.push_back(kSectionLine);
  kept.push_back(kNameKey + def.DefName);
  kept.push_back(kExtKey + def.DefFileExt);
  kept.push_back(kOrderKey + OrderWord(def));
  // The rewritten file uses CR LF line ends.
  return JoinLinesCrLf(kept);
}

bool LoadUserDefFormat(const std::string& commparaDir, UserFormat* def) {
  bool found = false;
  // A read failure and a missing definition both come back as false here.
  return ReadStoredUserDefFormat(commparaDir, def, &found) && found;
}

bool ReadStoredUserDefFormat(const std::string& commparaDir, UserFormat* def, bool* found) {
  const std::string path = CommparaPath(commparaDir);
  bool exists = false;
  // When existence cannot be told, *found is left untouched.
  if (!PathExists(path, &exists)) return false;
  *found = false;
  // A missing file is a success with nothing found.
  if (!exists) return true;
  std::string text;
  if (!ReadFileBytes(path, &text)) return false;
  *found = ParseUserDefFormat(text, def);
  return true;
}

bool StoreUserDefFormat(const std::string& commparaDir, const UserFormat& def) {
  const std::string path = CommparaPath(commparaDir);
  std::string text;
  // A Commpara that exists, or may exist, but cannot be read must not be replaced: it holds the
  // port settings.
  bool exists = false;
  if (!PathExists(path, &exists)) return false;
  // A missing file leaves `text` empty, so the rewrite creates a file holding only the definition.
  if (exists && !ReadFileBytes(path, &text)) return false;
  return WriteFileAtomically(path, WithUserDefFormat(text, def));
}

std::string FormatUserDefinedLine(int number, const JobLine& line, const UserFormat& def) {
  const std::array<std::string, 5> slots{JobLineName(line), JobLineN(line), JobLineE(line),
                                         JobLineZ(line), JobLineCode(line)};
  // slot(k) is the job value chosen for output position k. A field number outside 0 to 4 gives
  // empty text.
  auto slot = [&](int position) -> const std::string& {
    // Static because the lambda returns a reference; a local would dangle.
    static const std::string kNone;
    const int field = def.FieldOrder[static_cast<std::size_t>(position)];
    return field >= 0 && field < 5 ? slots[static_cast<std::size_t>(field)] : kNone;
  };
  // The first four positions are always written, even when empty. The fifth is added only when it
  // has text. With order 0 to 4, numbering on, record 7, name P1, N 100, E 200, Z 5 and no code,
  // the line is "7,P1,100,200,5".
  std::string text = slot(0) + "," + slot(1) + "," + slot(2) + "," + slot(3);
  if (!slot(4).empty()) text += "," + slot(4);
  if (def.AddSequenceNumber == 1) text = std::to_string(number) + "," + text;
  return text;
}

UserDefFormTexts UserDefFormTextsFor(const EditionProfile& profile) {
  auto t = [&profile](TextId id) { return Text(profile, id); };
  return {t(TextId::UserFormatCaption),
          t(TextId::UserFormatGroup),
          {t(TextId::UserFormatField1), t(TextId::UserFormatField2), t(TextId::UserFormatField3),
           t(TextId::UserFormatField4), t(TextId::UserFormatField5)},
          {t(TextId::UserFormatPointItem), "N", "E", "Z", t(TextId::UserFormatCodeItem)},
          t(TextId::UserFormatNameLabel),
          t(TextId::UserFormatExtensionLabel),
          t(TextId::UserFormatSequenceCheck),
          t(TextId::OkButton),
          t(TextId::CancelButton)};
}
