// What the Windows tree control shows, read as a user reads it: a node's text and picture, the
// node under a key found through the texts on the way down to it, and whether the pointer over
// the tree shows work in the background. For the window tests and the tree benchmark.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "common/text_encoding.h"
#include "tree/image_keys.h"
#include "ui/win32/windows_api.h"

namespace lumaveil::win32::testing {

inline std::wstring ItemText(HWND tree, HTREEITEM item) {
  wchar_t text[MAX_PATH] = {};
  TVITEMW data{};
  data.mask = TVIF_HANDLE | TVIF_TEXT;
  data.hItem = item;
  data.pszText = text;
  data.cchTextMax = MAX_PATH;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
  return text;
}

inline std::vector<HTREEITEM> Children(HWND tree, HTREEITEM parent) {
  std::vector<HTREEITEM> children;
  for (auto child = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(parent)));
       child != nullptr;
       child = HTREEITEM(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(child)))) {
    children.push_back(child);
  }
  return children;
}

// The node under `key` ("C:", "C:\\folder\\inner"): the drive's " C:", then each folder's name
// below it; null when the control shows no such node.
inline HTREEITEM ItemOf(HWND tree, const std::string& key) {
  HTREEITEM item = TVI_ROOT;
  for (std::size_t start = 0; item != nullptr && start <= key.size();) {
    const std::size_t end = std::min(key.find('\\', start), key.size());
    // A drive's text has a space before its letter.
    const std::wstring name = (item == TVI_ROOT ? L" " : L"") +
                              text::Utf8ToUtf16OrEmpty(key.substr(start, end - start));
    const std::vector<HTREEITEM> children = Children(tree, item);
    const auto found = std::find_if(children.begin(), children.end(),
                                    [&](HTREEITEM child) { return ItemText(tree, child) == name; });
    item = found == children.end() ? nullptr : *found;
    start = end + 1;
  }
  return item == TVI_ROOT ? nullptr : item;
}

// The keys of the nodes the control shows under the node of `parent`, in its order.
inline std::vector<std::string> ChildKeys(HWND tree, const std::string& parent) {
  std::vector<std::string> keys;
  for (HTREEITEM child : Children(tree, ItemOf(tree, parent))) {
    keys.push_back(parent + "\\" + text::DisplayText(ItemText(tree, child)));
  }
  return keys;
}

// The key in the image list of the picture the control shows for `item`.
inline std::string PictureOf(HWND tree, HTREEITEM item) {
  TVITEMW data{};
  data.mask = TVIF_HANDLE | TVIF_IMAGE;
  data.hItem = item;
  if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data))) return {};
  const auto& keys = tree::kImageListKeys;
  return data.iImage >= 0 && std::size_t(data.iImage) < keys.size()
             ? std::string(keys[std::size_t(data.iImage)])
             : std::string();
}

// Whether the pointer over the tree shows that its expansions still add nodes in the background.
inline bool TreeBusy(HWND tree) {
  SendMessageW(tree, WM_SETCURSOR, WPARAM(tree), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return GetCursor() == LoadCursorW(nullptr, IDC_APPSTARTING);
}

}  // namespace lumaveil::win32::testing
