// NTFS, through the kernel's ntfs3 or ntfs-3g over FUSE: the system.ntfs_attrib value.
#pragma once

#include <cerrno>
#include <cstdint>
#include <optional>

#include "platform/fs/posix_attribute_reading.h"
#include "platform/fs/posix_entry.h"

namespace lumaveil::fs {

// The value ntfs3 and ntfs-3g keep in system.ntfs_attrib; nullopt when the file system does not
// answer with one.
std::optional<std::uint32_t> ReadNtfsAttrib(const Entry& entry);

std::optional<AttributeReading> ReadNtfsForChange(const Entry& entry);
// Links and special files are never changed (false); nor is a file that ntfs-3g would show as
// another type (false, errno kWouldChangeType).
bool WriteNtfsAfterRead(const Entry& entry, const AttributeReading& reading, std::uint32_t mask);

// "Operation not supported": the file system cannot store these bits on this file as it is.
inline constexpr int kWouldChangeType = EOPNOTSUPP;
// Stores `value` in system.ntfs_attrib of a regular file, whose bits are `current`. Should the
// file show as another type afterwards, `current` is put back and the call fails
// (kWouldChangeType).
bool SetNtfsAttribKeepingType(const Entry& entry, std::uint32_t current, std::uint32_t value);

}  // namespace lumaveil::fs
