// tvFolders: the folder tree of the main window as a common-controls TreeView. It owns the
// control, its image list, its nodes' adapter and the handlers, routes the control's expand,
// collapse and click notifications to them, and writes expanded folders into the path box
// through a callback. An expansion's listings and adds run in turns between the window's
// messages (TreeTurns), under the cursor of work in the background.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/fs/file_system.h"
#include "tree/folder_tree.h"
#include "ui/win32/gdi_objects.h"
#include "ui/win32/tree_turns.h"
#include "ui/win32/win32_error_box.h"
#include "ui/win32/win32_tree_view.h"
#include "ui/win32/windows_api.h"

namespace lumaveil::win32 {

class FolderTreeControl {
 public:
  using PathBoxSetter = std::function<void(const std::string&)>;

  // Creates the control as child `id` of `parent`, placed by the parent's layout; a failed
  // folder read shows its box over `parent`. `file_system` must outlive the control.
  FolderTreeControl(HWND parent, int id, fs::FolderBrowser& file_system,
                    PathBoxSetter set_path_box);
  ~FolderTreeControl();
  FolderTreeControl(const FolderTreeControl&) = delete;
  FolderTreeControl& operator=(const FolderTreeControl&) = delete;

  HWND hwnd() const { return tree_; }

  // Fills the tree with the drives; the window's load calls it once.
  void Form_Load();

  // A notification the parent received from the control (WM_NOTIFY).
  void Notified(const NMHDR& header);

 private:
  class CallbackPathBox;

  ImageList images_;
  HWND tree_;
  std::unique_ptr<CallbackPathBox> path_box_;
  Win32ErrorBox error_box_;
  std::unique_ptr<Win32TreeView> nodes_;
  std::unique_ptr<tree::FolderTree> handlers_;
  std::unique_ptr<TreeTurns> turns_;
};

}  // namespace lumaveil::win32
