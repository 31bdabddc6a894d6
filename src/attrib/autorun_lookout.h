// The drive's autorun.inf, looked at beside a pass on a thread of its own. The root of a drive
// may be slow or out of reach while the folder the pass walked is not (a share gone quiet, a
// drive that spins up; under Wine, drive Z: is the whole of /), and neither the window nor the
// pass's outcome waits for it: the window shows what the pass found at once and the drive's
// autorun.inf when it is known. The lookout opens the root and reads that one file (see
// CheckAutorun); nothing else of the drive is touched.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "attrib/decoy_finding.h"
#include "platform/fs/file_system.h"

namespace lumaveil::attrib {

class AutorunLookout {
 public:
  // Opens the drive's root; it runs on the lookout's thread and may outlive the lookout, so it
  // owns everything it uses (see DirectoryOpener::OpenLater).
  using RootOpener = fs::DirectoryOpener::LaterOpening;

  // Starts looking at once. `over` is called on the lookout's thread when the look is over,
  // unless the lookout is gone by then; it must only pass the word on (post a message).
  AutorunLookout(RootOpener openRoot, std::function<void()> over);
  // Never waits: a look still going on ends on its own, and nobody hears of it.
  ~AutorunLookout();
  AutorunLookout(const AutorunLookout&) = delete;
  AutorunLookout& operator=(const AutorunLookout&) = delete;

  bool Over() const;
  // What the look found, once it is over: an autorun.inf that starts something or cannot be
  // read; nothing when there is none, it starts nothing or the root could not be opened.
  std::optional<DecoyFinding> Finding() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace lumaveil::attrib
