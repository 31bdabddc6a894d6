// The tree view contract over a common-controls TreeView: nodes under unique keys, pictures by
// image-list key (the twelve pictures of imgMain, in their order). The control shows an expand
// button only on nodes that have children.
//
// The control lays out every child of a node when the node opens, all inside the one expand
// message: opening a folder of 100,000 sub-folders would freeze the window for a quarter of a
// second or more. So a node's first children go into the control at once, enough for a usual
// folder whole, and the rest are held here until the node opens; then they are added to the open
// node in the window's turns, with redrawing off while each turn adds, so that the control lays
// out only the turn's new nodes when it comes back on.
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
  // How many of a node's children go into the control before it first opens: few enough that
  // opening them is quick, enough that a usual folder opens whole.
  static constexpr std::size_t kShownBeforeOpening = 1000;

  explicit Win32TreeView(HWND tree);

  void Add(const std::optional<std::string>& relative, tree::Relationship relationship,
           const std::string& key, const std::string& text, const std::string& image) override;
  bool Contains(const std::string& key) const override;
  std::string Image(const std::string& key) const override;
  void SetImage(const std::string& key, const std::string& image) override;

  // The control is about to open `item` (TVN_ITEMEXPANDING): its held children start going in.
  void Opening(HTREEITEM item);
  // The control is about to close `item`: its held children wait until it opens again, as the
  // control would lay out every child added meanwhile inside the message that reopens it.
  void Closing(HTREEITEM item);
  // Adds held children of opened nodes to the control until they are all in or the turn would
  // end, with the control's laying out of them, after `until`. Adds at least one. True while
  // some remain.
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
    bool opened = false;        // open in the control: its held children go in
    std::size_t shown = 0;      // its children in the control
    std::vector<Node*> held;    // its children not in the control yet, in order
    std::size_t next_held = 0;  // the first of `held` not in yet
    bool Holds() const { return next_held < held.size(); }
  };
  Node& Find(const std::string& key) const;
  Node* NodeOf(HTREEITEM item) const;
  // Adds held children until `until` comes within the time the control is expected to take
  // over laying them out; returns how many.
  std::size_t AddHeld(Clock::time_point until);
  // Puts `node` into the control under its parent, last; false when the control cannot.
  bool Insert(Node& node);
  // Inserts `node`'s next held child, and forgets the held list once it is all in.
  void InsertHeld(Node& node);
  // Straight to the control's own window procedure: the tree's subclasses (the window's keys,
  // the turns) have no business with these messages, and Wine's comctl32 finds a window's
  // subclasses in its properties, a round trip to the Wine server each time, which made every
  // insertion cost 30 to 50 times what the control itself does for it.
  LRESULT Send(UINT message, WPARAM wparam, const void* lparam) const;

  HWND tree_;
  WNDPROC control_;
  // Each node's item data points at its entry here; a deque keeps them in place.
  std::deque<Node> storage_;
  std::unordered_map<std::string, Node*> nodes_;
  // Opened nodes whose held children are still going in, in the order they opened.
  std::deque<Node*> opened_;
  // The control's laying out of the nodes a turn added, per node, as the last turn found it
  // (the pass over every shown node that it makes too grows with the tree, and is spread over
  // the turn's nodes).
  Clock::duration layout_per_node_ = std::chrono::microseconds(20);
};

// imgMain: the twelve 16 x 16 pictures of the tree from the program's resources, their mask
// colour RGB(192,192,192) showing what lies behind. A tree view does not own its image list.
ImageList CreateMainImageList();

}  // namespace lumaveil::win32
