/*
 * Free functions that read and write job files and move the result into a JobDocument. Open and
 * start-up first read into an OpenedFile and adopt it only afterwards, so a failed read leaves the
 * document as it was. Paths are split only at '/'. Save writes the lines and then, when asked, the
 * old file's untouched bytes past the loaded capacity.
 */
#include "job/job_document.h"

#include <utility>

#include "job/file_error_texts.h"
#include "text/bytes.h"
#include "text/files.h"

std::string UntitledJobName(int counter) { return "Job" + std::to_string(counter); }

std::string FileNameOfPath(const std::string& path) {
  // Only '/' separates directories, so a path without one is a bare file name with an empty
  // directory.
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirectoryOfPath(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

namespace {

// The extension with its dot, as the file name ends; empty when the name has no dot.
std::string ExtensionOf(const std::string& path) {
  // The last dot in the file name counts, so "a.b.BDT" gives ".BDT". A dot in a directory name is
  // never seen.
  std::string name = FileNameOfPath(path);
  std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

// The text lines of a file as every reader of a document takes them.
bool ReadLines(const std::string& path, std::vector<std::string>* lines, std::string* error) {
  std::string bytes;
  if (!ReadFileBytes(path, &bytes)) {
    *error = CannotOpenFileText(path);
    return false;
  }
  *lines = SplitLines(bytes);
  return true;
}

}  // namespace

bool IsJobFileName(const std::string& path) {
  const std::string ext = ExtensionOf(path);
  // Case matters here: ".Bdt" opens as a listing.
  return ext == ".BDT" || ext == ".bdt";
}

bool IsDroppableFileName(const std::string& path) {
  // The comparison is made after uppercasing, so a dropped ".bDt" is taken.
  const std::string ext = UpperAscii(ExtensionOf(path));
  return ext == ".BDT" || ext == ".TXT";
}

bool IsStartupJobArgument(const std::vector<std::string>& arguments) {
  // A lowercase ".bdt" argument is not opened at start-up, though Open would take it as a job.
  return arguments.size() == 1 && ExtensionOf(arguments[0]) == ".BDT";
}

bool NewWouldChangeNothing(const JobDocument& doc) { return doc.Untitled && !doc.Modified; }

bool StartNewJob(JobDocument& doc) {
  // The counter goes up before the name is built, so the first New after Job1 gives Job2.
  ++doc.JobCounter;
  doc.JobName = UntitledJobName(doc.JobCounter);
  doc.Untitled = true;
  doc.Modified = false;
  doc.LinesPastCapacity = 0;
  const bool wasListing = doc.Kind == DocumentKind::ObservationListing;
  doc.Kind = DocumentKind::CoordinateJob;
  return wasListing;
}

bool ReadJobFile(const std::string& path, const EditionProfile& profile,
                 std::vector<std::string>* lines, std::string* error, std::size_t* leftOut) {
  const auto capacity = static_cast<std::size_t>(profile.MaxRecords);
  if (!leftOut) {
    if (ReadFileLines(path, capacity, lines)) return true;
    *error = CannotOpenFileText(path);
    return false;
  }
  FileLineSummary summary;
  if (!ReadFileLineSummary(path, capacity, &summary)) {
    *error = CannotOpenFileText(path);
    return false;
  }
  *leftOut = summary.LineCount - summary.FirstLines.size();
  *lines = std::move(summary.FirstLines);
  return true;
}

bool ReadOpenedFile(const std::string& path, const EditionProfile& profile, OpenedFile* file,
                    std::string* error) {
  const DocumentKind kind =
      IsJobFileName(path) ? DocumentKind::CoordinateJob : DocumentKind::ObservationListing;
  const bool read = kind == DocumentKind::CoordinateJob
                        ? ReadJobFile(path, profile, &file->Lines, error, &file->LinesLeftOut)
                        : ReadLines(path, &file->Lines, error);
  if (!read) return false;
  file->Kind = kind;
  return true;
}

void AdoptOpenedFile(JobDocument& doc, const std::string& path, OpenedFile&& file) {
  doc.FilePath = path;
  doc.JobName = FileNameOfPath(path);
  doc.Untitled = false;
  doc.Kind = file.Kind;
  doc.LinesPastCapacity = file.LinesLeftOut;
  // The tail of left-out lines begins after as many job lines as were loaded.
  doc.LinesBeforeTail = file.Lines.size();
  doc.Lines = std::move(file.Lines);
  doc.Modified = false;
}

bool ReadStartupJob(const std::string& path, const EditionProfile& profile, OpenedFile* file,
                    std::string* error) {
  file->Kind = DocumentKind::CoordinateJob;
  return ReadJobFile(path, profile, &file->Lines, error, &file->LinesLeftOut);
}

// Unlike AdoptOpenedFile, this leaves Modified as it stands.
void AdoptStartupJob(JobDocument& doc, const std::string& path, OpenedFile&& file) {
  doc.LinesPastCapacity = file.LinesLeftOut;
  doc.LinesBeforeTail = file.Lines.size();
  doc.Lines = std::move(file.Lines);
  doc.FilePath = path;
  doc.JobName = FileNameOfPath(path);
  doc.Untitled = false;
  doc.Kind = DocumentKind::CoordinateJob;
}

bool ReadFileTail(const std::string& path, std::size_t lines, std::string* tail,
                  std::string* error) {
  std::string bytes;
  if (!ReadFileBytes(path, &bytes)) {
    *error = CannotOpenFileText(path);
    return false;
  }
  std::size_t at = 0;
  // Skips `lines` line ends, taking CR LF as one end and a lone CR or LF as one. A last line with
  // no end runs to the end of the bytes.
  for (std::size_t n = 0; n < lines && at < bytes.size(); ++n) {
    const std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string::npos) {
      at = bytes.size();
      break;
    }
    at = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  // Having nothing after the skipped lines counts as a failure and uses the open-file text.
  if (at >= bytes.size()) {
    *error = CannotOpenFileText(path);
    return false;
  }
  *tail = bytes.substr(at);
  return true;
}

bool WriteDocumentFile(const std::string& path, const std::vector<std::string>& lines,
                       std::string* error, const std::string& tail) {
  // Every line gets CR LF, and the tail bytes follow exactly as they were read.
  if (!WriteFileAtomically(path, JoinLinesCrLf(lines) + tail)) {
    *error = CannotCreateFileText(path);
    return false;
  }
  return true;
}

void AdoptSavedPath(JobDocument& doc, const std::string& path) {
  doc.FilePath = path;
  doc.JobName = FileNameOfPath(path);
  doc.Untitled = false;
  doc.Modified = false;
}

std::string ErrorBoxText(const std::string& message) {
  // "Failed." stays as it is, "Failed" becomes "Failed.", and an empty message becomes ".".
  if (!message.empty() && message.back() == '.') return message;
  return message + ".";
}
