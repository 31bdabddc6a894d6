#include "cli/cli_commands.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "attrib/attempt.h"
#include "attrib/attribute_pass.h"
#include "attrib/autorun_inf.h"
#include "attrib/decoy_check.h"
#include "attrib/journal_and_watcher.h"
#include "attrib/journal_store.h"
#include "attrib/journal_undo.h"
#include "attrib/outcome_text.h"
#include "cli/progress_line.h"
#include "lumaveil_version.h"
#include "platform/fs/drive_form.h"
#include "platform/fs/native_folder.h"
#include "platform/shortcut/shortcut_reader.h"
#include "ui/common/decoy_text.h"

namespace lumaveil::cli {
namespace {

constexpr char kProgram[] = "lumaveil-cli: ";

#ifdef _WIN32
constexpr bool kDriveFormIsNative = true;
#else
constexpr bool kDriveFormIsNative = false;
#endif

std::string AttributeLetters(std::uint32_t bits) {
  std::string text;
  text += (bits & fs::attr::kReadOnly) ? 'R' : '-';
  text += (bits & fs::attr::kHidden) ? 'H' : '-';
  text += (bits & fs::attr::kSystem) ? 'S' : '-';
  text += (bits & fs::attr::kArchive) ? 'A' : '-';
  return text;
}

// "C:docs" counts too: mapped as a drive it is refused, where as a native name it would quietly
// be a folder of that name here.
bool IsDriveForm(const fs::NativeName& path) { return fs::ParseDriveHead(path).has_value(); }

// The window of a pass without a window: Stop from an interrupt.
class CommandLineHost : public attrib::PassHost {
 public:
  explicit CommandLineHost(const volatile std::sig_atomic_t& stop) : stop_(stop) {}
  void ShowCurrentFile(std::string_view, std::string_view) override {}
  void ShowFileCount(const std::string&) override {}
  void PumpEvents() override {}
  bool StopRequested() override { return stop_ != 0; }

 private:
  const volatile std::sig_atomic_t& stop_;
};

// The report of a pass, entry by entry: failures on stderr, changes on stdout when asked for,
// the progress line, and the journal ahead of every write. For --check-decoys every write is
// held back, silently.
class PassReport : public attrib::PassObserver {
 public:
  PassReport(const Options& options, Console& console, const attrib::PlaceText& places,
             ProgressLine* progress, attrib::PassObserver* journal)
      : options_(options), console_(console), places_(places), progress_(progress),
        journal_(journal) {}

  void TargetOpened(fs::Directory& target) override {
    if (journal_) journal_->TargetOpened(target);
  }

  bool BeforeWrite(const attrib::EntryPlace& place, bool isFolder,
                   const fs::EntryAttributes& before, std::uint32_t mask) override {
    if (options_.command == Command::kCheckDecoys) return false;
    if (options_.dryRun) {
      // A line that cannot be written (for want of memory) must not let the write through: the
      // pass takes an observer that throws as one that has nothing to say.
      attrib::Attempt([&] {
        Say(console_.out, places_.Of(place) + ": " + AttributeLetters(before.bits) + " -> " +
                              AttributeLetters(mask));
      });
      return false;
    }
    return journal_ ? journal_->BeforeWrite(place, isFolder, before, mask) : true;
  }

  void EntryDone(const attrib::EntryPlace& place, bool, const fs::AttributeChange& change,
                 std::uint32_t mask) override {
    ++entries_;
    if (change.result == fs::AttributeChange::Result::kFailed &&
        options_.command != Command::kCheckDecoys) {
      Say(console_.err, std::string(kProgram) + "cannot change " + places_.Of(place) + ": " +
                            attrib::ReasonText(change.error));
    } else if (change.result == fs::AttributeChange::Result::kChanged && options_.verbose) {
      Say(console_.out, places_.Of(place) + ": " + AttributeLetters(change.before.bits) +
                            " -> " + AttributeLetters(mask));
    }
    if (progress_) progress_->Update(entries_, [&] { return places_.Folder(place.folders); });
  }

  void ListingFailed(const attrib::EntryPlace& place, const fs::Error& error) override {
    Say(console_.err,
        std::string(kProgram) + "cannot list " + places_.Of(place) + ": " +
            attrib::ReasonText(error));
  }

 private:
  void Say(std::ostream& stream, const std::string& line) {
    if (progress_) progress_->Clear();
    stream << line << '\n';
  }

  const Options& options_;
  Console& console_;
  const attrib::PlaceText& places_;
  ProgressLine* progress_;
  attrib::PassObserver* journal_;
  std::uint64_t entries_ = 0;
};

void Add(attrib::EntryTally& sum, const attrib::EntryTally& more) {
  sum.changed += more.changed;
  sum.alreadyRight += more.alreadyRight;
  sum.failed += more.failed;
  sum.leftAlone += more.leftAlone;
}

std::string Seconds(std::chrono::steady_clock::duration elapsed) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", std::chrono::duration<double>(elapsed).count());
  return text;
}

// Opens FOLDER and starts its journal, or says why FOLDER cannot be opened. The root of its
// drive is for the decoy check to open (empty when there is none), with its path as the report
// shows it.
struct OpenedFolder {
  fs::OpenedDirectory directory;
  std::unique_ptr<attrib::JournalWriter> journal;
  attrib::DecoyCheck::RootOpener openDriveRoot;
  std::string driveRootText;
};

// `fileSystem` is made when a drive-form FOLDER first needs it.
OpenedFolder OpenFolder(const fs::NativeName& folder, bool dryRun,
                        std::unique_ptr<fs::FileSystem>& fileSystem,
                        const std::optional<attrib::JournalStore>& store) {
  OpenedFolder opened;
  if (!kDriveFormIsNative && IsDriveForm(folder)) {
    if (!fileSystem) fileSystem = fs::CreateFileSystem();
    opened.directory = fileSystem->OpenDirectory(fs::DisplayText(folder));
    opened.driveRootText = fs::DisplayText(folder.substr(0, 2)) + "\\";
    opened.openDriveRoot = fileSystem->OpenLater(opened.driveRootText);
    if (opened.directory.folder && store && !dryRun) {
      opened.journal = store->BeginOnDriveForm(fs::DisplayText(folder));
    }
    return opened;
  }
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  // FOLDER may be a link the user chose; the journal names the folder it leads to, which its
  // undo opens without following a link.
  std::error_code linkError;
  if (!error && std::filesystem::is_symlink(absolute, linkError)) {
    std::filesystem::path real = std::filesystem::canonical(absolute, linkError);
    if (!linkError) absolute = std::move(real);
  }
  const fs::NativeName native = error ? folder : absolute.native();
  opened.directory = fs::OpenNativeFolder(native);
  const fs::NativeName root = fs::VolumeRootOf(native);
  if (!root.empty()) {
    opened.openDriveRoot = [root] { return fs::OpenNativeFolder(root); };
    opened.driveRootText = attrib::PlaceText(root, kDriveFormIsNative).Folder({});
  }
  if (opened.directory.folder && store && !dryRun) opened.journal = store->BeginOnNative(native);
  return opened;
}

// One line of the decoy section: where it is and why it is suspect.
std::string DecoyLine(const attrib::DecoyFinding& finding, const attrib::PlaceText& places,
                      const std::string& driveRootText) {
  const std::string where = finding.atDriveRoot ? driveRootText : places.Folder(finding.folders);
  return where + fs::EscapedText(finding.name) + ": " + ui::DecoyReasonText(finding);
}

// Whether `folder` is the root of the volume the system runs from, however it was named.
bool IsSystemVolumeRoot(fs::Directory& folder) {
  const fs::OpenedDirectory root = fs::OpenNativeFolder(fs::SystemVolumeRoot());
  const std::optional<fs::FolderIdentity> identity = folder.Identity();
  return root.folder && identity && root.folder->Identity() == identity;
}

int RunPasses(const Options& options, Console& console) {
  const auto started = std::chrono::steady_clock::now();
  const bool checkOnly = options.command == Command::kCheckDecoys;
  const bool changesNothing = options.dryRun || checkOnly;
  const std::unique_ptr<shortcut::ShortcutReader> reader = shortcut::CreateShortcutReader();
  std::vector<std::string> decoys;
  std::set<std::string> autorunsChecked;  // drive roots, each checked once
  const std::optional<attrib::JournalStore> store = attrib::JournalStore::AtDefaultPlace();
  std::unique_ptr<fs::FileSystem> fileSystem;
  attrib::EntryTally files, folders;
  std::uint64_t failedListings = 0;
  bool unopened = false, allRight = true, stopped = false;
  std::optional<ProgressLine> progress;
  if (console.progress && !options.quiet) progress.emplace(console.err);

  for (const fs::NativeName& folder : options.folders) {
    OpenedFolder opened =
        OpenFolder(folder, changesNothing, fileSystem, store);
    if (!opened.directory.folder) {
      console.err << kProgram
                  << attrib::CannotOpenText(fs::EscapedText(folder), opened.directory.error)
                  << '\n';
      unopened = true;
      continue;
    }
    // As rm refuses /: a pass on the whole system volume is almost always a slip of the hand,
    // and it would change every file the system has (run by an administrator, it gives the write
    // bit back to every read-only file there). The check alone changes nothing and goes there.
    if (!checkOnly && !options.force && IsSystemVolumeRoot(*opened.directory.folder)) {
      console.err << kProgram << "refusing to change " << fs::EscapedText(folder)
                  << ": it is the root of the system volume, and every file of the system "
                  << "would be changed; give --force to do it all the same\n";
      unopened = true;
      continue;
    }
    const attrib::PlaceText places(folder, kDriveFormIsNative || IsDriveForm(folder));
    CommandLineHost host(console.stop);
    attrib::DecoyCheck check(*reader, opened.openDriveRoot);
    PassReport report(options, console, places, progress ? &*progress : nullptr,
                      opened.journal.get());
    attrib::JournalAndWatcher watched(&report, &check);
    attrib::PassInputs inputs;
    inputs.folder = std::move(opened.directory.folder);
    inputs.label = fs::DisplayText(folder);
    inputs.mask = options.mask;
    inputs.observer = &watched;
    inputs.workers = options.jobs == 0 ? attrib::kWorkersByStorage : options.jobs;
    std::int32_t count = 0;
    attrib::PassOutcome outcome = attrib::ScanFolder(std::move(inputs), host, count);
    if (opened.journal) opened.journal->FinishPass(outcome);
    if (progress) progress->Clear();
    for (const attrib::DecoyFinding& finding : check.Finish()) {
      decoys.push_back(DecoyLine(finding, places, opened.driveRootText));
    }
    if (opened.openDriveRoot && autorunsChecked.insert(opened.driveRootText).second) {
      const std::unique_ptr<fs::Directory> root = opened.openDriveRoot().folder;
      if (const auto autorun = root ? attrib::CheckAutorun(*root) : std::nullopt) {
        decoys.push_back(DecoyLine(*autorun, places, opened.driveRootText));
      }
    }

    Add(files, outcome.files);
    Add(folders, outcome.folders);
    failedListings += outcome.failedListings;
    allRight = allRight && outcome.AllRight() && !outcome.stopped;
    const std::string gap = changesNothing ? std::string() : attrib::JournalGapText(
        fs::EscapedText(folder), outcome.files.changed + outcome.folders.changed,
        opened.journal ? opened.journal->Records() : 0,
        opened.journal && !outcome.journalIncomplete);
    if (!gap.empty()) console.err << kProgram << gap << '\n';
    if (outcome.stopped) {
      stopped = true;
      console.err << kProgram << attrib::StoppedText(fs::EscapedText(folder)) << '\n';
      break;
    }
  }

  if (!options.quiet && !checkOnly) {
    const std::string line =
        attrib::PassCountsText(files, folders, failedListings, options.dryRun);
    console.out << line << "; " << Seconds(std::chrono::steady_clock::now() - started) << '\n';
  }
  // Named even with --quiet: they are a danger, not a tally.
  if (!decoys.empty()) {
    console.out << "looks like the virus left these:\n";
    for (const std::string& line : decoys) console.out << line << '\n';
  } else if (checkOnly && !options.quiet) {
    console.out << "nothing looks like the virus left it\n";
  }
  if (unopened) return kExitUsage;
  if (checkOnly) return failedListings == 0 && !stopped ? kExitDone : kExitSomeFailed;
  return allRight ? kExitDone : kExitSomeFailed;
}

// The report of an undo: entries left alone and failures on stderr, restorations with -v. Each
// entry is named as the pass named it, from the journal's own target.
class UndoReport : public attrib::UndoObserver {
 public:
  UndoReport(Console& console, bool verbose) : console_(console), verbose_(verbose) {}
  void Begin(const attrib::JournalHeader& header) override {
    places_.emplace(attrib::PlaceText::OfJournal(header));
  }
  void ChangedSince(const attrib::EntryPlace& place) override {
    console_.err << kProgram << "left alone, changed since the pass: " << places_->Of(place)
                 << '\n';
  }
  void Failed(const attrib::EntryPlace& place, const fs::Error& error) override {
    console_.err << kProgram << "cannot restore " << places_->Of(place) << ": "
                 << attrib::ReasonText(error) << '\n';
  }
  void Restored(const attrib::EntryPlace& place, const attrib::JournalRecord& record) override {
    if (verbose_) {
      console_.out << places_->Of(place) << ": " << AttributeLetters(record.mask) << " -> "
                   << AttributeLetters(record.before.bits) << '\n';
    }
  }

 private:
  Console& console_;
  std::optional<attrib::PlaceText> places_;
  bool verbose_;
};

int Undo(const Options& options, Console& console) {
  const std::optional<attrib::JournalStore> store = attrib::JournalStore::AtDefaultPlace();
  std::filesystem::path journal;
  if (options.journal) {
    journal = std::filesystem::path(*options.journal);
  } else {
    const auto journals = store ? store->Journals() : std::vector<std::filesystem::path>{};
    if (journals.empty()) {
      console.err << kProgram << "there is no pass to undo\n";
      return kExitUsage;
    }
    journal = journals.front();
  }
  const std::string journalText = fs::EscapedText(journal.native());

  UndoReport report(console, options.verbose);
  std::unique_ptr<fs::FileSystem> fileSystem = fs::CreateFileSystem();
  const attrib::UndoOutcome outcome = attrib::UndoJournal(journal, *fileSystem, report);

  if (outcome.status != attrib::UndoStatus::kDone) {
    console.err << kProgram << attrib::UndoProblemText(outcome, journalText) << '\n';
    return kExitUsage;
  }
  if (outcome.cutShort) console.err << kProgram << attrib::CutShortText(outcome) << '\n';
  if (!options.quiet) {
    console.out << attrib::UndoCountsText(outcome) << '\n';
  }
  return outcome.changedSince == 0 && outcome.failed == 0 ? kExitDone : kExitSomeFailed;
}

int ListJournals(Console& console) {
  const std::optional<attrib::JournalStore> store = attrib::JournalStore::AtDefaultPlace();
  const auto listings = store ? store->List() : std::vector<attrib::JournalListing>{};
  if (listings.empty()) {
    console.out << "no journals\n";
    return kExitDone;
  }
  for (const auto& listing : listings) {
    const char* state = listing.beingWritten ? "being written"
                        : listing.header.state == attrib::JournalState::kUndone  ? "undone"
                        : listing.header.state == attrib::JournalState::kWriting ? "cut short"
                                                                                 : "can be undone";
    console.out << attrib::LocalTimeText(listing.header.time) << "  " << listing.records
                << " changed  " << AttributeLetters(listing.header.mask) << "  " << state << "  "
                << fs::EscapedText(attrib::TargetOf(listing.header)) << "  "
                << fs::EscapedText(listing.path.native()) << '\n';
  }
  return kExitDone;
}

}  // namespace

int RunCommand(const Options& options, Console& console) {
  switch (options.command) {
    case Command::kVersion:
      console.out << "lumaveil-cli " << LUMAVEIL_VERSION << '\n';
      return kExitDone;
    case Command::kHelp:
      console.out << kUsage;
      return kExitDone;
    case Command::kUndo: return Undo(options, console);
    case Command::kListJournals: return ListJournals(console);
    case Command::kPass:
    case Command::kCheckDecoys: break;
  }
  return RunPasses(options, console);
}

}  // namespace lumaveil::cli
