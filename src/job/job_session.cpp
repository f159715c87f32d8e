/*
 * Ties the document, the point table, the caption, the count text and the undo history together.
 * Whole-table changes go through Record, which copies the table, runs the change, compares every
 * record cell and pushes one step. Typing goes through EditCell, which grows one open step until
 * the cell is left or Escape drops it. Undo and Redo write a step's before or after values back,
 * along with the lines, count and file for steps that recorded them. Opening, New and a download
 * restart the history.
 */
#include "job/job_session.h"

#include <algorithm>
#include <utility>

#include "job/window_texts.h"
#include "text/bytes.h"

JobSession::JobSession(const EditionProfile& profile)
    : profile_(profile),
      table_(profile.TableRows),
      caption_(CoordinateJobCaption(profile, doc_.JobName)),
      countText_(CountPrefix(profile)) {
  // Row 0 holds the headers, so records start at row 1 and the diffs skip row 0.
  for (int c = 0; c < kTableColumns; ++c)
    table_.SetCell(c, 0, Utf8ToGbk(TableHeaderText(profile_, c)));
}

void JobSession::SetCount(const std::string& prefix, long long count) {
  countText_ = prefix + std::to_string(count);
}

// ---------------------------------------------------------------- the history's steps

JobExtras JobSession::Extras() const {
  return JobExtras{
      doc_.Lines,          countText_, doc_.FilePath, doc_.Untitled, doc_.LinesPastCapacity,
      doc_.LinesBeforeTail};
}

void JobSession::SetExtras(const JobExtras& extras) {
  doc_.Lines = extras.Lines;
  countText_ = extras.CountText;
  doc_.FilePath = extras.FilePath;
  doc_.Untitled = extras.Untitled;
  doc_.LinesPastCapacity = extras.LinesPastCapacity;
  doc_.LinesBeforeTail = extras.LinesBeforeTail;
}

void JobSession::StartHistory(bool saved) {
  history_.Clear(saved);
  cellEditOpen_ = false;
  FollowHistory();
}

void JobSession::CloseCellEdit() {
  if (!cellEditOpen_) return;
  cellEditOpen_ = false;
  EditStep* step = history_.LastDone();
  // An edit whose text ended as it began leaves no step, so typing a character and deleting it
  // gives nothing to undo.
  if (step && step->Cells.size() == 1 && step->Cells[0].Before == step->Cells[0].After) {
    history_.DropLastDone();
    FollowHistory();
  }
}

void JobSession::Record(bool extras, const std::function<void()>& apply) {
  CloseCellEdit();
  // This is a full copy of the table, so apply may change any cells and the diff below still finds
  // each one.
  const PointTable before = table_;
  EditStep step;
  if (extras) step.Before = Extras();
  apply();
  for (int row = 1; row < table_.RowCount(); ++row)
    for (int col = 0; col < kTableColumns; ++col)
      if (before.Cell(col, row) != table_.Cell(col, row) ||
          before.Typed(col, row) != table_.Typed(col, row))
        step.Cells.push_back(CellChange{col, row, before.Cell(col, row), table_.Cell(col, row),
                                        before.Typed(col, row), table_.Typed(col, row)});
  if (extras) {
    step.After = Extras();
    step.ExtrasChanged = true;
  }
  history_.Push(std::move(step));
  recount_.RecountPending = true;
  FollowHistory();
}

bool JobSession::CanUndo() const { return history_.CanUndo(); }
bool JobSession::CanRedo() const { return history_.CanRedo(); }

std::optional<std::pair<int, int>> JobSession::Undo() {
  CloseCellEdit();
  if (!history_.CanUndo()) return std::nullopt;
  const EditStep& step = history_.Undo();
  for (const CellChange& c : step.Cells) {
    table_.SetCell(c.Col, c.Row, c.Before);
    table_.SetTyped(c.Col, c.Row, c.TypedBefore);
  }
  if (step.ExtrasChanged) SetExtras(step.Before);
  recount_.RecountPending = true;
  FollowHistory();
  // A step that changed no cell gives no position. Otherwise the caller gets the first changed
  // cell in row-then-column order.
  if (step.Cells.empty()) return std::nullopt;
  return std::make_pair(step.Cells.front().Col, step.Cells.front().Row);
}

std::optional<std::pair<int, int>> JobSession::Redo() {
  CloseCellEdit();
  if (!history_.CanRedo()) return std::nullopt;
  const EditStep& step = history_.Redo();
  for (const CellChange& c : step.Cells) {
    table_.SetCell(c.Col, c.Row, c.After);
    table_.SetTyped(c.Col, c.Row, c.TypedAfter);
  }
  if (step.ExtrasChanged) SetExtras(step.After);
  recount_.RecountPending = true;
  FollowHistory();
  if (step.Cells.empty()) return std::nullopt;
  return std::make_pair(step.Cells.front().Col, step.Cells.front().Row);
}

// ---------------------------------------------------------------- whole jobs

void JobSession::AdoptStartupJob(const std::string& path, OpenedFile file) {
  ::AdoptStartupJob(doc_, path, std::move(file));
  // Unlike AdoptOpenedFile, the table is not cleared before the lines go in.
  LinesToTable(doc_.Lines, table_, profile_);
  caption_ = CoordinateJobCaption(profile_, doc_.JobName);
  SetCount(PointCountPrefix(profile_), static_cast<long long>(doc_.Lines.size()));
  // The start-up adoption leaves Modified as it was, so the history begins as saved only for an
  // unmodified document.
  StartHistory(!doc_.Modified);
}

void JobSession::AdoptOpenedFile(const std::string& path, OpenedFile file) {
  ClearTable(table_);
  ::AdoptOpenedFile(doc_, path, std::move(file));
  caption_ = JobFileCaption(profile_, doc_.Kind, doc_.JobName);
  if (!IsListing()) {
    LinesToTable(doc_.Lines, table_, profile_);
    SetCount(CountPrefix(profile_), static_cast<long long>(doc_.Lines.size()));
  }
  // A listing leaves the table empty and the count text as it was.
  StartHistory(true);
}

bool JobSession::NewWouldChangeNothing() const { return ::NewWouldChangeNothing(doc_); }

bool JobSession::StartNewJob() {
  const bool wasListing = ::StartNewJob(doc_);
  caption_ = CoordinateJobCaption(profile_, doc_.JobName);
  StartHistory(true);
  return wasListing;
}

void JobSession::AdoptImport(std::vector<std::string> lines, const std::string& countText) {
  // This is one undoable step: Undo brings back the old lines, count, path and untitled flag as
  // well as every cell.
  Record(true, [&] {
    ClearTable(table_);
    doc_.Lines = std::move(lines);
    LinesToTable(doc_.Lines, table_, profile_);
    countText_ = countText;
    doc_.Untitled = true;
    doc_.FilePath.clear();
    doc_.LinesPastCapacity = 0;
  });
}

// ---------------------------------------------------------------- saving

void JobSession::WriteBack() {
  if (IsListing()) return;
  CloseCellEdit();
  doc_.Lines = TableToLines(table_, profile_);
  // The lines changed outside the history: no state of it is the saved one any more.
  history_.ForgetSaved();
  // Modified is set even when the rebuilt lines equal the old ones.
  doc_.Modified = true;
}

void JobSession::WriteBackForExport() {
  // The edition decides whether Export first takes the table into the lines.
  if (profile_.ExportWritesBackFirst) WriteBack();
}

JobSession::SaveResult JobSession::Save(std::string* error) {
  // The write-back comes first, so even a NeedsName result leaves the lines rebuilt and the saved
  // mark gone.
  WriteBack();
  if (doc_.Untitled) return SaveResult::NeedsName;
  std::string tail;
  // The tail comes from the file being replaced, after LinesBeforeTail lines. For example, a
  // 1200-line file with 1000 lines loaded keeps its last 200 after the saved records.
  if (doc_.LinesPastCapacity > 0 &&
      !ReadFileTail(doc_.FilePath, doc_.LinesBeforeTail, &tail, error))
    return SaveResult::Failed;
  if (!WriteDocumentFile(doc_.FilePath, doc_.Lines, error, tail)) return SaveResult::Failed;
  // The file's job lines now end where its tail begins, so the next Save finds the tail there.
  doc_.LinesBeforeTail = doc_.Lines.size();
  history_.MarkSaved();
  FollowHistory();
  return SaveResult::Saved;
}

bool JobSession::SaveAs(const std::string& path, std::string* error, bool keepLinesPastCapacity) {
  std::string tail;
  // A tail can only be kept from an existing file, and an untitled job has no file to read it
  // from.
  const bool keep = keepLinesPastCapacity && doc_.LinesPastCapacity > 0 && !doc_.FilePath.empty();
  if (keep && !ReadFileTail(doc_.FilePath, doc_.LinesBeforeTail, &tail, error)) return false;
  if (!WriteDocumentFile(path, doc_.Lines, error, tail)) return false;
  AdoptSavedPath(doc_, path);
  if (keep) {
    doc_.LinesBeforeTail = doc_.Lines.size();
  } else {
    // Without the tail the new file holds only the lines, so nothing lies past capacity.
    doc_.LinesPastCapacity = 0;
    doc_.LinesBeforeTail = 0;
  }
  caption_ = JobFileCaption(profile_, doc_.Kind, doc_.JobName);
  history_.MarkSaved();
  FollowHistory();
  return true;
}

// ---------------------------------------------------------------- the table

void JobSession::EditCell(int col, int row, std::string text) {
  // The open step is reused only for the same cell. Typing into another cell closes it and starts
  // a new step.
  EditStep* open = cellEditOpen_ ? history_.LastDone() : nullptr;
  if (!open || open->Cells.size() != 1 || open->Cells[0].Col != col || open->Cells[0].Row != row) {
    CloseCellEdit();
    EditStep step;
    step.Cells.push_back(
        CellChange{col, row, table_.Cell(col, row), std::string(), table_.Typed(col, row), true});
    history_.Push(std::move(step));
    open = history_.LastDone();
    cellEditOpen_ = true;
  }
  open->Cells[0].After = text;
  open->Cells[0].TypedAfter = true;
  table_.SetCell(col, row, std::move(text));
  table_.SetTyped(col, row, true);
  FollowHistory();
}

void JobSession::RestoreCell(int col, int row) {
  if (!cellEditOpen_) return;
  const EditStep* open = history_.LastDone();
  if (!open || open->Cells.size() != 1 || open->Cells[0].Col != col || open->Cells[0].Row != row)
    return;
  // Escape puts back the text and flag from before the edit and removes its step as if it had
  // never been.
  table_.SetCell(col, row, open->Cells[0].Before);
  table_.SetTyped(col, row, open->Cells[0].TypedBefore);
  cellEditOpen_ = false;
  history_.DropLastDone();
  FollowHistory();
}

void JobSession::KeyInTable() { recount_.RecountPending = true; }

LeaveCheck JobSession::LeaveCell(int col, int row) {
  // A cell that was not typed into needs no check.
  if (!table_.Typed(col, row)) {
    CloseCellEdit();
    return LeaveCheck::Allowed;
  }
  const LeaveCheck check = CheckCellOnLeave(table_, col, row, doc_.Unit);
  // A refused check leaves the cell typed and its edit step open.
  if (check != LeaveCheck::Allowed) return check;
  table_.SetTyped(col, row, false);
  // The check may have rewritten the cell: the edit's step ends with what the cell now holds.
  if (EditStep* open = cellEditOpen_ ? history_.LastDone() : nullptr;
      open && open->Cells.size() == 1 && open->Cells[0].Col == col && open->Cells[0].Row == row) {
    open->Cells[0].After = table_.Cell(col, row);
    open->Cells[0].TypedAfter = false;
  }
  CloseCellEdit();
  return check;
}

CellProblem JobSession::ProblemAt(int col, int row) const {
  if (IsListing()) return CellProblem::None;
  return ProblemOfCell(table_, col, row, doc_.Unit);
}

std::vector<CellNote> JobSession::ProblemCells() const {
  std::vector<CellNote> found;
  if (IsListing()) return found;
  // Only rows up to the edition's record capacity are checked, even when the table has more rows.
  const int last = std::min(profile_.MaxRecords, table_.RowCount() - 1);
  for (int row = 1; row <= last; ++row)
    for (int col = 0; col < kTableColumns; ++col)
      if (const CellProblem problem = ProblemAt(col, row); problem != CellProblem::None)
        found.push_back(CellNote{col, row, table_.Cell(col, row), RefusalOf(problem)});
  return found;
}

bool JobSession::IdleRecount(int currentRow) {
  int count = 0;
  if (!::IdleRecount(recount_, currentRow, table_, profile_, &count)) return false;
  SetCount(CountPrefix(profile_), count);
  return true;
}

std::optional<int> JobSession::FindPoint(int currentRow, const std::string& name) const {
  // There is no search while the document has no lines, even if the table holds typed records.
  if (name.empty() || doc_.Lines.empty()) return std::nullopt;
  return FindPointRow(table_, currentRow, TrimBytes(name));
}

void JobSession::Sort() {
  Record(true, [&] {
    const int count = SortTable(table_, doc_.Lines, profile_);
    SetCount(CountPrefix(profile_), count);
  });
}

void JobSession::DeleteRow(int row) { DeleteRows(row, row); }

void JobSession::DeleteRows(int first, int last) {
  Record(true, [&] {
    for (int row = first; row <= last; ++row) ClearRow(table_, row);
    // The count is the line count less the rows cleared, whether or not they held text. For
    // example, 50 lines with rows 3-5 cleared gives 47.
    SetCount(CountPrefix(profile_), static_cast<long long>(doc_.Lines.size()) - (last - first + 1));
  });
}

void JobSession::ClearRecords() {
  Record(true, [&] {
    ClearTable(table_);
    doc_.Lines.clear();
    countText_ = ClearedCountText(profile_);
  });
}

bool JobSession::InsertRow(int row) {
  // The last usable row is the lower of the capacity and the last table row. Insertion is refused
  // when that row holds any text, since the shift would push it off.
  const int last = std::min(profile_.MaxRecords, table_.RowCount() - 1);
  if (row < 1 || row > last) return false;
  for (int col = 0; col < kTableColumns; ++col)
    if (!TrimBytes(table_.Cell(col, last)).empty()) return false;
  Record(false, [&] {
    // Copies from the bottom up so each row is read before it is overwritten. Inserting at 3 with
    // last 10 moves 9 to 10, down to 3 to 4, and then empties row 3.
    for (int r = last; r > row; --r)
      for (int col = 0; col < kTableColumns; ++col) {
        const bool typed = table_.Typed(col, r - 1);
        table_.SetCell(col, r, table_.Cell(col, r - 1));
        table_.SetTyped(col, r, typed);
      }
    ClearRow(table_, row);
  });
  return true;
}

void JobSession::EmptyCells(const CellBlock& block) {
  Record(false, [&] {
    for (int row = block.FirstRow; row <= block.LastRow; ++row)
      for (int col = block.FirstCol; col <= block.LastCol; ++col) table_.SetCell(col, row, {});
  });
}

PastePlan JobSession::Paste(int col, int row, const std::string& text) {
  PastePlan plan = PlanPaste(table_, profile_, doc_.Unit, col, row, SplitPastedRows(text));
  // A paste is all or nothing: a single refused cell leaves the table untouched and pushes no
  // step.
  if (!plan.Refused.empty() || plan.Cells.empty()) return plan;
  Record(false, [&] {
    for (const PastedCell& cell : plan.Cells) table_.SetCell(cell.Col, cell.Row, cell.Text);
  });
  return plan;
}

// ---------------------------------------------------------------- transfers

JobSession::TransferJob JobSession::BeginDownload() {
  doc_.Direction = TransferDirection::Download;
  // A download starts from the lines as they stand, without writing the table back.
  return TransferJob{doc_.Kind, doc_.Unit, doc_.Lines};
}

std::optional<JobSession::TransferJob> JobSession::BeginUpload() {
  if (IsListing()) return std::nullopt;
  CloseCellEdit();
  std::vector<std::string> lines = TableToLines(table_, profile_);
  // An empty table sends nothing, but the lines are still rebuilt from the table.
  if (lines.empty()) {
    WriteBack();
    return std::nullopt;
  }
  return TransferJob{doc_.Kind, doc_.Unit, std::move(lines)};
}

void JobSession::ConfirmUpload() {
  // The lines are rebuilt from the table only once the upload is confirmed.
  WriteBack();
  doc_.Direction = TransferDirection::Upload;
}

void JobSession::EndDownload(TransferJob job, DocumentKind kind) {
  doc_.Lines = std::move(job.Lines);
  doc_.Unit = job.Unit;
  doc_.Kind = kind;
  if (kind == DocumentKind::CoordinateJob) {
    // Onto the table without emptying it, then Sort: rows that New left in the table and no
    // line overwrote stay records.
    LinesToTable(doc_.Lines, table_, profile_);
    const int count = SortTable(table_, doc_.Lines, profile_);
    SetCount(CountPrefix(profile_), count);
  } else {
    // A listing has no records, so the table is emptied and the caption names a downloaded
    // listing, while the count text stays as it was.
    ClearTable(table_);
    caption_ = DownloadedListingCaption(profile_, doc_.JobName);
  }
  // The download is the job's start: nothing before it to undo, and nothing of it saved yet.
  StartHistory(false);
}

// Only the unit is taken back from an upload.
void JobSession::EndUpload(const TransferJob& job) { doc_.Unit = job.Unit; }
