// The trees the pass benchmarks walk: `levels` levels of `fanOut` folders below a new root, and
// `filesPerFolder` files in each of the deepest. On a local disk 10 x 10 x 10 folders with 100
// files in each of the 1,000 deepest, so 100,000 files in 1,110 folders; on a slow file system,
// where each request is a round trip, 10 x 10 folders with 20 files each: 2,000 files in 110.
#pragma once

#include <string>

namespace lumaveil::bench {

struct TreeShape {
  int levels = 3;
  int fanOut = 10;
  int filesPerFolder = 100;

  constexpr int Files() const {
    int folders = 1;
    for (int level = 0; level < levels; ++level) folders *= fanOut;
    return folders * filesPerFolder;
  }
};

inline constexpr TreeShape kLocalTree{};
inline constexpr TreeShape kShareTree{.levels = 2, .fanOut = 10, .filesPerFolder = 20};
inline constexpr int kFanOut = kLocalTree.fanOut;
inline constexpr int kTreeFiles = kLocalTree.Files();

// Makes `root`, which must not exist yet, and the tree below it, every file holding `contents`
// (nothing when empty); false at the first folder or file that cannot be made.
bool MakeTree(const std::string& root, const std::string& contents,
              const TreeShape& shape = kLocalTree);

// A chain of `levels` folders below a new `root`, each holding one empty file; every folder and
// file name is `nameBytes` long. The paths run far past PATH_MAX, so both go through open
// folder handles, one level at a time.
bool MakeDeepTree(const std::string& root, int levels, int nameBytes);
// Removes what MakeDeepTree made (or as much of it as it made), in one pass from the top.
void RemoveDeepTree(const std::string& root);

}  // namespace lumaveil::bench
