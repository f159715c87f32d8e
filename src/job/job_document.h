// The open job's document: its lines, its file, its name and flags, and the rules by which New,
// Open, Save and Save As change them. JobSession (job/job_session.h) applies them together with
// the point table; the command line uses the file rules on their own.
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/document_types.h"

struct JobDocument {
  // The content: job lines of a coordinate job, free text of a listing (GBK bytes). Adding or
  // replacing lines sets Modified too; loading a whole file does not.
  std::vector<std::string> Lines;
  std::string FilePath;          // system path (UTF-8); empty until the job has a file
  std::string JobName = "Job1";  // "Job<counter>" while untitled, else the file name
  bool Untitled = true;          // no file yet: Save acts as Save As
  int JobCounter = 1;
  bool Modified = false;
  DocumentKind Kind = DocumentKind::CoordinateJob;
  TransferDirection Direction = TransferDirection::Download;
  CoordUnit Unit = CoordUnit::Metre;
  // A job file longer than the table holds: how many of its lines were not loaded, and after how
  // many job lines of the file they begin. Save keeps them there when the user says so.
  std::size_t LinesPastCapacity = 0;
  std::size_t LinesBeforeTail = 0;
};

std::string UntitledJobName(int counter);

// The last part of a path, extension included.
std::string FileNameOfPath(const std::string& path);
std::string DirectoryOfPath(const std::string& path);

// Open treats a file as a job only for exactly ".BDT" or ".bdt"; anything else is a listing.
bool IsJobFileName(const std::string& path);

// A file dropped onto the window is opened (as Open opens it) when its extension is .BDT or
// .TXT in any case; a drop of anything else is not taken.
bool IsDroppableFileName(const std::string& path);

// Start-up opens its single argument only when it ends in exactly ".BDT".
bool IsStartupJobArgument(const std::vector<std::string>& arguments);

// New on a fresh untitled job that nobody changed does nothing.
bool NewWouldChangeNothing(const JobDocument& doc);

// What New does to the document once the records are cleared: next untitled name, no file,
// unmodified, a coordinate job again. Returns whether the job was a listing before (the window
// then goes back to the table).
bool StartNewJob(JobDocument& doc);

// A file read for Open, not yet part of the document.
struct OpenedFile {
  DocumentKind Kind = DocumentKind::CoordinateJob;
  std::vector<std::string> Lines;
  std::size_t LinesLeftOut = 0;  // a job's lines past the edition's capacity, not loaded
};

// Reads a job file as Open loads it: its first lines, as many as the edition's capacity. Without
// `leftOut` the file is read no further, so a file far larger than a job costs no more than a
// job; with it the rest is read to count its lines, without keeping them. On failure *lines is
// untouched and `error` holds "Cannot open file <path>".
[[nodiscard]] bool ReadJobFile(const std::string& path, const EditionProfile& profile,
                               std::vector<std::string>* lines, std::string* error,
                               std::size_t* leftOut = nullptr);

// Reads the file Open chose: the kind by its extension; a job as ReadJobFile reads it, a listing
// whole. On failure the document is untouched and `error` holds "Cannot open file <path>".
[[nodiscard]] bool ReadOpenedFile(const std::string& path, const EditionProfile& profile,
                                  OpenedFile* file, std::string* error);

// Makes a file read by ReadOpenedFile the open job: lines, path, name, kind; titled, unmodified.
void AdoptOpenedFile(JobDocument& doc, const std::string& path, OpenedFile&& file);

// Reads the job named on the command line as Open reads a job, counting the lines left out.
[[nodiscard]] bool ReadStartupJob(const std::string& path, const EditionProfile& profile,
                                  OpenedFile* file, std::string* error);
void AdoptStartupJob(JobDocument& doc, const std::string& path, OpenedFile&& file);

// The bytes of a file after its first `lines` lines (as SplitLines counts them), as they stand:
// the lines a job left out, to be written back after the job's own. False when the file cannot
// be read or has no more lines than that; `error` is "Cannot open file <path>".
[[nodiscard]] bool ReadFileTail(const std::string& path, std::size_t lines, std::string* tail,
                                std::string* error);

// Writes the lines, CR LF after each, through a temporary file renamed over the target, so a
// failed write leaves the previous file whole. `error` is "Cannot create file <path>".
[[nodiscard]] bool WriteDocumentFile(const std::string& path, const std::vector<std::string>& lines,
                                     std::string* error, const std::string& tail = std::string());

// After a successful Save As: the job carries the new file's path and name, titled, unmodified.
void AdoptSavedPath(JobDocument& doc, const std::string& path);

// The error box shows a message ending in a period.
std::string ErrorBoxText(const std::string& message);
