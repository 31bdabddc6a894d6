// Reading and setting the DOS attributes of one entry through its file system's mechanism: this
// hands each call to the mechanism's own file (posix_fat_attributes, posix_ntfs_attributes,
// posix_cifs_attributes, posix_dosattrib_attributes).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/fs/posix_attribute_reading.h"
#include "platform/fs/posix_entry.h"
#include "platform/fs/posix_fs_type.h"

namespace lumaveil::fs {

// Reads the entry once for a change; nullopt when it cannot be read.
std::optional<AttributeReading> ReadForChange(AttributeMechanism mechanism, const Entry& entry);
// Replaces the settable bits by `mask`, from what `reading` found, keeping every other bit and
// writing nothing where nothing changes. Links and special files are never changed (false);
// nor is a file that ntfs-3g would show as another type (false, errno kWouldChangeType).
bool WriteAfterRead(AttributeMechanism mechanism, const Entry& entry,
                    const AttributeReading& reading, std::uint32_t mask);

}  // namespace lumaveil::fs
