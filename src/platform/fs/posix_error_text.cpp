// The system's own words for an errno value, as strerror gives them in the C locale, and errno
// values as the layer's reasons.
#include <cerrno>
#include <cstring>

#include "platform/fs/file_system.h"
#include "platform/fs/system_error_text.h"

namespace lumaveil::fs {

std::string SystemErrorText(int code) {
  char buffer[256] = {};
  // The GNU strerror_r returns its text, which need not be in the buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  return text ? text : "";
}

Error SystemError(int code) {
  switch (code) {
    case 0: return {};
    case ENOENT: return {Failure::kNotFound, code};
    case ENOTDIR: return {Failure::kNotAFolder, code};
    case EACCES:
    case EPERM:
    case EROFS: return {Failure::kDenied, code};
    // A device that fails, a medium taken out, a FUSE server that went away.
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ENOTCONN: return {Failure::kNotReady, code};
    case EMFILE:
    case ENFILE: return {Failure::kOutOfHandles, code};
    default: return {Failure::kOther, code};
  }
}

}  // namespace lumaveil::fs
