/*
 * Keeps the chain of open folders from the root down to the deepest entered level within a handle
 * budget. The deepest levels (the window) stay open, and above them only every
 * checkpoint_stride_-th level does. When too many handles are open, the stride doubles and the
 * extra levels are closed. Current reopens closed levels from the nearest open one above and
 * checks each against the identity recorded when it was entered. Enter pushes a level and Leave
 * pops the deepest.
 */
#include "attrib/folder_chain.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace lumaveil::attrib {

namespace {
// Budgets below this are raised to it, so window_ and checkpoint_stride_ are always at least 1.
constexpr std::size_t kSmallestBudget = 2;
}  // namespace

FolderChain::FolderChain(std::unique_ptr<fs::Directory> root, std::size_t handleBudget)
    : root_(std::move(root)) {
  SetBudget(handleBudget);
}

// Between calls at most budget_ - 1 handles are held, the window and the checkpoints, so that
// entering or reopening a level has room for the one it opens from.
void FolderChain::SetBudget(std::size_t budget) {
  budget_ = std::max(budget, kSmallestBudget);
  // Half the budget is the window: with a budget of 16 the window and the stride are 8, which
  // leaves 16 - 1 - 8 = 7 for checkpoints.
  window_ = budget_ / 2;
  checkpoint_stride_ = window_;
}

bool FolderChain::KeepsOpen(std::size_t index) const {
  // The deepest window_ levels are always kept; above them only the indices stride - 1, 2 * stride
  // - 1, and so on: a stride of 4 keeps 3, 7 and 11.
  if (index + window_ >= levels_.size()) return true;
  return (index + 1) % checkpoint_stride_ == 0;
}

void FolderChain::Close(std::size_t index) {
  if (levels_[index].handle) {
    levels_[index].handle.reset();
    --open_;
  }
}

void FolderChain::Trim() {
  // This is the room left for checkpoints once the window and the spare handle are taken; with a
  // budget of 2 it is 0.
  const std::size_t checkpointBudget = budget_ - 1 - window_;
  for (;;) {
    const std::size_t above = levels_.size() > window_ ? levels_.size() - window_ : 0;
    // With 20 levels above the window, a stride of 4 and room for 3, 20 / 4 = 5 is too many, so
    // the stride doubles to 8, giving 2.
    if (above / checkpoint_stride_ <= checkpointBudget) break;
    checkpoint_stride_ *= 2;
  }
  for (std::size_t index = 0; index < levels_.size(); ++index) {
    if (!KeepsOpen(index)) Close(index);
  }
}

FolderChain::Reached FolderChain::Current() {
  if (levels_.empty()) {
    // With nothing entered the root itself is current, and a missing root reads as not found.
    if (!root_) return {nullptr, {fs::Failure::kNotFound, 0}};
    return {root_.get(), {}};
  }
  const std::size_t deepest = levels_.size() - 1;
  if (levels_[deepest].handle) return {levels_[deepest].handle.get(), {}};

  std::size_t first = deepest;  // the first level to reopen
  while (first > 0 && !levels_[first - 1].handle) --first;
  fs::Directory* parent = first == 0 ? root_.get() : levels_[first - 1].handle.get();
  if (!parent) return {nullptr, {fs::Failure::kNotFound, 0}};
  // A level that is not kept is held only until the next level has been opened from it, and is
  // released when passing is overwritten or the function returns.
  std::unique_ptr<fs::Directory> passing;  // a level on the way that is not kept
  for (std::size_t index = first; index <= deepest; ++index) {
    fs::OpenedDirectory reopened = Reopen(*parent, index);
    // A failure part-way leaves the levels reopened so far open and counted.
    if (!reopened.folder) return {nullptr, reopened.error};
    if (KeepsOpen(index)) {
      levels_[index].handle = std::move(reopened.folder);
      ++open_;
      parent = levels_[index].handle.get();
    } else {
      passing = std::move(reopened.folder);
      parent = passing.get();
    }
  }
  // The deepest level is always inside the window, since window_ is at least 1, so the loop always
  // kept it.
  return {levels_[deepest].handle.get(), {}};
}

fs::OpenedDirectory FolderChain::Reopen(fs::Directory& parent, std::size_t index) {
  fs::OpenedDirectory reopened = parent.OpenFolder(levels_[index].name);
  // A folder with the same name but another identity is reported as replaced and not used; an
  // identity that cannot be asked also differs from the recorded one.
  if (reopened.folder && reopened.folder->Identity() != levels_[index].identity) {
    return {nullptr, {fs::Failure::kReplaced, 0}};
  }
  return reopened;
}

fs::Error FolderChain::Enter(const fs::NativeName& name) {
  Reached parent = Current();
  if (!parent.folder) return parent.error;
  fs::OpenedDirectory child = parent.folder->OpenFolder(name);
  // Only a want of handles is helped by holding fewer.
  if (child.error.reason == fs::Failure::kOutOfHandles) {
    // Current is asked again inside the retry because Trim may have closed the parent's handle.
    RetryWithFewerHandles([&] {
      parent = Current();
      child = parent.folder ? parent.folder->OpenFolder(name)
                            : fs::OpenedDirectory{nullptr, parent.error};
      return child.folder != nullptr;
    });
  }
  if (!child.folder) return child.error;
  // A folder whose identity cannot be asked could not be recognised when reopened.
  const std::optional<fs::FolderIdentity> identity = child.folder->Identity();
  if (!identity) return {fs::Failure::kOther, 0};
  // The new level keeps its handle, because as the deepest level it is inside the window.
  levels_.push_back(Level{name, *identity, std::move(child.folder)});
  ++open_;
  if (levels_.size() > window_) {
    // The level that has just left the window is closed unless it is a checkpoint: with a window
    // of 8 and 10 levels, index 1 is closed unless the stride divides 2.
    const std::size_t leaving = levels_.size() - 1 - window_;
    if (!KeepsOpen(leaving)) Close(leaving);
  }
  // Checkpoints kept under a smaller stride can push the count over the limit; Trim then widens
  // the stride.
  if (open_ > budget_ - 1) Trim();
  return {};
}

bool FolderChain::RetryWithFewerHandles(const std::function<bool()>& retry) {
  // With two or fewer handles held, a smaller budget can free nothing, so the want of handles is
  // reported as it came.
  if (open_ <= kSmallestBudget) return false;
  const std::size_t previous = budget_;
  // The new budget is half the handles now held: 12 held gives a budget of 6 and a window of 3.
  SetBudget(open_ / 2);
  Trim();
  if (retry()) return true;
  // After a failed retry the old budget comes back, but the handles Trim closed stay closed until
  // Current reopens them.
  SetBudget(previous);
  Trim();
  return false;
}

void FolderChain::Leave() {
  if (levels_.empty()) return;
  // Only the deepest level goes; the levels above keep the handles they hold, and a closed one is
  // reopened by Current when it is needed.
  Close(levels_.size() - 1);
  levels_.pop_back();
}

}  // namespace lumaveil::attrib
