/*
 * Both observers empty the shared list and set up their PlaceText in Begin, then turn each failure
 * into a path and a reason. Until Begin has run, places_ is empty and failures are dropped.
 */
#include "ui/common/failure_list.h"

#include "attrib/attempt.h"

namespace lumaveil::ui {

void FailureList::Add(std::string path, std::string reason) {
  // Once kKept entries are stored, later failures only raise the count: the 10001st shows up as
  // "and 1 more, not listed".
  if (entries_.size() < kKept) {
    entries_.push_back({std::move(path), std::move(reason)});
  } else {
    ++not_kept_;
  }
}

void FailureList::Clear() {
  entries_.clear();
  not_kept_ = 0;
}

std::string FailureList::Text() const {
  std::string text;
  for (const FailedEntry& entry : entries_) text += entry.path + ": " + entry.reason + '\n';
  if (not_kept_ > 0) text += "and " + std::to_string(not_kept_) + " more, not listed\n";
  return text;
}

void PassFailureWatcher::Begin(const std::string& target) {
  failures_.Clear();
  places_.emplace(attrib::PlaceText::OfDriveForm(target));
}

void PassFailureWatcher::EntryDone(const attrib::EntryPlace& place, bool,
                                   const fs::AttributeChange& change, std::uint32_t) {
  // Only failed changes are listed; any other result passes without an entry.
  if (change.result != fs::AttributeChange::Result::kFailed || !places_) return;
  failures_.Add(places_->Of(place), "cannot change: " + attrib::ReasonText(change.error));
}

void PassFailureWatcher::ListingFailed(const attrib::EntryPlace& place,
                                       const fs::Error& error) {
  if (!places_) return;
  failures_.Add(places_->Of(place), "cannot list: " + attrib::ReasonText(error));
}

void WindowUndo::Begin(const attrib::JournalHeader& header) {
  failures_.Clear();
  places_.emplace(attrib::PlaceText::OfJournal(header));
}

void WindowUndo::ChangedSince(const attrib::EntryPlace& place) {
  if (places_) failures_.Add(places_->Of(place), "left alone, changed since the scan");
}

void WindowUndo::Failed(const attrib::EntryPlace& place, const fs::Error& error) {
  if (places_) failures_.Add(places_->Of(place), "cannot restore: " + attrib::ReasonText(error));
}

bool WindowUndo::Proceed() {
  // The count holds at INT32_MAX rather than overflowing the signed counter.
  if (count_ < INT32_MAX) ++count_;
  attrib::Attempt([&] { host_.ShowFileCount(": " + std::to_string(count_)); });
  attrib::Attempt([&] { host_.PumpEvents(); });
  // Stop is read after the events have run, so a Stop clicked during this pump makes Proceed
  // return false before the next entry.
  bool stop = false;
  attrib::Attempt([&] { stop = host_.StopRequested(); });
  return !stop;
}

}  // namespace lumaveil::ui
