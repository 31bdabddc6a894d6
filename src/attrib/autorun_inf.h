// What an autorun.inf would start when its drive is opened or inserted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumaveil::attrib {

// The command lines of the [autorun] section (and its per-processor variants such as
// [autorun.amd64]): the values of open=, shellexecute= and shell\<verb>\command=, in file order,
// as UTF-8. The file may be ANSI or UTF-16 with its byte-order mark; anything that is not such
// a line is ignored.
std::vector<std::string> AutorunCommands(std::string_view content);

}  // namespace lumaveil::attrib
