// Everywhere else: user.DOSATTRIB as Samba and Wine read it, with the mode for Read-Only.
#pragma once

#include <cstdint>

#include "platform/fs/posix_attribute_reading.h"
#include "platform/fs/posix_entry.h"

namespace lumaveil::fs {

// Always answers: an entry without a value (or whose value may not be read) reads from its mode.
AttributeReading ReadDosAttribForChange(const Entry& entry);
// Writes nothing where nothing changes; the value and the mode change together or not at all.
// Links and special files are never changed (false).
bool WriteDosAttribAfterRead(const Entry& entry, const AttributeReading& reading,
                             std::uint32_t mask);

}  // namespace lumaveil::fs
