// SplashScreen: the borderless window the program opens first. A timer fills its progress bar
// in steps of 5 every 250 ms with a fixed animation of captions; at 100 the window unloads itself
// and hands over to the main window.
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

namespace lumaveil::qt {

class PrgbarWidget;

class SplashScreen : public QWidget {
  Q_OBJECT

 public:
  // Runs after the splash window has been unloaded: shows the main window.
  using HandOver = std::function<void()>;

  // Loads the window, its stored progress bar P2 included (a RunTimeError from the stored
  // settings goes to the caller), and starts Timer1.
  explicit SplashScreen(HandOver hand_over);
  ~SplashScreen() override;

  // Shows the window at the centre of the screen.
  void ShowCentred();

  // The tick of Timer1.
  void Timer1_Timer();


 private:
  void Unload();

  HandOver hand_over_;
  QLabel* lbl_load_ = nullptr;
  QLabel* lbl_process_ = nullptr;
  PrgbarWidget* p2_ = nullptr;
  QTimer* timer1_ = nullptr;
  bool unloaded_ = false;
};

}  // namespace lumaveil::qt
