#include "attrib/attribute_pass.h"

#include <atomic>
#include <utility>

#include "attrib/attempt.h"
#include "attrib/folder_walk.h"
#include "attrib/parallel_pass.h"

namespace lumaveil::attrib {

std::string WithTrailingBackslash(std::string folder) {
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

AttributePass::AttributePass(fs::DirectoryOpener& fileSystem, PassHost& host)
    : fileSystem_(fileSystem), host_(host) {}

PassOutcome AttributePass::ScanFolder(const std::string& folder, std::int32_t& FileCount) {
  std::string path;
  std::unique_ptr<fs::Directory> directory;
  Attempt([&] {
    path = WithTrailingBackslash(folder);
    directory = fileSystem_.OpenDirectory(path).folder;
  });
  return ScanOpenFolder(std::move(directory), path, FileCount);
}

PassOutcome AttributePass::ScanOpenFolder(std::unique_ptr<fs::Directory> directory,
                                          const std::string& folder, std::int32_t& FileCount) {
  PassOutcome outcome;
  outcome.targetOpened = directory != nullptr;
  if (directory && observer_) Attempt([&] { observer_->TargetOpened(*directory); });
  try {
    int workers = workers_;
    if (directory && workers_ == kWorkersByStorage) workers = WorkersFor(*directory);
    if (directory && workers_ == kWorkersWhereRoundTrips) {
      workers = directory->RequestsAreRoundTrips() ? WorkersFor(*directory) : 1;
    }
    if (directory && workers > 1) {
      return RunPooledPass(std::move(directory), WithTrailingBackslash(folder),
                           {host_, observer_, handleBudget_, workers}, FileCount);
    }
    FolderChain chain(std::move(directory), handleBudget_);
    std::atomic<std::uint64_t> lastFolderId{0};
    Walk({.host = host_,
          .observer = observer_,
          .chain = chain,
          .count = FileCount,
          .outcome = outcome,
          .position = {{}, {}, WithTrailingBackslash(folder)},
          .lastFolderId = lastFolderId,
          .handOff = {},
          .stopEndsChanges = false})
        .Run();
  } catch (const std::bad_alloc&) {
    // What was changed so far stays changed, and the outcome counts it.
  }
  return outcome;
}

}  // namespace lumaveil::attrib
