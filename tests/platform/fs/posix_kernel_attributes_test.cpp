// The kernel's own vfat, exFAT and ntfs3 drivers and its SMB client, run inside the test VM
// (tests/vmtest), which mounts fresh images (and a share of a Samba server of its own) and names
// their mount points in VMTEST_MOUNTS. Elsewhere these skip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/fs/mountinfo.h"
#include "platform/fs/posix_directory.h"
#include "platform/fs/posix_fs_type.h"
#include "platform/fs/posix_mechanism_cache.h"
#include "posix_fs_test_support.h"

namespace lumaveil::fs {
namespace {

using testing::AttributesOf;
using testing::SetAttributes;
using testing::CanOpenForWriting;
using testing::DropCaches;
using testing::InUnprivilegedChild;
using testing::ScratchFolder;
using testing::WriteFile;

// fsType stays empty when no mount-table entry has this mount point, and OnEachMount asserts
// against that.
struct KernelMount {
  std::string path;
  std::string fsType;
};

// Splits VMTEST_MOUNTS on white space. For each path it scans the whole table and keeps the last
// matching entry, so a later mount over the same point wins. If the variable is unset, the result
// is empty.
std::vector<KernelMount> Mounts() {
  std::vector<KernelMount> mounts;
  const char* list = std::getenv("VMTEST_MOUNTS");
  if (!list) return mounts;
  const auto table = ParseMountInfo(ReadMountInfo());
  std::istringstream words(list);
  std::string path;
  while (words >> path) {
    std::string type;
    for (const MountEntry& entry : table) {
      if (entry.mountPoint == path) type = entry.fsType;
    }
    mounts.push_back({path, type});
  }
  return mounts;
}

// Every type other than ntfs3 and cifs, such as vfat and exfat, is expected to use the FAT ioctl.
AttributeMechanism MechanismOf(const std::string& fsType) {
  if (fsType == "ntfs3") return AttributeMechanism::kNtfsXattr;
  if (fsType == "cifs") return AttributeMechanism::kCifsXattr;
  return AttributeMechanism::kFatIoctl;
}

// Reads the stored bits directly, not through the attribute layer: ntfs3 through
// system.ntfs_attrib, cifs through user.cifs.dosattrib, and any other type through the FAT ioctl.
// A failed or short read gives nullopt.
std::optional<std::uint32_t> RawAttributes(const std::string& path, const std::string& fsType) {
  if (fsType == "ntfs3") return testing::RawNtfsAttrib(path);
  if (fsType == "cifs") {
    std::uint32_t word = 0;
    if (lgetxattr(path.c_str(), "user.cifs.dosattrib", &word, sizeof word) != sizeof word) {
      return std::nullopt;
    }
    return word;
  }
  std::uint32_t value = 0;
  // O_NONBLOCK keeps the open from waiting when the entry is a FIFO, and O_NOFOLLOW refuses links.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  int rc = ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &value);
  close(fd);
  if (rc != 0) return std::nullopt;
  return value;
}

// What the driver keeps of a mask: exFAT drops Read-Only on folders.
std::uint32_t ExpectedFolder(const std::string& fsType, std::uint32_t settable) {
  // On exfat, ReadOnly|Hidden on a folder reads back as Hidden|Directory; other types keep both
  // bits.
  if (fsType == "exfat") settable &= ~attr::kReadOnly;
  return settable | attr::kDirectory;
}

// Each check runs once per mounted driver, in a fresh folder there.
using MountCheck = std::function<void(const KernelMount&, const ScratchFolder&, Directory&)>;

class KernelAttributesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Outside the VM the variable is unset and the test skips. If it is set but lists nothing, the
    // assert below fails the test instead.
    if (!std::getenv("VMTEST_MOUNTS")) GTEST_SKIP() << "needs run-in-vm";
    mounts_ = Mounts();
    ASSERT_FALSE(mounts_.empty());
  }

  // Each mount gets its own ScratchFolder, removed at the end of that loop pass. A failed assert
  // in this function stops the whole loop, while one inside check only ends that mount's check.
  void OnEachMount(const MountCheck& check) {
    for (const KernelMount& mount : mounts_) {
      SCOPED_TRACE(mount.path);
      ASSERT_FALSE(mount.fsType.empty()) << "not in the mount table";
      ScratchFolder folder(mount.path);
      auto dir = OpenNativeDirectory(folder.path()).folder;
      ASSERT_NE(dir, nullptr);
      check(mount, folder, *dir);
    }
  }

  std::vector<KernelMount> mounts_;
};

TEST_F(KernelAttributesTest, EveryMaskRoundTripsThroughTheDisk) {
  OnEachMount([](const KernelMount& mount, const ScratchFolder& folder, Directory& dir) {
    ASSERT_TRUE(WriteFile(folder / "probe", "x"));
    auto entry = OpenEntry(AT_FDCWD, folder / "probe");
    ASSERT_TRUE(entry);
    // A freshly built cache has to detect the mechanism from the entry itself.
    EXPECT_EQ(MechanismCache().For(*entry), MechanismOf(mount.fsType));
    // exFAT lets only CAP_LINUX_IMMUTABLE touch System (run-in-vm --user has it not): such a
    // call must fail and leave the entry as it was: a new file has Archive, a new folder nothing.
    const bool systemLocked = mount.fsType == "exfat" && geteuid() != 0;
    auto refused = [&](std::uint32_t mask) { return systemLocked && (mask & attr::kSystem); };
    char name[16];
    // Masks 0 through 0x27 make 40 cases, each on a new file and folder named by the mask in hex;
    // mask 0x21, for example, gives f21 and d21.
    for (std::uint32_t mask = 0; mask <= 0x27; ++mask) {
      std::snprintf(name, sizeof name, "f%02x", mask);
      ASSERT_TRUE(WriteFile(folder / name, "data"));
      // The call must succeed exactly when the mask is not refused.
      ASSERT_NE(SetAttributes(dir, name, mask), refused(mask)) << name << ": " << strerror(errno);
      std::snprintf(name, sizeof name, "d%02x", mask);
      ASSERT_EQ(mkdir((folder / name).c_str(), 0755), 0);
      ASSERT_NE(SetAttributes(dir, name, mask), refused(mask)) << name << ": " << strerror(errno);
    }
    // Drops the caches and opens the folder again, so the bits read below come from the disk, not
    // from cached inodes.
    DropCaches();
    auto fresh = OpenNativeDirectory(folder.path()).folder;
    ASSERT_NE(fresh, nullptr);
    for (std::uint32_t mask = 0; mask <= 0x27; ++mask) {
      // A refused mask leaves a new file with Archive and a new folder with no settable bits, so a
      // refused d entry is expected to read as Directory alone.
      const std::uint32_t settable = refused(mask) ? 0 : mask & attr::kSettable;
      const std::uint32_t fileBits = refused(mask) ? attr::kArchive : settable;
      std::snprintf(name, sizeof name, "f%02x", mask);
      EXPECT_EQ(AttributesOf(*fresh, name), fileBits == 0 ? attr::kNormal : fileBits) << name;
      // Clearing each entry afterwards must leave Normal on the file and only Directory on the
      // folder.
      ASSERT_TRUE(SetAttributes(*fresh, name, 0)) << name;
      EXPECT_EQ(AttributesOf(*fresh, name), attr::kNormal) << name;
      std::snprintf(name, sizeof name, "d%02x", mask);
      EXPECT_EQ(AttributesOf(*fresh, name), ExpectedFolder(mount.fsType, settable)) << name;
      ASSERT_TRUE(SetAttributes(*fresh, name, 0)) << name;
      EXPECT_EQ(AttributesOf(*fresh, name), attr::kDirectory) << name;
    }
  });
}

TEST_F(KernelAttributesTest, BitsThatCannotBeSetAreKept) {
  OnEachMount([](const KernelMount& mount, const ScratchFolder& folder, Directory& dir) {
    ASSERT_EQ(mkdir((folder / "sub").c_str(), 0755), 0);
    const auto before = RawAttributes(folder / "sub", mount.fsType);
    ASSERT_TRUE(before);
    // ntfs3's index flag, or the directory bit of FAT and of the SMB server.
    const std::uint32_t kept = *before & ~(attr::kSettable | attr::kNormal);
    // A folder with no bits outside the settable set would make the rest of this test prove
    // nothing.
    ASSERT_NE(kept, 0u);
    ASSERT_TRUE(SetAttributes(dir, "sub", attr::kHidden | attr::kArchive));
    EXPECT_EQ(RawAttributes(folder / "sub", mount.fsType), kept | attr::kHidden | attr::kArchive);
    // The SMB server refuses Temporary (0x100) on a folder, as Windows does; a pass never asks
    // for it.
    constexpr std::uint32_t kTemporary = 0x100;
    const std::uint32_t refused = mount.fsType == "cifs" ? kTemporary : 0;
    // Asks for every bit except System, and except Temporary on cifs. Afterwards the bits outside
    // the settable set must still equal the kept ones, neither added to nor cleared.
    ASSERT_TRUE(SetAttributes(dir, "sub", ~(attr::kSystem | refused)));
    EXPECT_EQ(*RawAttributes(folder / "sub", mount.fsType) & ~attr::kSettable, kept);
    // errno is reset so that the message shows this call's error only.
    errno = 0;
    // With refused equal to zero this is a clear-all and must succeed; on cifs, a request for
    // Temporary alone must fail.
    EXPECT_EQ(SetAttributes(dir, "sub", refused), refused == 0) << std::strerror(errno);
  });
}

TEST_F(KernelAttributesTest, ReadOnlyBlocksWritesUntilCleared) {
  OnEachMount([](const KernelMount&, const ScratchFolder& folder, Directory& dir) {
    const std::string path = folder / "file";
    ASSERT_TRUE(WriteFile(path, "data"));
    // Root ignores file permissions, so writability is checked in a child with no capabilities.
    // The first check shows the file can be written before ReadOnly is set.
    ASSERT_TRUE(InUnprivilegedChild([&] { return CanOpenForWriting(path); }));
    ASSERT_TRUE(SetAttributes(dir, "file", attr::kReadOnly | attr::kArchive));
    EXPECT_FALSE(InUnprivilegedChild([&] { return CanOpenForWriting(path); }));
    ASSERT_TRUE(SetAttributes(dir, "file", attr::kArchive));
    EXPECT_TRUE(InUnprivilegedChild([&] { return CanOpenForWriting(path); }));
    EXPECT_EQ(AttributesOf(dir, "file"), attr::kArchive);
  });
}

// Each driver decides which names and entry types it stores; FAT and exFAT have no links or
// FIFOs, ntfs3 has both.
TEST_F(KernelAttributesTest, OddNamesLinksAndFifosWhereTheDriverHasThem) {
  OnEachMount([](const KernelMount& mount, const ScratchFolder& folder, Directory& dir) {
    for (const NativeName& name : {NativeName("bad \xff name"), NativeName("back\\slash")}) {
      // A name the driver will not store is reported and skipped, not failed.
      if (!WriteFile(folder / name, "x")) {
        std::cout << mount.fsType << " does not store the name " << DisplayText(name) << "\n";
        continue;
      }
      EXPECT_TRUE(SetAttributes(dir, name, attr::kHidden)) << name;
      EXPECT_EQ(AttributesOf(dir, name), attr::kHidden) << name;
    }

    ASSERT_TRUE(WriteFile(folder / "target", "x"));
    const auto targetBefore = AttributesOf(dir, "target");
    if (symlink("target", (folder / "link").c_str()) != 0) {
      std::cout << mount.fsType << " has no symbolic links\n";
    } else {
      // The layer must refuse a link and a FIFO, and the link must still be a link afterwards.
      EXPECT_FALSE(SetAttributes(dir, "link", attr::kReadOnly | attr::kHidden));
      struct stat st {};
      ASSERT_EQ(lstat((folder / "link").c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
    if (mkfifo((folder / "fifo").c_str(), 0644) != 0) {
      std::cout << mount.fsType << " has no FIFOs\n";
    } else {
      EXPECT_FALSE(SetAttributes(dir, "fifo", attr::kReadOnly | attr::kHidden));
    }
    // The target's bits must not change, which shows the call on the link did not follow it to the
    // target.
    EXPECT_EQ(AttributesOf(dir, "target"), targetBefore);
  });
}

}  // namespace
}  // namespace lumaveil::fs
