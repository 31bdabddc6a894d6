// Only regular files and folders are ever reopened for the ioctl, only after their inode is
// checked, and only with O_NONBLOCK (OpenEntryData).
#include "platform/fs/posix_fat_attributes.h"

#include <linux/msdos_fs.h>
#include <sys/ioctl.h>

#include "platform/fs/posix_attribute_rules.h"

namespace lumaveil::fs {

std::optional<AttributeReading> ReadFatForChange(const Entry& entry) {
  AttributeReading reading;
  reading.data = OpenEntryData(entry);
  if (!reading.data) return std::nullopt;
  std::uint32_t value = 0;
  if (ioctl(reading.data.get(), FAT_IOCTL_GET_ATTRIBUTES, &value) != 0) return std::nullopt;
  reading.raw = value;
  reading.reported = AsReported(value);
  return reading;
}

bool WriteFatAfterRead(const AttributeReading& reading, std::uint32_t mask) {
  std::uint32_t value = FatValueToWrite(mask);
  // exFAT wants CAP_LINUX_IMMUTABLE for any change while System is set; a call that changes
  // nothing must not fail for that.
  if (FatValueToWrite(*reading.raw) == value) return true;
  return ioctl(reading.data.get(), FAT_IOCTL_SET_ATTRIBUTES, &value) == 0;
}

}  // namespace lumaveil::fs
