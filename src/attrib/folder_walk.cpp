#include "attrib/folder_walk.h"

#include <utility>

#include "attrib/attempt.h"

namespace lumaveil::attrib {

namespace {

constexpr std::int32_t kLargestCount = 2147483647;

bool MayBeFolder(fs::EntryKind kind) {
  return kind == fs::EntryKind::Folder || kind == fs::EntryKind::Unknown;
}

// Links and special files are never changed: the listing already says what they are.
bool IsLeftAlone(fs::EntryKind kind) {
  return kind == fs::EntryKind::Link || kind == fs::EntryKind::Special;
}

}  // namespace

// One folder of the walk that has been collected and counted, with the entries still to
// be walked and given the mask.
struct Walk::FolderWork {
  std::vector<fs::DirEntry> entries;
  std::size_t next = 0;        // the entry being worked on
  bool walked = false;         // whether that entry's own walk is over
  bool entered = false;        // whether that entry was opened as a folder
  bool handedOff = false;      // whether that entry, a folder, went to another walk
  std::size_t lastFolder = 0;  // the index of the last entry listed as a folder
  fs::Error enterError;        // why that entry, a folder, could not be opened
  std::size_t labelLength = 0; // this folder's share of the label path
  // Set once something beneath it is handed on: others may then finish it.
  std::shared_ptr<SharedFolder> shared;
};

Walk::Walk(WalkSetup setup)
    : host_(setup.host), observer_(setup.observer), mask_(setup.mask), chain_(setup.chain),
      count_(setup.count),
      outcome_(setup.outcome), position_(std::move(setup.position)),
      last_folder_id_(setup.lastFolderId),
      root_(std::move(setup.root)), hand_on_(setup.handOn),
      stop_ends_changes_(setup.stopEndsChanges) {}

// The recursion of the pass, unrolled onto an explicit stack so that no depth of tree can
// exhaust the call stack. The order of listings, counts, attribute calls, events and Stop
// tests is the recursive one.
void Walk::Run() {
  std::vector<FolderWork> stack;
  {
    FolderWork root;
    root.labelLength = position_.label.size();
    root.shared = root_;
    if (!CollectAndCount(root)) return;
    stack.push_back(std::move(root));
  }
  while (!stack.empty()) {
    FolderWork& work = stack.back();
    if (work.next == work.entries.size()) {
      if (!work.entries.empty()) Attempt([&] { host_.PumpEvents(); });
      const std::shared_ptr<SharedFolder> shared = std::move(work.shared);
      stack.pop_back();
      if (!stack.empty()) {
        chain_.Leave();
        PopFolder();
        position_.label.resize(stack.back().labelLength);
        // A shared folder with something beneath it still walked elsewhere gets its attributes
        // from whoever finishes last there; its parent's walk holds the parent unfinished, so
        // what is over here is simply taken off.
        if (shared && --shared->unfinished > 0) {
          stack.back().handedOff = true;
        } else if (shared) {
          --stack.back().shared->unfinished;
        }
      }
      continue;
    }
    const fs::DirEntry& entry = work.entries[work.next];
    if (!work.walked) {
      work.walked = true;
      if (HandedOff(stack)) {
        work.handedOff = true;
        continue;
      }
      const std::size_t index = stack.size() - 1;
      // Descend may reallocate the stack: `work` is not used after it.
      fs::Error enterError;
      const bool entered = Descend(stack, entry, enterError);
      stack[index].entered = entered;
      stack[index].enterError = enterError;
      continue;
    }
    if (!work.handedOff) {
      Change(entry, work.entered || entry.kind == fs::EntryKind::Folder, work.enterError);
    }
    work.walked = false;
    work.entered = false;
    work.handedOff = false;
    work.enterError = {};
    ++work.next;
  }
}

void Walk::ChangeWalkedFolder(const fs::DirEntry& entry) { Change(entry, true, {}); }

bool Walk::HandedOff(std::vector<FolderWork>& stack) {
  const FolderWork& work = stack.back();
  const fs::DirEntry& entry = work.entries[work.next];
  if (!hand_on_ || entry.kind != fs::EntryKind::Folder || work.next >= work.lastFolder) {
    return false;
  }
  bool taken = false;
  Attempt([&] {
    if (!hand_on_->Wanted()) return;
    const FolderChain::Reached parent = chain_.Current();
    if (!parent.folder) return;
    Share(stack);
    taken = hand_on_->Take(stack.back().shared, *parent.folder, entry);
  });
  return taken;
}

// Shares every folder of the walk from the root down to the deepest, for a folder handed on
// from the deepest: each then waits for it, and may be finished by another worker.
void Walk::Share(std::vector<FolderWork>& stack) {
  const std::size_t rootDepth = position_.folders.size() - (stack.size() - 1);
  for (std::size_t level = 1; level < stack.size(); ++level) {
    if (stack[level].shared) continue;
    const FolderWork& parent = stack[level - 1];
    auto folder = std::make_shared<SharedFolder>();
    folder->parent = parent.shared;
    folder->entry = parent.entries[parent.next];
    folder->id = position_.folders[rootDepth + level - 1].id;
    folder->identity = chain_.IdentityOf(level - 1);
    stack[level].shared = std::move(folder);
    ++parent.shared->unfinished;
  }
}

// Gives one entry of the deepest folder the mask, and counts and tells what became of it.
// `enterError`: the entry is a folder that could not be opened, which counts as a failed
// listing unless the entry is one the pass leaves alone (a folder of another volume).
void Walk::Change(const fs::DirEntry& entry, bool isFolder, const fs::Error& enterError) {
  const std::uint32_t mask = mask_;
  if (stop_ends_changes_ && StopRaised()) return;
  fs::AttributeChange change;
  fs::Directory* folder = nullptr;
  if (IsLeftAlone(entry.kind)) {
    change.result = fs::AttributeChange::Result::kLeftAlone;
  } else {
    const EntryPlace place{position_.folders, entry.name};
    const fs::BeforeWrite beforeWrite = [&](const fs::EntryAttributes& before) {
      bool write = true;
      if (observer_) {
        Attempt([&] { write = observer_->BeforeWrite(place, isFolder, before, mask); });
      }
      return write;
    };
    Attempt([&] {
      const FolderChain::Reached reached = chain_.Current();
      folder = reached.folder;
      if (!folder) {
        change.error = reached.error;
        return;
      }
      change = folder->ChangeAttributes(entry.name, fs::AttributeTarget{mask, {}}, beforeWrite);
    });
  }
  if (enterError.Failed() && change.result != fs::AttributeChange::Result::kLeftAlone) {
    ListingFailed(entry.name, enterError);
  }
  Tally(change, isFolder);
  if (observer_) {
    Attempt([&] {
      observer_->EntryDone(EntryPlace{position_.folders, entry.name, folder}, isFolder, change,
                           mask);
    });
  }
}

void Walk::Tally(const fs::AttributeChange& change, bool isFolder) {
  EntryTally& tally = isFolder ? outcome_.folders : outcome_.files;
  switch (change.result) {
    case fs::AttributeChange::Result::kChanged:
    case fs::AttributeChange::Result::kHeldBack: ++tally.changed; break;
    case fs::AttributeChange::Result::kAlreadyRight: ++tally.alreadyRight; break;
    case fs::AttributeChange::Result::kFailed: ++tally.failed; break;
    case fs::AttributeChange::Result::kLeftAlone: ++tally.leftAlone; break;
  }
}

void Walk::ListingFailed(const fs::NativeName& name, const fs::Error& error) {
  ++outcome_.failedListings;
  if (observer_) {
    Attempt([&] {
      observer_->ListingFailed(EntryPlace{position_.folders, name}, error);
    });
  }
}

// Opens the entry as a sub-folder and, unless Stop ends its walk before it gets to its
// entries, pushes it. An entry that is not a folder, or cannot be opened, has nothing inside.
// True when the entry was opened as a folder; `enterError` is set when a folder could not be.
bool Walk::Descend(std::vector<FolderWork>& stack, const fs::DirEntry& entry,
                   fs::Error& enterError) {
  if (!MayBeFolder(entry.kind)) return false;
  const fs::Error entered = chain_.Enter(entry.name);
  if (entered.Failed()) {
    // An entry of unknown kind that cannot be opened is most likely a file.
    if (entry.kind == fs::EntryKind::Folder) enterError = entered;
    return false;
  }
  std::string& label = position_.label;
  const std::size_t parentLength = label.size();
  bool pushed = false;
  bool named = false;
  Attempt([&] {
    PushFolder(entry.name);
    named = true;
    label += fs::DisplayText(entry.name);
    label += '\\';
    FolderWork child;
    child.labelLength = label.size();
    if (CollectAndCount(child)) {
      stack.push_back(std::move(child));
      pushed = true;
    }
  });
  if (!pushed) {
    chain_.Leave();
    if (named) PopFolder();
    label.resize(parentLength);
  }
  return true;
}

// The deepest folder of the chain up to its entries' walk: collects its entries, and counts
// its files. A listing that failed, at once or part way, is named; what
// it read before is walked. False when Stop ends the folder here.
bool Walk::CollectAndCount(FolderWork& work) {
  fs::Listing listing = ListDeepest();
  // Without a target there is nothing to list, and the outcome says so already.
  if (listing.error.Failed() && outcome_.targetOpened) {
    if (position_.folders.empty()) {
      ListingFailed(fs::NativeName(), listing.error);
    } else {
      // The folder's own place: its parent's folders and its name.
      // Put back where it was taken from, so the vector has the room.
      PlaceFolder folder = std::move(position_.folders.back());
      PopFolder();
      ListingFailed(folder.name, listing.error);
      position_.folders.push_back(std::move(folder));
    }
  }
  for (std::size_t i = 0; i < listing.entries.size(); ++i) {
    if (listing.entries[i].kind == fs::EntryKind::Folder) work.lastFolder = i;
  }
  work.entries = std::move(listing.entries);
  if (StopRaised()) return false;

  // The files are counted from the same listing: a folder is listed once.
  for (const fs::DirEntry& file : work.entries) {
    if (file.kind == fs::EntryKind::Folder) continue;
    if (StopRaised()) return false;
    if (count_ < kLargestCount) ++count_;
    Attempt([&] { host_.ShowCurrentFile(position_.label, fs::DisplayText(file.name)); });
    Attempt([&] { host_.ShowFileCount(": " + std::to_string(count_)); });
    Attempt([&] { host_.PumpEvents(); });
  }
  return true;
}

// The deepest folder's listing. One that failed for want of handles is tried again with fewer
// held.
fs::Listing Walk::ListDeepest() {
  fs::Listing listing = ListOnce();
  if (listing.error.reason == fs::Failure::kOutOfHandles) {
    chain_.RetryWithFewerHandles([&] {
      listing = ListOnce();
      return !listing.error.Failed();
    });
  }
  return listing;
}

fs::Listing Walk::ListOnce() {
  fs::Listing listing;
  bool answered = false;
  Attempt([&] {
    const FolderChain::Reached folder = chain_.Current();
    if (folder.folder) {
      listing = folder.folder->List();
    } else {
      listing.error = folder.error;
    }
    answered = true;
  });
  // Out of memory part way: what was read is lost with the call.
  if (!answered) listing.error = {fs::Failure::kOther, 0};
  return listing;
}

void Walk::PushFolder(const fs::NativeName& name) {
  position_.folders.push_back({name, ++last_folder_id_});
}

void Walk::PopFolder() { position_.folders.pop_back(); }

bool Walk::StopRaised() {
  bool raised = false;
  Attempt([&] { raised = host_.StopRequested(); });
  if (raised) outcome_.stopped = true;
  return raised;
}

}  // namespace lumaveil::attrib
