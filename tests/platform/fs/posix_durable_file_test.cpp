// The journal's file: a long run of appends keeps only the last stretch mapped, and every byte
// still lands where it belongs, whether written through the mapping or beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/fs/durable_file.h"
#include "tests/platform/fs/posix_fs_test_support.h"

namespace lumaveil::fs {
namespace {

using testing::ScratchFolder;

// The file pages this process has mapped and resident, in KiB (a file on tmpfs counts as
// shared memory).
long MappedFileKib() {
  std::ifstream status("/proc/self/status");
  long total = 0;
  for (std::string line; std::getline(status, line);) {
    std::istringstream words(line);
    std::string key;
    long kib = 0;
    if (words >> key >> kib && (key == "RssFile:" || key == "RssShmem:")) total += kib;
  }
  return total;
}

// Piece `i` of the file: 4 KiB that say which piece they are.
std::string Piece(std::uint32_t i) {
  std::string piece(4096, static_cast<char>('a' + i % 26));
  for (int b = 0; b < 4; ++b) piece[b] = static_cast<char>(i >> (8 * b));
  return piece;
}

TEST(PosixDurableFile, AManyMegabyteFileKeepsOnlyItsLastStretchMappedAndEveryByte) {
  const ScratchFolder scratch;
  ASSERT_FALSE(scratch.path().empty());
  const std::string path = scratch.path() + "/journal";
  constexpr std::uint32_t kPieces = 64 * 256;  // 64 MiB
  std::unique_ptr<DurableFile> file = DurableFile::Create(path);
  ASSERT_NE(file, nullptr);
  const long before = MappedFileKib();
  long most = before;
  for (std::uint32_t i = 0; i < kPieces; ++i) {
    const std::string piece = Piece(i);
    ASSERT_TRUE(file->Append(piece.data(), piece.size())) << i;
    if (i % 256 == 0) most = std::max(most, MappedFileKib());
  }
  // One reservation step (4 MiB) and its neighbours at most, never the 64 MiB written.
  EXPECT_LT(most - before, 12 * 1024);
  // The head, written long ago and no longer mapped, and a piece still in the mapping.
  const std::string head = Piece(kPieces + 7);
  const std::string tail = Piece(kPieces + 9);
  ASSERT_TRUE(file->WriteAt(0, head.data(), head.size()));
  ASSERT_TRUE(file->WriteAt((kPieces - 1) * 4096ull, tail.data(), tail.size()));
  ASSERT_TRUE(file->Sync());
  file.reset();

  std::ifstream in(path, std::ios::binary);
  std::string read(4096, '\0');
  for (std::uint32_t i = 0; i < kPieces; ++i) {
    ASSERT_TRUE(in.read(read.data(), 4096)) << i;
    const std::string want = i == 0 ? head : i == kPieces - 1 ? tail : Piece(i);
    ASSERT_EQ(read, want) << i;
  }
  EXPECT_FALSE(in.read(read.data(), 1));  // the space reserved ahead was given back
}

}  // namespace
}  // namespace lumaveil::fs
