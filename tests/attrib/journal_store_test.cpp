// Where journals are kept: one per pass that changed something, the newest twenty, each record
// in the file as it is written, and a journal that does not say which folder it was refused.
#include "attrib/journal_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "attrib/journal_format.h"
#include "attrib/journal_undo.h"
#include "fake_file_system.h"
#include "journal_test_records.h"
#include "silent_undo.h"

namespace lumaveil::attrib {
namespace {

using testing::Encoded;
using testing::Native;
using testing::SilentUndo;

// Each test gets its own folder under the system temp directory, named with a random number, so
// runs do not see each other's journals; the folder is not made here, only by the store or by a
// test.
class JournalStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() /
              ("lumaveil-journal-test-" + std::to_string(random()));
  }
  void TearDown() override {
    std::error_code error;
    // The error_code overload does not throw, so a test whose store never made the folder still
    // tears down.
    std::filesystem::remove_all(folder_, error);
  }
  // One pass's journal with `records` records.
  void Write(const JournalStore& store, int records) {
    // Writes `records` records, all with no folders, so the entry sits directly below the target,
    // and then finishes; with 0 records no journal is kept.
    auto writer = store.BeginOnDriveForm("C:\\");
    std::vector<PlaceFolder> none;
    const fs::NativeName name = Native("entry");
    for (int i = 0; i < records; ++i) writer->BeforeWrite({none, name}, false, {2, 0}, 0);
    writer->Finish();
  }
  std::filesystem::path folder_;
};

TEST_F(JournalStoreTest, APassThatChangesNothingLeavesNoJournal) {
  JournalStore store(folder_);
  Write(store, 0);
  EXPECT_TRUE(store.Journals().empty());
}

TEST_F(JournalStoreTest, TheNewestTwentyAreKeptNewestFirst) {
  JournalStore store(folder_);
  // Each pass writes as many records as its number, so the record count identifies the pass: the
  // newest kept holds 22 and the oldest 3, which means passes 1 and 2 were pruned.
  for (int pass = 1; pass <= 22; ++pass) Write(store, pass);

  const std::vector<JournalListing> listings = store.List();

  ASSERT_EQ(listings.size(), kJournalsKept);
  EXPECT_EQ(listings.front().records, 22u);
  EXPECT_EQ(listings.back().records, 3u);
  EXPECT_EQ(listings.front().header.state, JournalState::kFinished);
}

TEST_F(JournalStoreTest, AJournalStopsAtTheCapAndSaysItIsIncomplete) {
  // The second argument caps each journal at 4096 bytes.
  JournalStore store(folder_, 4096);
  auto writer = store.BeginOnDriveForm("C:\\");
  std::vector<PlaceFolder> none;
  const fs::NativeName name = Native("entry");
  // BeforeWrite keeps returning true after the cap is reached, so a full journal never holds a
  // write back.
  for (int i = 0; i < 1000; ++i) {
    // Writes go on whatever becomes of the journal.
    EXPECT_TRUE(writer->BeforeWrite({none, name}, false, {2, 0}, 0));
  }
  writer->Finish();

  // A journal stopped at the cap reports itself incomplete, and its header stays kWriting even
  // after Finish, so a reader can tell it is not whole.
  EXPECT_FALSE(writer->Complete());
  EXPECT_GT(writer->Records(), 0u);
  EXPECT_LT(writer->Records(), 1000u);
  EXPECT_LE(std::filesystem::file_size(*writer->Path()), 4096u);
  EXPECT_EQ(store.List().front().header.state, JournalState::kWriting);
}

TEST_F(JournalStoreTest, EachRecordIsInTheFileAsItIsWrittenAndNoUndoStartsBeforeTheEnd) {
  JournalStore store(folder_);
  auto writer = store.BeginOnDriveForm("C:\\");
  std::vector<PlaceFolder> none;
  for (int i = 0; i < 3000; ++i) {
    writer->BeforeWrite({none, Native("entry" + std::to_string(i))}, false, {2, 0}, 0);
  }
  // What another process would read now, the pass still running.
  const fs::OwnFileRead during = ReadJournalFile(*writer->Path());
  ASSERT_EQ(during.problem, fs::OwnFileProblem::kNone);
  const JournalReadResult read = DecodeJournal(during.bytes);
  ASSERT_TRUE(read.contents);
  EXPECT_EQ(read.contents->records.size(), 3000u);
  EXPECT_EQ(read.contents->records.back().name, Native("entry2999"));
  // Not cut short: whatever the writer has reserved past the last record does not count as damage.
  EXPECT_FALSE(read.contents->cutShort);
  ASSERT_EQ(store.List().size(), 1u);
  EXPECT_TRUE(store.List().front().beingWritten);
  auto fileSystem = fs::CreateFileSystem();
  SilentUndo silent;
  // Undo is refused while the store lists the journal as being written.
  EXPECT_EQ(UndoJournal(*writer->Path(), *fileSystem, silent).status, UndoStatus::kBeingWritten);

  writer->Finish();
  EXPECT_FALSE(store.List().front().beingWritten);
  EXPECT_EQ(store.List().front().header.state, JournalState::kFinished);
  // Nothing reserved ahead is left behind: the file ends with its last record.
  const fs::OwnFileRead after = ReadJournalFile(*writer->Path());
  ASSERT_EQ(after.problem, fs::OwnFileProblem::kNone);
  const JournalReadResult finished = DecodeJournal(after.bytes);
  ASSERT_TRUE(finished.contents);
  // Rebuilds the expected size from the header plus each record encoded again with no folders, as
  // every record here was written.
  std::size_t size = EncodeHeader(finished.contents->header).size();
  RecordEncoder encoder;
  for (const JournalRecord& record : finished.contents->records) {
    size += Encoded(encoder, {{}, {}, record.name, record.isFolder, record.before, record.mask})
                .size();
  }
  EXPECT_EQ(finished.contents->records.size(), 3000u);
  // An equal size shows that Finish left nothing after the last record.
  EXPECT_EQ(after.bytes.size(), size);
}

TEST_F(JournalStoreTest, AJournalThatCannotBeMadeLetsThePassGoOn) {
  std::filesystem::create_directories(folder_);
  std::ofstream(folder_ / "file") << "x";
  // Nothing can be created below a regular file, so this store can never make its folder.
  JournalStore store(folder_ / "file" / "journal");  // below a file: never a folder
  auto writer = store.BeginOnDriveForm("C:\\");
  std::vector<PlaceFolder> none;
  const fs::NativeName name = Native("entry");
  // The pass goes on even with no journal: the write is allowed, but nothing is recorded and the
  // journal is not complete.
  EXPECT_TRUE(writer->BeforeWrite({none, name}, false, {2, 0}, 0));
  writer->Finish();
  EXPECT_FALSE(writer->Complete());
  EXPECT_EQ(writer->Records(), 0u);
}

TEST_F(JournalStoreTest, AJournalAPassStillWritesOutlivesTwentyPassesThatPrune) {
  JournalStore store(folder_);
  // Held open across twenty more passes, each of which prunes its store down to twenty journals.
  auto held = store.BeginOnDriveForm("C:\\");
  std::vector<PlaceFolder> none;
  held->BeforeWrite({none, Native("entry")}, false, {2, 0}, 0);
  ASSERT_TRUE(held->Path());
  for (int pass = 1; pass <= 20; ++pass) Write(store, 1);
  PassOutcome outcome;
  outcome.files.changed = 1;

  held->FinishPass(outcome);

  EXPECT_TRUE(std::filesystem::exists(*held->Path()));
  EXPECT_TRUE(held->Complete());
  EXPECT_FALSE(outcome.journalIncomplete);
  // At most the twenty kept journals plus the held one.
  EXPECT_LE(store.Journals().size(), kJournalsKept + 1);
}

TEST_F(JournalStoreTest, OnlyFilesNamedAsTheStoreNamesThemArePruned) {
  std::filesystem::create_directories(folder_);
  // Each name is close to the store's own names but not one of them: a plain name, one without the
  // dash and counter, one with an extra extension, and one with a letter among the digits.
  const std::vector<std::string> others = {"notes.lmvj", "20260101T000000Z.lmvj",
                                           "20260101T000000Z-0001.lmvj.bak",
                                           "2026010xT000000Z-0001.lmvj"};
  for (const std::string& name : others) std::ofstream(folder_ / name) << "x";
  JournalStore store(folder_);

  for (int pass = 1; pass <= 25; ++pass) Write(store, 1);

  // Twenty-five passes leave exactly kJournalsKept of the store's own journals, and none of the
  // look-alikes is removed.
  EXPECT_EQ(store.Journals().size(), kJournalsKept);
  for (const std::string& name : others) EXPECT_TRUE(std::filesystem::exists(folder_ / name)) << name;
}

TEST_F(JournalStoreTest, AJournalThatDoesNotSayWhichFolderItWasIsReadAndRefused) {
  JournalHeader header;
  header.driveFormTarget = "C:\\";
  header.targetIdentity = fs::FolderIdentity{1, 2, 3};
  RecordEncoder encoder;
  const std::string current =
      EncodeHeader(header) + Encoded(encoder, {{}, {}, Native("entry"), false, {2, 0}, 0});
  // The first version: the same fixed fields, no identity after them.
  constexpr std::size_t kFixed = 32, kIdentity = 25;
  // Keeps the first kFixed bytes, drops the kIdentity bytes after them, and keeps the rest,
  // including the record.
  std::string first = current.substr(0, kFixed) + current.substr(kFixed + kIdentity);
  // Byte 4 is set to 1 so that DecodeJournal takes the spliced bytes as the first version.
  first[4] = 1;
  const JournalReadResult read = DecodeJournal(first);
  ASSERT_TRUE(read.contents);
  // The old form still decodes, with no identity and its record intact; the current form carries
  // the identity through.
  EXPECT_FALSE(read.contents->header.targetIdentity);
  EXPECT_EQ(read.contents->records.size(), 1u);
  EXPECT_EQ(DecodeJournal(current).contents->header.targetIdentity, header.targetIdentity);
  std::filesystem::create_directories(folder_);
  const std::filesystem::path journal = folder_ / "20260101T000000Z-0001.lmvj";
  std::ofstream(journal, std::ios::binary) << first;
  auto fileSystem = fs::CreateFileSystem();
  SilentUndo silent;

  // Reading the old journal works, but undoing it is refused because it cannot say which folder it
  // was.
  EXPECT_EQ(UndoJournal(journal, *fileSystem, silent).status, UndoStatus::kNoIdentity);
}

}  // namespace
}  // namespace lumaveil::attrib
