#include "attrib/shared_folder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "attrib/folder_walk.h"

namespace lumaveil::attrib {
namespace {

// A shared folder's handle lent to one worker at a time.
class LentDirectory : public fs::Directory {
 public:
  explicit LentDirectory(SharedFolder& folder) : folder_(*folder.handle), mutex_(folder.handleMutex) {}
  fs::Listing List() override {
    std::lock_guard lock(mutex_);
    return folder_.List();
  }
  fs::OpenedDirectory OpenFolder(const fs::NativeName& name) override {
    std::lock_guard lock(mutex_);
    return folder_.OpenFolder(name);
  }
  fs::AttributeChange ChangeAttributes(const fs::NativeName& name,
                                       const fs::AttributeTarget& target,
                                       const fs::BeforeWrite& beforeWrite) override {
    std::lock_guard lock(mutex_);
    return folder_.ChangeAttributes(name, target, beforeWrite);
  }
  std::optional<fs::FolderIdentity> Identity() override {
    std::lock_guard lock(mutex_);
    return folder_.Identity();
  }
  // Without the handle's turn: reading a file by name leaves the handle as it was (see
  // Directory::ReadFile), and the decoy check reads shortcuts while the observer's turn is its,
  // which a worker changing an entry of this folder waits for with the handle held.
  fs::FileContent ReadFile(const fs::NativeName& name, std::size_t limit) override {
    return folder_.ReadFile(name, limit);
  }

 private:
  fs::Directory& folder_;
  std::mutex& mutex_;
};

// A folder that could not be reached: every call fails with the reason.
class UnreachedDirectory : public fs::Directory {
 public:
  explicit UnreachedDirectory(fs::Error error) : error_(error) {}
  fs::Listing List() override { return {{}, error_}; }
  fs::OpenedDirectory OpenFolder(const fs::NativeName&) override { return {nullptr, error_}; }
  fs::AttributeChange ChangeAttributes(const fs::NativeName&, const fs::AttributeTarget&,
                                       const fs::BeforeWrite&) override {
    fs::AttributeChange change;
    change.error = error_;
    return change;
  }
  std::optional<fs::FolderIdentity> Identity() override { return std::nullopt; }
  fs::FileContent ReadFile(const fs::NativeName&, std::size_t) override { return {{}, error_}; }

 private:
  fs::Error error_;
};

}  // namespace

std::unique_ptr<fs::Directory> Reach(SharedFolder& folder) {
  std::vector<SharedFolder*> down;  // the folders to open again, deepest first
  SharedFolder* open = &folder;
  // The target is open for the whole pass, so the climb ends there at the latest.
  while (!open->handle && open->parent) {
    down.push_back(open);
    open = open->parent.get();
  }
  if (!open->handle) return std::make_unique<UnreachedDirectory>(fs::Error{fs::Failure::kNotFound, 0});
  std::unique_ptr<fs::Directory> reached = std::make_unique<LentDirectory>(*open);
  for (auto next = down.rbegin(); next != down.rend(); ++next) {
    fs::OpenedDirectory opened = reached->OpenFolder((*next)->entry.name);
    if (!opened.folder) return std::make_unique<UnreachedDirectory>(opened.error);
    if (opened.folder->Identity() != (*next)->identity) {
      return std::make_unique<UnreachedDirectory>(fs::Error{fs::Failure::kReplaced, 0});
    }
    reached = std::move(opened.folder);
  }
  return reached;
}

WalkPosition PositionOf(const SharedFolder& folder, const std::string& targetLabel) {
  std::vector<const SharedFolder*> up;
  for (const SharedFolder* at = &folder; at->parent; at = at->parent.get()) up.push_back(at);
  WalkPosition position;
  position.label = targetLabel;
  position.folders.reserve(up.size());
  for (auto at = up.rbegin(); at != up.rend(); ++at) {
    position.folders.push_back({(*at)->entry.name, (*at)->id});
    position.label += fs::DisplayText((*at)->entry.name);
    position.label += '\\';
  }
  return position;
}

}  // namespace lumaveil::attrib
