// FAT and exFAT: the kernel's attribute ioctl, through a descriptor of the entry's own.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/fs/posix_attribute_reading.h"
#include "platform/fs/posix_entry.h"

namespace lumaveil::fs {

// Reads the value through a descriptor that is kept for the write; nullopt when the entry
// cannot be opened or the ioctl fails.
std::optional<AttributeReading> ReadFatForChange(const Entry& entry);
bool WriteFatAfterRead(const AttributeReading& reading, std::uint32_t mask);

}  // namespace lumaveil::fs
