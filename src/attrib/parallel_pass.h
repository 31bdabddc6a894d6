// The pass with a pool of workers, for storage where many requests in flight pay (a share, a
// FUSE file system) or where both cores can work. A worker lists a folder and changes its
// entries; a sub-folder it meets, at any depth, goes to a free worker when one wants work (and
// the handle budget allows), else it walks it itself. A folder's own attributes are still given after
// everything beneath it, by whichever worker finishes last below it, and the target is left
// alone.
//
// The host is only ever called on the calling thread: as the pass begins, then every 20 ms
// until every worker is done, it shows the count and the current file the workers report,
// offers its events a turn and is asked for Stop. Once Stop is seen no worker changes anything
// more: each looks before every change, so they are all still within a request of it, well
// within a tenth of a second on a share. The observer hears from one worker at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "attrib/pass_host.h"
#include "attrib/pass_observer.h"
#include "attrib/pass_outcome.h"
#include "platform/fs/file_system.h"

namespace lumaveil::attrib {

struct PoolSetup {
  PassHost& host;
  PassObserver* observer;    // nullptr: nobody
  std::uint32_t mask;
  std::size_t handleBudget;  // folder handles held at once, the target's included
  int workers;               // at least 2, and within the budget (see WorkersWithin)
};

// How many of `workers` a budget of `handleBudget` folder handles leaves room for: at least 1.
int WorkersWithin(std::size_t handleBudget, int workers);

// How many workers a pass on `target` gets: many requests in flight where each is a round trip,
// one where the storage serves one request at a time anyway (ntfs-3g: there, workers only make
// its daemon switch between folders), the processor's cores elsewhere.
int WorkersFor(fs::Directory& target);

// Walks the open `target` (not nullptr) whose label is `label` (with its trailing backslash).
PassOutcome RunPooledPass(std::unique_ptr<fs::Directory> target, const std::string& label,
                          const PoolSetup& setup, std::int32_t& FileCount);

}  // namespace lumaveil::attrib
