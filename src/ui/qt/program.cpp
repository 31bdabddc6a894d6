/*
 * Starts the program: installs the desktop's text and colours, opens the splash screen, and
 * creates the main window once the splash hands over.
 */
#include "ui/qt/program.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/gdi/gdi.h"
#include "ui/qt/qt_system_colors.h"
#include "ui/qt/qt_text_renderer.h"

namespace lumaveil::qt {

void InstallDesktopDrawing() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Uses 96 dpi when there is no screen or it reports a dpi that is not positive.
  const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
  gdi::SetTextRenderer(std::make_shared<QtTextRenderer>(dpi > 0 ? dpi : 96.0));
  InstallDesktopSystemColors();
}

Program::Program(fs::FileSystem& file_system, attrib::FolderPicker& picker,
                 FrmUtama::EndProgram end_program)
    : file_system_(file_system), picker_(picker), end_program_(std::move(end_program)) {}

// The QPointer is null once the splash has deleted itself, so this only deletes a splash that is
// still alive.
Program::~Program() { delete splash_.data(); }

void Program::Start() {
  InstallDesktopDrawing();
  // The hand-over captures this, so the Program must outlive the splash.
  splash_ = new SplashScreen([this] { ShowFrmUtama(); });
  splash_->ShowCentred();
}

void Program::ShowFrmUtama() {
  // Created only on the first hand-over. A later call only shows the same window again.
  if (!frm_utama_) frm_utama_ = std::make_unique<FrmUtama>(file_system_, picker_, end_program_);
  frm_utama_->ShowCentred();
}

}  // namespace lumaveil::qt
