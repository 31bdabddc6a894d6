/*
 * The splash window. The constructor lays out its picture, labels and stored progress bar, sized
 * in twips, and starts Timer1. Each tick advances the bar and asks SplashTickAt for the captions
 * and whether to unload. Unload stops the timer, hides the window, schedules its deletion and runs
 * the hand-over.
 */
#include "ui/qt/splash_screen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

#include "ui/qt/form_label.h"
#include "ui/qt/program_pictures.h"
#include "ui/qt/stored_splash_bar.h"
#include "ui/qt/window_measures.h"
#include "ui/common/splash_ticks.h"
#include "ui/qt/prgbar_widget.h"

namespace lumaveil::qt {

SplashScreen::SplashScreen(HandOver hand_over)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), hand_over_(std::move(hand_over)) {
  setObjectName("SplashScreen");
  setWindowTitle("Lumaveil");
  setWindowIcon(ProgramIcon());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setAutoFillBackground(true);

  const TwipScale scale = TwipScale::For(this);
  // The window's size is fixed in twips and turned into pixels at the screen's dpi.
  setFixedSize(scale.Size(4965, 1560));

  AddFormPicture(this, scale, "Image1", SplashPicture(), {0, 0, 4950, 1545})
      ->setScaledContents(true);

  lbl_load_ = AddFormLabel(this, scale, "LblLoad", "Please wait LMV is configuring environment.",
                          {960, 120, 3975, 240});
  AddFormLabel(this, scale, "Label2", QString(), {960, 360, 3855, 255});
  lbl_process_ = AddFormLabel(this, scale, "lblProcess", QString(), {120, 840, 3855, 195});

  p2_ = new PrgbarWidget(this);
  p2_->setObjectName("P2");
  scale.Place(p2_, {120, 1080, 3855, 255});
  // The stored settings are read here, so a missing or unreadable resource throws out of the
  // constructor.
  p2_->ReadProperties(StoredSplashBar());

  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  timer1_->setInterval(ui::kSplashTimerIntervalMs);
  connect(timer1_, &QTimer::timeout, this, &SplashScreen::Timer1_Timer);
  timer1_->start();
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::ShowCentred() {
  CentreOnScreen(this, QGuiApplication::primaryScreen());
  show();
}

void SplashScreen::Timer1_Timer() {
  // After Unload a tick changes nothing, so the hand-over cannot run a second time.
  if (unloaded_) return;
  // The value before the step is kept so SplashTickAt can tell which threshold this tick crossed.
  const std::int32_t before = p2_->value();
  // Up to 100 in steps of 5 stays far inside the 32-bit range.
  p2_->SetValue(p2_->value() + ui::kSplashStep);
  const ui::SplashTick tick = ui::SplashTickAt(before, p2_->value());
  lbl_load_->setText(QString::fromStdString(tick.load_caption));
  if (tick.process_caption) lbl_process_->setText(QString::fromStdString(*tick.process_caption));
  if (tick.unload) Unload();
}

void SplashScreen::Unload() {
  unloaded_ = true;
  timer1_->stop();
  // Hidden rather than closed: closing the only window would end the program before the main
  // window is up.
  hide();
  // Deletion waits for the event loop, so the object and hand_over_ are still valid for the call
  // that follows.
  deleteLater();
  if (hand_over_) hand_over_();
}

}  // namespace lumaveil::qt
