// The report behind the outcome line: a modal box over the main window whose text (the line,
// the counts and every failed entry with its reason) can be selected and copied, with a button
// that copies all of it and one that closes it (Escape and Enter close it too).
#pragma once

#include <string>

#include "ui/common/outcome_line.h"
#include "ui/win32/windows_api.h"

namespace lumaveil::win32 {

inline constexpr int kReportTextId = 201;
inline constexpr int kReportCopyId = 202;

void ShowOutcomeReport(HWND owner, const ui::OutcomeLine& line);

// Puts `text` on the clipboard as Unicode text; false when the clipboard could not be had.
bool CopyToClipboard(HWND owner, const std::wstring& text);

}  // namespace lumaveil::win32
