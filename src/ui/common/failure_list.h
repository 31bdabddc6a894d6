// The entries a pass or an undo of the windows could not do, each with its path and reason,
// for the list that the outcome line opens. A pass over a broken disk can fail on millions of
// entries: the list keeps the first ones and counts the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "attrib/journal_undo.h"
#include "attrib/outcome_text.h"
#include "attrib/pass_host.h"
#include "attrib/pass_observer.h"

namespace lumaveil::ui {

struct FailedEntry {
  std::string path;
  std::string reason;
};

class FailureList {
 public:
  static constexpr std::size_t kKept = 10000;

  void Add(std::string path, std::string reason);
  void Clear();
  const std::vector<FailedEntry>& Entries() const { return entries_; }
  // How many more there were than the list keeps.
  std::uint64_t NotKept() const { return not_kept_; }
  // One line per entry, "path: reason", and a last line for those not kept.
  std::string Text() const;

 private:
  std::vector<FailedEntry> entries_;
  std::uint64_t not_kept_ = 0;
};

// Watches a pass of Scan for the entries it could not change and the folders it could not read.
class PassFailureWatcher : public attrib::PassObserver {
 public:
  explicit PassFailureWatcher(FailureList& failures) : failures_(failures) {}
  // A new pass on the drive-form path `target`; the list is emptied.
  void Begin(const std::string& target);

  bool BeforeWrite(const attrib::EntryPlace&, bool, const fs::EntryAttributes&,
                   std::uint32_t) override {
    return true;
  }
  void EntryDone(const attrib::EntryPlace& place, bool isFolder,
                 const fs::AttributeChange& change, std::uint32_t mask) override;
  void ListingFailed(const attrib::EntryPlace& place, const fs::Error& error) override;

 private:
  FailureList& failures_;
  std::optional<attrib::PlaceText> places_;
};

// An undo run the way a pass runs in the window: its count shown on the counter, the window's
// events let through after every entry, Stop honoured; what it could not restore goes into the
// list, and so does every entry it left alone because it was changed since the scan.
class WindowUndo : public attrib::UndoObserver {
 public:
  WindowUndo(attrib::PassHost& host, FailureList& failures) : host_(host), failures_(failures) {}

  void Begin(const attrib::JournalHeader& header) override;
  void ChangedSince(const attrib::EntryPlace& place) override;
  void Failed(const attrib::EntryPlace& place, const fs::Error& error) override;
  void Restored(const attrib::EntryPlace&, const attrib::JournalRecord&) override {}
  bool Proceed() override;

 private:
  attrib::PassHost& host_;
  FailureList& failures_;
  std::optional<attrib::PlaceText> places_;
  std::int32_t count_ = 0;
};

}  // namespace lumaveil::ui
