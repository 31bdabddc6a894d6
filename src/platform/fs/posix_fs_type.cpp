/*
 * Chooses how attributes are handled for a file system, either from its mountinfo type name or
 * from its fstatfs magic. It also tells which magics mean every request goes out to a server or a
 * daemon. Both choosers send FAT, NTFS, CIFS and FUSE to their own mechanisms and read-only media
 * to kNone. Anything they do not recognise falls back to kDosAttribText. FsTypeOfDevice links a
 * device number to the type name that MechanismForFsType takes.
 */
#include "platform/fs/posix_fs_type.h"

#include <cstdint>

namespace lumaveil::fs {
namespace {

// Read-only media: nothing on them can be changed.
constexpr std::string_view kReadOnlyMedia[] = {"iso9660", "udf", "erofs", "cramfs", "romfs"};

}  // namespace

// Comparisons are exact and case-sensitive. "fuse.sshfs" matches through the prefix, while bare
// "fuse" and "fuseblk" need their own tests.
AttributeMechanism MechanismForFsType(std::string_view fsType) {
  if (fsType == "vfat" || fsType == "msdos" || fsType == "exfat") {
    return AttributeMechanism::kFatIoctl;
  }
  // "ntfs" is the kernel's read-only alias of ntfs3.
  if (fsType == "ntfs3" || fsType == "ntfs") return AttributeMechanism::kNtfsXattr;
  if (fsType == "cifs" || fsType == "smb3") return AttributeMechanism::kCifsXattr;
  if (fsType == "fuse" || fsType == "fuseblk" || fsType.starts_with("fuse.")) {
    return AttributeMechanism::kProbeFuse;
  }
  for (std::string_view readOnly : kReadOnlyMedia) {
    if (fsType == readOnly) return AttributeMechanism::kNone;
  }
  // Pseudo file systems that do hold files fall through to the text mechanism.
  if (PseudoFsOfType(fsType) == PseudoFs::kWithoutFiles) return AttributeMechanism::kNone;
  return AttributeMechanism::kDosAttribText;
}

bool MagicMeansRoundTrips(long magic) {
  // The cast keeps the low 32 bits, so a magic matches its case however the long holds it.
  switch (static_cast<std::uint32_t>(magic)) {
    case kFuseMagic:
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
    case 0x6969:      // NFS
    case 0x01021997:  // 9P
    case 0x00C36400:  // Ceph
    case 0x5346414F:  // AFS
      return true;
    default:
      return false;
  }
}

// Magics that round-trip but are not listed here, NFS among them, get the text mechanism.
AttributeMechanism MechanismForMagic(long magic) {
  switch (static_cast<std::uint32_t>(magic)) {
    case 0x4d44:      // MSDOS_SUPER_MAGIC
    case 0x2011BAB0:  // exFAT
      return AttributeMechanism::kFatIoctl;
    case 0x7366746e:  // ntfs3
      return AttributeMechanism::kNtfsXattr;
    case kFuseMagic:
      return AttributeMechanism::kProbeFuse;
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
      return AttributeMechanism::kCifsXattr;
    case 0x9660:      // ISOFS
    case 0x15013346:  // UDF
    case 0x73717368:  // squashfs
    case 0xE0F5E1E2:  // erofs
      return AttributeMechanism::kNone;
    default:
      return AttributeMechanism::kDosAttribText;
  }
}

std::optional<std::string> FsTypeOfDevice(const std::vector<MountEntry>& mounts,
                                          unsigned major, unsigned minor) {
  // With several mounts of one device, the first one listed gives the type.
  for (const MountEntry& mount : mounts) {
    if (mount.devMajor == major && mount.devMinor == minor) return mount.fsType;
  }
  return std::nullopt;
}

}  // namespace lumaveil::fs
