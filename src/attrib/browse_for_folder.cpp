#include "attrib/browse_for_folder.h"

#include <exception>

#include "platform/fs/drive_form.h"

namespace lumaveil::attrib {

std::string DriveFormFolderPath(const std::string& path) {
  // A picker that hands back a fixed-size buffer leaves NULs after the path.
  std::string result = path.substr(0, path.find('\0'));
  if (!fs::ParseDriveHead(result) || result.size() < 3 || result[2] != '\\') {
    return "";
  }
  while (result.size() > 3 && result.back() == '\\') result.pop_back();
  return result;
}

std::string BrowseForFolder(FolderPicker& picker, WindowHandle owner, const std::string& prompt) {
  try {
    return DriveFormFolderPath(picker.Pick(owner, prompt));
  } catch (const std::exception&) {
    return "";
  }
}

}  // namespace lumaveil::attrib
