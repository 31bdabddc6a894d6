// The attribute pass: gives every file and folder beneath a target folder exactly the attributes
// of one mask, bottom-up, counting and showing the files as it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "attrib/folder_chain.h"
#include "attrib/pass_host.h"
#include "attrib/pass_observer.h"
#include "attrib/pass_outcome.h"
#include "platform/fs/file_system.h"

namespace lumaveil::attrib {

// A drive-form folder path as the pass opens it: "C:" becomes "C:\\", the root of C.
std::string WithTrailingBackslash(std::string folder);

// How many workers walk folders at once: 1 walks the tree in order on the calling thread;
// kWorkersByStorage leaves it to WorkersFor (the cores on a local disk, many requests in flight
// where each is a round trip).
inline constexpr int kWorkersByStorage = 0;

// What one pass works on and with.
struct PassInputs {
  std::unique_ptr<fs::Directory> folder;  // the open target; nullptr: it could not be opened
  std::string label;                      // its path as the labels show it ("C:" is C's root)
  std::uint32_t mask = 0;                 // the attributes every entry beneath it gets
  PassObserver* observer = nullptr;       // who hears of each entry; not owned
  // The most folder handles the pass holds at once, the target's included, all workers
  // together (see FolderChain).
  std::size_t handleBudget = FolderChain::kDefaultHandleBudget;
  int workers = 1;  // see kWorkersByStorage and RunPooledPass
};

// Walks `inputs.folder` and gives every entry beneath it the mask; the folder itself is left as
// it is. The host shows the progress and is asked for Stop, always on the calling thread.
// FileCount counts the files of the whole pass and stops at 2147483647. A run-time error or
// running out of memory never leaves it: whatever fails is skipped and counted, and a folder that
// cannot be listed holds nothing to change. Returns what became of the entries.
PassOutcome ScanFolder(PassInputs inputs, PassHost& host, std::int32_t& FileCount);

}  // namespace lumaveil::attrib
