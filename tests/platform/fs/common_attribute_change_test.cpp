// The attribute word that travels whole: to Windows, and through an SMB client mount to the
// server.
#include <gtest/gtest.h>

#include "platform/fs/file_system.h"

namespace lumaveil::fs {
namespace {

constexpr std::uint32_t kSparse = 0x200;
constexpr std::uint32_t kCompressed = 0x800;
constexpr std::uint32_t kEncrypted = 0x4000;
constexpr std::uint32_t kPinned = 0x80000;

TEST(AttributesToWrite, EveryMaskReplacesTheSettableBitsAndKeepsTheRest) {
  const std::uint32_t currents[] = {attr::kNormal, attr::kDirectory, 0x27,
                                    attr::kDirectory | 0x07 | kCompressed,
                                    attr::kArchive | kSparse,
                                    0x3127 | kEncrypted | kPinned};
  for (std::uint32_t current : currents) {
    const std::uint32_t kept = current & ~(attr::kSettable | attr::kNormal);
    for (std::uint32_t mask = 0; mask <= 0x27; ++mask) {
      SCOPED_TRACE(::testing::Message() << "current 0x" << std::hex << current << " mask 0x" << mask);
      const std::uint32_t written = AttributesToWrite(current, mask);
      // The directory (0x10) and volume (0x08) bits within 0..0x27 are not the mask's to give.
      const std::uint32_t given = mask & ~(attr::kDirectory | 0x08u);
      EXPECT_EQ(written, (kept | given) == 0 ? attr::kNormal : kept | given);
    }
  }
}

TEST(AttributesToWrite, NoBitLeftSendsNormalNeverAnEmptyWord) {
  // An empty word would mean "no change": Hidden and System would stay.
  EXPECT_EQ(AttributesToWrite(attr::kHidden | attr::kSystem, 0), attr::kNormal);
  EXPECT_EQ(AttributesToWrite(attr::kNormal, attr::kNormal), attr::kNormal);
  // A folder keeps its directory bit and so never needs NORMAL.
  EXPECT_EQ(AttributesToWrite(attr::kDirectory | attr::kHidden, 0), attr::kDirectory);
}

}  // namespace
}  // namespace lumaveil::fs
