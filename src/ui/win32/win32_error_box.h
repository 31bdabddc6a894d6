// The critical-stop message box of a failed folder read, titled "Error Number: " + number, over
// its owner window, with a single OK button.
#pragma once

#include "tree/error_reporter.h"
#include "ui/win32/windows_api.h"

namespace lumaveil::win32 {

class Win32ErrorBox : public tree::ErrorReporter {
 public:
  explicit Win32ErrorBox(HWND owner) : owner_(owner) {}
  void Report(int number, const std::string& description) override;

 private:
  HWND owner_;
};

}  // namespace lumaveil::win32
