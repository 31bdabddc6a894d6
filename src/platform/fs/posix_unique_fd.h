// A descriptor that is closed when it goes out of scope, so no path out of a function leaks one.
#pragma once

#include <unistd.h>

#include "common/owned_handle.h"

namespace lumaveil::fs {

struct FdTraits {
  using Handle = int;
  static constexpr int kNone = -1;
  static bool IsValid(int fd) { return fd >= 0; }
  static void Free(int fd) { close(fd); }
};

using UniqueFd = OwnedHandle<FdTraits>;

}  // namespace lumaveil::fs
