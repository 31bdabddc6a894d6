// The splash screen's animation, driven tick by tick, and its hand-over to the main window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "ui/qt/splash_screen.h"
#include "tests/ui/qt/app_test_support.h"
#include "ui/qt/folder_tree_widget.h"
#include "ui/qt/prgbar_widget.h"
#include "progressbar/prgbar.h"

namespace lumaveil::qt {
namespace {

// Timer1 is found by its object name and dereferenced without a null check, so every splash must
// have it.
QTimer& Timer1Of(SplashScreen* splash) { return *splash->findChild<QTimer*>("Timer1"); }

class SplashScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication();
    // The hand-over callback records, at the moment it runs, whether the splash is hidden and its
    // timer stopped.
    splash_ = new SplashScreen([this] {
      ++hand_overs_;
      // What the main window would find at the moment it is shown.
      splash_hidden_at_hand_over_ = !splash_->isVisible();
      timer_stopped_at_hand_over_ = !Timer1().isActive();
    });
    splash_->ShowCentred();
    // The test is the clock: ticks come from Tick(), never from the timer.
    EXPECT_TRUE(Timer1().isActive());
    // The timer runs after ShowCentred; stopping it leaves Tick as the only thing that advances
    // the animation.
    Timer1().stop();
  }
  // splash_ becomes null once the splash has deleted itself after a hand-over, so this delete is a
  // no-op then.
  void TearDown() override { delete splash_.data(); }

  void Tick(int times) {
    // Each call stands for one timer tick.
    for (int i = 0; i < times; ++i) splash_->Timer1_Timer();
  }
  QTimer& Timer1() const { return Timer1Of(splash_); }
  PrgbarWidget* P2() const { return splash_->findChild<PrgbarWidget*>("P2"); }
  QString Caption() const { return splash_->findChild<QLabel*>("LblLoad")->text(); }
  QString Status() const { return splash_->findChild<QLabel*>("lblProcess")->text(); }

  QPointer<SplashScreen> splash_;
  int hand_overs_ = 0;
  bool splash_hidden_at_hand_over_ = false;
  bool timer_stopped_at_hand_over_ = false;
};

TEST_F(SplashScreenTest, OpensBorderlessWithItsStoredBarAndTimer) {
  EXPECT_TRUE(splash_->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(splash_->windowTitle(), "Lumaveil");
  EXPECT_EQ(Caption(), "Please wait LMV is configuring environment.");
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(Timer1().interval(), 250);
  progressbar::PrgBar& bar = P2()->Bar();
  EXPECT_EQ(bar.Color(), 0x006A240A);
  EXPECT_EQ(bar.Color2(), 0x006A240A);
  EXPECT_EQ(bar.Style(), 0);
  EXPECT_EQ(bar.Max(), 100);
  EXPECT_EQ(bar.value(), 0);
}

TEST_F(SplashScreenTest, TwentyTicksShowTheFixedAnimationThenHandOver) {
  // Each tick adds five percent, so 20 ticks reach 100%; the ticks below add up to 1+1+7+1+6+1+2+1
  // = 20.
  Tick(1);
  EXPECT_EQ(Caption(), "Loading LMV System : 5% of 100%");
  EXPECT_EQ(Status(), "");
  Tick(1);
  EXPECT_EQ(Caption(), "Loading LMV System : 10% of 100%");
  EXPECT_EQ(Status(), "Scanning Components....");
  Tick(7);
  EXPECT_EQ(Status(), "Scanning Components....") << "a text stays until the next replaces it";
  Tick(1);
  EXPECT_EQ(Caption(), "Loading LMV System : 50% of 100%");
  EXPECT_EQ(Status(), " Please Wait ...");
  Tick(6);
  EXPECT_EQ(Caption(), "Loading LMV System : 80% of 100%");
  EXPECT_EQ(Status(), " Please Wait ...");
  Tick(1);
  EXPECT_EQ(Caption(), "Loading LMV System : 85% of 100%");
  EXPECT_EQ(Status(), "Scanning Process Finished...");
  // After 18 ticks the caption stands at 90%, so there is no hand-over yet and the splash is still
  // shown.
  Tick(2);
  EXPECT_EQ(hand_overs_, 0);
  EXPECT_TRUE(splash_->isVisible());
  Tick(1);
  EXPECT_EQ(Caption(), "Loading LMV System : 100% of 100%");
  EXPECT_EQ(hand_overs_, 1);
  EXPECT_TRUE(splash_hidden_at_hand_over_);
  EXPECT_TRUE(timer_stopped_at_hand_over_);

  // The window is gone for good once its deletion is processed; a late tick does nothing.
  Tick(1);
  EXPECT_EQ(hand_overs_, 1);
  // Running the deferred deletions is what empties the QPointer.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(splash_.isNull());
}

TEST_F(SplashScreenTest, BarThatCannotReachExactlyOneHundredStillEnds) {
  // Stored limits that stop the bar short, or make it step past 100, would otherwise keep the
  // program on its splash for ever.
  P2()->Bar().SetMax(50);
  Tick(40);
  EXPECT_EQ(hand_overs_, 1);
}

TEST_F(SplashScreenTest, BarStartingOffTheFiveStepsEndsPastOneHundred) {
  // Starting at 3, five-point steps give 8, 13, ... 98, 103 and never land on 100. After 10 ticks
  // the bar stands at 53, and the hand-over still comes within 40 ticks.
  P2()->Bar().SetMin(3);
  P2()->SetValue(3);
  Tick(10);
  EXPECT_EQ(hand_overs_, 0);
  Tick(30);
  EXPECT_EQ(hand_overs_, 1);
}

TEST(ProgramStartTest, SplashFirstThenTheMainWindowWithTheDrives) {
  testing::EnsureApplication();
  testing::FixtureMachine machine;
  testing::ScriptedPicker picker;
  // The end callback fails the test, since starting the program must never end it.
  Program program(machine.FileSystem(), picker, [] { FAIL() << "the program must not end"; });
  program.Start();
  ASSERT_NE(program.Splash(), nullptr);
  EXPECT_TRUE(program.Splash()->isVisible());
  EXPECT_EQ(program.MainWindow(), nullptr);
  Timer1Of(program.Splash()).stop();
  // The real timer is stopped and the 20 ticks are driven by hand, the same count that ends the
  // animation in the splash tests.
  for (int i = 0; i < 20; ++i) program.Splash()->Timer1_Timer();
  ASSERT_NE(program.MainWindow(), nullptr);
  EXPECT_TRUE(program.MainWindow()->isVisible());
  // The splash deletes itself later, so Splash() turns null only after deferred deletions run; the
  // main window then shows the fixture's two drives.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(program.Splash(), nullptr);
  EXPECT_EQ(testing::WindowControls(program.MainWindow()).tvFolders()->topLevelItemCount(), 2);
}

}  // namespace
}  // namespace lumaveil::qt
