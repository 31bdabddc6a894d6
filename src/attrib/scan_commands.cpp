#include "attrib/scan_commands.h"

#include <cstdint>

#include "attrib/attempt.h"
#include "attrib/attribute_mask.h"
#include "common/text_encoding.h"

namespace lumaveil::attrib {

namespace {

constexpr int kScanIndex = 0;
constexpr int kStopIndex = 1;

// The journal first, ahead of every write, then the window's watcher.
class JournalAndWatcher : public PassObserver {
 public:
  JournalAndWatcher(PassObserver* journal, PassObserver* watcher)
      : journal_(journal), watcher_(watcher) {}
  void TargetOpened(fs::Directory& target) override {
    // The journal records which folder this is, so that its undo finds that very folder.
    if (journal_) journal_->TargetOpened(target);
  }
  bool BeforeWrite(const EntryPlace& place, bool isFolder, const fs::EntryAttributes& before,
                   std::uint32_t mask) override {
    return journal_ ? journal_->BeforeWrite(place, isFolder, before, mask) : true;
  }
  void EntryDone(const EntryPlace& place, bool isFolder, const fs::AttributeChange& change,
                 std::uint32_t mask) override {
    if (journal_) Attempt([&] { journal_->EntryDone(place, isFolder, change, mask); });
    if (watcher_) Attempt([&] { watcher_->EntryDone(place, isFolder, change, mask); });
  }
  void ListingFailed(const EntryPlace& place, const fs::Error& error) override {
    if (journal_) Attempt([&] { journal_->ListingFailed(place, error); });
    if (watcher_) Attempt([&] { watcher_->ListingFailed(place, error); });
  }

 private:
  PassObserver* journal_;
  PassObserver* watcher_;
};

}  // namespace

bool PassesPathTest(const std::string& path) {
  if (path.empty()) return false;
  // A byte that starts no character counts as one, as it shows as one U+FFFD.
  std::size_t second = 0;
  text::NextFromUtf8(path, second);
  return second < path.size() && path[second] == ':';
}

ScanCommands::ScanCommands(fs::DirectoryOpener& fileSystem, ScanHost& host,
                           std::optional<JournalStore> journals)
    : fileSystem_(fileSystem), host_(host), journals_(std::move(journals)) {}

void ScanCommands::Command1_Click(int Index) {
  if (Index == kScanIndex) {
    Scan();
  } else if (Index == kStopIndex) {
    Attempt([&] { host_.SetStopRequested(true); });
  }
}

void ScanCommands::Scan() {
  lastPass_.reset();
  Attempt([&] { TargetPath = host_.EnteredPath(); });
  if (!PassesPathTest(TargetPath)) {
    Attempt([&] { host_.ShowWarning("Path not found !", "LMV "); });
    return;
  }
  Attempt([&] { host_.SetScanEnabled(false); });
  Attempt([&] { host_.SetStopRequested(false); });
  for (const Attribute box : kAttributes) {
    Attempt([&] { host_.SetBoxEnabled(box, false); });
  }
  Attempt([&] { MulaiCari(); });
  Attempt([&] { host_.SetStopRequested(true); });
  Attempt([&] { host_.SetScanEnabled(true); });
  for (const Attribute box : kAttributes) {
    Attempt([&] { host_.SetBoxEnabled(box, true); });
  }
}

void ScanCommands::MulaiCari() {
  const std::string target = TargetPath;
  std::int32_t FileCount = 0;
  PassEnd end;
  Attempt([&] { end.target = target; });
  PassInputs inputs;
  // The boxes are locked for the whole pass, so one reading serves every folder.
  inputs.mask = BuildAttributeMask(host_);
  inputs.workers = workers_;
  Attempt([&] { inputs.label = target; });
  // Opened here, so that the window can say why a pass could not begin.
  Attempt([&] {
    fs::OpenedDirectory opened = fileSystem_.OpenDirectory(WithTrailingBackslash(target));
    inputs.folder = std::move(opened.folder);
    end.openError = opened.error;
  });
  std::unique_ptr<JournalWriter> journal;
  if (journals_ && inputs.folder) {
    Attempt([&] { journal = journals_->BeginOnDriveForm(target); });
  }
  JournalAndWatcher observer(journal.get(), watcher_);
  inputs.observer = &observer;
  end.outcome = ScanFolder(std::move(inputs), host_, FileCount);
  if (journal) {
    Attempt([&] { journal->FinishPass(end.outcome); });
    end.journaled = journal->Records();
    end.journalComplete = !end.outcome.journalIncomplete;
  }
  lastPass_ = std::move(end);
  Attempt([&] { host_.PumpEvents(); });
}

}  // namespace lumaveil::attrib
