// Record writers and the export of a job. Coordinates are copied as the job holds them: an
// exported file carries the very characters of the job line, never a reformatted number.
#include "exchange/exchange_formats.h"

#include <stdexcept>

#include "job/file_error_texts.h"
#include "text/bytes.h"
#include "text/failure.h"
#include "text/files.h"

namespace {

const char kCrLf[] = "\r\n";

// Fields are put as they are, with no quoting or escaping, between single commas.
std::string Join(const std::string& a, const std::string& b, const std::string& c,
                 const std::string& d, const std::string& e) {
  return a + "," + b + "," + c + "," + d + "," + e;
}

// Group code and value alternate line by line; only an ENTITIES section is opened, with no HEADER
// or TABLES before it.
std::string DxfHeader() { return "0\r\nSECTION\r\n2\r\nENTITIES\r\n"; }

// The trailer ends on "EOF" with no line end after it.
std::string DxfTrailer() { return "0\r\nENDSEC\r\n0\r\nEOF"; }

}  // namespace

std::string FormatTopconPtsLine(const JobLine& line) {
  return Join(JobLineName(line), JobLineE(line), JobLineN(line), JobLineZ(line), JobLineCode(line));
}

std::string FormatScs2002Record(const JobLine& line) {
  return JobLineName(line) + kCrLf + JobLineCode(line) + kCrLf + JobLineN(line) + kCrLf +
         JobLineE(line) + kCrLf + JobLineZ(line) + kCrLf;
}

// The same field order as FormatCommaTextLine; an SV300 line differs only by the running number
// WriteSv300File puts before it.
std::string FormatSv300Line(const JobLine& line) {
  return Join(JobLineName(line), JobLineCode(line), JobLineN(line), JobLineE(line), JobLineZ(line));
}

// CASS puts the code second, like SV300, but E before N, like the Topcon line.
std::string FormatCassLine(const JobLine& line) {
  return Join(JobLineName(line), JobLineCode(line), JobLineE(line), JobLineN(line), JobLineZ(line));
}

std::string FormatCommaTextLine(const JobLine& line) {
  return Join(JobLineName(line), JobLineCode(line), JobLineN(line), JobLineE(line), JobLineZ(line));
}

std::string FormatDxfEntities(const JobLine& line) {
  const std::string e = JobLineE(line), n = JobLineN(line), z = JobLineZ(line);
  // The POINT on layer "point" and the TEXT on layer "PT#" share E, N, Z as groups 10, 20, 30; the
  // text has height 0.2 (group 40) and the name as group 1, which ends the block without a line
  // end.
  return "0\r\nPOINT\r\n8\r\npoint\r\n10\r\n" + e + "\r\n20\r\n" + n + "\r\n30\r\n" + z +
         "\r\n0\r\nTEXT\r\n8\r\nPT#\r\n10\r\n" + e + "\r\n20\r\n" + n + "\r\n30\r\n" + z +
         "\r\n40\r\n0.2\r\n1\r\n" + JobLineName(line);
}

ExportWriter RecordPerLineWriter(std::string (*record)(const JobLine& line)) {
  return [record](const std::vector<JobLine>& lines, const ExportContext&) {
    std::string out;
    out.reserve(lines.size() * 60);
    // Every record, the last included, is followed by CR LF; the context is not used.
    for (const JobLine& line : lines) out += record(line) + kCrLf;
    return out;
  };
}

std::string WriteScs2002File(const std::vector<JobLine>& lines, const ExportContext&) {
  const std::size_t n = lines.size();
  std::string out;
  out.reserve(n * 60);
  // With no lines the loop never runs and the file is empty, with neither a count nor "E".
  for (std::size_t i = 0; i < n; ++i) {
    // Only the first record is preceded by the record count: two lines give "2", then five lines
    // for each record.
    std::string record = i == 0 ? std::to_string(n) + kCrLf : std::string();
    record += FormatScs2002Record(lines[i]);
    // The file ends on the line "E" with no line end after it.
    if (i + 1 == n) record = TrimRightBytes(record) + "\r\nE";
    out += record;
  }
  return out;
}

std::string WriteSv300File(const std::vector<JobLine>& lines, const ExportContext&) {
  std::string out;
  out.reserve(lines.size() * 60);
  for (std::size_t i = 0; i < lines.size(); ++i)
    out += std::to_string(i + 1) + "," + FormatSv300Line(lines[i]) + kCrLf;
  return out;
}

std::string WriteDxfFile(const std::vector<JobLine>& lines, const ExportContext&) {
  std::string out = DxfHeader();
  out.reserve(lines.size() * 160 + 64);
  // Each entity block gets its CR LF here, so the trailer starts on a line of its own.
  for (const JobLine& line : lines) out += FormatDxfEntities(line) + kCrLf;
  return out + DxfTrailer();
}

std::string WriteUserLayoutFile(const std::vector<JobLine>& lines, const ExportContext& context) {
  std::string out;
  out.reserve(lines.size() * 60);
  for (std::size_t i = 0; i < lines.size(); ++i)
    out += FormatUserDefinedLine(static_cast<int>(i + 1), lines[i], context.UserLayout) + kCrLf;
  return out;
}

std::string ExportJobBytes(const EditionProfile& profile, const std::vector<JobLine>& lines,
                           ExchangeFormat format, const UserFormat& userFormat) {
  return ExportJobBytes(profile, lines, format, userFormat, std::string());
}

std::string ExportJobBytes(const EditionProfile& profile, const std::vector<JobLine>& lines,
                           ExchangeFormat format, const UserFormat& userFormat,
                           const std::string& coordinateSystem) {
  // EditionOffers is false for a format the table lacks, so such a format throws here before
  // ExchangeFormatRow is reached.
  if (!EditionOffersExport(profile, format))
    throw std::invalid_argument("export format not offered by this edition");
  const ExchangeFormatEntry& row = ExchangeFormatRow(format);
  // A row written only by its FileWriter has no bytes to give; ExportJobToPath sends it to that
  // writer instead.
  if (!row.Writer) throw std::invalid_argument("export format written by its library only");
  return row.Writer(lines, ExportContext{userFormat, &profile, coordinateSystem});
}

std::string NeedsCoordinateSystemText(ExchangeFormat format) {
  return std::string("The format '") + format.Name() +
         "' writes longitude and latitude: choose the job's coordinate system first";
}

bool ExportJobToPath(const EditionProfile& profile, const std::vector<JobLine>& lines,
                     ExchangeFormat format, const UserFormat& userFormat,
                     const std::string& coordinateSystem, const std::string& path,
                     std::string* reason) {
  if (!EditionOffersExport(profile, format))
    throw std::invalid_argument("export format not offered by this edition");
  const ExchangeFormatEntry& row = ExchangeFormatRow(format);
  // This check comes before any writing, so a refused export creates nothing at path.
  if (row.NeedsCoordinateSystem && coordinateSystem.empty())
    return FailWith(reason, NeedsCoordinateSystemText(format));
  // A library-written format writes at path and reports its own reason; nothing below runs for it.
  if (row.FileWriter)
    return row.FileWriter(lines, ExportContext{userFormat, &profile, coordinateSystem}, path,
                          reason);
  // An offered export row has a Writer or a FileWriter, so here it has a Writer; the bytes are
  // built whole before WriteFileAtomically is called.
  if (!WriteFileAtomically(path,
                           ExportJobBytes(profile, lines, format, userFormat, coordinateSystem)))
    return FailWith(reason, CannotCreateFileText(path));
  return true;
}
