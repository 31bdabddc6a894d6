#include "attrib/autorun_lookout.h"

#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "attrib/attempt.h"
#include "attrib/autorun_inf.h"

namespace lumaveil::attrib {

// What the lookout and its thread share; the thread keeps it alive as long as it runs.
struct AutorunLookout::Shared {
  mutable std::mutex mutex;
  bool over = false;
  std::optional<DecoyFinding> finding;
  std::function<void()> tellOver;  // emptied when the lookout goes
};

AutorunLookout::AutorunLookout(RootOpener openRoot, std::function<void()> over)
    : shared_(std::make_shared<Shared>()) {
  shared_->tellOver = std::move(over);
  const auto look = [shared = shared_, openRoot = std::move(openRoot)] {
    std::optional<DecoyFinding> finding;
    Attempt([&] {
      const std::unique_ptr<fs::Directory> root = openRoot().folder;
      if (root) finding = CheckAutorun(*root);
    });
    std::lock_guard lock(shared->mutex);
    shared->over = true;
    shared->finding = std::move(finding);
    if (shared->tellOver) Attempt([&] { shared->tellOver(); });
  };
  try {
    std::thread(look).detach();
  } catch (const std::system_error&) {
    // No thread to be had: no look, and the window names what the pass found.
    shared_->over = true;
  }
}

AutorunLookout::~AutorunLookout() {
  std::lock_guard lock(shared_->mutex);
  shared_->tellOver = nullptr;
}

bool AutorunLookout::Over() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->over;
}

std::optional<DecoyFinding> AutorunLookout::Finding() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->finding;
}

}  // namespace lumaveil::attrib
