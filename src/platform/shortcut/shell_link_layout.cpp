#include "platform/shortcut/shell_link_layout.h"

#include <cstddef>
#include <cstdint>

namespace lumaveil::shortcut {
namespace {

constexpr std::size_t kHeaderSize = 0x4C;
constexpr std::uint32_t kHasTargetIdList = 0x01;
constexpr std::uint32_t kHasLinkInfo = 0x02;
constexpr std::uint32_t kIsUnicode = 0x80;
// HasName, HasRelativePath, HasWorkingDir, HasArguments, HasIconLocation: one string each.
constexpr std::uint32_t kStringFlags[] = {0x04, 0x08, 0x10, 0x20, 0x40};
// The link information's header up to its common path suffix's offset, whose offsets must all
// lead inside it.
constexpr std::size_t kLinkInfoFixed = 28;

// Reads little-endian numbers from the bytes; a read past their end fails, and stays failed.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  std::uint32_t Number(std::size_t at, std::size_t size) {
    if (at > bytes_.size() || bytes_.size() - at < size) {
      ok_ = false;
      return 0;
    }
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
      value = (value << 8) | static_cast<unsigned char>(bytes_[at + i]);
    }
    return value;
  }
  // Moves on `size` bytes, which must all be there.
  void Skip(std::size_t size) {
    if (bytes_.size() - at_ < size) ok_ = false;
    if (ok_) at_ += size;
  }
  std::uint32_t Take(std::size_t size) {
    const std::uint32_t value = Number(at_, size);
    Skip(size);
    return value;
  }
  std::size_t At() const { return at_; }
  bool Ok() const { return ok_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// The item list: a size, then items of their own sizes up to an empty one, which ends it.
bool IdListFits(Cursor& cursor) {
  const std::size_t size = cursor.Take(2);
  const std::size_t end = cursor.At() + size;
  while (cursor.Ok() && cursor.At() < end) {
    const std::size_t item = cursor.Take(2);
    if (item == 0) return cursor.At() == end;
    if (item < 2) return false;
    cursor.Skip(item - 2);
  }
  return false;
}

bool LinkInfoFits(Cursor& cursor) {
  const std::size_t start = cursor.At();
  const std::size_t size = cursor.Number(start, 4);
  if (!cursor.Ok() || size < kLinkInfoFixed) return false;
  for (std::size_t field = 4; field < kLinkInfoFixed; field += 4) {
    if (field == 8) continue;  // the flags
    if (cursor.Number(start + field, 4) > size) return false;
  }
  cursor.Skip(size);
  return cursor.Ok();
}

}  // namespace

bool IsWholeShellLink(std::string_view bytes) {
  Cursor cursor(bytes);
  if (cursor.Number(0, 4) != kHeaderSize) return false;
  const std::uint32_t flags = cursor.Number(20, 4);
  cursor.Skip(kHeaderSize);
  if (!cursor.Ok()) return false;
  if ((flags & kHasTargetIdList) && !IdListFits(cursor)) return false;
  if ((flags & kHasLinkInfo) && !LinkInfoFits(cursor)) return false;
  const std::size_t unit = (flags & kIsUnicode) ? 2 : 1;
  for (const std::uint32_t flag : kStringFlags) {
    if (flags & flag) cursor.Skip(cursor.Take(2) * unit);
  }
  // The extra blocks, each of its own size, up to the one smaller than a size alone.
  while (cursor.Ok()) {
    const std::size_t block = cursor.Take(4);
    if (!cursor.Ok()) return false;
    if (block < 4) return true;
    cursor.Skip(block - 4);
  }
  return false;
}

}  // namespace lumaveil::shortcut
