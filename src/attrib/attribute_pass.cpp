/*
 * Runs one attribute pass. It hands the opened target to the observer, settles the worker count
 * from the storage and the handle budget, then runs either a pooled pass or a single in-order Walk
 * over a FolderChain rooted at the target. The outcome records whether the target opened. Running
 * out of memory ends the walk early but keeps what the outcome had already counted.
 */
#include "attrib/attribute_pass.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "attrib/attempt.h"
#include "attrib/folder_walk.h"
#include "attrib/parallel_pass.h"

namespace lumaveil::attrib {

std::string WithTrailingBackslash(std::string folder) {
  // An empty path gets the backslash too, giving "\\", and a path that already ends in one is left
  // as it is.
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

PassOutcome ScanFolder(PassInputs inputs, PassHost& host, std::int32_t& FileCount) {
  PassOutcome outcome;
  std::unique_ptr<fs::Directory> directory = std::move(inputs.folder);
  outcome.targetOpened = directory != nullptr;
  if (directory && inputs.observer) {
    Attempt([&] { inputs.observer->TargetOpened(*directory); });
  }
  try {
    const std::string label = WithTrailingBackslash(inputs.label);
    int workers = inputs.workers;
    // Only an open folder can be asked about its storage, so with no folder the count stays as it
    // came before WorkersWithin.
    if (directory && workers == kWorkersByStorage) workers = WorkersFor(*directory);
    workers = WorkersWithin(inputs.handleBudget, workers);
    // A target that could not be opened always takes the in-order walk, whatever the worker count.
    if (directory && workers > 1) {
      return RunPooledPass(std::move(directory), label,
                           {host, inputs.observer, inputs.mask, inputs.handleBudget, workers},
                           FileCount);
    }
    // The target's handle is one of the budget.
    FolderChain chain(std::move(directory), std::max<std::size_t>(inputs.handleBudget, 3) - 1);
    std::atomic<std::uint64_t> lastFolderId{0};
    Walk({.host = host,
          .observer = inputs.observer,
          .mask = inputs.mask,
          .chain = chain,
          .count = FileCount,
          .outcome = outcome,
          .position = {{}, label},
          .lastFolderId = lastFolderId,
          .root = nullptr,
          .handOn = nullptr,
          .stopEndsChanges = false})
        .Run();
  } catch (const std::bad_alloc&) {
    // What was changed so far stays changed, and the outcome counts it.
  }
  return outcome;
}

}  // namespace lumaveil::attrib
