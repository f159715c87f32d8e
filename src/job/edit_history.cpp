/*
 * Keeps the steps in a vector, with done_ counting how many of them are applied. saved_ is the
 * position that matches the file, or -1 when no reachable position does.
 */
#include "job/edit_history.h"

#include <utility>

void EditHistory::Clear(bool saved) {
  steps_.clear();
  done_ = 0;
  saved_ = saved ? 0 : -1;
}

void EditHistory::Push(EditStep step) {
  steps_.resize(done_);
  // A saved position past done_ lies in the steps just cut off, so it can no longer be reached.
  if (saved_ > static_cast<long long>(done_)) saved_ = -1;
  steps_.push_back(std::move(step));
  ++done_;
  if (steps_.size() > limit_) {
    steps_.erase(steps_.begin());
    --done_;
    // Dropping the oldest step shifts every position down by one, and a saved position of 0 falls
    // off with it.
    saved_ = saved_ > 0 ? saved_ - 1 : -1;
  }
}

EditStep* EditHistory::LastDone() { return done_ > 0 ? &steps_[done_ - 1] : nullptr; }

void EditHistory::DropLastDone() {
  if (done_ == 0) return;
  // The saved state had the step in it, if it was the state after it.
  if (saved_ == static_cast<long long>(done_)) saved_ = -1;
  steps_.resize(done_ - 1);
  --done_;
}

const EditStep& EditHistory::Undo() { return steps_[--done_]; }

const EditStep& EditHistory::Redo() { return steps_[done_++]; }
