#include "attrib/attribute_pass.h"

#include <utility>
#include <vector>

#include "attrib/attempt.h"
#include "attrib/attribute_mask.h"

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

// One folder of the walk that has been collected and counted, with the entries still to
// be walked and given the mask.
struct FolderWork {
  std::uint32_t mask = 0;
  std::vector<fs::DirEntry> entries;
  std::size_t next = 0;        // the entry being worked on
  bool walked = false;         // whether that entry's own walk is over
  bool entered = false;        // whether that entry was opened as a folder
  fs::Error enterError;        // why that entry, a folder, could not be opened
  std::size_t labelLength = 0; // this folder's share of the label path
};

// The recursion of the pass, unrolled onto an explicit stack so that no depth of tree can
// exhaust the call stack. The order of listings, counts, attribute calls, events and Stop
// tests is the recursive one.
class Walk {
 public:
  Walk(PassHost& host, PassObserver* observer, FolderChain& chain, std::string folder,
       std::int32_t& count, PassOutcome& outcome)
      : host_(host), observer_(observer), chain_(chain), label_(std::move(folder)),
        count_(count), outcome_(outcome) {}

  void Run() {
    std::vector<FolderWork> stack;
    {
      FolderWork target;
      target.labelLength = label_.size();
      if (!CollectAndCount(target)) return;
      stack.push_back(std::move(target));
    }
    while (!stack.empty()) {
      FolderWork& work = stack.back();
      if (work.next == work.entries.size()) {
        if (!work.entries.empty()) Attempt([&] { host_.PumpEvents(); });
        stack.pop_back();
        if (!stack.empty()) {
          chain_.Leave();
          PopFolder();
          label_.resize(stack.back().labelLength);
        }
        continue;
      }
      const fs::DirEntry& entry = work.entries[work.next];
      if (!work.walked) {
        work.walked = true;
        const std::size_t index = stack.size() - 1;
        // Descend may reallocate the stack: `work` is not used after it.
        fs::Error enterError;
        const bool entered = Descend(stack, entry, enterError);
        stack[index].entered = entered;
        stack[index].enterError = enterError;
        continue;
      }
      Change(entry, work.mask, work.entered || entry.kind == fs::EntryKind::Folder,
             work.enterError);
      work.walked = false;
      work.entered = false;
      work.enterError = {};
      ++work.next;
    }
  }

 private:
  // Gives one entry of the deepest folder the mask, and counts and tells what became of it.
  // `enterError`: the entry is a folder that could not be opened, which counts as a failed
  // listing unless the entry is one the pass leaves alone (a folder of another volume).
  void Change(const fs::DirEntry& entry, std::uint32_t mask, bool isFolder,
              const fs::Error& enterError) {
    fs::AttributeChange change;
    fs::Directory* folder = nullptr;
    if (IsLeftAlone(entry.kind)) {
      change.result = fs::AttributeChange::Result::kLeftAlone;
    } else {
      const EntryPlace place{folders_, entry.name, folderIds_};
      const fs::BeforeWrite beforeWrite = [&](const fs::EntryAttributes& before) {
        bool write = true;
        if (observer_) Attempt([&] { write = observer_->BeforeWrite(place, isFolder, before, mask); });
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
        observer_->EntryDone(EntryPlace{folders_, entry.name, folderIds_, folder}, isFolder,
                             change, mask);
      });
    }
  }

  void Tally(const fs::AttributeChange& change, bool isFolder) {
    EntryTally& tally = isFolder ? outcome_.folders : outcome_.files;
    switch (change.result) {
      case fs::AttributeChange::Result::kChanged:
      case fs::AttributeChange::Result::kHeldBack: ++tally.changed; break;
      case fs::AttributeChange::Result::kAlreadyRight: ++tally.alreadyRight; break;
      case fs::AttributeChange::Result::kFailed: ++tally.failed; break;
      case fs::AttributeChange::Result::kLeftAlone: ++tally.leftAlone; break;
    }
  }

  void ListingFailed(const fs::NativeName& name, const fs::Error& error) {
    ++outcome_.failedListings;
    if (observer_) Attempt([&] { observer_->ListingFailed(EntryPlace{folders_, name, folderIds_}, error); });
  }

  // Opens the entry as a sub-folder and, unless Stop ends its walk before it gets to its
  // entries, pushes it. An entry that is not a folder, or cannot be opened, has nothing inside.
  // True when the entry was opened as a folder; `enterError` is set when a folder could not be.
  bool Descend(std::vector<FolderWork>& stack, const fs::DirEntry& entry,
               fs::Error& enterError) {
    if (!MayBeFolder(entry.kind)) return false;
    const fs::Error entered = chain_.Enter(entry.name);
    if (entered.Failed()) {
      // An entry of unknown kind that cannot be opened is most likely a file.
      if (entry.kind == fs::EntryKind::Folder) enterError = entered;
      return false;
    }
    const std::size_t parentLength = label_.size();
    bool pushed = false;
    bool named = false;
    Attempt([&] {
      PushFolder(entry.name);
      named = true;
      label_ += fs::DisplayText(entry.name);
      label_ += '\\';
      FolderWork child;
      child.labelLength = label_.size();
      if (CollectAndCount(child)) {
        stack.push_back(std::move(child));
        pushed = true;
      }
    });
    if (!pushed) {
      chain_.Leave();
      if (named) PopFolder();
      label_.resize(parentLength);
    }
    return true;
  }

  // The deepest folder of the chain up to its entries' walk: reads the mask, collects its
  // entries, and counts its files. A listing that failed, at once or part way, is named; what
  // it read before is walked. False when Stop ends the folder here.
  bool CollectAndCount(FolderWork& work) {
    work.mask = BuildAttributeMask(host_);
    fs::Listing listing = ListDeepest();
    // Without a target there is nothing to list, and the outcome says so already.
    if (listing.error.Failed() && outcome_.targetOpened) {
      if (folders_.empty()) {
        ListingFailed(fs::NativeName(), listing.error);
      } else {
        // The folder's own place: its parent's names and its name.
        // Put back where they were taken from, so the vectors have the room.
        fs::NativeName name = std::move(folders_.back());
        const std::uint64_t id = folderIds_.back();
        PopFolder();
        ListingFailed(name, listing.error);
        folders_.push_back(std::move(name));
        folderIds_.push_back(id);
      }
    }
    work.entries = std::move(listing.entries);
    if (StopRaised()) return false;

    // The files are counted from the same listing: a folder is listed once.
    for (const fs::DirEntry& file : work.entries) {
      if (file.kind == fs::EntryKind::Folder) continue;
      if (StopRaised()) return false;
      if (count_ < kLargestCount) ++count_;
      Attempt([&] { host_.ShowCurrentFile(label_, fs::DisplayText(file.name)); });
      Attempt([&] { host_.ShowFileCount(": " + std::to_string(count_)); });
      Attempt([&] { host_.PumpEvents(); });
    }
    return true;
  }

  // The deepest folder's listing. One that failed for want of handles is tried again with fewer
  // held.
  fs::Listing ListDeepest() {
    fs::Listing listing = ListOnce();
    if (listing.error.reason == fs::Failure::kOutOfHandles) {
      chain_.RetryWithFewerHandles([&] {
        listing = ListOnce();
        return !listing.error.Failed();
      });
    }
    return listing;
  }

  fs::Listing ListOnce() {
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

  void PushFolder(const fs::NativeName& name) {
    folders_.push_back(name);
    try {
      folderIds_.push_back(++lastFolderId_);
    } catch (...) {
      folders_.pop_back();
      throw;
    }
  }

  void PopFolder() {
    folders_.pop_back();
    folderIds_.pop_back();
  }

  bool StopRaised() {
    bool raised = false;
    Attempt([&] { raised = host_.StopRequested(); });
    if (raised) outcome_.stopped = true;
    return raised;
  }

  PassHost& host_;
  PassObserver* observer_;
  FolderChain& chain_;
  std::vector<fs::NativeName> folders_;  // the names from the target down to the deepest folder
  std::vector<std::uint64_t> folderIds_;  // their numbers (see EntryPlace)
  std::uint64_t lastFolderId_ = 0;
  std::string label_;  // the path of the deepest folder, with its trailing backslash
  std::int32_t& count_;
  PassOutcome& outcome_;
};

}  // namespace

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
    FolderChain chain(std::move(directory), handleBudget_);
    Walk(host_, observer_, chain, WithTrailingBackslash(folder), FileCount, outcome).Run();
  } catch (const std::bad_alloc&) {
    // What was changed so far stays changed, and the outcome counts it.
  }
  return outcome;
}

}  // namespace lumaveil::attrib
