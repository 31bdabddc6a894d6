// The outcome line of both windows: what it says of a pass and of an undo, how it looks, and
// the report behind it with the failed entries.
#include "ui/common/outcome_line.h"

#include <gtest/gtest.h>

namespace lumaveil::ui {
namespace {

// The pass built here opened D:\stick and journaled exactly as many entries as were changed, with
// the journal complete, so undo is offered unless a test changes these.
attrib::PassEnd Pass(attrib::EntryTally files, attrib::EntryTally folders) {
  attrib::PassEnd end;
  end.target = "D:\\stick";
  end.outcome.targetOpened = true;
  end.outcome.files = files;
  end.outcome.folders = folders;
  end.journaled = files.changed + folders.changed;
  end.journalComplete = true;
  return end;
}

TEST(OutcomeLineTest, APassThatWentWellSaysWhatChangedAndThatItCanBeUndone) {
  // Tallies read changed, already right, failed, left alone, as the report lines show. {5,2,0,0}
  // and {1,0,0,0} give "5 files and 1 folder changed, 2 already right" (2 + 0), with "folder" in
  // the singular.
  const OutcomeLine line = PassOutcomeLine(Pass({5, 2, 0, 0}, {1, 0, 0, 0}), FailureList());
  EXPECT_EQ(line.text, "5 files and 1 folder changed, 2 already right. Ctrl+Z undoes it.");
  EXPECT_EQ(line.tone, OutcomeTone::kAllRight);
  EXPECT_EQ(line.report, line.text + "\n"
                         "Files: 5 changed, 2 already right, 0 failed, 0 left alone\n"
                         "Folders: 1 changed, 0 already right, 0 failed, 0 left alone\n");
}

TEST(OutcomeLineTest, FailuresUnreadFoldersAndAStopShowInWordsAndTone) {
  FailureList failures;
  failures.Add("D:\\stick\\stuck", "cannot change: access denied");
  // One file changed, one failed and two left alone. Together with the failed listing and the
  // stop, this leads the text with "Stopped:" and puts the failure entry into the report.
  attrib::PassEnd end = Pass({1, 0, 1, 2}, {0, 0, 0, 0});
  end.outcome.failedListings = 1;
  end.outcome.stopped = true;
  const OutcomeLine line = PassOutcomeLine(end, failures);
  EXPECT_EQ(line.text,
            "Stopped: 1 file and 0 folders changed, 1 could not be changed, 2 left alone, "
            "1 folder could not be read. Ctrl+Z undoes it.");
  EXPECT_EQ(line.tone, OutcomeTone::kFailed) << "a failure outweighs the stop";
  EXPECT_NE(line.report.find("1 folder could not be listed\n"), std::string::npos);
  EXPECT_NE(line.report.find("Stopped before the end of D:\\stick\n"), std::string::npos);
  EXPECT_NE(line.report.find("\nD:\\stick\\stuck: cannot change: access denied\n"),
            std::string::npos)
      << line.report;

  // With no failures and no unread folders left, only the stop decides the tone.
  end.outcome.files.failed = 0;
  end.outcome.failedListings = 0;
  EXPECT_EQ(PassOutcomeLine(end, FailureList()).tone, OutcomeTone::kStopped);
}

TEST(OutcomeLineTest, WhatTheJournalCouldNotKeepIsNotOfferedAsUndoable) {
  attrib::PassEnd end = Pass({4, 0, 0, 0}, {0, 0, 0, 0});
  // With nothing journaled, the text says the pass cannot be undone. With 3 of the 4 changes
  // journaled, only those 3 are offered.
  end.journaled = 0;
  end.journalComplete = false;
  EXPECT_EQ(PassOutcomeLine(end, FailureList()).text,
            "4 files and 0 folders changed. The journal could not be kept: it cannot be "
            "undone.");
  end.journaled = 3;
  EXPECT_EQ(PassOutcomeLine(end, FailureList()).text,
            "4 files and 0 folders changed. The journal could not be kept: Ctrl+Z undoes "
            "only the first 3 changes.");
  // Nothing changed: already right counts both kinds, 4 + 1 = 5, and no undo is offered.
  end = Pass({0, 4, 0, 0}, {0, 1, 0, 0});
  EXPECT_EQ(PassOutcomeLine(end, FailureList()).text,
            "0 files and 0 folders changed, 5 already right.")
      << "nothing to undo, nothing offered";
}

TEST(OutcomeLineTest, APassThatCouldNotBeginSaysWhy) {
  attrib::PassEnd end;
  end.target = "Z:\\nonexistent";
  // An open error means nothing was scanned, and the text names the target and the failure.
  end.openError = {fs::Failure::kNotFound, 0};
  const OutcomeLine line = PassOutcomeLine(end, FailureList());
  EXPECT_EQ(line.text, "Nothing scanned: cannot open Z:\\nonexistent: no such folder");
  EXPECT_EQ(line.tone, OutcomeTone::kFailed);
}

TEST(OutcomeLineTest, AnUndoSaysWhatItRestoredAndWhatItLeftAlone) {
  attrib::UndoOutcome outcome;
  outcome.status = attrib::UndoStatus::kDone;
  outcome.restored = 3;
  outcome.alreadyBack = 1;
  EXPECT_EQ(UndoOutcomeLine(outcome, "j", FailureList()).text,
            "Undone: 3 restored, 1 already as before.");
  EXPECT_EQ(UndoOutcomeLine(outcome, "j", FailureList()).tone, OutcomeTone::kAllRight);

  // Entries changed since the scan are left alone, which lowers the tone to kStopped.
  outcome.changedSince = 2;
  FailureList failures;
  failures.Add("D:\\stick\\a", "left alone, changed since the scan");
  const OutcomeLine left = UndoOutcomeLine(outcome, "j", failures);
  EXPECT_EQ(left.text,
            "Undone: 3 restored, 1 already as before, 2 left alone (changed since the scan).");
  EXPECT_EQ(left.tone, OutcomeTone::kStopped);
  EXPECT_NE(left.report.find("Restored 3, already as before 1, left alone (changed since the "
                             "pass) 2, failed 0\n"),
            std::string::npos)
      << left.report;
  EXPECT_NE(left.report.find("D:\\stick\\a: left alone, changed since the scan\n"),
            std::string::npos);

  // One failure with a stopped status gives "Undo stopped", offers Ctrl+Z for the rest, and makes
  // the tone kFailed.
  outcome.failed = 1;
  outcome.status = attrib::UndoStatus::kStopped;
  const OutcomeLine stopped = UndoOutcomeLine(outcome, "j", FailureList());
  EXPECT_EQ(stopped.text,
            "Undo stopped: 3 restored, 1 already as before, 2 left alone (changed since the "
            "scan), 1 could not be restored. Ctrl+Z undoes the rest.");
  EXPECT_EQ(stopped.tone, OutcomeTone::kFailed);
}

TEST(OutcomeLineTest, AnUndoThatCouldNotBeginSaysWhy) {
  attrib::UndoOutcome outcome;
  outcome.status = attrib::UndoStatus::kBeingWritten;
  // The journal's name, here "journal", is inserted as given into the refusal.
  const OutcomeLine line = UndoOutcomeLine(outcome, "journal", FailureList());
  EXPECT_EQ(line.text, "Nothing undone: a pass is still writing the journal journal: undo it "
                       "once that pass has ended");
  EXPECT_EQ(line.tone, OutcomeTone::kFailed);

  // A journal the undo does not trust, or a folder that is no longer the one the pass changed,
  // is refused in the command line's words.
  outcome.status = attrib::UndoStatus::kTargetIsALink;
  outcome.header.driveFormTarget = "D:\\stick";
  EXPECT_EQ(UndoOutcomeLine(outcome, "journal", FailureList()).text,
            "Nothing undone: refusing to undo in D:\\stick: it is a link now, not the folder the "
            "pass changed");
  outcome.status = attrib::UndoStatus::kNotYours;
  outcome.journalProblem = fs::OwnFileProblem::kOthersCanWrite;
  EXPECT_EQ(UndoOutcomeLine(outcome, "journal", FailureList()).text,
            "Nothing undone: refusing to undo from journal: other users may write it, and only "
            "a journal of your own, in a folder of your own that nobody else may write, is used");
}

TEST(FailureListTest, KeepsTheFirstEntriesAndCountsTheRest) {
  FailureList failures;
  // kKept + 2 entries are added. The first kKept are kept, and the last line of the text, "and 2
  // more, not listed\n", is 23 characters long. Clear empties both the entries and the text.
  for (std::size_t i = 0; i < FailureList::kKept + 2; ++i) failures.Add("p", "r");
  EXPECT_EQ(failures.Entries().size(), FailureList::kKept);
  EXPECT_EQ(failures.NotKept(), 2u);
  EXPECT_NE(failures.Text().find("p: r\n"), std::string::npos);
  EXPECT_EQ(failures.Text().substr(failures.Text().size() - 23), "and 2 more, not listed\n");
  failures.Clear();
  EXPECT_TRUE(failures.Text().empty());
}

}  // namespace
}  // namespace lumaveil::ui
