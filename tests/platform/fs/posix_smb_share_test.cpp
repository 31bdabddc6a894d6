// A share of a Samba server inside the test VM (run-in-vm --cifs), mounted with the kernel's SMB
// client. What Lumaveil sends through the client is read back on the server's side: the
// user.DOSATTRIB value smbd keeps on its own ext4 disk (VMTEST_SMB_EXPORT). Elsewhere these skip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/fs/mountinfo.h"
#include "platform/fs/posix_directory.h"
#include "platform/fs/posix_drives.h"
#include "platform/fs/posix_unique_fd.h"
#include "posix_fs_test_support.h"

namespace lumaveil::fs {
namespace {

using testing::AttributesOf;
using testing::DropCaches;
using testing::SendWord;
using testing::ServerBits;
using testing::ScratchFolder;
using testing::SetAttributes;
using testing::WriteFile;

constexpr std::uint32_t kSparse = 0x200;
constexpr std::uint32_t kOffline = 0x1000;

// Puts a version 5 record holding `bits` on the server's disk, as smbd itself would.
bool SetServerBits(const std::string& path, std::uint32_t bits) {
  unsigned char value[24] = {0, 0, 5, 0, 5, 0, 0, 0, 0x11};
  for (int i = 0; i < 4; ++i) value[12 + i] = static_cast<unsigned char>(bits >> (8 * i));
  return lsetxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value, 0) == 0;
}

class KernelAttributesOverSmbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<testing::SmbShare> share = testing::SmbShareInVm();
    if (!share) GTEST_SKIP() << "needs run-in-vm --cifs";
    mount_point_ = share->mountPoint;
    ASSERT_FALSE(mount_point_.empty()) << "no SMB client mount";
    folder_ = std::make_unique<ScratchFolder>(mount_point_);
    ASSERT_FALSE(folder_->path().empty());
    server_folder_ = share->exported + folder_->path().substr(mount_point_.size());
    dir_ = OpenNativeDirectory(folder_->path()).folder;
    ASSERT_NE(dir_, nullptr);
  }

  std::string Client(const std::string& name) const { return *folder_ / name; }
  std::string Server(const std::string& name) const { return server_folder_ + "/" + name; }

  std::string mount_point_;
  std::unique_ptr<ScratchFolder> folder_;
  std::string server_folder_;
  std::unique_ptr<Directory> dir_;
};

TEST_F(KernelAttributesOverSmbTest, TheDriveMappingNamesTheShareANetworkDrive) {
  bool found = false;
  for (const PosixDrive& drive : FindDrives(ParseMountInfo(ReadMountInfo()), "/sys")) {
    if (drive.mountPoint != mount_point_) continue;
    found = true;
    EXPECT_EQ(drive.drive.DriveType, kDriveNetwork) << drive.drive.Path;
  }
  EXPECT_TRUE(found) << mount_point_ << " has no drive letter";
}

// Every request to the share is a round trip to the server, so passes keep many in flight.
TEST_F(KernelAttributesOverSmbTest, TheShareIsKnownForRoundTrips) {
  EXPECT_TRUE(dir_->RequestsAreRoundTrips());
}

TEST_F(KernelAttributesOverSmbTest, ClearingEverythingUnhidesWhatTheServerHoldsHiddenAndSystem) {
  ASSERT_TRUE(WriteFile(Client("report.doc"), "data"));
  ASSERT_EQ(mkdir(Client("photos").c_str(), 0755), 0);
  ASSERT_TRUE(SendWord(Client("report.doc"), attr::kHidden | attr::kSystem));
  ASSERT_TRUE(SendWord(Client("photos"), attr::kDirectory | attr::kHidden | attr::kSystem));
  ASSERT_EQ(ServerBits(Server("report.doc")), attr::kHidden | attr::kSystem);
  ASSERT_EQ(ServerBits(Server("photos")), attr::kDirectory | attr::kHidden | attr::kSystem);
  // An empty word means "no change" to the server: the client reports success, nothing changes.
  EXPECT_TRUE(SendWord(Client("report.doc"), 0));
  EXPECT_EQ(ServerBits(Server("report.doc")), attr::kHidden | attr::kSystem);

  ASSERT_TRUE(SetAttributes(*dir_, "report.doc", 0));
  ASSERT_TRUE(SetAttributes(*dir_, "photos", 0));

  EXPECT_EQ(ServerBits(Server("report.doc")), 0u);
  EXPECT_EQ(ServerBits(Server("photos")), attr::kDirectory);
  DropCaches();
  EXPECT_EQ(AttributesOf(*dir_, "report.doc"), attr::kNormal);
  EXPECT_EQ(AttributesOf(*dir_, "photos"), attr::kDirectory);
}

TEST_F(KernelAttributesOverSmbTest, EachBitReachesTheServerOnFilesAndFoldersAndGoesAgain) {
  ASSERT_TRUE(WriteFile(Client("file"), "data"));
  ASSERT_EQ(mkdir(Client("folder").c_str(), 0755), 0);
  for (const std::uint32_t bit : {attr::kReadOnly, attr::kHidden, attr::kSystem, attr::kArchive}) {
    SCOPED_TRACE(bit);
    ASSERT_TRUE(SetAttributes(*dir_, "file", bit));
    ASSERT_TRUE(SetAttributes(*dir_, "folder", bit));
    EXPECT_EQ(ServerBits(Server("file")), bit);
    EXPECT_EQ(ServerBits(Server("folder")), attr::kDirectory | bit);
    ASSERT_TRUE(SetAttributes(*dir_, "file", 0));
    ASSERT_TRUE(SetAttributes(*dir_, "folder", 0));
    EXPECT_EQ(ServerBits(Server("file")), 0u);
    EXPECT_EQ(ServerBits(Server("folder")), attr::kDirectory);
  }
}

// The server makes a file Sparse when a hole is punched through the client, and the whole word
// reads back; a pass that finds the four bits right leaves it so. (Samba itself drops Sparse with
// any change of the attributes, whatever the word sent carries.) Offline is one of the bits a set
// call gives, as on Windows, so it follows the mask.
TEST_F(KernelAttributesOverSmbTest, BitsBesidesTheFourAreReadAndLeftAloneUnlessSettable) {
  ASSERT_TRUE(WriteFile(Client("sparse"), std::string(256 * 1024, 'x')));
  {
    const UniqueFd fd(open(Client("sparse").c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(fd);
    ASSERT_EQ(fallocate(fd.get(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, 64 * 1024), 0)
        << std::strerror(errno);
  }
  ASSERT_EQ(ServerBits(Server("sparse")), kSparse | attr::kArchive);
  EXPECT_EQ(AttributesOf(*dir_, "sparse"), kSparse | attr::kArchive);
  EXPECT_TRUE(SetAttributes(*dir_, "sparse", attr::kArchive));
  EXPECT_EQ(ServerBits(Server("sparse")), kSparse | attr::kArchive);
  ASSERT_TRUE(SetAttributes(*dir_, "sparse", attr::kHidden));
  EXPECT_EQ(ServerBits(Server("sparse")).value_or(0) & attr::kSettable, attr::kHidden);

  ASSERT_TRUE(WriteFile(Client("offline"), "data"));
  ASSERT_TRUE(SetServerBits(Server("offline"), kOffline | attr::kHidden));
  DropCaches();
  ASSERT_EQ(AttributesOf(*dir_, "offline"), kOffline | attr::kHidden);
  ASSERT_TRUE(SetAttributes(*dir_, "offline", attr::kArchive));
  EXPECT_EQ(ServerBits(Server("offline")), attr::kArchive);
}

// Seen from the server's disk: not even the time of a change moves.
TEST_F(KernelAttributesOverSmbTest, AFileAlreadyRightIsNotWritten) {
  ASSERT_TRUE(WriteFile(Client("file"), "data"));
  ASSERT_TRUE(SetAttributes(*dir_, "file", attr::kHidden | attr::kArchive));
  const UniqueFd watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  ASSERT_TRUE(watch);
  ASSERT_GE(inotify_add_watch(watch.get(), Server("file").c_str(), IN_ATTRIB | IN_MODIFY), 0);
  char events[4096];

  const AttributeChange same =
      dir_->ChangeAttributes("file", AttributeTarget{attr::kHidden | attr::kArchive, {}}, nullptr);
  EXPECT_EQ(same.result, AttributeChange::Result::kAlreadyRight);
  EXPECT_EQ(read(watch.get(), events, sizeof events), -1);
  EXPECT_EQ(errno, EAGAIN);

  const AttributeChange changed =
      dir_->ChangeAttributes("file", AttributeTarget{attr::kArchive, {}}, nullptr);
  EXPECT_EQ(changed.result, AttributeChange::Result::kChanged);
  EXPECT_GT(read(watch.get(), events, sizeof events), 0) << "the watch sees a write";
}

}  // namespace
}  // namespace lumaveil::fs
