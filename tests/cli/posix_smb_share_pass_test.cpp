// lumaveil-cli on a real SMB share (run-in-vm --cifs): a tree hidden through the SMB client, as
// a virus on another machine leaves it, is passed with sixteen workers at once, and what the
// server then keeps is read on its own disk, entry by entry, before and after the undo.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/platform/fs/posix_fs_test_support.h"

namespace lumaveil::cli::testing {
namespace {

using fs::testing::ScratchFolder;
using fs::testing::SendWord;
using fs::testing::ServerBits;
using fs::testing::WriteFile;
namespace attr = fs::attr;

constexpr std::uint32_t kDos = attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive;
constexpr std::uint32_t kHiddenSystem = attr::kHidden | attr::kSystem;
constexpr std::uint32_t kAsked = attr::kReadOnly | attr::kArchive;  // -R -A

// A path below the target, and whether it is a folder; parents come before what they hold.
struct TreeEntry {
  std::string path;
  bool folder;
};

// Four files in the target; four folders of four folders with 14 files each; a chain of folders
// six deep with four files at every level: 26 folders and 252 files.
std::vector<TreeEntry> TreeEntries() {
  std::vector<TreeEntry> entries;
  const auto files = [&](const std::string& folder, int count) {
    for (int f = 0; f < count; ++f) entries.push_back({folder + "f" + std::to_string(f), false});
  };
  files("", 4);
  for (int a = 0; a < 4; ++a) {
    const std::string first = "a" + std::to_string(a);
    entries.push_back({first, true});
    for (int b = 0; b < 4; ++b) {
      const std::string second = first + "/b" + std::to_string(b);
      entries.push_back({second, true});
      files(second + "/", 14);
    }
  }
  std::string chain;
  for (int depth = 1; depth <= 6; ++depth) {
    chain += (chain.empty() ? "d" : "/d") + std::to_string(depth);
    entries.push_back({chain, true});
    files(chain + "/", 4);
  }
  return entries;
}

// The four letters lumaveil-cli -v shows for `bits`.
std::string Letters(std::uint32_t bits) {
  std::string letters = "----";
  if (bits & attr::kReadOnly) letters[0] = 'R';
  if (bits & attr::kHidden) letters[1] = 'H';
  if (bits & attr::kSystem) letters[2] = 'S';
  if (bits & attr::kArchive) letters[3] = 'A';
  return letters;
}

class KernelAttributesOverSmbPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<fs::testing::SmbShare> share = fs::testing::SmbShareInVm();
    if (!share) GTEST_SKIP() << "needs run-in-vm --cifs";
    ASSERT_FALSE(share->mountPoint.empty()) << "no SMB client mount";
    target_ = std::make_unique<ScratchFolder>(share->mountPoint);
    ASSERT_FALSE(target_->path().empty());
    server_target_ = share->exported + target_->path().substr(share->mountPoint.size());
  }
  std::string Client(const std::string& path) const { return *target_ / path; }
  std::string Server(const std::string& path) const { return server_target_ + "/" + path; }

  Scratch scratch_;
  std::unique_ptr<ScratchFolder> target_;
  std::string server_target_;
};

TEST_F(KernelAttributesOverSmbPassTest, EveryEntryAsAskedWithSixteenWorkersAndUndone) {
  // Every other entry Hidden and System, sent through the client; every fifth of the rest
  // already as asked; the others as the server made them.
  const std::vector<TreeEntry> tree = TreeEntries();
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const TreeEntry& entry = tree[i];
    const std::string path = Client(entry.path);
    if (entry.folder) {
      ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << entry.path;
    } else {
      ASSERT_TRUE(WriteFile(path, "data")) << entry.path;
    }
    const std::uint32_t kind = entry.folder ? attr::kDirectory : 0;
    if (i % 2 == 0) {
      ASSERT_TRUE(SendWord(path, kind | kHiddenSystem)) << entry.path;
    } else if (i % 5 == 1) {
      ASSERT_TRUE(SendWord(path, kind | kAsked)) << entry.path;
    }
  }
  const std::optional<std::uint32_t> targetBefore = ServerBits(server_target_);
  std::map<std::string, std::uint32_t> before;
  std::map<std::string, bool> changes;  // path: whether it is a folder
  std::size_t hidden = 0, filesRight = 0, foldersRight = 0;
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const std::optional<std::uint32_t> bits = ServerBits(Server(tree[i].path));
    ASSERT_TRUE(bits) << tree[i].path;
    before[tree[i].path] = *bits;
    if (i % 2 == 0) {
      ASSERT_EQ(*bits & kDos, kHiddenSystem) << "the server keeps what the client sent";
      ++hidden;
    }
    if ((*bits & kDos) == kAsked) {
      ++(tree[i].folder ? foldersRight : filesRight);
    } else {
      changes[tree[i].path] = tree[i].folder;
    }
  }
  ASSERT_EQ(tree.size(), 278u);
  ASSERT_EQ(hidden, 139u);
  ASSERT_GT(filesRight, 0u);

  const CliRun pass = scratch_.Cli("-v -j 16 -R -A " + Scratch::Quote(target_->path()));

  EXPECT_EQ(pass.status, 0) << pass.err;
  EXPECT_EQ(pass.err, "");
  // One whole line for each change, whichever worker made it; a folder's after everything in it.
  std::istringstream lines(pass.out);
  std::map<std::string, std::size_t> lineOf;
  std::string line, summary;
  for (std::size_t number = 0; std::getline(lines, line); ++number) {
    const std::string prefix = target_->path() + "/";
    const std::size_t colon = line.rfind(": ");
    if (line.rfind(prefix, 0) != 0 || colon == std::string::npos) {
      summary += line;
      continue;
    }
    const std::string path = line.substr(prefix.size(), colon - prefix.size());
    EXPECT_TRUE(lineOf.emplace(path, number).second) << "twice: " << line;
    const auto was = before.find(path);
    ASSERT_NE(was, before.end()) << line;
    EXPECT_EQ(line.substr(colon + 2), Letters(was->second) + " -> " + Letters(kAsked)) << line;
  }
  EXPECT_EQ(lineOf.size(), changes.size());
  for (const auto& [path, number] : lineOf) {
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      const auto folder = lineOf.find(path.substr(0, slash));
      if (folder != lineOf.end()) {
        EXPECT_LT(number, folder->second) << path;
      }
    }
  }
  std::size_t foldersChanged = 0;
  for (const auto& change : changes) foldersChanged += change.second ? 1 : 0;
  const std::string counts =
      "files: " + std::to_string(changes.size() - foldersChanged) + " changed, " +
      std::to_string(filesRight) + " already right, 0 failed, 0 left alone; folders: " +
      std::to_string(foldersChanged) + " changed, " + std::to_string(foldersRight) +
      " already right, 0 failed, 0 left alone; ";
  EXPECT_EQ(summary.rfind(counts, 0), 0u) << summary << "\nwanted: " << counts;
  for (const TreeEntry& entry : tree) {
    EXPECT_EQ(ServerBits(Server(entry.path)), kAsked | (entry.folder ? attr::kDirectory : 0))
        << entry.path;
  }
  EXPECT_EQ(ServerBits(server_target_), targetBefore) << "the target keeps its own";

  const CliRun undo = scratch_.Cli("--undo");

  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_NE(undo.out.find("restored " + std::to_string(changes.size()) +
                          ", already as before 0, left alone (changed since the pass) 0, failed 0"),
            std::string::npos)
      << undo.out;
  for (const TreeEntry& entry : tree) {
    EXPECT_EQ(ServerBits(Server(entry.path)), before.at(entry.path)) << entry.path;
  }
}

}  // namespace
}  // namespace lumaveil::cli::testing
