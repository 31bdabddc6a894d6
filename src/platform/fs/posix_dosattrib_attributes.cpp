// The mode and the value are only ever changed through a handle of the inode that was read
// (PinEntry), whatever its name leads to by now.
#include "platform/fs/posix_dosattrib_attributes.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/fs/file_system.h"
#include "platform/fs/posix_attribute_rules.h"
#include "platform/fs/posix_dosattrib_text.h"

namespace lumaveil::fs {
namespace {

// The value as stored, byte for byte; nullopt when there is none.
std::optional<std::string> StoredDosAttribValue(const Entry& entry) {
  char buffer[256];
  ssize_t size = GetEntryXattr(entry, kDosAttribName, buffer, sizeof buffer);
  if (size < 0) return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(size));
}

std::optional<std::uint32_t> StoredDosAttrib(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  return ParseDosAttrib(*value);
}

mode_t ProcessUmask() {
  // umask() can only be read by changing it, which would race with other threads.
  static const mode_t umask = [] {
    mode_t value = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
      char line[256];
      while (std::fgets(line, sizeof line, status)) {
        unsigned parsed = 0;
        if (std::sscanf(line, "Umask: %o", &parsed) == 1) {
          value = static_cast<mode_t>(parsed);
          break;
        }
      }
      std::fclose(status);
    }
    return value;
  }();
  return umask;
}

bool SetDosAttrib(int pinned, const std::string& value) {
  return SetPinnedXattr(pinned, kDosAttribName, value.data(), value.size()) == 0;
}

bool Chmod(int pinned, mode_t mode) { return ChmodPinned(pinned, mode) == 0; }

// Puts back the value that was stored before a change that could not be finished.
void RestoreDosAttrib(int pinned, const std::optional<std::string>& stored) {
  const int failure = errno;
  if (stored) {
    SetDosAttrib(pinned, *stored);
  } else {
    RemovePinnedXattr(pinned, kDosAttribName);
  }
  errno = failure;
}

// Stores the value and then gives the entry (held as `pinned`) `target` as its mode, or neither:
// a value saying Read-Only on a file anyone may still write (or the other way round) is never
// left behind.
bool SetDosAttribAndMode(int pinned, const std::optional<std::string>& stored,
                         const std::string& value, mode_t mode, mode_t target) {
  if (SetDosAttrib(pinned, value)) {
    if (target == mode || Chmod(pinned, target)) return true;
    RestoreDosAttrib(pinned, stored);
    return false;
  }
  // The kernel wants write permission for a user attribute, even from the owner: an owner
  // without it gets it for the call and loses it again right after. Whether others may write
  // makes no difference to the caller.
  if (errno != EACCES || (mode & S_IWUSR) != 0) return false;
  if (!Chmod(pinned, mode | S_IWUSR)) return false;
  const bool written = SetDosAttrib(pinned, value);
  if (Chmod(pinned, written ? target : mode)) return written;
  if (written) RestoreDosAttrib(pinned, stored);
  Chmod(pinned, mode);
  return false;
}

}  // namespace

AttributeReading ReadDosAttribForChange(const Entry& entry) {
  AttributeReading reading;
  errno = 0;
  reading.stored = StoredDosAttribValue(entry);
  // A value that may not be read (a folder its owner may write but not read) counts as none.
  reading.complete = reading.stored || (errno != EACCES && errno != EPERM);
  reading.reported = DosAttribReported(StoredDosAttrib(reading.stored), entry.st.st_mode);
  return reading;
}

bool WriteDosAttribAfterRead(const Entry& entry, const AttributeReading& reading,
                             std::uint32_t mask) {
  if (entry.IsSpecial()) return false;
  const std::optional<std::string>& stored = reading.stored;
  const std::optional<std::uint32_t> storedBits = StoredDosAttrib(stored);
  const std::uint32_t bits = DosAttribToStore(storedBits, mask, entry.IsFolder());
  // The bits decide, not the bytes: a value that already holds them, in whatever form, is left
  // as it is, and so is everything else another program stored with them.
  const bool valueRight = storedBits == bits;
  const std::string value = valueRight ? std::string() : DosAttribToWrite(stored, bits);
  const mode_t mode = entry.st.st_mode & 07777;
  const bool wantReadOnly = (mask & attr::kReadOnly) != 0;
  const bool isReadOnly = (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  // Read-Only takes every write bit away; clearing it gives the owner's back.
  const bool modeRight = wantReadOnly ? isReadOnly : (mode & S_IWUSR) != 0;
  // Nothing to change, nothing written: on overlay a write would copy the whole file up.
  if (valueRight && (entry.IsFolder() || modeRight)) return true;
  // A folder's mode never follows Read-Only: without write bits it would lock out its users.
  mode_t target = mode;
  if (!entry.IsFolder() && !modeRight) {
    target = wantReadOnly ? ModeWithoutWrite(mode) : ModeWithWriteRestored(mode, ProcessUmask());
  }
  // The mode and the value were worked out from the inode that was read, so they go to that
  // inode or nowhere, whatever the name leads to by now.
  const UniqueFd pinned = PinEntry(entry);
  if (!pinned) return false;
  if (valueRight) return Chmod(pinned.get(), target);
  return SetDosAttribAndMode(pinned.get(), stored, value, mode, target);
}

}  // namespace lumaveil::fs
