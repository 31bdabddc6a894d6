#include "ui/win32/win32_tree_view.h"

#include <algorithm>

#include "common/run_time_error.h"
#include "common/text_encoding.h"
#include "platform/gdi/types.h"
#include "tree/image_keys.h"
#include "ui/win32/pictures.h"
#include "ui/win32/resources.h"

namespace lumaveil::win32 {

namespace {

constexpr int kPictureSize = 16;

// The picture's place in imgMain, or none for a key the list does not hold.
int ImageIndex(const std::string& image) {
  const auto& keys = tree::kImageListKeys;
  const auto found = std::find(keys.begin(), keys.end(), image);
  return found == keys.end() ? I_IMAGENONE : int(found - keys.begin());
}

}  // namespace

Win32TreeView::Win32TreeView(HWND tree)
    : tree_(tree), control_(reinterpret_cast<WNDPROC>(GetClassLongPtrW(tree, GCLP_WNDPROC))) {}

void Win32TreeView::Add(const std::optional<std::string>& relative,
                        tree::Relationship relationship, const std::string& key,
                        const std::string& text, const std::string& image) {
  if (nodes_.count(key)) {
    throw RunTimeError(tree::error::kKeyNotUnique, "Key is not unique in collection");
  }
  Node* parent = nullptr;
  if (relative) {
    parent = &Find(*relative);
    if (relationship != tree::Relationship::Child) {
      throw RunTimeError(tree::error::kInvalidRelationship, "Invalid procedure call or argument");
    }
  }
  Node& node = storage_.emplace_back();
  node.key = key;
  node.text = text;
  node.image = image;
  node.parent = parent;
  // Straight in while its parent is in the control and nothing is held before it, so that the
  // order holds, as long as the parent has opened or has few children in yet.
  if (parent == nullptr ||
      (parent->item != nullptr && !parent->Holds() &&
       (parent->opened || parent->shown < kShownBeforeOpening))) {
    if (!Insert(node)) {
      storage_.pop_back();
      throw RunTimeError(7, "Out of memory");
    }
  } else {
    // A parent in the control has its first children in it, and with them its expand button;
    // one still held gets its button when it goes in.
    parent->held.push_back(&node);
  }
  nodes_.emplace(key, &node);
}

bool Win32TreeView::Contains(const std::string& key) const { return nodes_.count(key) != 0; }

std::string Win32TreeView::Image(const std::string& key) const { return Find(key).image; }

void Win32TreeView::SetImage(const std::string& key, const std::string& image) {
  Node& node = Find(key);
  node.image = image;
  if (node.item == nullptr) return;  // it goes in with this picture
  TVITEMW item{};
  item.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = node.item;
  item.iImage = item.iSelectedImage = ImageIndex(image);
  Send(TVM_SETITEMW, 0, &item);
}

void Win32TreeView::Opening(HTREEITEM item) {
  Node* node = NodeOf(item);
  if (node == nullptr || node->opened) return;
  node->opened = true;
  // A node that went in after its children were held has none in the control: the control
  // opens a node only with children, and opens it with those it has by now.
  while (node->Holds() && node->shown < kShownBeforeOpening) InsertHeld(*node);
  if (node->Holds()) opened_.push_back(node);
}

void Win32TreeView::Closing(HTREEITEM item) {
  Node* node = NodeOf(item);
  if (node == nullptr || !node->opened) return;
  node->opened = false;
  opened_.erase(std::remove(opened_.begin(), opened_.end(), node), opened_.end());
}

bool Win32TreeView::ContinueAdding(Clock::time_point until) {
  // With redrawing on, Wine's control lays out the shown nodes after every insertion into an
  // open node, each time over all of them; off, once for the turn when it comes back on.
  Send(WM_SETREDRAW, FALSE, nullptr);
  const std::size_t added = AddHeld(until);
  const Clock::time_point laying_out = Clock::now();
  Send(WM_SETREDRAW, TRUE, nullptr);
  if (added > 0) layout_per_node_ = (Clock::now() - laying_out) / Clock::rep(added);
  return Adding();
}

std::size_t Win32TreeView::AddHeld(Clock::time_point until) {
  std::size_t added = 0;
  while (!opened_.empty()) {
    Node& node = *opened_.front();
    InsertHeld(node);
    ++added;
    if (!node.Holds()) opened_.pop_front();
    if (Clock::now() + layout_per_node_ * Clock::rep(added) >= until) break;
  }
  return added;
}

std::string Win32TreeView::KeyOf(HTREEITEM handle) const {
  const Node* node = NodeOf(handle);
  return node != nullptr ? node->key : std::string();
}

HTREEITEM Win32TreeView::Item(const std::string& key) const {
  const auto found = nodes_.find(key);
  return found == nodes_.end() ? nullptr : found->second->item;
}

Win32TreeView::Node& Win32TreeView::Find(const std::string& key) const {
  const auto found = nodes_.find(key);
  if (found == nodes_.end()) throw RunTimeError(tree::error::kElementNotFound, "Element not found");
  return *found->second;
}

Win32TreeView::Node* Win32TreeView::NodeOf(HTREEITEM handle) const {
  if (handle == nullptr) return nullptr;
  TVITEMW item{};
  item.mask = TVIF_HANDLE | TVIF_PARAM;
  item.hItem = handle;
  if (!Send(TVM_GETITEMW, 0, &item)) return nullptr;
  return reinterpret_cast<Node*>(item.lParam);
}

bool Win32TreeView::Insert(Node& node) {
  std::wstring wide_text = text::Utf8ToUtf16OrEmpty(node.text);
  TVINSERTSTRUCTW insert{};
  insert.hParent = node.parent != nullptr ? node.parent->item : TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = wide_text.data();
  insert.item.iImage = insert.item.iSelectedImage = ImageIndex(node.image);
  insert.item.lParam = reinterpret_cast<LPARAM>(&node);
  if (node.Holds()) {
    insert.item.mask |= TVIF_CHILDREN;
    insert.item.cChildren = 1;
  }
  node.item = reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMW, 0, &insert));
  if (node.item == nullptr) return false;
  std::string().swap(node.text);
  if (node.parent != nullptr) ++node.parent->shown;
  return true;
}

void Win32TreeView::InsertHeld(Node& node) {
  // A child the control could not take stays out, as one whose Add failed would.
  Insert(*node.held[node.next_held++]);
  if (!node.Holds()) {
    std::vector<Node*>().swap(node.held);
    node.next_held = 0;
  }
}

LRESULT Win32TreeView::Send(UINT message, WPARAM wparam, const void* lparam) const {
  return CallWindowProcW(control_, tree_, message, wparam, reinterpret_cast<LPARAM>(lparam));
}

ImageList CreateMainImageList() {
  ImageList list(ImageList_Create(kPictureSize, kPictureSize, ILC_COLOR24 | ILC_MASK,
                                  int(tree::kImageListKeys.size()), 0));
  Bitmap strip = LoadPicture(IDB_TREE_PICTURES);
  if (list && strip) ImageList_AddMasked(list.get(), strip.get(), gdi::RGB(192, 192, 192));
  return list;
}

}  // namespace lumaveil::win32
