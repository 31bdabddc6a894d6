// The comparison every implementation of ChangeAttributes makes before it writes, and the word
// written where the whole attribute word travels.
#include "platform/fs/file_system.h"

namespace lumaveil::fs {

bool AlreadyMatches(const EntryAttributes& current, const AttributeTarget& target) {
  if ((current.bits & attr::kSettable) != (target.bits & attr::kSettable)) return false;
  return !target.mode || current.mode == *target.mode;
}

std::uint32_t AttributesToWrite(std::uint32_t current, std::uint32_t mask) {
  const std::uint32_t kept = current & ~(attr::kSettable | attr::kNormal);
  const std::uint32_t result = kept | (mask & attr::kSettable);
  return result == 0 ? attr::kNormal : result;
}

}  // namespace lumaveil::fs
