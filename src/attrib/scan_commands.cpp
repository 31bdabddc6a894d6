#include "attrib/scan_commands.h"

#include <cstdint>

#include "attrib/attempt.h"
#include "attrib/attribute_mask.h"
#include "attrib/decoy_check.h"
#include "attrib/journal_and_watcher.h"
#include "common/text_encoding.h"

namespace lumaveil::attrib {

namespace {

constexpr int kScanIndex = 0;
constexpr int kStopIndex = 1;

// Where the ":" of the path test is looked for: after the first character. A byte that starts
// no character counts as one, as it shows as one U+FFFD.
std::size_t SecondCharacter(const std::string& path) {
  std::size_t second = 0;
  if (!path.empty()) text::NextFromUtf8(path, second);
  return second;
}

}  // namespace

std::string DriveRootOf(const std::string& path) {
  return path.substr(0, SecondCharacter(path) + 1) + "\\";
}

bool PassesPathTest(const std::string& path) {
  const std::size_t second = SecondCharacter(path);
  return second < path.size() && path[second] == ':';
}

ScanCommands::ScanCommands(fs::DirectoryOpener& fileSystem, ScanHost& host,
                           std::optional<JournalStore> journals,
                           std::unique_ptr<shortcut::ShortcutReader> shortcuts)
    : file_system_(fileSystem),
      host_(host),
      journals_(std::move(journals)),
      shortcuts_(std::move(shortcuts)),
      roots_(&fileSystem) {}

void ScanCommands::Command1_Click(int Index) {
  if (Index == kScanIndex) {
    Scan();
  } else if (Index == kStopIndex) {
    Attempt([&] { host_.SetStopRequested(true); });
  }
}

void ScanCommands::Scan() {
  last_pass_.reset();
  autorun_.reset();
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
    fs::OpenedDirectory opened = file_system_.OpenDirectory(WithTrailingBackslash(target));
    inputs.folder = std::move(opened.folder);
    end.openError = opened.error;
  });
  std::unique_ptr<JournalWriter> journal;
  if (journals_ && inputs.folder) {
    Attempt([&] { journal = journals_->BeginOnDriveForm(target); });
  }
  fs::DirectoryOpener::LaterOpening openDriveRoot;
  Attempt([&] { openDriveRoot = roots_->OpenLater(DriveRootOf(target)); });
  if (inputs.folder && openDriveRoot) {
    Attempt([&] { autorun_ = std::make_unique<AutorunLookout>(openDriveRoot, autorun_over_); });
  }
  DecoyCheck check(*shortcuts_, openDriveRoot);
  // The journal decides every write; the window's watcher, then the decoy check, hear of each
  // entry after it.
  JournalAndWatcher withWindow(journal.get(), watcher_);
  JournalAndWatcher observer(&withWindow, &check);
  inputs.observer = &observer;
  end.outcome = ScanFolder(std::move(inputs), host_, FileCount);
  if (journal) {
    Attempt([&] { journal->FinishPass(end.outcome); });
    end.journaled = journal->Records();
    end.journalComplete = !end.outcome.journalIncomplete;
  }
  Attempt([&] { end.decoys = check.Finish(); });
  last_pass_ = std::move(end);
  Attempt([&] { host_.PumpEvents(); });
}

}  // namespace lumaveil::attrib
