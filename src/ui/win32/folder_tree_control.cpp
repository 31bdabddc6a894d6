/*
 * Wraps a common-controls TreeView for the folder tree. The constructor builds the objects in a
 * chain: the control, the path-box adapter, the error box, the node adapter over the control, the
 * handlers over all of these, and the turns over the handlers and nodes. It then attaches the
 * image list and a keyboard subclass. Notified turns WM_NOTIFY messages into calls on these
 * objects. Expanding and collapsing go to the node adapter before the change, expanded and
 * collapsed go to the handlers after it, and a click goes to the handlers by node key.
 */
#include "ui/win32/folder_tree_control.h"

namespace lumaveil::win32 {

namespace {

// Masks the action's expand and collapse bits, so extra flags in the action don't spoil the
// comparisons below.
constexpr UINT kExpandActions = 0x0003;  // TVE_COLLAPSE | TVE_EXPAND

// The '*' key would open every node below the chosen one, each opening adding the level below
// it, and so walk the whole drive with the window frozen; here it opens the one node.
LRESULT CALLBACK TreeKeys(HWND tree, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                          DWORD_PTR) {
  // VK_MULTIPLY is the numeric keypad's '*' key.
  if (message == WM_KEYDOWN && wparam == VK_MULTIPLY) {
    const auto chosen = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (chosen != nullptr) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(chosen));
    // Returning here keeps the key from the tree's default handling, so only the chosen node
    // opens.
    return 0;
  }
  return DefSubclassProc(tree, message, wparam, lparam);
}

}  // namespace

// Adapts tree::PathBox to the setter callback the owner passes in.
class FolderTreeControl::CallbackPathBox : public tree::PathBox {
 public:
  explicit CallbackPathBox(PathBoxSetter setter) : setter_(std::move(setter)) {}
  void SetText(const std::string& text) override { setter_(text); }

 private:
  PathBoxSetter setter_;
};

// The members are built in their declared order, and each later one takes references to earlier
// ones: nodes_ uses tree_, handlers_ uses nodes_, path_box_ and error_box_, and turns_ uses
// handlers_. Reordering the fields in the header would hand over objects that are not yet built.
FolderTreeControl::FolderTreeControl(HWND parent, int id, fs::FolderBrowser& file_system,
                                     PathBoxSetter set_path_box)
    : images_(CreateMainImageList()),
      tree_(CreateWindowExW(
          WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
              TVS_LINESATROOT | TVS_SHOWSELALWAYS,
          0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
          GetModuleHandleW(nullptr), nullptr)),
      path_box_(std::make_unique<CallbackPathBox>(std::move(set_path_box))),
      error_box_(parent),
      nodes_(std::make_unique<Win32TreeView>(tree_)),
      handlers_(std::make_unique<tree::FolderTree>(file_system, *nodes_, *path_box_, error_box_)),
      turns_(std::make_unique<TreeTurns>(tree_, *handlers_, *nodes_)) {
  SendMessageW(tree_, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_.get()));
  SetWindowSubclass(tree_, TreeKeys, 0, 0);
}

FolderTreeControl::~FolderTreeControl() = default;

void FolderTreeControl::Form_Load() { handlers_->Form_Load(); }

void FolderTreeControl::Notified(const NMHDR& header) {
  // TVN_ITEMEXPANDING comes before the node changes and TVN_ITEMEXPANDED after it, so the node
  // adapter hears first and the handlers act on the finished change.
  if (header.code == TVN_ITEMEXPANDINGW) {
    const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
    if ((change.action & kExpandActions) == TVE_EXPAND) nodes_->Opening(change.itemNew.hItem);
    if ((change.action & kExpandActions) == TVE_COLLAPSE) nodes_->Closing(change.itemNew.hItem);
  } else if (header.code == TVN_ITEMEXPANDEDW) {
    const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
    const std::string key = nodes_->KeyOf(change.itemNew.hItem);
    if ((change.action & kExpandActions) == TVE_EXPAND) {
      handlers_->tvFolders_Expand(key);
      // Called after the handlers have taken the expansion, so the turns see whatever the handlers
      // just started.
      turns_->Expanded();
    } else if ((change.action & kExpandActions) == TVE_COLLAPSE) {
      handlers_->tvFolders_Collapse(key);
    }
  } else if (header.code == NM_CLICK) {
    TVHITTESTINFO hit{};
    // NM_CLICK carries no point, so the click's place comes from the screen position of the last
    // message, converted to the tree's client coordinates.
    const DWORD at = GetMessagePos();
    hit.pt = POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    ScreenToClient(tree_, &hit.pt);
    SendMessageW(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // TVHT_ONITEM covers the icon, label and state image. Clicks on the button, the indent or
    // blank space reach no handler.
    if (hit.hItem != nullptr && (hit.flags & TVHT_ONITEM)) {
      handlers_->tvFolders_NodeClick(nodes_->KeyOf(hit.hItem));
    }
  }
}

}  // namespace lumaveil::win32
