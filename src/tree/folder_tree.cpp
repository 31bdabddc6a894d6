#include "tree/folder_tree.h"

#include <cctype>

#include "common/run_time_error.h"
#include "tree/image_keys.h"

namespace lumaveil::tree {

namespace {

std::string DriveNodeText(const std::string& letter) {
  std::string text = " ";
  for (char c : letter) text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text + ":";
}

const std::string kClosed(image::kClosedFolder);
const std::string kOpen(image::kOpenFolder);

}  // namespace

std::string NodeFolderPath(const std::string& key) { return key + "\\"; }

void FolderTree::Form_Load() {
  for (const fs::Drive& drive : fs_.Drives()) {
    try {
      view_.Add(std::nullopt, Relationship::First, drive.Path, DriveNodeText(drive.DriveLetter),
                std::string(DriveImageKey(drive.DriveType, drive.DriveLetter)));
    } catch (const RunTimeError&) {
      // Two drives reported under one path: the second gets no node of its own, and its
      // folders must not be hung under the first one's.
      continue;
    }
    if (drive.IsReady) AddRootFolders(drive);
  }
}

void FolderTree::AddRootFolders(const fs::Drive& drive) {
  // A root that cannot be listed (access denied, medium pulled after the readiness test)
  // leaves its drive without children rather than keeping the window from opening.
  std::vector<fs::Folder> folders;
  try {
    folders = fs_.SubFolders(fs_.GetFolder(drive.RootFolder));
  } catch (const RunTimeError&) {
    return;
  }
  for (const fs::Folder& folder : folders) {
    try {
      view_.Add(drive.Path, Relationship::Child, folder.Path, folder.Name, kClosed);
    } catch (const RunTimeError&) {
    }
  }
}

void FolderTree::tvFolders_Expand(const std::string& key) {
  try {
    if (view_.Image(key) == kClosed) view_.SetImage(key, kOpen);
  } catch (const RunTimeError&) {
  }

  fs::Folder folder;
  try {
    folder = fs_.GetFolder(NodeFolderPath(key));
  } catch (const RunTimeError&) {
    return;  // nothing left to do without the folder: the path box keeps its text
  }
  path_box_.SetText(folder.Path);

  // Opened again before its last opening was even begun: that one will find the same folders.
  for (const Expansion& queued : pending_) {
    if (!queued.asked && queued.folder.Path == folder.Path) return;
  }
  pending_.emplace_back().folder = std::move(folder);
}

bool FolderTree::ContinueExpanding(Clock::time_point until) {
  // A turn never waits for the lister: the window's thread would sleep where it could handle
  // its events.
  const bool wait = until == Clock::time_point::max();
  awaits_listing_ = false;
  while (!pending_.empty()) {
    const Stepped stepped = Step(pending_.front(), wait);
    if (stepped == Stepped::kWaiting) {
      awaits_listing_ = true;
      break;
    }
    if (stepped == Stepped::kDone) pending_.pop_front();
    if (Clock::now() >= until) break;
  }
  return !pending_.empty();
}

std::optional<std::vector<fs::Folder>> FolderTree::TakeListing(bool wait) {
  if (wait) return lister_->Take();
  return lister_->TakeReady();
}

FolderTree::Stepped FolderTree::Step(Expansion& expansion, bool wait) {
  if (!expansion.asked) {
    if (!lister_) lister_ = std::make_unique<FolderLister>(fs_);
    lister_->Ask({expansion.folder});
    expansion.asked = true;
  }
  if (!expansion.listed) {
    std::optional<std::vector<fs::Folder>> children = TakeListing(wait);
    if (!children) return Stepped::kWaiting;
    expansion.children = std::move(*children);
    expansion.listed = true;
    lister_->Ask(expansion.children);
    return Stepped::kOn;
  }
  if (expansion.next_grandchild == expansion.grandchildren.size()) {
    if (expansion.next_child == expansion.children.size()) return Stepped::kDone;
    std::optional<std::vector<fs::Folder>> grandchildren = TakeListing(wait);
    if (!grandchildren) return Stepped::kWaiting;
    expansion.grandchildren = std::move(*grandchildren);
    expansion.next_grandchild = 0;
    ++expansion.next_child;
    return Stepped::kOn;
  }
  const fs::Folder& parent = expansion.children[expansion.next_child - 1];
  const fs::Folder& folder = expansion.grandchildren[expansion.next_grandchild++];
  // A second expansion meets every node it added before: they are passed over here rather
  // than refused by the tree one exception at a time. A parent created since its own listing
  // has no node, and the tree refuses that add.
  if (view_.Contains(folder.Path)) return Stepped::kOn;
  try {
    view_.Add(parent.Path, Relationship::Child, folder.Path, folder.Name, kClosed);
  } catch (const RunTimeError&) {
  }
  return Stepped::kOn;
}

void FolderTree::tvFolders_Collapse(const std::string& key) {
  if (view_.Image(key) == kOpen) view_.SetImage(key, kClosed);
}

void FolderTree::tvFolders_NodeClick(const std::string& key) {
  try {
    fs_.Files(fs_.GetFolder(NodeFolderPath(key)));
  } catch (const RunTimeError& failure) {
    reporter_.Report(failure.Number(), failure.Description());
  }
}

}  // namespace lumaveil::tree
