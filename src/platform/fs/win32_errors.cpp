/*
 * Sorts Win32 error codes into the layer's failure reasons, and those reasons into the program's
 * run-time errors. Because ErrorFromWin32 goes through SystemError, both layers group the codes
 * the same way.
 */
#include "platform/fs/win32_errors.h"

#include <windows.h>

#include "platform/fs/file_system.h"

namespace lumaveil::fs {

Error SystemError(int error) {
  switch (static_cast<DWORD>(error)) {
    // ERROR_SUCCESS gives an Error with no failure; every other code keeps the raw code next to
    // its reason.
    case ERROR_SUCCESS: return {};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    // A name too long for the file system counts as not found.
    case ERROR_FILENAME_EXCED_RANGE: return {Failure::kNotFound, error};
    case ERROR_DIRECTORY: return {Failure::kNotAFolder, error};
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME: return {Failure::kBadName, error};
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_CANT_ACCESS_FILE: return {Failure::kDenied, error};
    case ERROR_NOT_READY:
    case ERROR_NO_MEDIA_IN_DRIVE:
    case ERROR_UNRECOGNIZED_MEDIA:
    case ERROR_MEDIA_CHANGED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NETNAME_DELETED: return {Failure::kNotReady, error};
    case ERROR_TOO_MANY_OPEN_FILES: return {Failure::kOutOfHandles, error};
    default: return {Failure::kOther, error};
  }
}

RunTimeError ErrorFromWin32(unsigned long code) {
  // kNotAFolder and kBadName also count as path not found; every reason not listed below becomes
  // the general access error.
  switch (SystemError(static_cast<int>(code)).reason) {
    case Failure::kNotFound:
    case Failure::kNotAFolder:
    case Failure::kBadName:
      return RunTimeError(error::kPathNotFound, "Path not found");
    case Failure::kDenied:
      return RunTimeError(error::kPermissionDenied, "Permission denied");
    case Failure::kNotReady:
      return RunTimeError(error::kDiskNotReady, "Disk not ready");
    default:
      return RunTimeError(error::kPathFileAccess, "Path/File access error");
  }
}

void ThrowLastWin32Error() { throw ErrorFromWin32(GetLastError()); }

}  // namespace lumaveil::fs
