// The DXF for CAD programs. A DXF up to release 2004 is read in the code page its header names,
// and without one as Latin-1, which turns GBK names into nonsense; so this file names it. It is
// a release 12 file (AC1009): the last release whose files need no object handles, and one that
// every CAD program reads and that honours $DWGCODEPAGE. Coordinates are copied as the job holds
// them, as in every export.
#include <map>
#include <string>
#include <vector>

#include "exchange/exchange_formats.h"
#include "text/bytes.h"
#include "text/numbers.h"

namespace {

// Group code and value, each on a line of its own.
void Group(std::string* out, int code, const std::string& value) {
  *out += std::to_string(code);
  *out += "\r\n";
  *out += value;
  *out += "\r\n";
}

bool IsChineseCodePage(const ExportContext& context) {
  return context.Edition && context.Edition->Id == EditionId::Chinese;
}

// The English editions declare the Western code page; a GBK character there would be misread,
// so it goes as the \U+XXXX escape that CAD programs read in any code page.
std::string EscapedForWesternCodePage(const std::string& gbk) {
  std::string out;
  const std::string utf8 = GbkToUtf8(gbk);
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += utf8[i++];
      continue;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    unsigned codePoint = lead & (length == 4 ? 0x07U : length == 3 ? 0x0FU : 0x1FU);
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
      codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3FU);
    i += length;
    static const char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (int shift = codePoint > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4)
      hex += kHex[(codePoint >> shift) & 0xFU];
    out += "\\U+" + hex;
  }
  return out;
}

// A text value as the file's code page carries it. A control byte would end the value's line or
// upset a reader, so it becomes a blank.
std::string TextValue(const std::string& gbk, const ExportContext& context) {
  std::string clean = gbk;
  for (char& c : clean)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return IsChineseCodePage(context) ? clean : EscapedForWesternCodePage(clean);
}

// A coordinate as the job holds it where the whole text is a number; anything else would make
// the file unreadable, so it goes as the number a reader of the job takes from it.
std::string CoordinateValue(const std::string& text) {
  std::size_t consumed = 0;
  const double value = LeadingNumber(text, &consumed);
  if (consumed > 0 && consumed == text.size()) return text;
  return FloatToStr(value);
}

// Layers are matched without regard to letter case.
std::string LayerKey(const std::string& name) { return UpperAscii(name); }

void HeaderSection(std::string* out, const ExportContext& context) {
  Group(out, 0, "SECTION");
  Group(out, 2, "HEADER");
  Group(out, 9, "$ACADVER");
  Group(out, 1, "AC1009");
  Group(out, 9, "$DWGCODEPAGE");
  Group(out, 3, IsChineseCodePage(context) ? "ANSI_936" : "ANSI_1252");
  Group(out, 0, "ENDSEC");
}

void TablesSection(std::string* out, const std::vector<std::string>& layers,
                   const ExportContext& context) {
  Group(out, 0, "SECTION");
  Group(out, 2, "TABLES");

  Group(out, 0, "TABLE");
  Group(out, 2, "LTYPE");
  Group(out, 70, "1");
  Group(out, 0, "LTYPE");
  Group(out, 2, "CONTINUOUS");
  Group(out, 70, "0");
  Group(out, 3, "Solid line");
  Group(out, 72, "65");
  Group(out, 73, "0");
  Group(out, 40, "0.0");
  Group(out, 0, "ENDTAB");

  Group(out, 0, "TABLE");
  Group(out, 2, "LAYER");
  Group(out, 70, std::to_string(layers.size()));
  for (const std::string& layer : layers) {
    Group(out, 0, "LAYER");
    Group(out, 2, layer);
    Group(out, 70, "0");
    Group(out, 62, "7");
    Group(out, 6, "CONTINUOUS");
  }
  Group(out, 0, "ENDTAB");

  // Chinese texts need a big font beside the plain one in CAD's own fonts.
  Group(out, 0, "TABLE");
  Group(out, 2, "STYLE");
  Group(out, 70, "1");
  Group(out, 0, "STYLE");
  Group(out, 2, "STANDARD");
  Group(out, 70, "0");
  Group(out, 40, "0.0");
  Group(out, 41, "1.0");
  Group(out, 50, "0.0");
  Group(out, 71, "0");
  Group(out, 42, "0.2");
  Group(out, 3, "txt");
  Group(out, 4, IsChineseCodePage(context) ? "gbcbig" : "");
  Group(out, 0, "ENDTAB");

  Group(out, 0, "ENDSEC");
}

// The point, its name standing on it and its code hanging below it, all on the code's layer.
void RecordEntities(std::string* out, const JobLine& line, const std::string& layer,
                    const ExportContext& context) {
  const std::string e = CoordinateValue(JobLineE(line)), n = CoordinateValue(JobLineN(line)),
                    z = CoordinateValue(JobLineZ(line));
  const auto at = [&](int xCode) {
    Group(out, xCode, e);
    Group(out, xCode + 10, n);
    Group(out, xCode + 20, z);
  };
  Group(out, 0, "POINT");
  Group(out, 8, layer);
  at(10);
  Group(out, 0, "TEXT");
  Group(out, 8, layer);
  at(10);
  Group(out, 40, "0.2");
  Group(out, 1, TextValue(JobLineName(line), context));
  const std::string code = JobLineCode(line);
  if (code.empty()) return;
  Group(out, 0, "TEXT");
  Group(out, 8, layer);
  at(10);
  Group(out, 40, "0.2");
  Group(out, 1, TextValue(code, context));
  Group(out, 73, "3");  // top: the text hangs from its alignment point
  at(11);
}

}  // namespace

std::string CadDxfLayerName(const std::string& code) {
  // Never allowed in a layer name: < > / \ " : ; ? * | , = ` and control bytes. A GBK pair is
  // one character, whatever its second byte.
  static const std::string kForbidden = "<>/\\\":;?*|,=`";
  std::string name;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const auto byte = static_cast<unsigned char>(code[i]);
    if (OpensGbkPair(code, i)) {
      name += code.substr(i, 2);
      ++i;
    } else if (byte < 0x20 || byte == 0x7F || byte >= 0x80 ||
               kForbidden.find(code[i]) != std::string::npos) {
      name += '_';
    } else {
      name += code[i];
    }
  }
  name = TrimBytes(name);
  if (name.empty()) return "0";
  // Everything on DEFPOINTS is left off every plot.
  if (LayerKey(name) == "DEFPOINTS") name += "_";
  return name;
}

std::string WriteCadDxfFile(const std::vector<JobLine>& lines, const ExportContext& context) {
  // Each layer under the spelling of its first record; "0" is always there.
  std::vector<std::string> layers{"0"};
  std::map<std::string, std::string> spelling{{"0", "0"}};
  std::vector<std::string> recordLayers;
  recordLayers.reserve(lines.size());
  for (const JobLine& line : lines) {
    std::string layer = CadDxfLayerName(JobLineCode(line));
    if (!IsChineseCodePage(context)) layer = EscapedForWesternCodePage(layer);
    const auto [known, added] = spelling.emplace(LayerKey(layer), layer);
    if (added) layers.push_back(layer);
    recordLayers.push_back(known->second);
  }

  std::string out;
  out.reserve(lines.size() * 300 + 1024);
  HeaderSection(&out, context);
  TablesSection(&out, layers, context);
  Group(&out, 0, "SECTION");
  Group(&out, 2, "ENTITIES");
  for (std::size_t i = 0; i < lines.size(); ++i)
    RecordEntities(&out, lines[i], recordLayers[i], context);
  Group(&out, 0, "ENDSEC");
  Group(&out, 0, "EOF");
  return out;
}
