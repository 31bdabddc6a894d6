// The decoy check beside a pass with several workers on real folders: the entries of a folder
// reach it from whichever worker, between other folders' entries, and a folder handed to
// another worker is heard of after the shortcut beside it; the findings are the same as in
// order.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "attrib/attribute_pass.h"
#include "attrib/decoy_check.h"
#include "fake_shortcut_reader.h"
#include "platform/fs/posix_directory.h"
#include "tests/platform/fs/posix_fs_test_support.h"
#include "recording_host.h"

namespace lumaveil::attrib {
namespace {

using fs::testing::ScratchFolder;
using fs::testing::SetAttributes;
using fs::testing::WriteFile;

// Hidden and System together, given below to each folder F<i> and to each F<i>/Sub, so that the
// shortcut beside each is named like a hidden entry.
constexpr std::uint32_t kHS = fs::attr::kHidden | fs::attr::kSystem;
constexpr int kFolders = 12;
constexpr int kFilesEach = 40;

// Turns each finding into its folder path joined by "/", then its name, then " N" for named like
// hidden and " I" for starting an interpreter, both when both hold; the set drops the order in
// which the workers reported them.
std::set<std::string> Paths(const std::vector<DecoyFinding>& findings) {
  std::set<std::string> paths;
  for (const DecoyFinding& finding : findings) {
    std::string path;
    for (const PlaceFolder& folder : finding.folders) path += folder.name + "/";
    path += finding.name + (finding.Has(DecoyReason::kNamedLikeHidden) ? " N" : "") +
            (finding.Has(DecoyReason::kStartsInterpreter) ? " I" : "");
    paths.insert(path);
  }
  return paths;
}

TEST(PooledDecoyCheck, AnyWorkerAnyOrderTheSameFindings) {
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.path().empty());
  const std::string root = scratch.path();
  std::set<std::string> expected;
  for (int i = 0; i < kFolders; ++i) {
    const std::string name = "F" + std::to_string(i);
    ASSERT_EQ(mkdir((root + "/" + name).c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root + "/" + name + "/Sub").c_str(), 0755), 0);
    for (int f = 0; f < kFilesEach; ++f) {
      ASSERT_TRUE(WriteFile(root + "/" + name + "/f" + std::to_string(f), "data"));
    }
    // Each F<i> gets three decoys: F<i>.lnk beside it in the root and Sub.lnk inside it, both
    // named like a hidden folder, and run.lnk, which starts cmd.exe.
    ASSERT_TRUE(WriteFile(root + "/" + name + ".lnk", "lnk:" + name + "\\|"));
    ASSERT_TRUE(WriteFile(root + "/" + name + "/Sub.lnk", "lnk:Sub\\|"));
    ASSERT_TRUE(WriteFile(root + "/" + name + "/run.lnk", "lnk:C:\\Windows\\cmd.exe|/c x.vbs"));
    expected.insert(name + ".lnk N");
    expected.insert(name + "/Sub.lnk N");
    expected.insert(name + "/run.lnk I");
    const auto target = fs::OpenNativeDirectory(root).folder;
    const auto inside = fs::OpenNativeDirectory(root + "/" + name).folder;
    // Any folder whose attributes cannot be set skips the whole test.
    if (!target || !SetAttributes(*target, name, kHS) || !SetAttributes(*inside, "Sub", kHS)) {
      GTEST_SKIP() << "the scratch folder keeps no DOS attributes (user.DOSATTRIB)";
    }
  }
  std::vector<std::string> log;
  testing::RecordingHost host(log);
  testing::FakeShortcutReader reader;
  // One worker gives the findings in walk order and four interleave the folders' entries; the
  // expected set is the same for both, and a new DecoyCheck each round makes Finish hold one
  // pass's findings only.
  for (const int workers : {1, 4}) {
    SCOPED_TRACE(workers);
    DecoyCheck check(reader, nullptr);
    PassInputs inputs = testing::InputsFrom(host, fs::OpenNativeDirectory(root).folder, "C:\\t\\");
    inputs.observer = &check;
    inputs.workers = workers;
    std::int32_t count = 0;
    ScanFolder(std::move(inputs), host, count);
    // Only files are counted: each F<i> adds its 40 files, Sub.lnk and run.lnk, plus F<i>.lnk in
    // the root, so 12 × 43 = 516.
    EXPECT_EQ(count, kFolders * (kFilesEach + 3));
    EXPECT_EQ(Paths(check.Finish()), expected);
  }
}

}  // namespace
}  // namespace lumaveil::attrib
