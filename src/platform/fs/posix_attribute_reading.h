// What one read of an entry's DOS attributes found, whatever the mechanism: kept so that the
// write that follows needs no second read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/fs/posix_unique_fd.h"

namespace lumaveil::fs {

struct AttributeReading {
  std::uint32_t reported = 0;  // as Windows would report them
  // False when a stored value could not be read for want of permission and counts as none, so
  // the bits cannot be known to be right already.
  bool complete = true;
  std::optional<std::uint32_t> raw;    // the value as the file system keeps it (FAT, NTFS, SMB)
  std::optional<std::string> stored;   // user.DOSATTRIB byte for byte, when there is one
  UniqueFd data;                       // FAT: the descriptor the ioctl read through
};

}  // namespace lumaveil::fs
