// How a drive-form path begins ("C:", "c:\...", "C:/...", "C:docs"), taken apart once for every
// caller: the command line, the folder picker, the path mapping on Linux and the wide calls on
// Windows all ask here.
#pragma once

#include <optional>
#include <string_view>

namespace lumaveil::fs {

struct DriveHead {
  char letter = 'C';  // A to Z, upper case
  // Nothing or a separator follows the colon. "C:docs" is relative to the drive's current
  // folder, which a program that names whole paths never means.
  bool absolute = true;
};

// The drive of `text`: an ASCII letter and a colon at its very start; nullopt for anything else
// (a device path "\\?\C:", a letter outside ASCII, a blank before the letter).
std::optional<DriveHead> ParseDriveHead(std::string_view text);
std::optional<DriveHead> ParseDriveHead(std::wstring_view text);

// "\" or "/": Windows takes either between names.
constexpr bool IsDriveFormSeparator(char32_t c) { return c == U'\\' || c == U'/'; }

}  // namespace lumaveil::fs
