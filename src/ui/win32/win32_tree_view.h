// The tree view contract over a common-controls TreeView: nodes under unique keys, pictures by
// image-list key (the twelve pictures of imgMain, in their order). The control shows an expand
// button only on nodes that have children.
//
// A node's children go into the control only once the node is first opened: the control,
// opening a node that already holds 100,000 children, works out each one's place in a single
// message and freezes the window for a quarter of a second. Until then they are held here and the
// node's children flag shows its expand button; when it opens, the first of them go in before
// the control opens it and the rest are added to the open node in the window's turns.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "tree/tree_view.h"
#include "ui/win32/gdi_objects.h"
#include "ui/win32/windows_api.h"

namespace lumaveil::win32 {

class Win32TreeView : public tree::TreeView {
 public:
  using Clock = std::chrono::steady_clock;
  // How many held children go into the control before it opens their node: few enough that
  // opening them is quick, enough that a usual folder opens whole.
  static constexpr std::size_t kAddedBeforeOpening = 1000;

  explicit Win32TreeView(HWND tree) : tree_(tree) {}

  void Add(const std::optional<std::string>& relative, tree::Relationship relationship,
           const std::string& key, const std::string& text, const std::string& image) override;
  bool Contains(const std::string& key) const override;
  std::string Image(const std::string& key) const override;
  void SetImage(const std::string& key, const std::string& image) override;

  // The control is about to open `item` (TVN_ITEMEXPANDING): the first time, its held children
  // start going in.
  void Opening(HTREEITEM item);
  // Adds held children of opened nodes to the control until they are all in or `until` has
  // passed (checked after each). True while some remain.
  bool ContinueAdding(Clock::time_point until);
  bool Adding() const { return !opened_.empty(); }

  // The key of a node of this tree; empty for an item that is not one of its nodes.
  std::string KeyOf(HTREEITEM item) const;
  // The node under `key` in the control, or null: also for a node still held.
  HTREEITEM Item(const std::string& key) const;

 private:
  struct Node {
    std::string key;
    std::string text;  // until the node is in the control
    std::string image;
    HTREEITEM item = nullptr;
    Node* parent = nullptr;
    bool opened = false;      // its children go into the control
    std::vector<Node*> held;  // its children not in the control yet, in order
    std::size_t next_held = 0;
  };
  Node& Find(const std::string& key) const;
  Node* NodeOf(HTREEITEM item) const;
  void AddHeld(Clock::time_point until);
  // Puts `node` into the control under its parent, last; false when the control cannot.
  bool Insert(Node& node);
  // Inserts `node`'s next held child.
  void InsertHeld(Node& node);
  // Once all of `node`'s held children are in.
  static void ForgetHeld(Node& node);
  void ShowExpandButton(const Node& node);

  HWND tree_;
  // Each node's item data points at its entry here; a deque keeps them in place.
  std::deque<Node> storage_;
  std::unordered_map<std::string, Node*> nodes_;
  // Opened nodes whose held children are still going in, in the order they opened.
  std::deque<Node*> opened_;
};

// imgMain: the twelve 16 x 16 pictures of the tree from the program's resources, their mask
// colour RGB(192,192,192) showing what lies behind. A tree view does not own its image list.
ImageList CreateMainImageList();

}  // namespace lumaveil::win32
