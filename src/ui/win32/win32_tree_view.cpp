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
  // Straight in under a node that is open and has nothing held before it, so the order holds.
  if (parent == nullptr || (parent->opened && parent->next_held == parent->held.size())) {
    if (!Insert(node)) {
      storage_.pop_back();
      throw RunTimeError(7, "Out of memory");
    }
  } else {
    parent->held.push_back(&node);
    if (parent->held.size() - parent->next_held == 1) ShowExpandButton(*parent);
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
  SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void Win32TreeView::Opening(HTREEITEM item) {
  Node* node = NodeOf(item);
  if (node == nullptr || node->opened) return;
  node->opened = true;
  for (std::size_t i = 0; i < kAddedBeforeOpening && node->next_held < node->held.size(); ++i) {
    InsertHeld(*node);
  }
  if (node->next_held < node->held.size()) {
    opened_.push_back(node);
  } else {
    ForgetHeld(*node);
  }
}

bool Win32TreeView::ContinueAdding(Clock::time_point until) {
  // With redrawing on, the control works out its scroll range over every shown node at each
  // insertion into an open node; off, once when it comes back on.
  SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
  AddHeld(until);
  SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
  return Adding();
}

void Win32TreeView::AddHeld(Clock::time_point until) {
  while (!opened_.empty()) {
    Node& node = *opened_.front();
    InsertHeld(node);
    if (node.next_held == node.held.size()) {
      ForgetHeld(node);
      opened_.pop_front();
    }
    if (Clock::now() >= until) return;
  }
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
  if (!SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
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
  if (node.next_held < node.held.size()) {
    insert.item.mask |= TVIF_CHILDREN;
    insert.item.cChildren = 1;
  }
  node.item = reinterpret_cast<HTREEITEM>(
      SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  if (node.item == nullptr) return false;
  std::string().swap(node.text);
  return true;
}

void Win32TreeView::InsertHeld(Node& node) {
  // A child the control could not take stays out, as one whose Add failed would.
  Insert(*node.held[node.next_held++]);
}

void Win32TreeView::ForgetHeld(Node& node) {
  std::vector<Node*>().swap(node.held);
  node.next_held = 0;
}

void Win32TreeView::ShowExpandButton(const Node& node) {
  if (node.item == nullptr) return;  // it goes in with the button
  TVITEMW item{};
  item.mask = TVIF_HANDLE | TVIF_CHILDREN;
  item.hItem = node.item;
  item.cChildren = 1;
  SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

ImageList CreateMainImageList() {
  ImageList list(ImageList_Create(kPictureSize, kPictureSize, ILC_COLOR24 | ILC_MASK,
                                  int(tree::kImageListKeys.size()), 0));
  Bitmap strip = LoadPicture(IDB_TREE_PICTURES);
  if (list && strip) ImageList_AddMasked(list.get(), strip.get(), gdi::RGB(192, 192, 192));
  return list;
}

}  // namespace lumaveil::win32
