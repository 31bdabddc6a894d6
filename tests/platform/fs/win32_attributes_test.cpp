/*
 * Checks the helpers that turn raw Windows attribute words into what the program reads: an entry
 * with no bits reads as Normal, and only reparse points whose tag is a name surrogate count as
 * links.
 */
#include <gtest/gtest.h>

#include "platform/fs/file_system.h"
#include "platform/fs/win32_attributes.h"

namespace lumaveil::fs {
namespace {

constexpr std::uint32_t kReparse = 0x400;

TEST(Win32Attributes, AnEntryWithoutBitsReadsAsNormal) {
  EXPECT_EQ(AttributesAsRead(0), attr::kNormal);
  EXPECT_EQ(AttributesAsRead(attr::kNormal), attr::kNormal);
  EXPECT_EQ(AttributesAsRead(attr::kDirectory), attr::kDirectory);
  // A word that already has bits passes through unchanged.
  EXPECT_EQ(AttributesAsRead(0x27), 0x27u);
}

TEST(Win32Attributes, OnlyNameSurrogateReparsePointsAreLinks) {
  constexpr std::uint32_t kMountPoint = 0xA0000003;
  constexpr std::uint32_t kSymlink = 0xA000000C;
  constexpr std::uint32_t kCloudFile = 0x9000001A;
  constexpr std::uint32_t kDedup = 0x80000013;
  // The mount-point and symbolic-link tags carry the name-surrogate bit 0x20000000; the cloud-file
  // and dedup tags lack it, so those entries stay ordinary.
  EXPECT_TRUE(IsLinkEntry(attr::kDirectory | kReparse, kMountPoint));
  EXPECT_TRUE(IsLinkEntry(attr::kDirectory | kReparse, kSymlink));
  EXPECT_TRUE(IsLinkEntry(attr::kArchive | kReparse, kSymlink));
  EXPECT_FALSE(IsLinkEntry(attr::kDirectory | kReparse, kCloudFile));
  EXPECT_FALSE(IsLinkEntry(attr::kArchive | kReparse, kDedup));
  // Without the reparse-point bit the tag field means nothing.
  EXPECT_FALSE(IsLinkEntry(attr::kDirectory, kMountPoint));
}

}  // namespace
}  // namespace lumaveil::fs
