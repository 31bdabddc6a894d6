// FrmUtama: the program's working window. The folder tree, the path box, the four attribute
// boxes, Scan and Stop, the file counter and the label of the file just counted, and the menus
// File (Quick Scan), Edit (Undo Last Scan), Help (About) and Exit (Exit). The window is the
// attribute pass's host: the pass reads the boxes, writes the two labels and lets the window's
// events run through it. Below them the outcome line says what the last pass or undo did, and
// below it a warning names the decoys the last pass found.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/qt/about_window.h"
#include "attrib/browse_for_folder.h"
#include "attrib/pass_host.h"
#include "attrib/scan_commands.h"
#include "platform/fs/file_system.h"
#include "attrib/journal_store.h"
#include "ui/common/event_pump_gate.h"
#include "ui/common/failure_list.h"
#include "ui/common/outcome_line.h"
#include "ui/common/pass_closing.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lumaveil::qt {

class FolderTreeWidget;
class OutcomeLineButton;
class PassLabel;

class FrmUtama : public QMainWindow, public attrib::ScanHost {
  Q_OBJECT

 public:
  // Ends the process at once, with no closing handler run (Exit, Exit).
  using EndProgram = std::function<void()>;

  // Builds the window and runs its load: the tree is filled with the drives before the window
  // is first shown. `file_system` and `picker` must outlive the window.
  FrmUtama(fs::FileSystem& file_system, attrib::FolderPicker& picker, EndProgram end_program,
           QWidget* parent = nullptr);
  ~FrmUtama() override;

  // Shows the window at the centre of its screen with the focus on the tree.
  void ShowCentred();

  // Handlers of the controls and menus.
  void Command1_Click(int index);
  void MnQScan_Click();
  void MnUndo_Click();
  void MnAbout_Click();
  void MnExite_Click();

  // The pass's view of the window.
  bool IsTicked(attrib::Attribute attribute) override;
  void ShowCurrentFile(std::string_view folder, std::string_view name) override;
  void ShowFileCount(const std::string& text) override;
  void PumpEvents() override;
  bool StopRequested() override { return stop_flag_; }
  std::string EnteredPath() override;
  void ShowWarning(const std::string& text, const std::string& title) override;
  void SetScanEnabled(bool enabled) override;
  void SetBoxEnabled(attrib::Attribute attribute, bool enabled) override;
  void SetStopRequested(bool raised) override { stop_flag_ = raised; }

 protected:
  // Closing while a pass runs stops the pass first and closes once it has returned.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void Form_Load();
  // Undo Last Scan is offered when this user's newest journal can be undone and nothing runs.
  void RefreshUndo();
  void ShowOutcome(const ui::OutcomeLine& line);
  // The warning of the last pass's decoys, the drive's autorun.inf once it is known.
  void ShowDecoys();

  fs::FileSystem& file_system_;
  attrib::FolderPicker& picker_;
  EndProgram end_program_;

  FolderTreeWidget* tv_folders_ = nullptr;
  QLineEdit* txt_dir_path_ = nullptr;
  std::array<QCheckBox*, 4> check1_{};
  std::array<QPushButton*, 2> command1_{};
  PassLabel* lbl_file_name_ = nullptr;
  PassLabel* lblvalue1_ = nullptr;
  QLabel* lblinfo3_ = nullptr;
  QLabel* lbl_dir_ = nullptr;
  OutcomeLineButton* outcome_ = nullptr;
  OutcomeLineButton* decoys_ = nullptr;
  QMenu* mnu_file_ = nullptr;
  QMenu* mn_edit_ = nullptr;
  QAction* mn_undo_ = nullptr;
  QMenu* mn_help_ = nullptr;
  QMenu* mn_exit_ = nullptr;
  QPointer<About> about_;

  std::optional<attrib::JournalStore> journals_ = attrib::JournalStore::AtDefaultPlace();
  ui::FailureList failures_;
  ui::PassFailureWatcher watcher_{failures_};
  std::unique_ptr<attrib::ScanCommands> commands_;
  bool stop_flag_ = false;
  ui::PassClosing closing_;
  // The pass offers the events a turn after every file; they take it every 2 ms at most.
  timing::RateLimiter pump_gate_{ui::kEventPumpInterval};
};

}  // namespace lumaveil::qt
