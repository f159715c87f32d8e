// Observation listing lines. Labels are written here in UTF-8 and enter the document as GBK.
#include "link/observation_listing.h"

#include <algorithm>
#include <initializer_list>

#include "link/record_codecs.h"
#include "text/bytes.h"

namespace {

std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8); }

std::string Slice(const std::string& bytes, std::size_t offset, std::size_t size) {
  return offset < bytes.size() ? bytes.substr(offset, size) : std::string();
}

// A fixed-column field of a text record: columns `first`-`last` counted from 1, blanks trimmed.
std::string Column(const std::string& text, std::size_t first, std::size_t last) {
  return TrimBytes(Slice(text, first - 1, last - first + 1));
}

bool EarlyBlock(const EditionProfile& profile) {
  return profile.TextObservationForm == TextObservationFormKind::LabelledBlock;
}

ListingLines Block(std::initializer_list<std::string> lines) {
  ListingLines out{ListingSeparator()};
  out.insert(out.end(), lines.begin(), lines.end());
  return out;
}

// Name and code stand in the same columns in every text observation record.
struct TextFields {
  std::string Name;
  std::string Code;
  std::string Text;  // the whole record text, for the columns of its type
};

TextFields ReadText(const std::string& payload) {
  TextFields f;
  f.Text = ReceivedText(payload);
  f.Name = Column(f.Text, 1, 8);
  f.Code = Column(f.Text, 9, 16);
  return f;
}

}  // namespace

const std::string& ListingSeparator() {
  static const std::string separator(60, '-');
  return separator;
}

ListingLines AppendBinaryObservation(const EditionProfile& profile, const std::string& payload) {
  const std::string name = DecodeNameField(profile, Slice(payload, 0, 8));
  const std::string code = DecodeNameField(profile, Slice(payload, 8, 8));
  const std::string ha = DecodePackedAngle(profile, Slice(payload, 16, 4));
  const std::string va = DecodePackedAngle(profile, Slice(payload, 20, 4));
  const std::string sd = DecodePackedDecimal(Slice(payload, 24, 4));
  const std::string n = DecodePackedDecimal(Slice(payload, 28, 5));
  const std::string e = DecodePackedDecimal(Slice(payload, 33, 5));
  const std::string z = DecodePackedDecimal(Slice(payload, 38, 5));
  const std::string ih = DecodePackedDecimal(Slice(payload, 43, 3));
  const std::string ph = DecodePackedDecimal(Slice(payload, 46, 3));
  const std::string eColon = Gbk("   E：");
  const std::string zColon = Gbk("   Z：");
  if (profile.Texts == TextColumn::Chinese) {
    return Block({
        Gbk("  点号名： ") + name,
        Gbk("  标识符： ") + code,
        Gbk("  水平角： ") + ha + Gbk(" 垂直角： ") + va + Gbk(" 斜距： ") + sd + "m",
        Gbk("  测站坐标： N: ") + n + "m" + eColon + e + "m" + zColon + z + "m",
        Gbk("  仪器高： ") + ih + "m",
        Gbk("  棱镜高： ") + ph + "m",
    });
  }
  return Block({
      Gbk("  PT#：") + name,
      Gbk("  ID：") + code,
      Gbk("  HA：") + ha + Gbk("  VA： ") + va + Gbk("  SD： ") + sd + "m",
      Gbk("  Stn：N: ") + n + "m" + eColon + e + "m" + zColon + z + "m",
      Gbk("  Ins Ht：") + ih + "m",
      Gbk("  R Ht：") + ph + "m",
  });
}

ListingLines AppendCoordinateObservation(const EditionProfile& profile,
                                         const std::string& payload) {
  const TextFields f = ReadText(payload);
  const std::string n = Column(f.Text, 17, 27);
  const std::string e = Column(f.Text, 28, 38);
  const std::string z = Column(f.Text, 39, 49);
  const std::string th = Column(f.Text, 50, 56);
  if (!EarlyBlock(profile))
    return Block({"Pt.:" + f.Name + " Tgt.h:" + th + "m N:" + n + "m E:" + e + "m Z:" + z +
                  "m Code:" + f.Code});
  return Block({
      Gbk("  Pt.： ") + f.Name + "  (Coord. data)",
      Gbk("  Code： ") + f.Code,
      Gbk("  N： ") + n + "m" + Gbk("  E： ") + e + "m" + Gbk("  Z： ") + z + "m",
      Gbk("  Tgt.h： ") + th + "m",
  });
}

ListingLines AppendDistanceObservation(const EditionProfile& profile, const std::string& payload) {
  const TextFields f = ReadText(payload);
  const std::string sd = Column(f.Text, 17, 24);
  const std::string za = Column(f.Text, 25, 32);
  const std::string har = Column(f.Text, 33, 40);
  const std::string th = Column(f.Text, 41, 47);
  if (!EarlyBlock(profile))
    return Block({"Pt.:" + f.Name + " Tgt.h:" + th + "m HAR:" + har + " ZA:" + za + " Sdist:" + sd +
                  "m Code:" + f.Code});
  return Block({
      Gbk("  Pt.： ") + f.Name + "  (Dist. data)",
      Gbk("  Code： ") + f.Code,
      Gbk("  Sdist： ") + sd + "m" + Gbk("  ZA： ") + FormatDmsText(za) + Gbk(" HAR： ") +
          FormatDmsText(har),
      Gbk("  Tgt.h： ") + th + "m",
  });
}

ListingLines AppendAngleObservation(const EditionProfile& profile, const std::string& payload) {
  const TextFields f = ReadText(payload);
  const std::string za = Column(f.Text, 17, 24);
  const std::string har = Column(f.Text, 25, 32);
  const std::string th = Column(f.Text, 33, 39);
  if (!EarlyBlock(profile))
    return Block(
        {"Pt.:" + f.Name + " Tgt.h:" + th + "m HAR:" + har + " ZA:" + za + " Code:" + f.Code});
  return Block({
      Gbk("  Pt.： ") + f.Name + "  (Ang. data)",
      Gbk("  Code： ") + f.Code,
      Gbk("  ZA： ") + FormatDmsText(za) + Gbk(" HAR： ") + FormatDmsText(har),
      Gbk("  Tgt.h： ") + th + "m",
  });
}

ListingLines AppendStationObservation(const EditionProfile& profile, const std::string& payload) {
  const TextFields f = ReadText(payload);
  const std::string n = Column(f.Text, 17, 27);
  const std::string e = Column(f.Text, 28, 38);
  const std::string z = Column(f.Text, 39, 49);
  const std::string ih = Column(f.Text, 50, 56);
  if (!EarlyBlock(profile))
    return Block({"Pt.:" + f.Name + " Ins.h:" + ih + "m N0:" + n + "m E0:" + e + "m Z0:" + z +
                  "m Code:" + f.Code});
  return Block({
      Gbk("  *Pt.： ") + f.Name + "  (Stn. data)",
      Gbk("  Code： ") + f.Code,
      Gbk("  N0： ") + n + "m" + Gbk("  E0： ") + e + "m" + Gbk("  Z0： ") + z + "m",
      Gbk("  Instr.h： ") + ih + "m",
  });
}

std::string FormatDmsText(const std::string& angle) {
  const std::size_t point = angle.find('.');
  if (point == std::string::npos) return angle;
  static const std::string degree = Gbk("°");
  static const std::string minute = Gbk("′");
  static const std::string second = Gbk("″");
  std::string text = angle;
  // A field cut short after its point gets the minute sign at its end.
  text.insert(std::min(point + 3, text.size()), minute);
  text.erase(point, 1);
  text.insert(point, degree);
  return text + second;
}
