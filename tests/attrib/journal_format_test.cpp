// The journal's bytes: records come back whole, and a journal cut or damaged anywhere keeps
// every record before the damage.
#include "attrib/journal_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_file_system.h"
#include "journal_test_records.h"

namespace lumaveil::attrib {
namespace {

using testing::Encoded;
using testing::Folders;
using testing::Native;
using testing::NamesOf;
using testing::TestRecord;

// Round trip through one encoder: the first two records share the folder chain a then b with ids 1
// and 2, the third names a alone, and one name holds a newline and a 0x7f byte. The header's state
// is never set here, yet it is expected to read back as kWriting.
TEST(JournalFormat, RecordsComeBackWhole) {
  JournalHeader header;
  header.nativeTarget = Native("/media/stick");
  header.time = 1700000000;
  header.mask = 0x20;
  std::string bytes = EncodeHeader(header);
  RecordEncoder encoder;
  const std::vector<TestRecord> records = {
      {{Native("a"), Native("b")}, {1, 2}, Native("x\n\x7f"), false, {0x07, 0640}, 0x20},
      {{Native("a"), Native("b")}, {1, 2}, Native("y"), false, {0x02, 0}, 0x20},
      {{Native("a")}, {1}, Native("b"), true, {0x12, 0755}, 0x20},
      {{Native("c")}, {3}, Native("z"), false, {0x80, 0444}, 0x20},
  };
  for (const auto& record : records) bytes += Encoded(encoder, record);

  const JournalReadResult read = DecodeJournal(bytes);

  ASSERT_TRUE(read.contents);
  EXPECT_FALSE(read.contents->cutShort);
  EXPECT_EQ(read.contents->header.nativeTarget, header.nativeTarget);
  EXPECT_EQ(read.contents->header.time, header.time);
  EXPECT_EQ(read.contents->header.state, JournalState::kWriting);
  ASSERT_EQ(read.contents->records.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const JournalRecord& got = read.contents->records[i];
    // NamesOf walks parent links from the record's folder until it reaches depth 0, putting each
    // name in front, so the result compares root-first with the folders the record was written
    // with.
    EXPECT_EQ(NamesOf(*read.contents, got.folder), records[i].folders) << i;
    EXPECT_EQ(got.name, records[i].name) << i;
    EXPECT_EQ(got.isFolder, records[i].isFolder) << i;
    EXPECT_EQ(got.before, records[i].before) << i;
    EXPECT_EQ(got.mask, records[i].mask) << i;
  }
}

// With ids 1, 2, 3 and so on, every folder is a distinct one: kJournalMostFolders of them encode,
// and one more makes EncodeInto return false.
TEST(JournalFormat, ARecordNamesAtMost65535Folders) {
  RecordEncoder encoder;
  std::vector<fs::NativeName> folders(kJournalMostFolders, Native("d"));
  std::vector<std::uint64_t> ids(folders.size());
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = i + 1;
  const fs::NativeName name = Native("f");
  std::string out;
  EXPECT_TRUE(encoder.EncodeInto(out, {Folders(folders, ids), name}, false, {2, 0}, 0));
  folders.push_back(Native("d"));
  ids.push_back(ids.size() + 1);
  EXPECT_FALSE(encoder.EncodeInto(out, {Folders(folders, ids), name}, false, {2, 0}, 0));
}

TEST(JournalFormat, AJournalCutAnywhereKeepsEveryRecordBeforeTheCut) {
  JournalHeader header;
  header.driveFormTarget = "E:\\";
  const std::string head = EncodeHeader(header);
  RecordEncoder encoder;
  const std::string first = Encoded(encoder, {{Native("d")}, {1}, Native("one"), false, {2, 0}, 0});
  const std::string second = Encoded(encoder, {{Native("d")}, {1}, Native("two"), false, {4, 0}, 0});
  const std::string whole = head + first + second;

  // Every cut from the end of the header to one byte short of the whole journal must still decode
  // to contents.
  for (std::size_t cut = head.size(); cut < whole.size(); ++cut) {
    const JournalReadResult read = DecodeJournal(std::string_view(whole).substr(0, cut));
    ASSERT_TRUE(read.contents) << cut;
    // Worked cases: a cut exactly at the header's end gives 0 records and is not cut short; a cut
    // inside the first record gives 0 and is cut short; a cut exactly after the first record gives
    // 1 and is not cut short; a cut inside the second gives 1 and is cut short.
    const std::size_t complete = cut >= head.size() + first.size() ? 1 : 0;
    EXPECT_EQ(read.contents->records.size(), complete) << cut;
    EXPECT_EQ(read.contents->cutShort, cut != head.size() + first.size() && cut != head.size())
        << cut;
  }
  // Zeros after the last record are space reserved ahead, unless something follows them.
  const JournalReadResult reserved = DecodeJournal(whole + std::string(4096, '\0'));
  EXPECT_EQ(reserved.contents->records.size(), 2u);
  EXPECT_FALSE(reserved.contents->cutShort);
  // Eight zeros followed by a byte are not trailing reserve, so the read keeps both records but
  // reports itself cut short.
  const JournalReadResult junk = DecodeJournal(whole + std::string(8, '\0') + "x");
  EXPECT_EQ(junk.contents->records.size(), 2u);
  EXPECT_TRUE(junk.contents->cutShort);
  std::string damaged = whole;
  damaged[damaged.size() - 6] ^= 0x01;  // inside the second record's payload
  // The damaged second record is dropped and the first one before it is kept.
  EXPECT_EQ(DecodeJournal(damaged).contents->records.size(), 1u);
  // Unlike a cut or damaged journal, bytes that are not a journal at all give no contents.
  EXPECT_FALSE(DecodeJournal("not a journal").contents);
}

}  // namespace
}  // namespace lumaveil::attrib
