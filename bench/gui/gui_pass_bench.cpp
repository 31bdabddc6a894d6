// Times the whole attribute pass through the main window (Scan pressed, labels written, the
// window's events let run after every file) against the same pass with a host that has no
// window, on two trees:
//  - wide: 100,000 files in 1,110 folders, also against the floor of the job (bench/
//    floor_walker.h) and the bare pass (no journal, no decoy check) in the same run. The
//    headless Scan is the window's own Scan with its journal and decoy check, the window left
//    out: the window may take at most 1.1 times it. For reference it also times a window whose
//    labels repaint for every file, as plain labels do.
//  - deep: a chain of 20,000 folders with 255-byte names, one file in each, so the paths run
//    to 5 MB. The window may take at most twice the headless pass.
//
//   DISPLAY=:99 gui_pass_bench [--runs N] [--folder DIR] [--plain-labels 0|1]
//                              [--deep-levels N] [--deep-runs N]
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "attrib/scan_commands.h"
#include "ui/qt/frm_utama.h"
#include "ui/qt/pass_label.h"
#include "ui/qt/program.h"
#include "attrib/attribute_pass.h"
#include "ui/common/path_label_text.h"
#include "bench_timing.h"
#include "bench_tree.h"
#include "floor_walker.h"
#include "bench_host.h"
#include "platform/fs/posix_file_system.h"
#include "platform/fs/posix_xattr_at.h"
#include "ui/qt/qt_event_pump.h"

namespace {

namespace fs = lumaveil::fs;
using lumaveil::bench::ScanDriveForm;

using lumaveil::bench::MakeDeepTree;
using lumaveil::bench::MakeTree;
using lumaveil::bench::RemoveDeepTree;
constexpr int kFiles = lumaveil::bench::kTreeFiles;
constexpr std::uint32_t kHidden = 0x2;

// The labels' texts are made and dropped.
class HeadlessHost : public lumaveil::bench::QuietHost {
 public:
  void ShowCurrentFile(std::string_view, std::string_view name) override { last = name; }
  void ShowFileCount(const std::string& text) override { count = text; }
  std::string last;
  std::string count;
};

// Scan as the window runs it (journal, decoy check, the drive's autorun.inf), with no window:
// the boxes read the mask, and every other call is dropped.
class HeadlessScanHost : public lumaveil::attrib::ScanHost {
 public:
  void ShowCurrentFile(std::string_view, std::string_view name) override { last = name; }
  void ShowFileCount(const std::string& text) override { count = text; }
  void PumpEvents() override {}
  bool StopRequested() override { return stop_; }
  bool IsTicked(lumaveil::attrib::Attribute attribute) override {
    return (mask & lumaveil::attrib::BitOf(attribute)) != 0;
  }
  std::string EnteredPath() override { return path; }
  void ShowWarning(const std::string&, const std::string&) override {}
  void SetScanEnabled(bool) override {}
  void SetBoxEnabled(lumaveil::attrib::Attribute, bool) override {}
  void SetStopRequested(bool raised) override { stop_ = raised; }

  std::uint32_t mask = 0;
  std::string path;
  std::string last;
  std::string count;

 private:
  bool stop_ = false;
};

// A window of two plain labels that repaint whenever their text changes.
class PlainLabelHost : public HeadlessHost {
 public:
  PlainLabelHost() {
    window_.resize(394, 60);
    file_name_ = new QLabel(&window_);
    file_name_->setGeometry(0, 0, 394, 40);
    file_name_->setWordWrap(true);
    value_ = new QLabel(&window_);
    value_->setGeometry(300, 40, 90, 15);
    window_.show();
  }
  void ShowCurrentFile(std::string_view folder, std::string_view name) override {
    file_name_->setText(QString::fromStdString(std::string(folder) + std::string(name)));
  }
  void ShowFileCount(const std::string& text) override {
    value_->setText(QString::fromStdString(text));
  }
  void PumpEvents() override { lumaveil::qt::RunPendingEvents(); }

 private:
  QWidget window_;
  QLabel* file_name_;
  QLabel* value_;
};

// The main window's controls that the benchmark drives and reads, found by their names.
struct WindowControls {
  explicit WindowControls(QWidget& window)
      : pathBox(window.findChild<QLineEdit*>("txtDirPath")),
        hidden(window.findChild<QCheckBox*>("Check1_2")),
        scan(window.findChild<QPushButton*>("Command1_0")),
        fileName(window.findChild<lumaveil::app::PassLabel*>("lblFileName")),
        count(window.findChild<lumaveil::app::PassLabel*>("lblvalue1")) {}
  QLineEdit* pathBox;
  QCheckBox* hidden;
  QPushButton* scan;
  lumaveil::app::PassLabel* fileName;
  lumaveil::app::PassLabel* count;
};

// D: is the folder of the tree; C: is never ready, so nothing else is listed.
std::unique_ptr<fs::PosixFileSystem> FileSystemOver(const std::string& folder,
                                                    const std::string& sysRoot) {
  const std::string mountInfo = "1 0 8:1 / / rw - ext4 /dev/benchroot rw\n"
                                "2 1 8:2 / " + folder + " rw - ext4 /dev/benchdata rw\n";
  return std::make_unique<fs::PosixFileSystem>(
      mountInfo, sysRoot,
      [](const std::string& native) { return native != "/" && fs::CanReadFolder(native); });
}

double Milliseconds(const std::function<void()>& work) { return lumaveil::bench::Time(work).wall; }

using lumaveil::bench::Median;

class NoPicker : public lumaveil::attrib::FolderPicker {
 public:
  std::string Pick(lumaveil::attrib::WindowHandle, const std::string&) override { return {}; }
};

// The deep tree, headless and through the window, `runs` times after one untimed round; every
// pass changes every entry. False when a pass did not count every file or the window was slow.
bool MeasureDeep(lumaveil::app::FrmUtama& window, fs::FileSystem& fileSystem,
                 const std::string& data, int levels, int runs) {
  constexpr int kNameBytes = 255;
  std::printf("making a chain of %d folders with %d-byte names below %s ...\n", levels,
              kNameBytes, data.c_str());
  std::fflush(stdout);
  const std::string root = data + "/deep";
  if (!MakeDeepTree(root, levels, kNameBytes)) {
    std::fprintf(stderr, "cannot make the deep tree\n");
    RemoveDeepTree(root);
    return false;
  }
  WindowControls controls(window);
  controls.pathBox->setText("D:\\deep");
  const QString counted = QString(": %1").arg(levels);
  std::vector<double> headless, windowed;
  bool ok = true;
  for (int run = -1; run < runs && ok; ++run) {
    HeadlessHost host;
    std::int32_t count = 0;
    const double h = Milliseconds(
        [&] { ScanDriveForm(fileSystem, "D:\\deep", run % 2 ? kHidden : 0u, host, count); });
    controls.hidden->setChecked(run % 2 == 0);
    const double w = Milliseconds([&] { controls.scan->click(); });
    // The label holds the head of the last path, cut to a whole character.
    ok = count == levels && controls.count->text() == counted &&
         controls.fileName->text().size() > 0 &&
         static_cast<std::size_t>(controls.fileName->text().toUtf8().size()) <=
             lumaveil::ui::kPathLabelBytes;
    if (run < 0 || !ok) continue;
    headless.push_back(h);
    windowed.push_back(w);
    std::printf("deep run %d  headless %.1f ms  window %.1f ms\n", run + 1, h, w);
    std::fflush(stdout);
  }
  RemoveDeepTree(root);
  if (!ok) {
    std::fprintf(stderr, "a deep pass did not count every file\n");
    return false;
  }
  const double h = Median(headless);
  const double w = Median(windowed);
  std::printf("deep: median of %d runs  headless %.1f ms  window %.1f ms (x%.2f)\n", runs, h, w,
              w / h);
  std::printf("the window takes %s than twice the headless pass\n",
              w <= 2 * h ? "no more" : "MORE");
  return w <= 2 * h;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  int deepLevels = 20000;
  int deepRuns = 3;
  bool plainLabels = true;
  std::string parent = std::filesystem::temp_directory_path();
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--folder") parent = argv[i + 1];
    if (option == "--plain-labels") plainLabels = std::atoi(argv[i + 1]) != 0;
    if (option == "--deep-levels") deepLevels = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--deep-runs") deepRuns = std::max(1, std::atoi(argv[i + 1]));
  }
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    std::fprintf(stderr, "gui_pass_bench needs a display: start Xvfb :99 and set DISPLAY=:99\n");
    return 2;
  }
  QApplication application(argc, argv);
  lumaveil::app::InstallDesktopDrawing();

  std::string scratch = parent + "/lumaveil-gui-bench-XXXXXX";
  if (mkdtemp(scratch.data()) == nullptr) {
    std::fprintf(stderr, "cannot make a folder below %s\n", parent.c_str());
    return 1;
  }
  const std::string data = scratch + "/data";
  const std::string sys = scratch + "/sys";
  std::filesystem::create_directories(data);
  std::filesystem::create_directories(sys);
  // The window's journals and the headless Scan's go to the same place beside the tree, and
  // go with it.
  setenv("XDG_STATE_HOME", (scratch + "/state").c_str(), 1);
  std::printf("making %d files in 1,110 folders below %s ...\n", kFiles, data.c_str());
  std::fflush(stdout);
  int status = 0;
  if (!MakeTree(data + "/tree", "")) {
    std::fprintf(stderr, "cannot make the tree\n");
    status = 1;
  } else {
    auto fileSystem = FileSystemOver(data, sys);
    NoPicker picker;
    lumaveil::app::FrmUtama window(*fileSystem, picker, [] {});
    window.ShowCentred();
    lumaveil::qt::RunPendingEvents();
    WindowControls controls(window);
    controls.pathBox->setText("D:\\tree");

    HeadlessScanHost scanHost;
    scanHost.path = "D:\\tree";
    lumaveil::attrib::ScanCommands headlessScan(*fileSystem, scanHost);
    std::vector<double> floor, headless, scanned, windowed, plain, scannedCpu, windowedCpu;
    lumaveil::bench::FloorOptions floorOptions;
    floorOptions.xattrAt = fs::KernelHasXattrAt();
    bool hidden = false;
    // Every timed pass changes every entry: the mask alternates between Hidden and none.
    auto nextMask = [&] { hidden = !hidden; return hidden ? kHidden : 0u; };
    for (int run = -1; run < runs; ++run) {
      const double f = Milliseconds(
          [&] { lumaveil::bench::FloorWalk(data + "/tree", floorOptions, nextMask()); });
      HeadlessHost host;
      std::int32_t count = 0;
      const double h = Milliseconds(
          [&] { ScanDriveForm(*fileSystem, "D:\\tree", nextMask(), host, count); });

      scanHost.mask = nextMask();
      const lumaveil::bench::Took scan =
          lumaveil::bench::Time([&] { headlessScan.Command1_Click(0); });
      const double s = scan.wall;
      const bool scanCounted =
          headlessScan.LastPass() && scanHost.count == ": " + std::to_string(kFiles);

      controls.hidden->setChecked(nextMask() != 0);
      const lumaveil::bench::Took click = lumaveil::bench::Time([&] { controls.scan->click(); });
      const double w = click.wall;
      const bool windowCounted = controls.count->text() == QString(": %1").arg(kFiles);

      std::int32_t plainCount = kFiles;
      double p = 0;
      if (plainLabels) {
        PlainLabelHost plainHost;
        plainCount = 0;
        p = Milliseconds(
            [&] { ScanDriveForm(*fileSystem, "D:\\tree", nextMask(), plainHost, plainCount); });
      }
      if (count != kFiles || plainCount != kFiles || !windowCounted || !scanCounted) {
        std::fprintf(stderr, "a pass did not count every file\n");
        status = 1;
        break;
      }
      if (run < 0) continue;
      floor.push_back(f);
      headless.push_back(h);
      scanned.push_back(s);
      windowed.push_back(w);
      scannedCpu.push_back(scan.cpu);
      windowedCpu.push_back(click.cpu);
      plain.push_back(p);
      std::printf("run %d  floor %.1f ms  bare pass %.1f ms  headless Scan %.1f ms (cpu %.1f)  "
                  "window %.1f ms (cpu %.1f)",
                  run + 1, f, h, s, scan.cpu, w, click.cpu);
      if (plainLabels) std::printf("  plain labels %.1f ms", p);
      std::printf("\n");
      std::fflush(stdout);
    }
    if (status == 0) {
      const double f = Median(floor);
      const double h = Median(headless);
      const double s = Median(scanned);
      const double w = Median(windowed);
      const double p = Median(plain);
      std::printf("median of %d runs  floor %.1f ms  bare pass %.1f ms (x%.2f)  headless Scan "
                  "%.1f ms  window %.1f ms (x%.2f of the floor, x%.3f of the headless Scan)",
                  runs, f, h, h / f, s, w, w / f, w / s);
      if (plainLabels) std::printf("  plain labels %.1f ms (+%.1f%%)", p, 100.0 * (p / h - 1));
      const double cpuRatio = Median(windowedCpu) / Median(scannedCpu);
      std::printf("\nprocessor time (this process, every thread): headless Scan %.1f ms  window "
                  "%.1f ms (x%.3f)\nthe window takes %s than 1.1 times the headless Scan\n",
                  Median(scannedCpu), Median(windowedCpu), cpuRatio,
                  w <= 1.1 * s ? "no more" : "MORE");
    }
    // Measured even when the wide tree was too slow, so both figures are seen.
    if (status != 1 && !MeasureDeep(window, *fileSystem, data, deepLevels, deepRuns)) status = 3;
  }
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  return status;
}
