// The main window's open job without the window: the job document, the point table and the idle
// recount, with the operations of the commands on them. These operations are the only code that
// changes the job's flags (Modified, Untitled, Kind, the job's name and file); each leaves behind
// the caption and the record count the window is to show. The session never asks the user: the
// window asks first and then calls it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/document_types.h"
#include "job/job_document.h"
#include "job/point_table.h"

class JobSession {
 public:
  // An untitled empty job, "Job1", with the table's header row.
  explicit JobSession(const EditionProfile& profile);

  const EditionProfile& Profile() const { return profile_; }
  const JobDocument& Document() const { return doc_; }
  const PointTable& Table() const { return table_; }
  bool IsListing() const { return doc_.Kind == DocumentKind::ObservationListing; }

  // What the window shows of the job (UTF-8): its caption and the record count of the status bar.
  const std::string& Caption() const { return caption_; }
  const std::string& CountText() const { return countText_; }

  // ---- whole jobs ----

  // The job named on the command line, read whole by ReadStartupJob (the table shows what fits).
  void AdoptStartupJob(const std::string& path, std::vector<std::string> lines);
  // Open, once ReadOpenedFile has read the file: reading first means a file that cannot be read
  // leaves the job as it was. A coordinate job fills the table; a listing leaves it empty.
  void AdoptOpenedFile(const std::string& path, OpenedFile file);
  // New on a fresh untitled job that nobody changed does nothing at all.
  bool NewWouldChangeNothing() const;
  // New once the user has answered its questions: the next untitled name, unmodified, a
  // coordinate job again; the records stay unless ClearRecords ran first. True when the job was
  // a listing (the window goes back to the table).
  bool StartNewJob();
  // Import: the lines read replace the job's; `countText` is what the import reports. The job
  // keeps its name but has no file any more, and is modified.
  void AdoptImport(std::vector<std::string> lines, const std::string& countText);

  // ---- saving ----

  // Lines from the table's complete rows (a listing's lines stay); the job counts as modified.
  void WriteBack();
  // The write-back before Export, in the editions that do one.
  void WriteBackForExport();
  enum class SaveResult { Saved, Failed, NeedsName };
  // Save: the write-back, then the job's own file. NeedsName when it has none yet (Save As
  // follows); Failed with `error` when the file cannot be written, the job staying modified.
  SaveResult Save(std::string* error);
  // Save As to `path` after the window's write-back: the job takes the file's name, unmodified.
  // False with `error` when it cannot be written; the job keeps its old name and file then.
  [[nodiscard]] bool SaveAs(const std::string& path, std::string* error);

  // ---- the table ----

  // A cell as the user typed it; the key that typed it has marked the job already.
  void EditCell(int col, int row, std::string text);
  // Any key in the table marks the job modified and asks for a recount.
  void KeyInTable();
  // The check of the cell the user is leaving (see CheckCellOnLeave).
  LeaveCheck LeaveCell(int col, int row);
  // The recount when the program is idle: true when the count text changed.
  bool IdleRecount(int currentRow);
  // Find: the row of `name` (GBK, trimmed here) searched from the row after `currentRow`, 0 when
  // no row has it; nothing when there is nothing to search (no name, or a job without lines).
  std::optional<int> FindPoint(int currentRow, const std::string& name) const;
  // Sort (Update): the table written back and filled again without gaps; the job is modified.
  void Sort();
  // Delete: the row is emptied but stays a line of the job until the next write-back, so the job
  // is not marked; the count is the lines' less one.
  void DeleteRow(int row);
  // Clear, and New where it clears: no records, no lines; the job is modified.
  void ClearRecords();

  // ---- transfers ----

  // What a transfer works on: the lines (a download appends to them, an upload sends them) and
  // the job's unit, which the settings dialog may change.
  struct TransferJob {
    DocumentKind Kind = DocumentKind::CoordinateJob;
    CoordUnit Unit = CoordUnit::Metre;
    std::vector<std::string> Lines;
  };
  TransferJob BeginDownload();
  // The write-back and the lines to send; nothing when there is nothing to send (a listing, or a
  // table without a complete row), and then the transfer is not started.
  std::optional<TransferJob> BeginUpload();
  // After a download: its lines and unit become the job's, as a job of the kind it ended with. A
  // coordinate job is sorted; a listing empties the table and takes the listing caption. Either
  // way the job is modified.
  void EndDownload(TransferJob job, DocumentKind kind);
  void EndUpload(const TransferJob& job);

 private:
  void SetCount(const std::string& prefix, long long count);

  const EditionProfile& profile_;
  JobDocument doc_;
  PointTable table_;
  RecountState recount_;
  std::string caption_;
  std::string countText_;
};
