// A pass watched by two: the journal (or what writes it, such as the command line's report)
// decides every write and hears of every entry first; a watcher (the window's failure list, the
// decoy check) hears of every entry after it, each whatever became of the other's call.
#pragma once

#include <cstdint>

#include "attrib/pass_observer.h"

namespace lumaveil::attrib {

class JournalAndWatcher final : public PassObserver {
 public:
  // Either may be nullptr: no journal lets every write through. Neither is owned.
  JournalAndWatcher(PassObserver* journal, PassObserver* watcher)
      : journal_(journal), watcher_(watcher) {}

  void TargetOpened(fs::Directory& target) override;
  bool BeforeWrite(const EntryPlace& place, bool isFolder, const fs::EntryAttributes& before,
                   std::uint32_t mask) override;
  void EntryDone(const EntryPlace& place, bool isFolder, const fs::AttributeChange& change,
                 std::uint32_t mask) override;
  void ListingFailed(const EntryPlace& place, const fs::Error& error) override;

 private:
  PassObserver* journal_;
  PassObserver* watcher_;
};

}  // namespace lumaveil::attrib
