// The Scan and Stop buttons (Command1(0) and Command1(1)) and the pass they start.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "attrib/attribute_pass.h"
#include "attrib/autorun_lookout.h"
#include "attrib/decoy_finding.h"
#include "attrib/journal_store.h"
#include "attrib/pass_host.h"
#include "platform/fs/file_system.h"
#include "platform/shortcut/shortcut_reader.h"

namespace lumaveil::attrib {

// Whether a target path looks like a drive path: its second character is ":". Nothing else is
// checked, not even whether the path exists.
bool PassesPathTest(const std::string& path);

// The root of the drive of a path that passed the path test: "E:\\" for "E:\\Photos".
std::string DriveRootOf(const std::string& path);

// What a pass of Scan did, for the window to show once it is over.
struct PassEnd {
  std::string target;            // the path the pass was given
  fs::Error openError;           // why the target could not be opened (outcome.targetOpened)
  PassOutcome outcome;
  std::uint64_t journaled = 0;   // changes the journal recorded, so that they can be undone
  bool journalComplete = false;  // the journal was kept and holds every change
  // What the decoy check found beneath the target, for the window to name; the drive's
  // autorun.inf comes on its own (ScanCommands::LastAutorun).
  std::vector<DecoyFinding> decoys;
};

class ScanCommands {
 public:
  // Every pass that changes something is journaled in `journals` (nothing: not journaled), and
  // checked for decoys with shortcuts read by `shortcuts`.
  ScanCommands(fs::DirectoryOpener& fileSystem, ScanHost& host,
               std::optional<JournalStore> journals = JournalStore::AtDefaultPlace(),
               std::unique_ptr<shortcut::ShortcutReader> shortcuts =
                   shortcut::CreateShortcutReader());

  // The click handler of Command1: 0 Scan, 1 Stop, any other index nothing.
  void Command1_Click(int Index);
  // Runs one attribute pass on a private copy of TargetPath with a fresh file count, with the
  // decoy check listening.
  void MulaiCari();
  // How many workers the passes get (see PassInputs); as the storage asks until set.
  void SetWorkers(int workers) { workers_ = workers; }

  // Who hears of each entry of a pass besides the journal (its BeforeWrite is not asked);
  // nullptr for nobody. Not owned.
  void SetWatcher(PassObserver* watcher) { watcher_ = watcher; }
  // What the last Scan's pass did; nothing when the last Scan was refused or none ran yet.
  const std::optional<PassEnd>& LastPass() const { return last_pass_; }

  // The look at the root of the last pass's drive for its autorun.inf, begun with the pass;
  // nullptr when the last Scan was refused or its target could not be opened.
  const AutorunLookout* LastAutorun() const { return autorun_.get(); }
  // Called on the lookout's thread when the last pass's look is over; it must only pass the
  // word on to the window.
  void SetAutorunOver(std::function<void()> over) { autorun_over_ = std::move(over); }
  // Where the root of a pass's drive is opened, by the decoy check and the autorun lookout
  // (through OpenLater); by default the file system of the pass. Not owned.
  void SetDriveRoots(fs::DirectoryOpener& roots) { roots_ = &roots; }

  // The target of the next pass; Scan and Quick Scan write it.
  std::string TargetPath;

 private:
  void Scan();

  fs::DirectoryOpener& file_system_;
  ScanHost& host_;
  int workers_ = kWorkersByStorage;
  std::optional<JournalStore> journals_;
  std::unique_ptr<shortcut::ShortcutReader> shortcuts_;
  PassObserver* watcher_ = nullptr;
  std::optional<PassEnd> last_pass_;
  fs::DirectoryOpener* roots_;
  std::function<void()> autorun_over_;
  std::unique_ptr<AutorunLookout> autorun_;
};

}  // namespace lumaveil::attrib
