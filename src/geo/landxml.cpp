// LandXML 1.2 through pugixml. The document is built and read as a tree, never pieced together
// from strings, so every name is escaped as XML needs. Reading never fetches anything: pugixml
// skips a document type declaration and expands no entities but XML's own.
#include "geo/landxml.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>
#include <string_view>

#include <pugixml.hpp>

#include "edition/text_catalogue.h"
#include "exchange/imported_points.h"
#include "text/bytes.h"
#include "text/numbers.h"

namespace {

// The default namespace of the written root element.
constexpr char kNamespace[] = "http://www.landxml.org/schema/LandXML-1.2";

// A coordinate as the job holds it where the whole text is a number; else the number it begins
// with, so that the point text stays a list of numbers.
std::string CoordinateText(const std::string& text) {
  // Text that is wholly a number is kept byte for byte. Text that only begins with one is
  // rewritten through FloatToStr, so "12.5m" becomes the text of 12.5.
  std::size_t consumed = 0;
  const double value = LeadingNumber(text, &consumed);
  if (consumed > 0 && consumed == text.size()) return text;
  return FloatToStr(value);
}

// "EPSG:4547" gives "4547"; anything else gives "".
std::string EpsgCode(const std::string& system) {
  constexpr std::string_view kPrefix = "EPSG:";
  // The prefix must be uppercase and followed by at least one character. "EPSG:" and "epsg:4547"
  // give "", as does any non-digit after the prefix.
  if (system.size() <= kPrefix.size() || system.compare(0, kPrefix.size(), kPrefix) != 0) return {};
  const std::string code = system.substr(kPrefix.size());
  for (char c : code)
    if (c < '0' || c > '9') return {};
  return code;
}

// The file's required date and time: now, in UTC.
void Stamp(pugi::xml_node root) {
  using namespace std::chrono;
  const auto now = floor<seconds>(system_clock::now());
  // The time is the remainder since midnight in whole seconds, so it stays within 00:00:00 to
  // 23:59:59.
  const auto day = floor<days>(now);
  const year_month_day date(day);
  const hh_mm_ss<seconds> time(now - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  root.append_attribute("date") = text;
  // The buffer can be reused because pugixml copies an attribute's value when it is assigned.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  root.append_attribute("time") = text;
}

// The element's name without a namespace prefix.
std::string_view LocalName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  // Only the prefix is dropped; the namespace it is bound to is not checked.
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The next element after `node` in document order, below `root`; null at the end. No recursion:
// a file nested deep must not use up the stack.
pugi::xml_node NextInDocument(pugi::xml_node node, const pugi::xml_node& root) {
  // A child comes first, then a sibling; otherwise the walk climbs until an ancestor has a
  // sibling. It stops at `root`, so root's own siblings are never visited.
  if (pugi::xml_node child = node.first_child()) return child;
  while (node && node != root) {
    if (pugi::xml_node sibling = node.next_sibling()) return sibling;
    node = node.parent();
  }
  return {};
}

std::string Attribute(const pugi::xml_node& node, const char* name) {
  // A missing attribute reads as "".
  return node.attribute(name).as_string();
}

// "northing easting [elevation]": false unless two or three numbers. A point without an
// elevation gets 0, as the other readers give a missing coordinate.
bool PointText(const std::string& text, std::string* n, std::string* e, std::string* z) {
  std::istringstream words(text);
  std::vector<std::string> tokens;
  // At most four words are kept, enough to tell that there are too many. "100.5 200.25" gives an
  // elevation of "0".
  for (std::string word; words >> word && tokens.size() < 4;) tokens.push_back(word);
  if (tokens.size() < 2 || tokens.size() > 3) return false;
  if (tokens.size() == 2) tokens.push_back("0");
  // Any coordinate that fails makes the whole point fail; n and e may already be filled, so the
  // caller clears them.
  return JobCoordinateFromText(tokens[0], n) && JobCoordinateFromText(tokens[1], e) &&
         JobCoordinateFromText(tokens[2], z);
}

// Collects pugixml's output into a string instead of a file.
class StringWriter : public pugi::xml_writer {
 public:
  void write(const void* data, std::size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
  std::string out;
};

}  // namespace

std::string WriteLandXmlFile(const std::vector<JobLine>& lines, const ExportContext& context) {
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";

  pugi::xml_node root = doc.append_child("LandXML");
  root.append_attribute("xmlns") = kNamespace;
  root.append_attribute("version") = "1.2";
  Stamp(root);

  pugi::xml_node metric = root.append_child("Units").append_child("Metric");
  metric.append_attribute("linearUnit") = "meter";
  metric.append_attribute("areaUnit") = "squareMeter";
  metric.append_attribute("volumeUnit") = "cubicMeter";
  metric.append_attribute("temperatureUnit") = "celsius";
  metric.append_attribute("pressureUnit") = "milliBars";
  metric.append_attribute("angularUnit") = "decimal degrees";
  metric.append_attribute("directionUnit") = "decimal degrees";

  if (!context.CoordinateSystem.empty()) {
    pugi::xml_node system = root.append_child("CoordinateSystem");
    system.append_attribute("name") = context.CoordinateSystem.c_str();
    const std::string epsg = EpsgCode(context.CoordinateSystem);
    if (!epsg.empty()) system.append_attribute("epsgCode") = epsg.c_str();
  }

  pugi::xml_node application = root.append_child("Application");
  application.append_attribute("name") = "veltran";

  pugi::xml_node points = root.append_child("CgPoints");
  for (const JobLine& line : lines) {
    pugi::xml_node point = points.append_child("CgPoint");
    point.append_attribute("name") = FilePointText(JobLineName(line)).c_str();
    const std::string code = JobLineCode(line);
    if (!code.empty()) point.append_attribute("code") = FilePointText(code).c_str();
    // The order is northing, easting, elevation, the same order PointText reads back.
    const std::string text = CoordinateText(JobLineN(line)) + " " + CoordinateText(JobLineE(line)) +
                             " " + CoordinateText(JobLineZ(line));
    point.append_child(pugi::node_pcdata).set_value(text.c_str());
  }

  StringWriter writer;
  doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
  return writer.out;
}

ImportResult ReadLandXmlBytes(const EditionProfile& profile, const std::string& bytes) {
  ImportResult result;
  // Starts as Failed so that each early return reports failure.
  result.Status = ImportStatus::Failed;
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
  if (!parsed) {
    result.Detail = std::string("The file is not well-formed XML (") + parsed.description() +
                    " at byte " + std::to_string(parsed.offset) + ").";
    return result;
  }
  const pugi::xml_node root = doc.document_element();
  if (!root || LocalName(root) != "LandXML") {
    result.Detail = "The file is not a LandXML file.";
    return result;
  }

  // Points with coordinates of their own, by name, for those that refer to them.
  std::vector<pugi::xml_node> cgPoints;
  // Only points with a name and no pntRef of their own go in, so a reference cannot lead to
  // another reference. emplace keeps the first of two points with the same name.
  std::map<std::string, pugi::xml_node> byName;
  // CgPoints anywhere under the root count, not only those in a CgPoints element.
  for (pugi::xml_node node = root.first_child(); node; node = NextInDocument(node, root)) {
    if (node.type() != pugi::node_element || LocalName(node) != "CgPoint") continue;
    cgPoints.push_back(node);
    const std::string name = Attribute(node, "name");
    if (!name.empty() && Attribute(node, "pntRef").empty()) byName.emplace(name, node);
  }

  // A negative MaxRecords counts as 0. The cut happens after byName was built from every point, so
  // a kept point can still take its coordinates from a point that was cut.
  const std::size_t capacity = static_cast<std::size_t>(std::max(profile.MaxRecords, 0));
  if (cgPoints.size() > capacity) {
    cgPoints.resize(capacity);
    result.Notes.CutAtCapacity = true;
  }
  PointNumberList nameless, unlocated;
  // Reports number points from 1 in file order.
  for (std::size_t i = 0; i < cgPoints.size(); ++i) {
    const pugi::xml_node& point = cgPoints[i];
    const std::string pntRef = Attribute(point, "pntRef");
    pugi::xml_node source = point;
    if (!pntRef.empty()) {
      const auto found = byName.find(pntRef);
      // A pntRef that names no point leaves the point without coordinates.
      source = found == byName.end() ? pugi::xml_node() : found->second;
    }
    std::string n, e, z;
    const std::string name =
        JobPointText(Attribute(point, "name"), &result.Notes.CharactersReplaced);
    // A nameless point is still imported as a line; it is reported as nameless but not also as
    // unlocated.
    if (name.empty()) nameless.Add(i + 1, "");
    if (!source || !PointText(source.text().as_string(), &n, &e, &z)) {
      n = e = z = "";
      // The job text is GBK; the report gets UTF-8.
      if (!name.empty()) unlocated.Add(i + 1, GbkToUtf8(name));
    }
    std::string code = Attribute(point, "code");
    // The point's own code comes first, then the code of the point it refers to.
    if (code.empty() && source) code = Attribute(source, "code");
    result.Lines.push_back(
        MakeJobLine(name, JobPointText(code, &result.Notes.CharactersReplaced), n, e, z));
  }
  nameless.Report(profile, TextId::ImportPointsWithoutName, &result.Notes.PointsWithoutRecord);
  unlocated.Report(profile, TextId::ImportPointsWithoutCoordinates,
                   &result.Notes.PointsWithoutRecord);
  // Imported even when no point had coordinates; those are reported in the notes.
  result.Status = ImportStatus::Imported;
  return result;
}

ImportResult ReadLandXmlJob(const EditionProfile& profile, const ImportSource& file) {
  std::vector<std::string> lines;
  // Every line of the file is read and joined again with LF. XML treats CR LF and LF as the same
  // line end.
  if (!file.FirstLines(std::numeric_limits<std::size_t>::max(), &lines)) {
    ImportResult failed;
    failed.Detail = file.ReadFailure();
    return failed;
  }
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += '\n';
  }
  return ReadLandXmlBytes(profile, bytes);
}
