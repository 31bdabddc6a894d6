// Undo Last Scan as both windows run it: which journal is offered, the question, the undo run
// like a pass (controls locked, the count shown, Stop heard), on a real folder, and the click's
// steps around the window's box and thread.
#include "ui/common/undo_run.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <fstream>
#include <random>

#include "../../attrib/recording_host.h"
#include "attrib/attribute_pass.h"
#include "attrib/outcome_text.h"
#include "platform/fs/native_folder.h"

namespace lumaveil::ui {
namespace {

using Lines = std::vector<std::string>;

// Each test gets a fresh temp root holding a target folder with two files, a and b, and a journal
// store. TearDown removes the root and ignores any error.
class UndoRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_ / "target");
    for (const char* name : {"a", "b"}) std::ofstream(root_ / "target" / name) << "x";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // A pass of Hidden over the target, journaled in the store.
  void Pass() {
    host_.ticked = {false, false, true, false};
    // The writer is the pass's observer, so each change is journaled. Finish ends the journal
    // before NewestUndo reads it.
    auto writer = store_.BeginOnNative(Target());
    attrib::PassInputs inputs = attrib::testing::InputsFrom(
        host_, fs::OpenNativeFolder(Target()).folder, "X:\\T");
    inputs.observer = writer.get();
    std::int32_t count = 0;
    attrib::ScanFolder(std::move(inputs), host_, count);
    writer->Finish();
    // The pass's own log lines are dropped, so each expected log holds the undo alone.
    log_.clear();
  }
  fs::NativeName Target() const { return (root_ / "target").native(); }

  const std::filesystem::path root_ = std::filesystem::temp_directory_path() /
      ("lumaveil-undo-" + std::to_string(std::random_device()()));
  attrib::JournalStore store_{root_ / "journal"};
  std::unique_ptr<fs::FileSystem> file_system_ = fs::CreateFileSystem();
  Lines log_;
  attrib::testing::RecordingHost host_{log_};
  FailureList failures_;
};

TEST_F(UndoRunTest, TheNewestPassIsOfferedNamedAndUndoneLikeAPass) {
  EXPECT_FALSE(NewestUndo(store_)) << "no journal yet";
  Pass();
  const std::optional<UndoOffer> offer = NewestUndo(store_);
  ASSERT_TRUE(offer);
  // Two changes are the files a and b; the target folder itself is not among them.
  EXPECT_EQ(offer->changes, 2u);
  const std::string folder = fs::EscapedText(Target());
  EXPECT_EQ(UndoQuestion(*offer),
            "Undo the scan of " + folder + " of " + attrib::LocalTimeText(offer->header.time) +
                "?\n\nIts journal holds 2 changes: each entry gets back the attributes it had "
                "before, unless it was changed since.");

  const OutcomeLine line = RunUndo(*offer, *file_system_, host_, failures_);

  EXPECT_EQ(line.text, "Undone: 2 restored.");
  EXPECT_EQ(line.tone, OutcomeTone::kAllRight);
  // The undo runs like a pass. Scan and the four boxes are locked and the stop flag is cleared.
  // Each of the two entries gets a count and an events turn, then one more events turn follows.
  // Finally the flag is raised and every control is unlocked.
  EXPECT_EQ(log_, (Lines{"disable Scan", "disable box 0", "disable box 1", "disable box 2",
                         "disable box 3", "clear StopFlag", "count : 1", "events", "count : 2",
                         "events", "events", "raise StopFlag", "enable Scan", "enable box 0",
                         "enable box 1", "enable box 2", "enable box 3"}));
  EXPECT_FALSE(NewestUndo(store_)) << "an undone pass is not offered again";
}

TEST_F(UndoRunTest, StopEndsTheUndoAndLeavesTheRestToUndoLater) {
  Pass();
  // Stop is raised at the undo's first events turn, which, as the expected text shows, leaves
  // nothing restored.
  host_.onEvents = [&] { host_.stopRequested = true; };
  const OutcomeLine line = RunUndo(*NewestUndo(store_), *file_system_, host_, failures_);
  EXPECT_EQ(line.text, "Undo stopped: 0 restored. Ctrl+Z undoes the rest.");
  EXPECT_EQ(line.tone, OutcomeTone::kStopped);
  EXPECT_TRUE(host_.stopRequested) << "raised after, as after a pass";
  EXPECT_TRUE(host_.scanEnabled);

  host_.onEvents = nullptr;
  // The stopped undo leaves its journal, so the same pass is offered again and a second run
  // restores both files.
  const std::optional<UndoOffer> again = NewestUndo(store_);
  ASSERT_TRUE(again);
  EXPECT_EQ(RunUndo(*again, *file_system_, host_, failures_).text, "Undone: 2 restored.");
}

TEST_F(UndoRunTest, AFileThatIsNoJournalIsNotOffered) {
  Pass();
  // Named as the newest journal, but anything at all inside.
  std::ofstream(root_ / "journal" / "99991231T235959Z-0001.lmvj") << "not a journal";
  // A file under the newest journal's name that holds no journal is not passed over for the older
  // real one: nothing is offered at all.
  EXPECT_FALSE(NewestUndo(store_));
}

#ifndef _WIN32
TEST_F(UndoRunTest, AJournalOthersMayRewriteOrThatIsNoFileIsNotOffered) {
  Pass();
  const std::filesystem::path journal = NewestUndo(store_)->journal;
  std::filesystem::permissions(journal, std::filesystem::perms::others_write,
                               std::filesystem::perm_options::add);
  EXPECT_FALSE(NewestUndo(store_)) << "its undo would refuse it";
  std::filesystem::remove(journal);
  // A FIFO by the newest journal's name: never opened, or the window would hang on it.
  ASSERT_EQ(mkfifo(journal.c_str(), 0600), 0);
  // NewestUndo must not open the FIFO, since opening one for reading blocks until some process
  // opens it for writing.
  EXPECT_FALSE(NewestUndo(store_));
}
#endif

// A second scan with only the fourth box ticked changes both files after the journal was written.
// Each file then differs from what the undo expects to find.
TEST_F(UndoRunTest, AnEntryChangedSinceThePassIsListedAndLeftAlone) {
  Pass();
  // A separate host keeps host_'s ticks while sharing log_. This scan gets no journal writer, so
  // the undo still offered is the first pass's.
  attrib::testing::RecordingHost systemOnly(log_);
  systemOnly.ticked = {false, false, false, true};
  std::int32_t count = 0;
  attrib::ScanFolder(attrib::testing::InputsFrom(
                         systemOnly, fs::OpenNativeFolder(Target()).folder, "X:\\T"),
                     systemOnly, count);

  const OutcomeLine line = RunUndo(*NewestUndo(store_), *file_system_, host_, failures_);

  EXPECT_EQ(line.text, "Undone: 0 restored, 2 left alone (changed since the scan).");
  ASSERT_EQ(failures_.Entries().size(), 2u);
  EXPECT_EQ(failures_.Entries()[0].reason, "left alone, changed since the scan");
  // Each left-alone entry appears in the line's report as its path followed by its reason.
  EXPECT_NE(line.report.find(failures_.Entries()[0].path + ": left alone"), std::string::npos);
}

// The window's hooks only record steps. ask keeps the question's first 16 characters and answers
// with yes, and run carries the undo through closing as a pass.
TEST_F(UndoRunTest, AClickAsksOnlyWhenSomethingCanBeUndoneAndUndoesOnYes) {
  const std::optional<attrib::JournalStore> journals{store_};
  PassClosing closing;
  Lines steps;
  bool yes = false;
  const UndoWindow window{
      .ask = [&](const std::string& question) {
        steps.push_back(question.substr(0, 16));
        return yes;
      },
      .offer = [&](bool offered) { steps.push_back(offered ? "offer" : "grey"); },
      .run = [&](const std::function<void()>& undo) { closing.RunScan(undo, [] {}); return true; },
      .show = [&](const OutcomeLine& line) { steps.push_back(line.text); }};
  const auto click = [&] {
    steps.clear();
    UndoLastScan(closing, journals, *file_system_, host_, failures_, window);
    return steps;
  };
  // With no journal, the click only greys the action and asks nothing.
  EXPECT_EQ(click(), Lines{"grey"}) << "nothing to undo: nothing asked";
  Pass();
  EXPECT_TRUE(UndoOffered(closing, journals));
  // While closing runs a pass, the click does nothing at all, not even greying.
  closing.RunScan([&] { EXPECT_EQ(click(), Lines{}) << "while a pass runs"; }, [] {});
  EXPECT_EQ(click(), Lines{"Undo the scan of"}) << "No leaves everything";
  yes = true;
  // On Yes, the action is greyed before the undo runs and the outcome is shown. It is then greyed
  // again, since the undone pass is no longer offered.
  EXPECT_EQ(click(), (Lines{"Undo the scan of", "grey", "Undone: 2 restored.", "grey"}));
}

}  // namespace
}  // namespace lumaveil::ui
