// The folders of a pass with workers that another worker may finish. A folder handed on to a
// worker is shared, and so is every folder above it, up to the root of the walk that handed it
// on: its own attributes are then given, after everything beneath it, by whichever worker
// finishes last below it. A shared folder keeps what it takes to reach it again: its entry in its
// parent and its identity; a folder handed on keeps its handle open until it is finished, so
// every shared folder is reached from the nearest open one above it, by name, each folder's
// identity checked on the way, never following a link.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/fs/file_system.h"

namespace lumaveil::attrib {

struct WalkPosition;

struct SharedFolder {
  std::shared_ptr<SharedFolder> parent;  // nullptr for the target
  fs::DirEntry entry;                    // its entry in the parent
  std::uint64_t id = 0;                  // its number in the places of the pass (see PlaceFolder)
  fs::FolderIdentity identity;
  // The target's, and a handed-on folder's until it is finished; a handle is one thread's at a
  // time.
  std::unique_ptr<fs::Directory> handle;
  std::mutex handleMutex;
  // Its own walk, and each shared or handed-on folder directly below it that is not finished.
  std::atomic<int> unfinished{1};
};

// `folder`'s handle: its own, lent, or one opened again from the nearest open folder above it
// (at most two handles open at a time on the way). A folder that can no longer be reached (gone,
// or another in its place) gives a stand-in whose every call fails with the reason.
std::unique_ptr<fs::Directory> Reach(SharedFolder& folder);

// The place of `folder`: the names and numbers from the target down, and its label from
// `targetLabel` (the target's, with its trailing backslash).
WalkPosition PositionOf(const SharedFolder& folder, const std::string& targetLabel);

}  // namespace lumaveil::attrib
