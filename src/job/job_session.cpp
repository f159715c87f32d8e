#include "job/job_session.h"

#include <utility>

#include "job/window_texts.h"
#include "text/bytes.h"

JobSession::JobSession(const EditionProfile& profile)
    : profile_(profile),
      table_(profile.TableRows),
      caption_(CoordinateJobCaption(profile, doc_.JobName)),
      countText_(CountPrefix(profile)) {
  for (int c = 0; c < kTableColumns; ++c)
    table_.SetCell(c, 0, Utf8ToGbk(TableHeaderText(profile_, c)));
}

void JobSession::SetCount(const std::string& prefix, long long count) {
  countText_ = prefix + std::to_string(count);
}

// ---------------------------------------------------------------- whole jobs

void JobSession::AdoptStartupJob(const std::string& path, std::vector<std::string> lines) {
  ::AdoptStartupJob(doc_, path, std::move(lines));
  LinesToTable(doc_.Lines, table_, profile_);
  caption_ = CoordinateJobCaption(profile_, doc_.JobName);
  SetCount(PointCountPrefix(profile_), static_cast<long long>(doc_.Lines.size()));
}

void JobSession::AdoptOpenedFile(const std::string& path, OpenedFile file) {
  ClearTable(table_);
  ::AdoptOpenedFile(doc_, path, std::move(file));
  caption_ = JobFileCaption(profile_, doc_.Kind, doc_.JobName);
  if (!IsListing()) {
    LinesToTable(doc_.Lines, table_, profile_);
    SetCount(CountPrefix(profile_), static_cast<long long>(doc_.Lines.size()));
  }
}

bool JobSession::NewWouldChangeNothing() const { return ::NewWouldChangeNothing(doc_); }

bool JobSession::StartNewJob() {
  const bool wasListing = ::StartNewJob(doc_);
  caption_ = CoordinateJobCaption(profile_, doc_.JobName);
  return wasListing;
}

void JobSession::AdoptImport(std::vector<std::string> lines, const std::string& countText) {
  ClearTable(table_);
  doc_.Lines = std::move(lines);
  LinesToTable(doc_.Lines, table_, profile_);
  countText_ = countText;
  doc_.Untitled = true;
  doc_.Modified = true;
}

// ---------------------------------------------------------------- saving

void JobSession::WriteBack() {
  if (IsListing()) return;
  doc_.Lines = TableToLines(table_, profile_);
  doc_.Modified = true;
}

void JobSession::WriteBackForExport() {
  if (profile_.ExportWritesBackFirst) WriteBack();
}

JobSession::SaveResult JobSession::Save(std::string* error) {
  WriteBack();
  if (doc_.Untitled) return SaveResult::NeedsName;
  if (!WriteDocumentFile(doc_.FilePath, doc_.Lines, error)) return SaveResult::Failed;
  doc_.Modified = false;
  return SaveResult::Saved;
}

bool JobSession::SaveAs(const std::string& path, std::string* error) {
  if (!WriteDocumentFile(path, doc_.Lines, error)) return false;
  AdoptSavedPath(doc_, path);
  caption_ = JobFileCaption(profile_, doc_.Kind, doc_.JobName);
  return true;
}

// ---------------------------------------------------------------- the table

void JobSession::EditCell(int col, int row, std::string text) {
  table_.SetCell(col, row, std::move(text));
}

void JobSession::KeyInTable() {
  doc_.Modified = true;
  recount_.RecountPending = true;
}

LeaveCheck JobSession::LeaveCell(int col, int row) { return CheckCellOnLeave(table_, col, row); }

bool JobSession::IdleRecount(int currentRow) {
  int count = 0;
  if (!::IdleRecount(recount_, currentRow, table_, profile_, &count)) return false;
  SetCount(CountPrefix(profile_), count);
  return true;
}

std::optional<int> JobSession::FindPoint(int currentRow, const std::string& name) const {
  if (name.empty() || doc_.Lines.empty()) return std::nullopt;
  return FindPointRow(table_, currentRow, TrimBytes(name));
}

void JobSession::Sort() {
  const int count = SortTable(table_, doc_.Lines, profile_);
  doc_.Modified = true;
  SetCount(CountPrefix(profile_), count);
}

void JobSession::DeleteRow(int row) {
  ClearRow(table_, row);
  recount_.RecountPending = true;
  SetCount(CountPrefix(profile_), static_cast<long long>(doc_.Lines.size()) - 1);
}

void JobSession::ClearRecords() {
  ClearTable(table_);
  doc_.Lines.clear();
  // The records are gone from the job; closing it now must still offer to save that.
  doc_.Modified = true;
  countText_ = ClearedCountText(profile_);
}

// ---------------------------------------------------------------- transfers

JobSession::TransferJob JobSession::BeginDownload() {
  doc_.Direction = TransferDirection::Download;
  return TransferJob{doc_.Kind, doc_.Unit, doc_.Lines};
}

std::optional<JobSession::TransferJob> JobSession::BeginUpload() {
  if (IsListing()) return std::nullopt;
  WriteBack();
  if (doc_.Lines.empty()) return std::nullopt;
  doc_.Direction = TransferDirection::Upload;
  return TransferJob{doc_.Kind, doc_.Unit, doc_.Lines};
}

void JobSession::EndDownload(TransferJob job, DocumentKind kind) {
  doc_.Lines = std::move(job.Lines);
  doc_.Unit = job.Unit;
  doc_.Kind = kind;
  if (kind == DocumentKind::CoordinateJob) {
    // Onto the table without emptying it, then Sort: rows that New left in the table and no
    // line overwrote stay records.
    LinesToTable(doc_.Lines, table_, profile_);
    Sort();
  } else {
    ClearTable(table_);
    doc_.Modified = true;
    caption_ = DownloadedListingCaption(profile_, doc_.JobName);
  }
}

void JobSession::EndUpload(const TransferJob& job) { doc_.Unit = job.Unit; }
