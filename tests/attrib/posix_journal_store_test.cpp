// The journal folder on Linux: made for the user alone, never used through a link, and a pass
// told when its journal was removed under it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "attrib/journal_store.h"
#include "tests/platform/fs/posix_fs_test_support.h"

namespace lumaveil::attrib {
namespace {

using fs::testing::ModeOf;
using fs::testing::ScratchFolder;

// One pass's journal with one record; the writer, to ask what became of it.
std::unique_ptr<JournalWriter> Write(const JournalStore& store) {
  auto writer = store.BeginOnNative("/T");
  const std::vector<PlaceFolder> none;
  writer->BeforeWrite({none, "entry"}, false, {2, 0644}, 0);
  return writer;
}

TEST(PosixJournalStore, TheFolderIsMadeForTheUserAlone) {
  ScratchFolder scratch;
  const std::string folder = scratch / "state/lumaveil/journal";
  Write(JournalStore(folder))->Finish();
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(JournalStore(folder).Journals().size(), 1u);
}

TEST(PosixJournalStore, AFolderThatIsALinkGetsNoJournalAndLosesNothing) {
  ScratchFolder scratch;
  const std::string elsewhere = scratch / "elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  // Files with the store's own names, more than it keeps.
  for (int i = 1; i <= 25; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "/20200101T000000Z-%04d.lmvj", i);
    std::ofstream(elsewhere + name) << "not a journal";
  }
  const std::string folder = scratch / "journal";
  ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
  auto writer = Write(JournalStore(folder));
  PassOutcome outcome;
  outcome.files.changed = 1;

  writer->FinishPass(outcome);

  EXPECT_FALSE(writer->Complete());
  EXPECT_TRUE(outcome.journalIncomplete);
  EXPECT_EQ(JournalStore(elsewhere).Journals().size(), 25u);
}

TEST(PosixJournalStore, AFolderOthersMayWriteGetsNoJournal) {
  ScratchFolder scratch;
  const std::string folder = scratch / "journal";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  auto writer = Write(JournalStore(folder));
  writer->Finish();
  EXPECT_FALSE(writer->Complete());
  EXPECT_TRUE(JournalStore(folder).Journals().empty());
}

TEST(PosixJournalStore, AJournalRemovedDuringItsPassIsReportedLost) {
  ScratchFolder scratch;
  const JournalStore store(scratch / "journal");
  auto writer = Write(store);
  ASSERT_TRUE(writer->Path());
  ASSERT_EQ(unlink(writer->Path()->c_str()), 0);
  PassOutcome outcome;
  outcome.targetOpened = true;
  outcome.files.changed = 1;

  writer->FinishPass(outcome);

  EXPECT_TRUE(outcome.journalIncomplete);
  EXPECT_EQ(writer->Records(), 0u);
  EXPECT_TRUE(outcome.AllRight()) << "the changes themselves are right";
}

}  // namespace
}  // namespace lumaveil::attrib
