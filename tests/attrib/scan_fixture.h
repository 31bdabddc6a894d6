// Scan and Stop over fake file systems, as the window runs them: one worker, so that the
// order of the window's calls and the file system's is one walk's. The drive's root is looked
// at on a thread of its own, so it is a file system of its own here; each Scan waits for that
// look to be over, so that no two overlap.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "attrib/scan_commands.h"
#include "tests/attrib/fake_file_system.h"
#include "tests/attrib/fake_shortcut_reader.h"
#include "tests/attrib/recording_host.h"

namespace lumaveil::attrib::testing {

class ScanFixture {
 protected:
  ScanFixture() {
    commands_.SetWorkers(1);
    commands_.SetDriveRoots(drive_);
    commands_.SetAutorunOver([this] {
      std::lock_guard lock(mutex_);
      looked_ = true;
      look_over_.notify_all();
    });
  }

  // Scan on `path`, returning once the drive's root has been looked at.
  void ScanPath(const std::string& path) {
    looked_ = false;
    host_.pathBox = path;
    commands_.Command1_Click(0);
    if (!commands_.LastAutorun()) return;
    std::unique_lock lock(mutex_);
    look_over_.wait(lock, [this] { return looked_; });
  }

  // A stick as a virus leaves it: C:\stick with a hidden folder and a shortcut named like it
  // that starts a script, an autorun.inf at the drive's root; and C:\clean beside it.
  void MakeStick() {
    fs_.AddFolder("stick");
    fs_.AddFolder("stick/Photos", fs::attr::kHidden);
    fs_.AddFile("stick/Photos.lnk", 0, "lnk:C:\\Windows\\cmd.exe|/c start x.vbs");
    drive_.AddFile("autorun.inf", 0, "[autorun]\nopen=x.exe\n");
    fs_.AddFolder("clean");
  }

  FakeFileSystem fs_;
  FakeFileSystem drive_;
  RecordingHost host_{fs_.Log()};
  ScanCommands commands_{fs_, host_, std::nullopt, std::make_unique<FakeShortcutReader>()};

 private:
  std::mutex mutex_;
  std::condition_variable look_over_;
  bool looked_ = false;
};

}  // namespace lumaveil::attrib::testing
