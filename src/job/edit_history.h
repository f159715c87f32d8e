// The undo history of the open job: one step per command of the window (a cell edit, a paste,
// Delete, Clear, Sort, Insert row, Cut, an import), each holding what it changed, and which
// state of the history is the one saved in the job's file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct CellChange {
  int Col = 0;
  int Row = 1;
  std::string Before;
  std::string After;
  bool TypedBefore = false;
  bool TypedAfter = false;
};

// What a step may change beside the cells: the job's lines and count, and for an import the file
// the job belongs to.
struct JobExtras {
  std::vector<std::string> Lines;
  std::string CountText;
  std::string FilePath;
  bool Untitled = true;
  std::size_t LinesPastCapacity = 0;
  std::size_t LinesBeforeTail = 0;
};

struct EditStep {
  std::vector<CellChange> Cells;
  bool ExtrasChanged = false;
  JobExtras Before;
  JobExtras After;
};

class EditHistory {
 public:
  // Steps past the limit drop off at the old end.
  explicit EditHistory(std::size_t limit = 100) : limit_(limit) {}

  // No steps. `saved`: the state now is the one in the job's file.
  void Clear(bool saved);
  // A new step after the last one done; the steps that were undone are gone.
  void Push(EditStep step);
  // The last step done, to add to while a cell edit goes on; null when none.
  EditStep* LastDone();
  // Takes the last step done away as if it had never been (Escape in a cell edit).
  void DropLastDone();

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  // The step Undo reverts and Redo applies again; each moves the position by one.
  const EditStep& Undo();
  const EditStep& Redo();

  // The saved state: the position now, or none of them (a change outside the history).
  void MarkSaved() { saved_ = static_cast<long long>(done_); }
  void ForgetSaved() { saved_ = -1; }
  bool AtSavedState() const { return saved_ == static_cast<long long>(done_); }

 private:
  std::size_t limit_;
  std::vector<EditStep> steps_;
  std::size_t done_ = 0;
  long long saved_ = 0;
};
