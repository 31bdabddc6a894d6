#include "attrib/scan_commands.h"

#include <cstdint>

#include "attrib/attempt.h"
#include "attrib/autorun_inf.h"
#include "attrib/decoy_check.h"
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

// The root of the drive of a path that passed the path test: "E:\" for "E:\Photos".
std::string DriveRootOf(const std::string& path) {
  return path.substr(0, SecondCharacter(path) + 1) + "\\";
}

}  // namespace

bool PassesPathTest(const std::string& path) {
  const std::size_t second = SecondCharacter(path);
  return second < path.size() && path[second] == ':';
}

ScanCommands::ScanCommands(fs::DirectoryOpener& fileSystem, ScanHost& host,
                           std::optional<JournalStore> journals,
                           std::unique_ptr<shortcut::ShortcutReader> shortcuts)
    : fileSystem_(fileSystem), host_(host), pass_(fileSystem, host),
      journals_(std::move(journals)), shortcuts_(std::move(shortcuts)) {}

void ScanCommands::Command1_Click(int Index) {
  if (Index == kScanIndex) {
    Scan();
  } else if (Index == kStopIndex) {
    Attempt([&] { host_.SetStopRequested(true); });
  }
}

void ScanCommands::Scan() {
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
  // The window has no word for a journal that could not be written; the pass runs all the same.
  std::unique_ptr<JournalWriter> journal;
  if (journals_) Attempt([&] { journal = journals_->BeginOnDriveForm(target); });
  decoys_.clear();
  std::unique_ptr<fs::Directory> driveRoot;
  Attempt([&] { driveRoot = fileSystem_.OpenDirectory(DriveRootOf(target)).folder; });
  DecoyCheck check(*shortcuts_, driveRoot.get());
  WithDecoyCheck watched(journal.get(), check);
  pass_.SetObserver(&watched);
  pass_.ScanFolder(target, FileCount);
  pass_.SetObserver(nullptr);
  if (journal) Attempt([&] { journal->Finish(); });
  Attempt([&] {
    decoys_ = check.Finish();
    if (driveRoot) {
      if (std::optional<DecoyFinding> autorun = CheckAutorun(*driveRoot)) {
        decoys_.push_back(std::move(*autorun));
      }
    }
  });
  Attempt([&] { host_.PumpEvents(); });
}

}  // namespace lumaveil::attrib
