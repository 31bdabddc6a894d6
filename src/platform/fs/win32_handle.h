// One owned Win32 handle, closed when it goes.
#pragma once

#include <windows.h>

#include "common/owned_handle.h"

namespace lumaveil::fs {

// CreateFileW fails with INVALID_HANDLE_VALUE, most other calls with a null handle.
struct Win32HandleTraits {
  using Handle = HANDLE;
  static constexpr HANDLE kNone = nullptr;
  static bool IsValid(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
  }
  static void Free(HANDLE handle) { CloseHandle(handle); }
};

using UniqueHandle = OwnedHandle<Win32HandleTraits>;

}  // namespace lumaveil::fs
