// Which attribute mechanism an entry's file system offers, from its device in mountinfo.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/mountinfo.h"

namespace lumaveil::fs {

// What fstatfs(2) answers in f_type for every FUSE file system (ntfs-3g among them).
constexpr long kFuseMagic = 0x65735546;

enum class AttributeMechanism {
  kFatIoctl,      // vfat, msdos, exfat: FAT_IOCTL_GET/SET_ATTRIBUTES
  kNtfsXattr,     // ntfs3 and ntfs-3g: system.ntfs_attrib
  kCifsXattr,     // SMB client mounts: user.cifs.dosattrib
  kDosAttribText, // user.DOSATTRIB as Samba and Wine read it, plus the mode for Read-Only
  kNone,          // read-only media and pseudo file systems: attributes cannot be set
  kProbeFuse,     // a FUSE file system: only a probe of the entry tells which of the above
};

// Whether every request to a file system of this fstatfs magic goes out to a server or a daemon:
// network file systems and FUSE.
bool MagicMeansRoundTrips(long magic);

// The mechanism for a mountinfo file-system type.
AttributeMechanism MechanismForFsType(std::string_view fsType);
// The mechanism for an fstatfs magic, for devices mountinfo does not list (btrfs subvolumes).
AttributeMechanism MechanismForMagic(long magic);
// The file-system type mounted from device major:minor; nullopt when no mount has it.
std::optional<std::string> FsTypeOfDevice(const std::vector<MountEntry>& mounts,
                                          unsigned major, unsigned minor);

}  // namespace lumaveil::fs
