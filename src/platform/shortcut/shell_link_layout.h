// Whether bytes hold a whole shell link: the header, then every part its flags announce (the
// item list, the link information, the strings, the extra blocks up to the last one), each
// within the bytes. The shell's own reader trusts the sizes it reads, and under Wine it reads
// past the end of a shortcut cut short and crashes the program; it is handed only what passes.
#pragma once

#include <string_view>

namespace lumaveil::shortcut {

bool IsWholeShellLink(std::string_view bytes);

}  // namespace lumaveil::shortcut
