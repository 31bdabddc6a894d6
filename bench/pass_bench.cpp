// Times the attribute pass against the floor of the job: a bare walker that lists each folder
// once and, per entry, reads the attributes once and writes the value once, by name relative to
// the open folder without following links (the same tree, the same values).
//
//   pass_bench [--runs N] [--where local|ntfs|slowfs|share|both] [--folder DIR] [--floor at|fchdir]
//              [--floor-stat mode|none|each] [--journal on | --decoys on] [--latency-ms N]
//              [--floor-workers N,N,...]
//
// --floor fchdir makes the floor use fchdir even where the kernel has getxattrat/setxattrat.
// --floor-stat: the floor reads each file's mode where Read-Only is kept there (user.DOSATTRIB
// on the local disk; "mode", the default), never ("none": the value alone), or stats every
// entry ("each": what a stat costs the pass where nothing else needs one).
// With --journal on, each run also times the pass writing its journal (in a folder next to the
// tree, on the same disk), so the journal's cost is measured side by side with the pass without
// it and the floor. With --decoys on, each run times instead the pass with the decoy check
// listening (a tree with no shortcuts: what the check adds to every pass), in order and with
// each number of workers.
// --floor-workers: besides the sequential pass and floor, the pass and the floor with each of
// these numbers of workers walking folders at once (default: 2, the cores, on the local disk and ntfs-3g; 16 and 64 on
// slowfs), in the same run.
// The tree: 10 x 10 x 10 folders on three levels, 100 files in each of the 1,000 deepest,
// so 100,000 files and 1,110 folders, made in a fresh folder below DIR (default: the system's
// temporary folder) and, for "ntfs", on an NTFS image mounted with ntfs-3g there. For "slowfs"
// (tools/slowfs, each request answered after --latency-ms, default 1, as on a share across a
// network) 10 x 10 folders with 20 files each, 2,000 files in 110 folders, passed through from
// a folder there. For "share", --folder is a folder on an SMB client mount (such as run-in-vm
// --cifs's /mnt/cifs) where the same 2,000-file tree is made through the client, and the floor
// reads and writes the client's attribute word.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "attrib/attribute_pass.h"
#include "attrib/decoy_check.h"
#include "attrib/journal_and_watcher.h"
#include "attrib/journal_store.h"
#include "bench_timing.h"
#include "bench_tree.h"
#include "floor_walker.h"
#include "bench_host.h"
#include "platform/fs/posix_directory.h"
#include "tests/platform/fs/posix_ntfs_image.h"
#include "tests/platform/fs/posix_slowfs_mount.h"
#include "platform/fs/posix_xattr_at.h"
#include "platform/shortcut/shortcut_reader.h"

namespace {

namespace attrib = lumaveil::attrib;
namespace fs = lumaveil::fs;

// What watches the pass in the third timed walk of each run, if any.
enum class Watcher { kNone, kJournal, kDecoys };

using lumaveil::bench::FloorStat;
using lumaveil::bench::FloorWalk;
using lumaveil::bench::MakeTree;
using lumaveil::bench::Store;
using lumaveil::bench::TreeShape;

// The window of a pass nobody watches: the labels are still formatted, then dropped.
class HeadlessHost : public lumaveil::bench::QuietHost {
 public:
  void ShowCurrentFile(std::string_view folder, std::string_view name) override {
    labelBytes += folder.size() + name.size();
  }
  void ShowFileCount(const std::string& text) override { labelBytes += text.size(); }
  std::size_t labelBytes = 0;
};

// With ntfs-3g most of the work is in the FUSE daemon, not in this process's processor time.
using lumaveil::bench::Median;
using lumaveil::bench::Time;
using lumaveil::bench::Took;

const char* FloorStatText(FloorStat stat, Store store) {
  switch (stat) {
    case FloorStat::kEach: return "every entry";
    case FloorStat::kNone: return "no entry";
    case FloorStat::kWhereTheModeIsRead: break;
  }
  return store == Store::kDosAttribText ? "each file, whose mode holds Read-Only"
                                        : "no entry: Read-Only is in the value";
}

// How one place is measured.
struct Setup {
  int runs = 5;
  bool useXattrAt = true;
  FloorStat stat = FloorStat::kWhereTheModeIsRead;
  Watcher watcher = Watcher::kNone;
  std::vector<int> floorWorkers;  // the floors with workers, besides the sequential one
};

// The wall and processor times of one walker over the timed runs.
struct Timings {
  std::vector<double> wall, cpu;
  void Add(const Took& took) {
    wall.push_back(took.wall);
    cpu.push_back(took.cpu);
  }
};

// Makes the tree at `root`; false, saying so, when it cannot be made.
bool MakeBenchTree(const std::string& where, const std::string& root, const TreeShape& shape) {
  std::printf("%s: making %d files below %s ...\n", where.c_str(), shape.Files(), root.c_str());
  std::fflush(stdout);
  const double madeIn = Time([&] { MakeTree(root, "data", shape); }).wall;
  auto check = fs::OpenNativeDirectory(root).folder;
  if (!check || check->List().entries.size() != static_cast<std::size_t>(shape.fanOut)) {
    std::printf("%s: cannot make the tree\n", where.c_str());
    return false;
  }
  std::printf("%s: made in %.0f ms\n", where.c_str(), madeIn);
  return true;
}

// Times the pass and the floors `runs` times on the tree at `root` after one untimed round to
// warm the caches; every timed walk changes every entry (the masks alternate). `parent` is
// where the journals go.
bool Measure(const std::string& where, const std::string& root, const std::string& parent,
             const TreeShape& shape, Store store, const Setup& setup) {
  const int runs = setup.runs;
  const FloorStat stat = setup.stat;
  const bool journal = setup.watcher != Watcher::kNone;
  const char* watchedName = setup.watcher == Watcher::kJournal ? "journaled" : "checked";
  const std::unique_ptr<lumaveil::shortcut::ShortcutReader> shortcuts =
      lumaveil::shortcut::CreateShortcutReader();
  const int treeFiles = shape.Files();
  const bool xattrAt = setup.useXattrAt && fs::KernelHasXattrAt();
  std::printf("%s: the floor reaches entries %s\n", where.c_str(),
              xattrAt ? "with getxattrat/setxattrat" : "after fchdir, with lgetxattr/lsetxattr");
  std::printf("%s: the floor stats %s\n", where.c_str(), FloorStatText(stat, store));
  if (!xattrAt && !setup.floorWorkers.empty()) {
    std::printf("%s: no floor with workers: it needs getxattrat/setxattrat\n", where.c_str());
  }
  const std::vector<int> floorWorkers = xattrAt ? setup.floorWorkers : std::vector<int>{};
  HeadlessHost host;
  Timings passTimes, floorTimes, journalTimes;
  std::vector<Timings> workerFloorTimes(floorWorkers.size()), workerPassTimes(floorWorkers.size()),
      workerWatchedTimes(floorWorkers.size());
  const lumaveil::attrib::JournalStore journals(parent + "/journal");
  std::uint32_t mask = 0x02;
  for (int run = -1; run < runs; ++run) {
    Took reference, pass, journaled;
    std::vector<Took> workerFloors(floorWorkers.size()), workerPasses(floorWorkers.size()),
        workerWatched(floorWorkers.size());
    std::int32_t count = 0;
    const auto walkReference = [&] {
      mask ^= 0x22;
      reference = Time([&] { FloorWalk(root, {xattrAt, stat, store}, mask); });
      for (std::size_t i = 0; i < floorWorkers.size(); ++i) {
        mask ^= 0x22;
        workerFloors[i] =
            Time([&] { FloorWalk(root, {xattrAt, stat, store, floorWorkers[i]}, mask); });
      }
    };
    // The pass as the command line runs it.
    const auto scan = [&](int workers, lumaveil::attrib::PassObserver* observer,
                          std::int32_t& counted) {
      lumaveil::attrib::PassInputs inputs;
      inputs.folder = fs::OpenNativeDirectory(root).folder;
      inputs.label = "C:\\tree";
      inputs.mask = mask;
      inputs.observer = observer;
      inputs.workers = workers;
      lumaveil::attrib::ScanFolder(std::move(inputs), host, counted);
    };
    const auto passWith = [&](int workers) {
      mask ^= 0x22;
      std::int32_t counted = 0;
      const Took took = Time([&] { scan(workers, nullptr, counted); });
      count += counted - (workers == 1 ? 0 : treeFiles);
      return took;
    };
    const auto walkPass = [&] {
      pass = passWith(1);
      for (std::size_t i = 0; i < floorWorkers.size(); ++i) {
        workerPasses[i] = passWith(floorWorkers[i]);
      }
    };
    // The pass with its watcher: the journal, or the decoy check as a window's pass has it
    // (the tree's root stands for its drive's root).
    const auto watchedWith = [&](int workers) {
      mask ^= 0x22;
      std::int32_t counted = 0;
      const Took took = Time([&] {
        if (setup.watcher == Watcher::kJournal) {
          auto writer = journals.BeginOnNative(root);
          scan(workers, writer.get(), counted);
          writer->Finish();
          return;
        }
        attrib::DecoyCheck check(*shortcuts, [&] { return fs::OpenNativeDirectory(root); });
        attrib::JournalAndWatcher listening(nullptr, &check);
        scan(workers, &listening, counted);
        if (!check.Finish().empty()) {
          std::printf("%s: the check named a decoy in a tree without any\n", where.c_str());
        }
      });
      count += counted - treeFiles;
      return took;
    };
    const auto walkJournaled = [&] {
      journaled = watchedWith(1);
      for (std::size_t i = 0; i < floorWorkers.size(); ++i) {
        workerWatched[i] = watchedWith(floorWorkers[i]);
      }
    };
    // Alternating which goes first keeps a drift in the machine's load from favouring one.
    if (run % 2 == 0) {
      walkPass();
      if (journal) walkJournaled();
      walkReference();
    } else {
      walkReference();
      if (journal) walkJournaled();
      walkPass();
    }
    if (count != treeFiles) {
      std::printf("%s: the pass counted %d files\n", where.c_str(), count);
      return false;
    }
    if (run < 0) continue;
    passTimes.Add(pass);
    floorTimes.Add(reference);
    journalTimes.Add(journaled);
    std::printf("%s: run %d  pass %.1f ms (cpu %.1f)  floor %.1f ms (cpu %.1f)",
                where.c_str(), run + 1, pass.wall, pass.cpu, reference.wall, reference.cpu);
    for (std::size_t i = 0; i < floorWorkers.size(); ++i) {
      workerFloorTimes[i].Add(workerFloors[i]);
      workerPassTimes[i].Add(workerPasses[i]);
      workerWatchedTimes[i].Add(workerWatched[i]);
      std::printf("  pass/%d %.1f ms  floor/%d %.1f ms", floorWorkers[i], workerPasses[i].wall,
                  floorWorkers[i], workerFloors[i].wall);
      if (journal) std::printf("  %s/%d %.1f ms", watchedName, floorWorkers[i], workerWatched[i].wall);
    }
    if (journal) {
      std::printf("  %s %.1f ms (cpu %.1f)", watchedName, journaled.wall, journaled.cpu);
    }
    std::printf("\n");
  }
  const double passWall = Median(passTimes.wall);
  if (journal) {
    std::printf("%s: medians of %d runs  %s / pass  wall %.3f  cpu %.3f\n", where.c_str(),
                runs, watchedName, Median(journalTimes.wall) / passWall,
                Median(journalTimes.cpu) / Median(passTimes.cpu));
    for (std::size_t i = 0; i < floorWorkers.size(); ++i) {
      std::printf("%s: medians of %d runs  %s / pass with %d workers  wall %.3f  cpu %.3f\n",
                  where.c_str(), runs, watchedName, floorWorkers[i],
                  Median(workerWatchedTimes[i].wall) / Median(workerPassTimes[i].wall),
                  Median(workerWatchedTimes[i].cpu) / Median(workerPassTimes[i].cpu));
    }
  }
  std::printf("%s: medians of %d runs  wall: pass %.1f ms  floor %.1f ms  ratio %.3f\n",
              where.c_str(), runs, passWall, Median(floorTimes.wall),
              passWall / Median(floorTimes.wall));
  std::printf("%s: medians of %d runs  cpu:  pass %.1f ms  floor %.1f ms  ratio %.3f\n",
              where.c_str(), runs, Median(passTimes.cpu), Median(floorTimes.cpu),
              Median(passTimes.cpu) / Median(floorTimes.cpu));
  for (std::size_t i = 0; i < floorWorkers.size(); ++i) {
    const double floorWall = Median(workerFloorTimes[i].wall);
    const double pooledWall = Median(workerPassTimes[i].wall);
    std::printf("%s: medians of %d runs  wall with %d workers: pass %.1f ms  floor %.1f ms"
                "  ratio %.3f;  sequential floor / pass %.2f\n",
                where.c_str(), runs, floorWorkers[i], pooledWall, floorWall,
                pooledWall / floorWall, Median(floorTimes.wall) / pooledWall);
  }
  std::fflush(stdout);
  return true;
}

// A fresh folder below `parent`, removed (with the tree) at the end.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& parent) {
    std::string pattern = parent + "/lumaveil-bench-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

bool ParseFloorStat(const std::string& text, FloorStat& stat) {
  if (text == "mode") stat = FloorStat::kWhereTheModeIsRead;
  else if (text == "none") stat = FloorStat::kNone;
  else if (text == "each") stat = FloorStat::kEach;
  else return false;
  return true;
}

// "16,64" as numbers of at least 2; false for anything else.
bool ParseWorkers(const std::string& text, std::vector<int>& workers) {
  workers.clear();
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const int number = std::atoi(text.substr(at, comma - at).c_str());
    if (number < 2) return false;
    workers.push_back(number);
    at = comma + 1;
  }
  return !workers.empty();
}

int main(int argc, char** argv) {
  std::string where = "both";
  std::string parent = std::filesystem::temp_directory_path();
  Setup setup;
  int latencyMs = 1;
  std::vector<int> floorWorkers;
  bool usage = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--runs") setup.runs = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--where") where = argv[i + 1];
    else if (option == "--folder") parent = argv[i + 1];
    else if (option == "--journal" || option == "--decoys") {
      if (std::string(argv[i + 1]) == "on") {
        usage = setup.watcher != Watcher::kNone;
        setup.watcher = option == "--journal" ? Watcher::kJournal : Watcher::kDecoys;
      }
    }
    else if (option == "--floor") setup.useXattrAt = std::string(argv[i + 1]) != "fchdir";
    else if (option == "--floor-stat") usage = !ParseFloorStat(argv[i + 1], setup.stat);
    else if (option == "--latency-ms") latencyMs = std::max(0, std::atoi(argv[i + 1]));
    else if (option == "--floor-workers") usage = !ParseWorkers(argv[i + 1], floorWorkers);
    else usage = true;
    if (usage) {
      std::fprintf(stderr,
                   "usage: pass_bench [--runs N] [--where local|ntfs|slowfs|share|both] [--folder DIR]"
                   " [--floor at|fchdir] [--floor-stat mode|none|each]"
                   " [--journal on | --decoys on] [--latency-ms N] [--floor-workers N,N,...]\n");
      return 2;
    }
  }
  const auto workersOr = [&](std::vector<int> fallback) {
    return floorWorkers.empty() ? fallback : floorWorkers;
  };

  bool ok = true;
  if (where == "local" || where == "both") {
    TemporaryFolder folder(parent);
    setup.floorWorkers = workersOr({2});
    const std::string root = folder.path() + "/tree";
    ok = !folder.path().empty() &&
         MakeBenchTree("local disk", root, lumaveil::bench::kLocalTree) &&
         Measure("local disk", root, folder.path(), lumaveil::bench::kLocalTree,
                 Store::kDosAttribText, setup) &&
         ok;
  }
  if (where == "ntfs" || where == "both") {
    TemporaryFolder folder(parent);
    lumaveil::fs::testing::NtfsImage image(folder.path(), 1LL << 30);
    setup.floorWorkers = workersOr({2});
    const std::string root = image.MountPoint() + "/tree";
    if (!image.Mounted()) {
      std::printf("ntfs-3g: %s\n", image.Problem().c_str());
      ok = false;
    } else {
      ok = MakeBenchTree("ntfs-3g", root, lumaveil::bench::kLocalTree) &&
           Measure("ntfs-3g", root, image.MountPoint(), lumaveil::bench::kLocalTree,
                   Store::kNtfsAttrib, setup) &&
           ok;
    }
  }
  if (where == "share") {
    TemporaryFolder folder(parent);
    setup.floorWorkers = workersOr({16, 64});
    const std::string root = folder.path() + "/tree";
    ok = !folder.path().empty() &&
         MakeBenchTree("smb share", root, lumaveil::bench::kShareTree) &&
         Measure("smb share", root, folder.path(), lumaveil::bench::kShareTree, Store::kCifsWord,
                 setup);
  }
  if (where == "slowfs") {
    TemporaryFolder folder(parent);
    setup.floorWorkers = workersOr({16, 64});
    const std::string name = "slowfs " + std::to_string(latencyMs) + " ms";
    const std::string source = folder.path() + "/source";
    ok = !folder.path().empty() && mkdir(source.c_str(), 0755) == 0 &&
         MakeBenchTree(name, source + "/tree", lumaveil::bench::kShareTree);
    if (ok) {
      lumaveil::fs::testing::SlowFsMount mount(source, {.latencyMs = latencyMs,
                                                        .failingListings = {}});
      if (!mount.Mounted()) {
        std::printf("%s: %s\n", name.c_str(), mount.Problem().c_str());
        ok = false;
      } else {
        ok = Measure(name, mount.MountPoint() + "/tree", folder.path(),
                     lumaveil::bench::kShareTree, Store::kDosAttribText, setup);
      }
    }
  }
  return ok ? 0 : 1;
}
