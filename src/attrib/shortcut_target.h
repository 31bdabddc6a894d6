// What a shortcut's target says about it: whether it starts a command interpreter or script
// host, or a program or script that sits on the drive being checked.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/fs/file_system.h"

namespace lumaveil::attrib {

// Whether `name` is a shortcut's file name (it ends in ".lnk", in any case).
bool IsShortcutName(const fs::NativeName& name);

// The command interpreter or script host the target names (in any case, wherever it is), by
// its lower-case name ("cmd.exe"); empty when it names none.
std::string_view InterpreterOf(std::string_view target);

// The DecoyReason bits the target alone earns: kStartsInterpreter for cmd.exe, wscript.exe,
// cscript.exe, powershell.exe, mshta.exe, rundll32.exe or regsvr32.exe wherever it is;
// kStartsProgramOnDrive for any other program or script (.exe .com .scr .pif .bat .cmd .vbs .vbe
// .js .jse .wsf .dll) on the drive whose root is `driveRoot`. A target with a drive letter is on
// that drive when its path leads to a file beneath `driveRoot` (a removable drive gets another
// letter on every machine, so the letter itself says nothing); a path without a drive letter
// is on the shortcut's own drive; a share or an environment variable is elsewhere.
// `driveRoot` gives the root, asked only for such a target with a drive letter; nullptr: only
// relative paths count as on the drive.
std::uint32_t JudgeShortcutTarget(std::string_view target,
                                  const std::function<fs::Directory*()>& driveRoot);

}  // namespace lumaveil::attrib
