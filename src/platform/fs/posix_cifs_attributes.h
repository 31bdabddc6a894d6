// SMB client mounts: the server's attribute word in user.cifs.dosattrib.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/fs/posix_attribute_reading.h"
#include "platform/fs/posix_entry.h"

namespace lumaveil::fs {

std::optional<AttributeReading> ReadCifsForChange(const Entry& entry);
// Links and special files are never changed (false).
bool WriteCifsAfterRead(const Entry& entry, const AttributeReading& reading, std::uint32_t mask);

}  // namespace lumaveil::fs
