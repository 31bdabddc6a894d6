/*
 * Shows a folder-read error as a modal message box, with its title built by tree::ErrorTitle from
 * the number.
 */
#include "ui/win32/win32_error_box.h"

#include "common/text_encoding.h"

namespace lumaveil::win32 {

void Win32ErrorBox::Report(int number, const std::string& description) {
  MessageBoxW(owner_, text::Utf8ToUtf16OrEmpty(description).c_str(),
              text::Utf8ToUtf16OrEmpty(tree::ErrorTitle(number)).c_str(), MB_OK | MB_ICONSTOP);
}

}  // namespace lumaveil::win32
