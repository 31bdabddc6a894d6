/*
 * Turns raw Win32 attribute words into what a read reports, and tells link entries from other
 * reparse points by their tag.
 */
#include "platform/fs/win32_attributes.h"

#include <windows.h>

#include "platform/fs/file_system.h"

namespace lumaveil::fs {

std::uint32_t AttributesAsRead(std::uint32_t raw) { return raw == 0 ? attr::kNormal : raw; }

bool IsLinkEntry(std::uint32_t attributes, std::uint32_t reparseTag) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(reparseTag);
}

}  // namespace lumaveil::fs
