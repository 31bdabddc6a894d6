// Expands a folder of very many sub-folders in the folder tree and measures what the user feels:
// how long until the tree first repaints after the expansion, the longest stall of the event
// loop (the largest gap between the ticks of a 5 ms timer) with the processor time the window's
// thread spent in it (on a busy machine a stall is longer than the work that made it), the time
// until the tree has all its nodes, and the process's resident memory afterwards. Each step is timed from inside the
// event loop, as a user's click would come:
//  - "parent": expanding the folder above the big one, which gives the big one its N nodes;
//  - "big": expanding the big folder, which lists each of its N sub-folders;
//  - "big again": collapsing and expanding it once more;
//  - "parent again": the same for the folder above, whose N nodes are all known by then.
//
//   DISPLAY=:99 gui_tree_bench [--folders N] [--root DIR]
// The folders are made in DIR/big. Without --root, DIR is a new folder under /tmp, removed
// afterwards; a DIR given is kept, and a DIR/big already there is used as it is (making 100,000
// folders can take minutes on a busy disk).
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <time.h>
#include <string>

#include "platform/fs/file_system.h"
#include "ui/qt/folder_tree_widget.h"

namespace {

namespace fs = lumaveil::fs;

// The node under `key`, as the tree shows it.
QTreeWidgetItem* ItemOf(QTreeWidget& tree, const std::string& key) {
  for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
    if (lumaveil::qt::QtTreeView::KeyOf(*it) == key) return *it;
  }
  return nullptr;
}

// The drive-form key of a native path on the first drive (C: is /).
std::string Key(const std::string& native) {
  std::string key = "C:";
  for (char c : native) key += c == '/' ? '\\' : c;
  return key;
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

long HeapKilobytes() { return long(mallinfo2().uordblks / 1024); }

// Processor time of the calling thread.
qint64 ThreadNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Watches the loop while one step runs: the largest gap between ticks and the first repaint.
class LoopWatch : public QObject {
 public:
  explicit LoopWatch(QWidget& viewport) {
    viewport.installEventFilter(this);
    ticks_.setInterval(5);
    connect(&ticks_, &QTimer::timeout, this, [this] {
      const qint64 now = clock_.nsecsElapsed();
      const qint64 cpu = ThreadNanoseconds();
      if (now - last_tick_ > longest_) {
        longest_ = now - last_tick_;
        longest_cpu_ = cpu - last_tick_cpu_;
      }
      last_tick_ = now;
      last_tick_cpu_ = cpu;
    });
  }
  void Start() {
    clock_.start();
    last_tick_ = 0;
    last_tick_cpu_ = ThreadNanoseconds();
    longest_ = 0;
    longest_cpu_ = 0;
    first_paint_ = -1;
    ticks_.start();
  }
  void Stop() { ticks_.stop(); }
  double LongestStallMs() const { return longest_ / 1e6; }
  double LongestStallCpuMs() const { return longest_cpu_ / 1e6; }
  double FirstPaintMs() const { return first_paint_ / 1e6; }
  double ElapsedMs() const { return clock_.nsecsElapsed() / 1e6; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && first_paint_ < 0 && clock_.isValid()) {
      first_paint_ = clock_.nsecsElapsed();
    }
    return false;
  }

 private:
  QTimer ticks_;
  QElapsedTimer clock_;
  qint64 last_tick_ = 0;
  qint64 last_tick_cpu_ = 0;
  qint64 longest_ = 0;
  qint64 longest_cpu_ = 0;
  qint64 first_paint_ = -1;
};

// Runs `act` from inside the event loop and returns once the tree has added all its nodes and
// the loop has had one more turn.
void Measure(const char* name, lumaveil::qt::FolderTreeWidget& tree, LoopWatch& watch,
             const std::function<void()>& act) {
  QEventLoop loop;
  QTimer::singleShot(50, [&] {
    watch.Start();
    act();
    auto* poll = new QTimer(&loop);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      if (tree.cursor().shape() == Qt::BusyCursor) return;  // its expansions still add nodes
      poll->stop();
      const double done = watch.ElapsedMs();
      QTimer::singleShot(20, [&, done] {
        watch.Stop();
        std::printf("%-13s first repaint %8.1f ms, longest stall %7.1f ms (%5.1f ms busy), "
                    "done %8.1f ms, resident %4ld MB, heap in use %4ld MB\n",
                    name, watch.FirstPaintMs(), watch.LongestStallMs(),
                    watch.LongestStallCpuMs(), done,
                    ResidentKilobytes() / 1024, HeapKilobytes() / 1024);
        loop.quit();
      });
    });
    poll->start(1);
  });
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  int folders = 100000;
  std::filesystem::path root =
      std::filesystem::path("/tmp") / ("lumaveil-tree-bench-" + std::to_string(::getpid()));
  bool keep = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--folders") folders = std::atoi(argv[i + 1]);
    if (option == "--root") root = argv[i + 1], keep = true;
  }
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    std::fprintf(stderr, "gui_tree_bench needs a display: start Xvfb :99 and set DISPLAY=:99\n");
    return 2;
  }
  root = std::filesystem::absolute(root);
  const std::filesystem::path big = root / "big";
  if (!std::filesystem::exists(big)) {
    std::filesystem::create_directories(big);
    for (int i = 0; i < folders; ++i) std::filesystem::create_directory(big / std::to_string(i));
  }
  std::printf("%d sub-folders in %s\n", folders, big.c_str());

  QApplication application(argc, argv);
  const std::unique_ptr<fs::FileSystem> file_system = fs::CreateFileSystem();
  lumaveil::qt::FolderTreeWidget tree(*file_system, [](const QString&) {});
  tree.resize(400, 600);
  tree.show();
  tree.Form_Load();
  LoopWatch watch(*tree.viewport());

  // Open the way down to the folder above the big one, each level before the next.
  std::string path;
  std::vector<std::string> keys{"C:"};
  for (const auto& part : root.parent_path().relative_path()) {
    path += "/" + part.string();
    keys.push_back(Key(path));
  }
  for (const std::string& key : keys) {
    Measure(key.c_str(), tree, watch, [&] { ItemOf(tree, key)->setExpanded(true); });
  }
  QTreeWidgetItem* parent = ItemOf(tree, Key(root.string()));
  Measure("parent", tree, watch, [&] { parent->setExpanded(true); });
  QTreeWidgetItem* folder = ItemOf(tree, Key(big.string()));
  if (folder == nullptr || folder->childCount() != folders) {
    std::fprintf(stderr, "the big folder has %d nodes, not %d\n",
                 folder ? folder->childCount() : -1, folders);
    return 1;
  }
  Measure("big", tree, watch, [&] { folder->setExpanded(true); });
  Measure("big again", tree, watch, [&] {
    folder->setExpanded(false);
    folder->setExpanded(true);
  });
  Measure("parent again", tree, watch, [&] {
    parent->setExpanded(false);
    parent->setExpanded(true);
  });
  if (!keep) std::filesystem::remove_all(root);
  return 0;
}
