// An in-memory file system for the pass's tests: one drive C, folders, files and links in a set
// listing order, unreadable folders and listings that fail part way, a limit on open handles,
// and a log of every listing and attribute call in the order the pass makes them. A pass with
// workers may use it from many threads at once; the tree is only changed by the test's hooks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/fs/file_system.h"

namespace lumaveil::attrib::testing {

// The native form of a plain ASCII test name.
inline fs::NativeName Native(const std::string& name) { return {name.begin(), name.end()}; }

struct FakeNode {
  fs::EntryKind kind = fs::EntryKind::Folder;
  std::uint32_t attributes = 0;
  bool readable = true;
  bool locked = false;  // its attributes cannot be changed
  bool otherVolume = false;  // mounted here from another volume: never entered nor changed
  int listingFailsAfter = -1;  // its listing gives this many entries, then fails (-1: never)
  std::string path;  // from the drive's root, '/'-separated, for the log
  std::string content;  // a file's bytes
  std::vector<std::pair<fs::NativeName, std::shared_ptr<FakeNode>>> children;  // listing order
};

class FakeFileSystem : public fs::DirectoryOpener {
 public:
  // The errors the fake reports.
  static constexpr fs::Error kNoSuchEntry{fs::Failure::kNotFound, 2};
  static constexpr fs::Error kLockedEntry{fs::Failure::kDenied, 13};
  static constexpr fs::Error kNotAFolder{fs::Failure::kNotAFolder, 20};
  static constexpr fs::Error kOtherVolume{fs::Failure::kOther, 18};
  static constexpr fs::Error kOutOfHandles{fs::Failure::kOutOfHandles, 24};
  static constexpr fs::Error kDeviceFailed{fs::Failure::kNotReady, 5};

  FakeFileSystem() : root_(std::make_shared<FakeNode>()) {}
  // Takes the tree apart a level at a time: letting the nodes go one inside the other would
  // recurse as deep as the tree.
  ~FakeFileSystem() override {
    std::vector<std::shared_ptr<FakeNode>> pending{root_};
    root_.reset();
    while (!pending.empty()) {
      std::shared_ptr<FakeNode> node = std::move(pending.back());
      pending.pop_back();
      for (auto& child : node->children) pending.push_back(std::move(child.second));
      node->children.clear();
    }
  }

  // Building the tree: '/'-separated paths from the root of C; parents must exist.
  std::shared_ptr<FakeNode> AddFolder(const std::string& path, std::uint32_t attributes = 0) {
    return Add(path, fs::EntryKind::Folder, attributes);
  }
  std::shared_ptr<FakeNode> AddFile(const std::string& path, std::uint32_t attributes = 0,
                                    std::string content = "") {
    auto node = Add(path, fs::EntryKind::File, attributes);
    node->content = std::move(content);
    return node;
  }
  std::shared_ptr<FakeNode> AddLink(const std::string& path) {
    return Add(path, fs::EntryKind::Link, 0);
  }
  // For trees too deep to name by path: a child of `parent`, logged under `logPath`.
  static std::shared_ptr<FakeNode> AddChild(FakeNode& parent, const std::string& name,
                                            fs::EntryKind kind, const std::string& logPath = "") {
    auto node = std::make_shared<FakeNode>();
    node->kind = kind;
    node->path = logPath;
    parent.children.emplace_back(Native(name), node);
    return node;
  }
  // Takes an entry out of its folder; open handles to it keep working, as on a real disk.
  void Remove(const std::string& path) {
    auto [parent, name] = Split(path);
    auto& children = Find(parent)->children;
    children.erase(std::find_if(children.begin(), children.end(),
                                [&](const auto& child) { return child.first == Native(name); }));
  }
  std::shared_ptr<FakeNode> Find(const std::string& path) const {
    std::shared_ptr<FakeNode> node = root_;
    std::istringstream parts(path);
    for (std::string part; node && std::getline(parts, part, '/');) {
      if (part.empty()) continue;
      node = Child(*node, Native(part));
    }
    return node;
  }
  std::uint32_t Attributes(const std::string& path) const { return Find(path)->attributes; }

  // Every listing and attribute call, e.g. "list a", "set a/x 2",
  // "set missing x" for a name the folder does not hold.
  std::vector<std::string>& Log() { return log_; }
  const std::vector<std::string>& Log() const { return log_; }
  // Open handles beyond this make OpenFolder fail, as a process out of descriptors would.
  void LimitHandles(int limit) { handle_limit_ = limit; }
  int MostHandlesOpen() const { return most_open_; }
  // Called with the folder and the name before every OpenFolder, to change the tree right then.
  void OnOpenFolder(std::function<void(FakeNode&, const fs::NativeName&)> hook) {
    on_open_folder_ = std::move(hook);
  }
  int HandlesOpen() const { return open_; }
  // Called with the folder before every listing, outside the fake's lock, so that a test can hold
  // one worker's listing until another worker has got somewhere.
  void OnList(std::function<void(const FakeNode&)> hook) { on_list_ = std::move(hook); }

  fs::OpenedDirectory OpenDirectory(const std::string& path) override {
    std::lock_guard lock(mutex_);
    if (path.rfind("C:\\", 0) != 0) return {nullptr, kNoSuchEntry};
    std::string rest = path.substr(3);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    return OpenNode(Find(rest));
  }
  // Later, through this fake: the test waits for it before the fake goes.
  LaterOpening OpenLater(const std::string& path) override {
    return [this, path] { return OpenDirectory(path); };
  }

 private:
  class FakeDirectory : public fs::Directory {
   public:
    // Counted by OpenNode.
    FakeDirectory(FakeFileSystem& owner, std::shared_ptr<FakeNode> node)
        : owner_(owner), node_(std::move(node)) {}
    ~FakeDirectory() override {
      std::lock_guard lock(owner_.mutex_);
      --owner_.open_;
    }

    fs::Listing List() override {
      if (owner_.on_list_) owner_.on_list_(*node_);
      std::lock_guard lock(owner_.mutex_);
      owner_.log_.push_back("list " + node_->path);
      fs::Listing listing;
      for (const auto& [name, child] : node_->children) {
        if (listing.entries.size() == static_cast<std::size_t>(node_->listingFailsAfter)) {
          listing.error = kDeviceFailed;
          break;
        }
        listing.entries.push_back({name, child->kind});
      }
      return listing;
    }
    fs::OpenedDirectory OpenFolder(const fs::NativeName& name) override {
      if (owner_.on_open_folder_) owner_.on_open_folder_(*node_, name);
      std::lock_guard lock(owner_.mutex_);
      std::shared_ptr<FakeNode> child = Child(*node_, name);
      if (child && child->otherVolume) return {nullptr, kOtherVolume};
      return owner_.OpenNode(child);
    }
    // Logs every call, whether or not a write turns out to be needed.
    fs::AttributeChange ChangeAttributes(const fs::NativeName& name,
                                         const fs::AttributeTarget& target,
                                         const fs::BeforeWrite& beforeWrite) override {
      using Result = fs::AttributeChange::Result;
      fs::AttributeChange change;
      std::unique_lock lock(owner_.mutex_);
      std::shared_ptr<FakeNode> child = Child(*node_, name);
      if (!child) {
        owner_.log_.push_back("set missing " + fs::DisplayText(name));
        change.error = kNoSuchEntry;
        return change;
      }
      owner_.log_.push_back("set " + child->path + " " + std::to_string(target.bits));
      if (child->kind == fs::EntryKind::Link || child->otherVolume) {
        change.result = Result::kLeftAlone;
        return change;
      }
      change.before = {child->attributes, 0};
      if (fs::AlreadyMatches(change.before, target)) {
        change.result = Result::kAlreadyRight;
        return change;
      }
      // The hook may call back into the fake (the journal does not, a test's hook may).
      lock.unlock();
      const bool write = !beforeWrite || beforeWrite(change.before);
      lock.lock();
      if (!write) {
        change.result = Result::kHeldBack;
        return change;
      }
      if (child->locked) {
        change.error = kLockedEntry;
        return change;
      }
      child->attributes = target.bits;
      change.result = Result::kChanged;
      return change;
    }

    std::optional<fs::FolderIdentity> Identity() override {
      return fs::FolderIdentity{0, reinterpret_cast<std::uintptr_t>(node_.get())};
    }

    fs::FileContent ReadFile(const fs::NativeName& name, std::size_t limit) override {
      owner_.log_.push_back("read " + node_->path + (node_->path.empty() ? "" : "/") +
                            fs::DisplayText(name));
      std::shared_ptr<FakeNode> child = Child(*node_, name);
      if (!child) return {{}, kNoSuchEntry};
      if (child->kind == fs::EntryKind::Link) return {{}, {fs::Failure::kLink, 0}};
      if (child->kind != fs::EntryKind::File) return {{}, {fs::Failure::kNotAFile, 0}};
      if (!child->readable) return {{}, kLockedEntry};
      if (child->content.size() > limit) return {{}, {fs::Failure::kTooLarge, 0}};
      return {child->content, {}};
    }

   private:
    FakeFileSystem& owner_;
    std::shared_ptr<FakeNode> node_;
  };

  // Called with mutex_ held.
  fs::OpenedDirectory OpenNode(const std::shared_ptr<FakeNode>& node) {
    if (!node) return {nullptr, kNoSuchEntry};
    if (node->kind != fs::EntryKind::Folder) return {nullptr, kNotAFolder};
    if (!node->readable) return {nullptr, kLockedEntry};
    if (handle_limit_ >= 0 && open_ >= handle_limit_) return {nullptr, kOutOfHandles};
    auto folder = std::make_unique<FakeDirectory>(*this, node);
    most_open_ = std::max(most_open_, ++open_);
    return {std::move(folder), {}};
  }

  static std::shared_ptr<FakeNode> Child(const FakeNode& node, const fs::NativeName& name) {
    for (const auto& [childName, child] : node.children) {
      if (childName == name) return child;
    }
    return nullptr;
  }
  static std::pair<std::string, std::string> Split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash), path.substr(slash + 1)};
  }
  std::shared_ptr<FakeNode> Add(const std::string& path, fs::EntryKind kind,
                                std::uint32_t attributes) {
    auto [parent, name] = Split(path);
    auto node = AddChild(*Find(parent), name, kind, path);
    node->attributes = attributes;
    return node;
  }

  std::shared_ptr<FakeNode> root_;
  std::vector<std::string> log_;
  std::function<void(FakeNode&, const fs::NativeName&)> on_open_folder_;
  std::function<void(const FakeNode&)> on_list_;
  std::mutex mutex_;
  int handle_limit_ = -1;
  int open_ = 0;
  int most_open_ = 0;
};

}  // namespace lumaveil::attrib::testing
