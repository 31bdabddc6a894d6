// What an autorun.inf would start when its drive is opened or inserted.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attrib/decoy_finding.h"

namespace lumaveil::attrib {

// The command lines of the [autorun] section (and its per-processor variants such as
// [autorun.amd64]): the values of open=, shellexecute= and shell\<verb>\command=, in file order,
// as UTF-8. The file may be ANSI or UTF-16 with its byte-order mark; anything that is not such
// a line is ignored.
std::vector<std::string> AutorunCommands(std::string_view content);

// Larger than any autorun.inf a drive needs; a bigger one is not read.
inline constexpr std::size_t kLargestAutorun = 64 << 10;

// The drive's autorun.inf (in any case) when it starts something (kAutorunStarts, its commands
// as the target) or cannot be read (kUnreadable); nullopt when there is none or it starts
// nothing. A folder of that name, which some tools make to keep a virus from writing the file,
// is no autorun.inf. Reads only.
std::optional<DecoyFinding> CheckAutorun(fs::Directory& driveRoot);

}  // namespace lumaveil::attrib
