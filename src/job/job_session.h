// The main window's open job without the window: the job document, the point table and the idle
// recount, with the operations of the commands on them. These operations are the only code that
// changes the job's flags (Modified, Untitled, Kind, the job's name and file); each leaves behind
// the caption and the record count the window is to show. The session never asks the user: the
// window asks first and then calls it. Every change of the records from the window is a step of
// the undo history, and the job is modified exactly while the history stands elsewhere than at
// the state saved in its file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "edition/edition_profile.h"
#include "job/document_types.h"
#include "job/edit_history.h"
#include "job/edit_texts.h"
#include "job/job_document.h"
#include "job/point_table.h"
#include "job/table_clipboard.h"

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

  // The job named on the command line, read by ReadStartupJob as Open reads a job.
  void AdoptStartupJob(const std::string& path, OpenedFile file);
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
  // keeps its name but has no file any more, and is modified. One step: Undo gives the job and
  // its file back.
  void AdoptImport(std::vector<std::string> lines, const std::string& countText);

  // Lines of the job's file past the table's capacity, which the job did not load; 0 when none.
  std::size_t LinesPastCapacity() const { return doc_.LinesPastCapacity; }

  // ---- saving ----

  // Lines from the table's complete rows (a listing's lines stay); the job counts as modified.
  void WriteBack();
  // The write-back before Export, in the editions that do one.
  void WriteBackForExport();
  enum class SaveResult { Saved, Failed, NeedsName };
  // Save: the write-back, then the job's own file, the lines it did not load kept after the
  // job's own as they stand in the file (the window asks first). NeedsName when it has no file
  // yet (Save As follows); Failed with `error` when the file cannot be written, the job staying
  // modified.
  SaveResult Save(std::string* error);
  // Save As to `path` after the window's write-back: the job takes the file's name, unmodified.
  // `keepLinesPastCapacity`: the lines the job did not load follow its own in the new file;
  // otherwise the new file holds what the table shows and nothing is left out any more. False
  // with `error` when it cannot be written; the job keeps its old name and file then.
  [[nodiscard]] bool SaveAs(const std::string& path, std::string* error,
                            bool keepLinesPastCapacity = false);

  // ---- the table ----

  // A cell as the user typed it: the cell counts as typed until it passes the leave check. Edits
  // of one cell in a row are one step until the cell is left or another command runs.
  void EditCell(int col, int row, std::string text);
  // Escape while editing: the cell as it was before the edit, and the edit is no step.
  void RestoreCell(int col, int row);
  // A key in the table asks for a recount; only a change of a cell changes the job.
  void KeyInTable();
  // The check of the cell the user is leaving (see CheckCellOnLeave), in the job's unit. A cell
  // nobody typed into is left as it stands, whatever it holds.
  LeaveCheck LeaveCell(int col, int row);
  // What is wrong with a cell's value, for the table to mark it (see ProblemOfCell).
  CellProblem ProblemAt(int col, int row) const;
  // The cells with a problem, row by row, for the note shown when a job is opened or adopted.
  std::vector<CellNote> ProblemCells() const;
  // The recount when the program is idle: true when the count text changed.
  bool IdleRecount(int currentRow);
  // Find: the row of `name` (GBK, trimmed here) searched from the row after `currentRow`, 0 when
  // no row has it; nothing when there is nothing to search (no name, or a job without lines).
  std::optional<int> FindPoint(int currentRow, const std::string& name) const;
  // Sort (Update): the table written back and filled again without gaps; the job is modified.
  void Sort();
  // Delete: the row is emptied but stays a line of the job until the next write-back; the count
  // is the lines' less one.
  void DeleteRow(int row);
  // Delete of rows first..last together, one step; the count is the lines' less their number.
  void DeleteRows(int first, int last);
  // Clear, and New where it clears: no records, no lines; the job is modified.
  void ClearRecords();
  // Insert row: an empty row at `row`, the rows from there on one further down. False (nothing
  // changed) when the table's last record row is not empty: it would drop off the end.
  bool InsertRow(int row);
  // Cut: the block's cells emptied, one step.
  void EmptyCells(const CellBlock& block);
  // Paste of clipboard text at (col, row): every value checked first; when nothing is refused
  // the plan's cells are written as one step, else nothing changes. The plan says which.
  PastePlan Paste(int col, int row, const std::string& text);

  // ---- the undo history ----

  bool CanUndo() const;
  bool CanRedo() const;
  // Each reverts or repeats one step and returns the first cell it changed (col, row), or
  // nothing when the step changed no cell.
  std::optional<std::pair<int, int>> Undo();
  std::optional<std::pair<int, int>> Redo();

  // ---- transfers ----

  // What a transfer works on: the lines (a download appends to them, an upload sends them) and
  // the job's unit, which the settings dialog may change.
  struct TransferJob {
    DocumentKind Kind = DocumentKind::CoordinateJob;
    CoordUnit Unit = CoordUnit::Metre;
    std::vector<std::string> Lines;
  };
  TransferJob BeginDownload();
  // The lines to send, as the write-back makes them from the table; the job itself stays as it
  // is until the upload goes ahead (ConfirmUpload), so that a Cancel in the settings dialog
  // leaves it untouched. Nothing when there is nothing to send (a listing, or a table without a
  // complete row: that one is written back all the same), and then the transfer is not started.
  std::optional<TransferJob> BeginUpload();
  // The settings are confirmed and the port is about to open: the write-back (the job counts as
  // modified).
  void ConfirmUpload();
  // After a download: its lines and unit become the job's, as a job of the kind it ended with. A
  // coordinate job is sorted; a listing empties the table and takes the listing caption. Either
  // way the job is modified.
  void EndDownload(TransferJob job, DocumentKind kind);
  void EndUpload(const TransferJob& job);

 private:
  void SetCount(const std::string& prefix, long long count);
  // A command as one step of the history: what `apply` changes of the cells and the extras.
  void Record(bool extras, const std::function<void()>& apply);
  JobExtras Extras() const;
  void SetExtras(const JobExtras& extras);
  // Ends a cell edit that is still a step of its own; drops it when it changed nothing.
  void CloseCellEdit();
  void FollowHistory() { doc_.Modified = !history_.AtSavedState(); }
  // A new job: no history, saved when `saved`.
  void StartHistory(bool saved);

  const EditionProfile& profile_;
  JobDocument doc_;
  PointTable table_;
  RecountState recount_;
  EditHistory history_;
  bool cellEditOpen_ = false;  // the last step is a cell edit that is still going on
  std::string caption_;
  std::string countText_;
};
