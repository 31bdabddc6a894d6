/*
 * Builds and removes the trees the pass benchmarks walk. MakeTree makes the root and lets
 * MakeLevel recurse, making folders on every level and files only on the deepest. MakeDeepTree and
 * RemoveDeepTree work on a single chain through descriptors opened relative to the level above, so
 * no call takes more than one name. Each builder stops at its first failure and returns false,
 * leaving what it made.
 */
#include "bench_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace lumaveil::bench {

namespace {

// The level `level` of the tree at `folder`, which exists; the folders of level n are named
// with the n-th letter from "a" on.
bool MakeLevel(const std::string& folder, int level, const std::string& contents,
               const TreeShape& shape) {
  // Only the last level gets files: with the default shape one is root/a3/b7/c0/file42.doc.
  if (level == shape.levels) {
    for (int f = 0; f < shape.filesPerFolder; ++f) {
      const std::string file = folder + "/file" + std::to_string(f) + ".doc";
      const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) return false;
      // Empty `contents` skips the write and leaves the file empty; a short write counts as
      // failure.
      const bool written =
          contents.empty() ||
          write(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size());
      close(fd);
      if (!written) return false;
    }
    return true;
  }
  for (int i = 0; i < shape.fanOut; ++i) {
    // The letter tells the depth: level 0 gives a0..a9, level 1 b0..b9.
    const std::string sub = folder + "/" + static_cast<char>('a' + level) + std::to_string(i);
    if (mkdir(sub.c_str(), 0755) != 0 || !MakeLevel(sub, level + 1, contents, shape)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool MakeTree(const std::string& root, const std::string& contents, const TreeShape& shape) {
  // mkdir fails when `root` already exists, so an old tree is never added to.
  return mkdir(root.c_str(), 0755) == 0 && MakeLevel(root, 0, contents, shape);
}

namespace {

std::string DeepName(char letter, int nameBytes) { return std::string(nameBytes, letter); }

}  // namespace

bool MakeDeepTree(const std::string& root, int levels, int nameBytes) {
  if (mkdir(root.c_str(), 0755) != 0) return false;
  int folder = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const std::string folderName = DeepName('d', nameBytes);
  const std::string fileName = DeepName('f', nameBytes);
  for (int level = 0; folder >= 0 && level < levels; ++level) {
    const int child = mkdirat(folder, folderName.c_str(), 0755) == 0
                          ? openat(folder, folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                          : -1;
    // The file goes into the new child, so the root holds none and each chain folder holds one.
    const int file = child >= 0 ? openat(child, fileName.c_str(),
                                         O_WRONLY | O_CREAT | O_CLOEXEC, 0644)
                                : -1;
    if (file >= 0) close(file);
    close(folder);
    // On success the child is the next level's base; any failure sets -1, ending the loop with
    // false.
    folder = file >= 0 ? child : -1;
    if (file < 0 && child >= 0) close(child);
  }
  if (folder < 0) return false;
  close(folder);
  return true;
}

void RemoveDeepTree(const std::string& root) {
  // Each level's sub-folder is moved up beside the root before the level is removed, so the
  // chain shortens from the top and no path ever grows.
  const std::filesystem::path top(root);
  const int parent = open(top.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return;
  const std::string current = top.filename().string();
  const std::string next = current + ".next";
  for (;;) {
    const int folder = openat(parent, current.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) break;
    std::vector<std::string> names;
    if (DIR* stream = fdopendir(dup(folder))) {
      while (const dirent* entry = readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      closedir(stream);
    }
    bool moved = false;
    for (const std::string& name : names) {
      // Without AT_REMOVEDIR unlinkat fails on a folder, so files go here and only the first
      // sub-folder is moved up.
      if (unlinkat(folder, name.c_str(), 0) == 0) continue;
      if (!moved) moved = renameat(folder, name.c_str(), parent, next.c_str()) == 0;
    }
    close(folder);
    unlinkat(parent, current.c_str(), AT_REMOVEDIR);
    // Nothing moved means this was the bottom level, so the removal ends.
    if (!moved || renameat(parent, next.c_str(), parent, current.c_str()) != 0) break;
  }
  close(parent);
}

}  // namespace lumaveil::bench
