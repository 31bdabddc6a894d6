// Every call reaches the entry by its name relative to its open folder and never follows a link
// (posix_entry.h).
#include "platform/fs/posix_dos_attributes.h"

#include <cerrno>

#include "platform/fs/posix_attribute_rules.h"
#include "platform/fs/posix_cifs_attributes.h"
#include "platform/fs/posix_dosattrib_attributes.h"
#include "platform/fs/posix_fat_attributes.h"
#include "platform/fs/posix_ntfs_attributes.h"

namespace lumaveil::fs {

// Hands the read to the mechanism's own file; kNone and kProbeFuse fall out of the switch to a
// reading taken from the mode alone, so those two never yield nullopt here.
std::optional<AttributeReading> ReadForChange(AttributeMechanism mechanism, const Entry& entry) {
  switch (mechanism) {
    case AttributeMechanism::kFatIoctl: return ReadFatForChange(entry);
    case AttributeMechanism::kNtfsXattr: return ReadNtfsForChange(entry);
    case AttributeMechanism::kCifsXattr: return ReadCifsForChange(entry);
    case AttributeMechanism::kDosAttribText: return ReadDosAttribForChange(entry);
    case AttributeMechanism::kNone:
    case AttributeMechanism::kProbeFuse:
      break;
  }
  // No stored value exists for these mechanisms, so the reported bits come from st_mode alone,
  // with nullopt in place of a stored value.
  AttributeReading reading;
  reading.reported = DosAttribReported(std::nullopt, entry.st.st_mode);
  return reading;
}

// The FAT path gets only the reading and the mask, not the entry; the other three also take the
// entry.
bool WriteAfterRead(AttributeMechanism mechanism, const Entry& entry,
                    const AttributeReading& reading, std::uint32_t mask) {
  switch (mechanism) {
    case AttributeMechanism::kFatIoctl: return WriteFatAfterRead(reading, mask);
    case AttributeMechanism::kNtfsXattr: return WriteNtfsAfterRead(entry, reading, mask);
    case AttributeMechanism::kCifsXattr: return WriteCifsAfterRead(entry, reading, mask);
    case AttributeMechanism::kDosAttribText: return WriteDosAttribAfterRead(entry, reading, mask);
    case AttributeMechanism::kNone:
    case AttributeMechanism::kProbeFuse:
      break;
  }
  // kNone and kProbeFuse store nothing: they write nothing and return false with errno EOPNOTSUPP
  // rather than an errno left over from an earlier call.
  errno = EOPNOTSUPP;
  return false;
}

}  // namespace lumaveil::fs
