// The system's own words for one of its error numbers: each platform's half of ErrorText.
#pragma once

#include <string>

namespace lumaveil::fs {

// The words for errno (POSIX) or a Win32 error code; empty when the system has none.
std::string SystemErrorText(int code);

}  // namespace lumaveil::fs
