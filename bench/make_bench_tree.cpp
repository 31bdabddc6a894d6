// Makes a tree of empty files for measuring the pass by hand, such as the peak memory of
// lumaveil-cli over a folder of 1,000,000 files or a tree of as many:
//
//   make_bench_tree ROOT LEVELS FAN_OUT FILES_PER_FOLDER
//
// ROOT must not exist yet. LEVELS levels of FAN_OUT folders, FILES_PER_FOLDER files in each of
// the deepest: "0 1 1000000" is one folder of 1,000,000 files, "4 10 100" 1,000,000 files in
// 11,111 folders.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_tree.h"

int main(int argc, char** argv) {
  const auto number = [&](int i) { return argc == 5 ? std::atoi(argv[i]) : -1; };
  const lumaveil::bench::TreeShape shape{
      .levels = number(2), .fanOut = number(3), .filesPerFolder = number(4)};
  if (shape.levels < 0 || shape.fanOut < 1 || shape.filesPerFolder < 0) {
    std::fprintf(stderr, "usage: make_bench_tree ROOT LEVELS FAN_OUT FILES_PER_FOLDER\n");
    return 2;
  }
  if (!lumaveil::bench::MakeTree(argv[1], "", shape)) {
    std::fprintf(stderr, "cannot make the tree at %s\n", argv[1]);
    return 1;
  }
  std::printf("%d files below %s\n", shape.Files(), argv[1]);
  return 0;
}
