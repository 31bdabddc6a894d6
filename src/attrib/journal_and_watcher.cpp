/*
 * Passes one pass's observer calls on to a journal and a watcher, either of which may be absent.
 * The journal alone is told of the opened target and decides each write. Both hear of finished
 * entries and failed listings, the journal first.
 */
#include "attrib/journal_and_watcher.h"

#include "attrib/attempt.h"

namespace lumaveil::attrib {

void JournalAndWatcher::TargetOpened(fs::Directory& target) {
  // The journal records which folder this is, so that its undo finds that very folder.
  if (journal_) journal_->TargetOpened(target);
}

bool JournalAndWatcher::BeforeWrite(const EntryPlace& place, bool isFolder,
                                    const fs::EntryAttributes& before, std::uint32_t mask) {
  return journal_ ? journal_->BeforeWrite(place, isFolder, before, mask) : true;
}

void JournalAndWatcher::EntryDone(const EntryPlace& place, bool isFolder,
                                  const fs::AttributeChange& change, std::uint32_t mask) {
  // Each call runs in its own Attempt, so the watcher's call is made whatever becomes of the
  // journal's.
  if (journal_) Attempt([&] { journal_->EntryDone(place, isFolder, change, mask); });
  if (watcher_) Attempt([&] { watcher_->EntryDone(place, isFolder, change, mask); });
}

void JournalAndWatcher::ListingFailed(const EntryPlace& place, const fs::Error& error) {
  if (journal_) Attempt([&] { journal_->ListingFailed(place, error); });
  if (watcher_) Attempt([&] { watcher_->ListingFailed(place, error); });
}

}  // namespace lumaveil::attrib
