#include "platform/fs/posix_ntfs_attributes.h"

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <string_view>

#include "platform/fs/file_system.h"
#include "platform/fs/posix_attribute_rules.h"
#include "platform/fs/posix_fs_type.h"
#include "platform/fs/posix_unique_fd.h"

namespace lumaveil::fs {
namespace {

constexpr char kNtfsAttribName[] = "system.ntfs_attrib";

bool OnFuse(const Entry& entry) {
  UniqueFd fd(openat(entry.dirFd, entry.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct statfs st {};
  return fd && fstatfs(fd.get(), &st) == 0 && st.f_type == kFuseMagic;
}

// Whether storing `value` would make ntfs-3g show the regular file as another type. A file
// whose first bytes cannot be read is taken to be one that would.
bool NtfsWouldRetypeFile(const Entry& entry, std::uint32_t value) {
  char buffer[kInterixSignatureSize];
  std::string_view head;
  if (entry.st.st_size >= static_cast<off_t>(sizeof buffer)) {
    UniqueFd fd = OpenEntryData(entry);
    const ssize_t got = fd ? pread(fd.get(), buffer, sizeof buffer, 0) : -1;
    if (got < 0) return true;
    head = std::string_view(buffer, static_cast<std::size_t>(got));
  }
  return NtfsWouldRetype(value, entry.st.st_size, head);
}

}  // namespace

std::optional<std::uint32_t> ReadNtfsAttrib(const Entry& entry) {
  return GetEntryXattrU32(entry, kNtfsAttribName);
}

std::optional<AttributeReading> ReadNtfsForChange(const Entry& entry) {
  AttributeReading reading;
  reading.raw = ReadNtfsAttrib(entry);
  if (!reading.raw) return std::nullopt;
  reading.reported = NtfsReported(*reading.raw, entry.IsFolder());
  return reading;
}

bool WriteNtfsAfterRead(const Entry& entry, const AttributeReading& reading, std::uint32_t mask) {
  // ntfs-3g encodes links and FIFOs in the System bit: changing it would change their type.
  if (entry.IsSpecial()) return false;
  const std::uint32_t current = *reading.raw;
  const std::uint32_t value = NtfsValueToWrite(current, mask);
  if (value == current) return true;
  // Only ntfs-3g (over FUSE) makes types up from the bits, and only from System.
  if (!entry.IsRegularFile() || (value & attr::kSystem) == 0 || !OnFuse(entry)) {
    return SetEntryXattrU32(entry, kNtfsAttribName, value);
  }
  if (NtfsWouldRetypeFile(entry, value)) {
    errno = kWouldChangeType;
    return false;
  }
  return SetNtfsAttribKeepingType(entry, current, value);
}

bool SetNtfsAttribKeepingType(const Entry& entry, std::uint32_t current, std::uint32_t value) {
  if (!SetEntryXattrU32(entry, kNtfsAttribName, value)) return false;
  // The old inode answers EIO once its type has changed: only a look-up by name sees the new one.
  const auto fresh = OpenEntry(entry.dirFd, entry.name);
  if (fresh && fresh->IsRegularFile()) return true;
  if (fresh && fresh->st.st_ino == entry.st.st_ino) {
    SetEntryXattrU32(*fresh, kNtfsAttribName, current);
  }
  errno = kWouldChangeType;
  return false;
}

}  // namespace lumaveil::fs
