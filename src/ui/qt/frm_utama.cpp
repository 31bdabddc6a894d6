/*
 * The main window. It builds the folder tree, the path box, the four attribute boxes, Scan and
 * Stop, the counter and the two outcome rows from twip layouts, and acts as the host the
 * ScanCommands call during a pass. A Scan click runs the pass through closing_, which holds back a
 * close until the pass ends, then shows the outcome line and decoy warning and refreshes Undo Last
 * Scan. During a pass the commands call back here to read the boxes, show the current file and
 * count, and pump events through pump_gate_.
 */
#include "ui/qt/frm_utama.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include "ui/common/main_window_layout.h"
#include "ui/common/path_label_text.h"
#include "ui/common/scan_lines.h"
#include "ui/common/undo_run.h"
#include "ui/qt/form_label.h"
#include "ui/qt/outcome_line_button.h"
#include "ui/qt/pass_label.h"
#include "ui/qt/program_fonts.h"
#include "ui/qt/program_pictures.h"
#include "ui/qt/window_measures.h"
#include "ui/qt/folder_tree_widget.h"
#include "ui/qt/qt_event_pump.h"

namespace lumaveil::qt {

namespace layout = ui::main_window;

FrmUtama::FrmUtama(fs::FileSystem& file_system, attrib::FolderPicker& picker,
                   EndProgram end_program, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      file_system_(file_system),
      picker_(picker),
      end_program_(std::move(end_program)) {
  setObjectName("FrmUtama");
  setWindowTitle("Lumaveil V.1.0");
  setWindowIcon(ProgramIcon());
  // The commands take this window as their host and share journals_ with the undo item.
  commands_ = std::make_unique<attrib::ScanCommands>(file_system_, *this, journals_);
  commands_->SetWatcher(&watcher_);
  // Heard on the lookout's thread; the window's own thread shows it.
  commands_->SetAutorunOver(
      [this] { QMetaObject::invokeMethod(this, [this] { ShowDecoys(); }, Qt::QueuedConnection); });
  // Controls come before Form_Load, and menus before RefreshUndo, because each later step uses
  // widgets the earlier one made.
  BuildControls();
  BuildMenus();
  const TwipScale scale = TwipScale::For(this);
  // The layout height covers the client area only, so the menu bar's height is added.
  resize(scale.Pixels(layout::kClientWidth),
         scale.Pixels(layout::kClientHeight) + menuBar()->sizeHint().height());
  Form_Load();
  RefreshUndo();
}

FrmUtama::~FrmUtama() = default;

void FrmUtama::BuildControls() {
  auto* client = new QWidget(this);
  client->setObjectName("client");
  setCentralWidget(client);
  const TwipScale scale = TwipScale::For(this);
  const QFont tahoma = TahomaFont();

  // Created from the bottom of the drawing order up, so that later controls lie on top.
  lbl_dir_ = AddFormLabel(client, scale, "lblDir", QString(), layout::kFolderLabel);

  // A PassLabel, since the pass sets its text for every entry; it takes the window palette's text
  // colour.
  lbl_file_name_ = new PassLabel(QString(), client);
  lbl_file_name_->setObjectName("lblFileName");
  lbl_file_name_->setFont(tahoma);
  lbl_file_name_->SetTextColor(palette().color(QPalette::WindowText));
  scale.Place(lbl_file_name_, layout::kFileName);

  AddFormLabel(client, scale, "Label1", "Set Attribute For File / Folder",
               layout::kBoxesCaption);

  lblvalue1_ = new PassLabel(": 0", client);
  lblvalue1_->setObjectName("lblvalue1");
  lblvalue1_->setFont(tahoma);
  scale.Place(lblvalue1_, layout::kCount);

  lblinfo3_ = AddFormLabel(client, scale, "lblinfo3", "Fle(s)", layout::kCountCaption);

  AddFormPicture(client, scale, "Image1", BannerPicture(), layout::kBanner);

  auto* title = new QLabel("Lumaveil", client);
  title->setObjectName("Label2");
  title->setFont(ArialTitleFont());
  title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scale.Place(title, layout::kTitle);

  // The callback reads txt_dir_path_ only when it runs, so the path box can be created after the
  // tree.
  tv_folders_ = new FolderTreeWidget(
      file_system_, [this](const QString& path) { txt_dir_path_->setText(path); },
      FolderTreeWidget::Clicks::CheckFolder, client);
  tv_folders_->setObjectName("tvFolders");
  tv_folders_->setFont(tahoma);
  scale.Place(tv_folders_, layout::kTree);

  txt_dir_path_ = new QLineEdit(client);
  txt_dir_path_->setObjectName("txtDirPath");
  txt_dir_path_->setFont(tahoma);
  scale.Place(txt_dir_path_, layout::kPathBox);

  const std::array<const char*, 4> boxes{"Archive", "Read-Only", "Hidden", "System"};
  // The boxes are created from 3 down to 0, so box 0 lies on top, but each is stored under its own
  // index, the one BoxIndex gives.
  for (int i = 3; i >= 0; --i) {
    auto* box = new QCheckBox(boxes[i], client);
    box->setObjectName(QString("Check1_%1").arg(i));
    box->setFont(tahoma);
    scale.Place(box, layout::kAttributeBoxes[i]);
    check1_[i] = box;
  }

  const std::array<const char*, 2> buttons{"Scan", "Stop"};
  for (int i = 0; i < 2; ++i) {
    auto* button = new QPushButton(buttons[i], client);
    button->setObjectName(QString("Command1_%1").arg(i));
    // Neither button answers Enter or Escape on its own.
    button->setAutoDefault(false);
    button->setDefault(false);
    scale.Place(button, layout::kCommands[i]);
    // Index 0 is Scan and index 1 is Stop; both pass their index to Command1_Click.
    connect(button, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    command1_[i] = button;
  }

  // The outcome line, and below it the warning of the decoys; each opens its list.
  const auto addLine = [&](const char* name, const ui::TwipBox& box) {
    // Clicking the row opens the report of the line it holds at that moment.
    auto* line = new OutcomeLineButton(client);
    line->setObjectName(name);
    line->setFont(tahoma);
    scale.Place(line, box);
    connect(line, &QAbstractButton::clicked, this,
            [this, line] { ShowOutcomeReport(this, line->Line()); });
    return line;
  };
  outcome_ = addLine("cmdOutcome", layout::kOutcome);
  decoys_ = addLine("cmdDecoys", layout::kDecoys);

  // Labels and pictures take no focus; the rest follows the window's tab order.
  QWidget* chain[] = {tv_folders_,  txt_dir_path_,  check1_[0],   check1_[1], check1_[2],
                      check1_[3],  command1_[0], command1_[1], outcome_,   decoys_};
  // Links each control to the next, so Tab runs from the tree down to the decoy row.
  for (std::size_t i = 0; i + 1 < std::size(chain); ++i) setTabOrder(chain[i], chain[i + 1]);
  tv_folders_->setFocus(Qt::OtherFocusReason);
}

void FrmUtama::BuildMenus() {
  mnu_file_ = menuBar()->addMenu("File");
  mnu_file_->setObjectName("MnuFile");
  QAction* quick_scan = mnu_file_->addAction("Quick Scan");
  quick_scan->setObjectName("MnQScan");
  connect(quick_scan, &QAction::triggered, this, &FrmUtama::MnQScan_Click);

  mn_edit_ = menuBar()->addMenu("Edit");
  mn_edit_->setObjectName("MnEdit");
  mn_undo_ = mn_edit_->addAction("Undo Last Scan");
  mn_undo_->setObjectName("MnUndo");
  mn_undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  connect(mn_undo_, &QAction::triggered, this, &FrmUtama::MnUndo_Click);
  // Another program (lumaveil-cli) may have journaled or undone a pass meanwhile.
  connect(mn_edit_, &QMenu::aboutToShow, this, &FrmUtama::RefreshUndo);

  mn_help_ = menuBar()->addMenu("Help");
  mn_help_->setObjectName("MnHelp");
  QAction* about = mn_help_->addAction("About");
  about->setObjectName("MnAbout");
  connect(about, &QAction::triggered, this, &FrmUtama::MnAbout_Click);

  mn_exit_ = menuBar()->addMenu("Exit");
  mn_exit_->setObjectName("MnExit");
  QAction* exit = mn_exit_->addAction("Exit");
  exit->setObjectName("MnExite");
  connect(exit, &QAction::triggered, this, &FrmUtama::MnExite_Click);
}

void FrmUtama::Form_Load() { tv_folders_->Form_Load(); }

// Asks the common code each time, so the item follows the journals on disk and is greyed while a
// pass runs.
void FrmUtama::RefreshUndo() {
  mn_undo_->setEnabled(ui::UndoOffered(closing_, journals_));
}

void FrmUtama::ShowCentred() {
  // When screen() is null, the primary screen stands in.
  CentreOnScreen(this, screen() != nullptr ? screen() : QGuiApplication::primaryScreen());
  show();
  tv_folders_->setFocus(Qt::OtherFocusReason);
}

void FrmUtama::MnQScan_Click() {
  const std::string chosen =
      attrib::BrowseForFolder(picker_, static_cast<attrib::WindowHandle>(winId()),
                              attrib::kQuickScanPrompt);
  // TargetPath is set even when nothing was picked, so a cancelled pick clears the previous
  // target.
  commands_->TargetPath = chosen;
  if (chosen.empty()) return;
  txt_dir_path_->setText(QString::fromStdString(chosen));
  mnu_file_->menuAction()->setEnabled(false);
}

void FrmUtama::Command1_Click(int index) {
  // Stop goes straight to the commands, with none of Scan's setup.
  if (index != 0) {
    commands_->Command1_Click(index);
    return;
  }
  // The labels may be holding back the pass's last texts until their frame ends; they paint
  // them by themselves. A close asked for during the pass happens after it.
  watcher_.Begin(EnteredPath());
  // Undo is greyed for the pass; RefreshUndo below sets it from the journals again afterwards.
  mn_undo_->setEnabled(false);
  pump_gate_.Restart();
  closing_.RunScan([&] { commands_->Command1_Click(index); }, [this] { close(); });
  // No line is set when Scan ran no pass, so the previous line stays.
  if (const auto line = ui::ScanOutcomeLine(*commands_, failures_)) ShowOutcome(*line);
  // The warning is also set again when the lookout's finding arrives later through the queued
  // call.
  ShowDecoys();
  RefreshUndo();
}

void FrmUtama::MnUndo_Click() {
  ui::UndoLastScan(
      closing_, journals_, file_system_, *this, failures_,
      {.ask =
           [this](const std::string& question) {
             // The box is modal to this window and answers true only on Yes.
             QMessageBox box(QMessageBox::Question, "Undo Last Scan",
                             QString::fromStdString(question),
                             QMessageBox::Yes | QMessageBox::No, this);
             box.setDefaultButton(QMessageBox::Yes);
             return box.exec() == QMessageBox::Yes;
           },
       .offer = [this](bool offered) { mn_undo_->setEnabled(offered); },
       .run =
           [this](const std::function<void()>& undo) {
             // The undo runs like a pass: the gate is restarted, and it goes through closing_, so
             // a close asked for meanwhile waits until the undo ends.
             pump_gate_.Restart();
             closing_.RunScan(undo, [this] { close(); });
             return true;
           },
       .show = [this](const ui::OutcomeLine& line) { ShowOutcome(line); }});
}

// The focus goes to the line, so that Space opens its list and a screen reader reads it.
void FrmUtama::ShowOutcome(const ui::OutcomeLine& line) {
  outcome_->SetLine(line);
  // The focus moves only while the window is visible.
  if (isVisible()) outcome_->setFocus(Qt::OtherFocusReason);
}

void FrmUtama::ShowDecoys() { decoys_->SetLine(ui::ScanDecoyWarning(*commands_)); }

void FrmUtama::MnAbout_Click() {
  if (about_ == nullptr) {
    // Made without a parent, so it is a window of its own; WA_DeleteOnClose frees it when it
    // closes.
    about_ = new About();
    about_->setAttribute(Qt::WA_DeleteOnClose);
    CentreOnScreen(about_, QGuiApplication::primaryScreen());
  }
  about_->show();
  about_->raise();
  about_->activateWindow();
}

// Ending the program is left to the callback given at construction.
void FrmUtama::MnExite_Click() { end_program_(); }

bool FrmUtama::IsTicked(attrib::Attribute attribute) {
  // A partly ticked box counts as ticked, since only Unchecked reads as false.
  return check1_.at(attrib::BoxIndex(attribute))->checkState() != Qt::Unchecked;
}

void FrmUtama::ShowCurrentFile(std::string_view folder, std::string_view name) {
  // The text is cut to PathLabelText's default limit without splitting a character.
  lbl_file_name_->setText(QString::fromStdString(ui::PathLabelText(folder, name)));
}

void FrmUtama::ShowFileCount(const std::string& text) {
  lblvalue1_->setText(QString::fromStdString(text));
}

void FrmUtama::PumpEvents() {
  // Pending events run only when the gate allows, so a pass that calls this for every entry does
  // not handle events each time.
  if (pump_gate_.Allow(timing::RateLimiter::Clock::now())) RunPendingEvents();
}

std::string FrmUtama::EnteredPath() { return txt_dir_path_->text().toStdString(); }

void FrmUtama::ShowWarning(const std::string& text, const std::string& title) {
  QMessageBox box(QMessageBox::Warning, QString::fromStdString(title),
                  QString::fromStdString(text), QMessageBox::Ok, this);
  // Application modal: no window of the program takes input until the warning is closed.
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

// Only Scan, index 0, is set here; Stop keeps its state.
void FrmUtama::SetScanEnabled(bool enabled) { command1_.at(0)->setEnabled(enabled); }

void FrmUtama::SetBoxEnabled(attrib::Attribute attribute, bool enabled) {
  check1_.at(attrib::BoxIndex(attribute))->setEnabled(enabled);
}

void FrmUtama::closeEvent(QCloseEvent* event) {
  // The close is accepted only when CloseRequested agrees; the callback it gets raises the stop
  // flag.
  if (closing_.CloseRequested([this] { SetStopRequested(true); })) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace lumaveil::qt
