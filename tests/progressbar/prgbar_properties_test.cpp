/*
 * Exercises PrgBar's properties through the BarTest fixture: the defaults of a new instance, how
 * values are scaled to a stored percentage and back, which errors the setters raise and what those
 * errors leave behind, colour resolution, and the order of storing, notifying and repainting.
 * Picture() snapshots of the window are compared before and after a call to show whether a repaint
 * happened. The last test starts from a zero-size surface to show the bar drawing on the window's
 * own context until a buffer can be made.
 */
#include <gtest/gtest.h>

#include "bar_fixture.h"
#include "tests/common/error_number_of.h"
#include "common/run_time_error.h"
#include "progressbar/font.h"
#include "progressbar/picture.h"

namespace lumaveil::progressbar::testing {
namespace {

using PrgBarProperties = BarTest;

TEST_F(PrgBarProperties, NewInstanceHasItsDefaultsAndSetsUpTheSurface) {
  WindowSurface surface(40, 20);
  PrgBar bar(surface);
  EXPECT_EQ(bar.Max(), 100);
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.value(), 0);
  EXPECT_EQ(bar.Value2(), 0);
  EXPECT_EQ(bar.Style(), 0);
  EXPECT_EQ(bar.Orientation(), 0);
  EXPECT_FALSE(bar.ShowText());
  EXPECT_FALSE(bar.MetalValue());
  EXPECT_EQ(bar.Image(), nullptr);
  EXPECT_NE(bar.Font(), nullptr);
  EXPECT_EQ(bar.Color(), static_cast<std::int32_t>(gdi::GetSysColor(gdi::COLOR_HIGHLIGHT)));
  EXPECT_EQ(bar.Color2(), 0);
  EXPECT_EQ(bar.hWnd(), surface.hWnd());
  EXPECT_EQ(surface.BackColor(), 0xFFFFFF);
  EXPECT_EQ(surface.ScaleMode(), kScaleModePixels);
  // The drawing target is the buffer, not the window's own context.
  EXPECT_NE(bar.hdc(), 0);
  // A successfully created buffer makes hdc differ from the window's context.
  EXPECT_NE(bar.hdc(), surface.hDC());
}

TEST_F(PrgBarProperties, ValuesRoundTripOnTheDefaultScale) {
  PrgBar& bar = MakeBar(100, 17);
  for (std::int32_t v = 0; v <= 100; v += 5) {
    bar.SetValue(v);
    bar.SetValue2(v);
    EXPECT_EQ(bar.value(), v);
    EXPECT_EQ(bar.Value2(), v);
  }
  // The value is stored as a percentage, and the repaint caps it at 100, so it reads back as 100
  // rather than 150.
  bar.SetValue(150);  // the setter's repaint lowers the percentage for good
  EXPECT_EQ(bar.value(), 100);
  bar.SetValue2(150);  // the second value is never limited
  EXPECT_EQ(bar.Value2(), 150);
  bar.SetValue(-5);
  EXPECT_EQ(bar.value(), -5);
}

TEST_F(PrgBarProperties, PercentagesRoundHalfToEvenAndKeepTheirResolution) {
  PrgBar& bar = MakeBar(100, 17);
  bar.SetMax(200);
  // With Max 200, value 1 is 0.5% and rounds to 0, 3 is 1.5% → 2, 5 is 2.5% → 2 and 7 is 3.5% → 4;
  // reading back doubles each percentage.
  const std::pair<std::int32_t, std::int32_t> stored[] = {{1, 0}, {3, 2}, {5, 2}, {7, 4}};
  for (const auto& [value, percentage] : stored) {
    bar.SetValue(value);
    EXPECT_EQ(bar.value(), percentage * 2) << "value " << value;
  }
  bar.SetMax(1000);
  // 333/1000 is 33.3%, stored as 33, so the value reads back as 330: only whole percents survive.
  bar.SetValue(333);
  EXPECT_EQ(bar.value(), 330);
}

TEST_F(PrgBarProperties, MaxAndMinNeitherRepaintNorMoveTheBar) {
  PrgBar& bar = MakeBar(100, 17);
  bar.SetValue(50);
  const auto before = Picture();
  bar.SetMax(200);
  // The stored 50% is read against the new Max, giving 100, without a repaint.
  EXPECT_EQ(bar.value(), 100);
  bar.SetMin(0);
  EXPECT_EQ(Picture(), before);
  bar.DrawingControlProgressBar();
  EXPECT_EQ(Picture(), before);  // still half full
}

TEST_F(PrgBarProperties, ErrorsOfTheValueSettersLeaveFieldAndBarAsTheyWere) {
  PrgBar& bar = MakeBar(100, 17);
  bar.SetValue(40);
  bar.SetValue2(30);
  const auto before = Picture();

  // 21474837·100 = 2147483700 exceeds INT_MAX, while 21474836·100 = 2147483600 still fits.
  EXPECT_EQ(ErrorNumberOf([&] { bar.SetValue(21474837); }), error::kOverflow);
  EXPECT_EQ(ErrorNumberOf([&] { bar.SetValue2(-21474837); }), error::kOverflow);
  EXPECT_EQ(bar.value(), 40);
  EXPECT_EQ(bar.Value2(), 30);
  EXPECT_EQ(ErrorNumberOf([&] { bar.SetValue(21474836); }), 0);  // the largest that scales
  EXPECT_EQ(bar.value(), 100);
  bar.SetValue(40);

  bar.SetMax(0);
  EXPECT_EQ(ErrorNumberOf([&] { bar.SetValue(7); }), error::kDivisionByZero);
  // 0 over a range of 0 is reported as an overflow rather than a division by zero.
  EXPECT_EQ(ErrorNumberOf([&] { bar.SetValue(0); }), error::kOverflow);
  EXPECT_EQ(ErrorNumberOf([&] { bar.SetValue2(-3); }), error::kDivisionByZero);
  EXPECT_EQ(bar.value(), 0);  // the getters do not fail on Max 0
  EXPECT_EQ(bar.Value2(), 0);
  EXPECT_EQ(Picture(), before);
  bar.SetMax(100);
  // The stored 40% survived the failed setters, so restoring Max 100 gives 40 again.
  EXPECT_EQ(bar.value(), 40);

  // A percentage that leaves 32 bits on the way back is an overflow of the getter.
  bar.SetMax(1);
  // With Max 1 this stores 2147483600 percent; scaling that back with Max 2147483647 cannot fit 32
  // bits.
  bar.SetValue2(21474836);
  bar.SetMax(2147483647);
  EXPECT_EQ(ErrorNumberOf([&] { (void)bar.Value2(); }), error::kOverflow);
}

TEST_F(PrgBarProperties, NonZeroMinimumMapsTheRangeOntoTheBarBothWays) {
  PrgBar& bar = MakeBar(100, 17);
  bar.SetMin(50);
  bar.SetMax(150);
  // 75 is 25% of the range 50..150, and reading back adds Min again to give 75.
  bar.SetValue(75);
  EXPECT_EQ(bar.value(), 75);
  bar.SetValue2(150);
  EXPECT_EQ(bar.Value2(), 150);
  bar.SetMin(-100);
  bar.SetMax(100);
  bar.SetValue(0);
  EXPECT_EQ(bar.value(), 0);
  bar.SetMin(100);  // Min equal to Max: the range is empty
  EXPECT_EQ(ErrorNumberOf([&] { bar.SetValue(5); }), error::kDivisionByZero);
}

TEST_F(PrgBarProperties, ColoursAreResolvedWhenStored) {
  PrgBar& bar = MakeBar(50, 17);
  bar.SetColor(static_cast<std::int32_t>(0x8000000Du));
  EXPECT_EQ(bar.Color(), static_cast<std::int32_t>(gdi::GetSysColor(gdi::COLOR_HIGHLIGHT)));
  bar.SetColor2(static_cast<std::int32_t>(0x80000010u));
  EXPECT_EQ(bar.Color2(), static_cast<std::int32_t>(gdi::GetSysColor(gdi::COLOR_BTNSHADOW)));
  bar.SetColor(0x0000FF);
  EXPECT_EQ(bar.Color(), 0x0000FF);
}

// Each setter stores, then notifies with its key, then repaints: the host sees the new value
// when told, and the window shows the old picture at that moment.
TEST_F(PrgBarProperties, SettersStoreThenNotifyThenRepaint) {
  PrgBar& bar = MakeBar(60, 17);
  struct Setter {
    const char* key;  // nullptr: no notification
    bool repaints;
    std::function<void()> set;
    std::function<bool()> stored;
  };
  auto picture = std::make_shared<StdPicture>(1, 1, std::vector<std::uint32_t>{0x123456});
  auto font = std::make_shared<StdFont>();
  const Setter setters[] = {
      {"Style", true, [&] { bar.SetStyle(1); }, [&] { return bar.Style() == 1; }},
      {"Orientation", true, [&] { bar.SetOrientation(1); }, [&] { return bar.Orientation() == 1; }},
      {"ShowText", true, [&] { bar.SetShowText(true); }, [&] { return bar.ShowText(); }},
      {"MetalValue", true, [&] { bar.SetMetalValue(true); }, [&] { return bar.MetalValue(); }},
      {"Image", true, [&] { bar.SetImage(picture); }, [&] { return bar.Image() == picture; }},
      {"Max", false, [&] { bar.SetMax(300); }, [&] { return bar.Max() == 300; }},
      {"Min", false, [&] { bar.SetMin(0); }, [&] { return bar.Min() == 0; }},
      {"BrushStyle", false, [&] { bar.SetBrushStyle(2); }, [] { return true; }},
      {nullptr, true, [&] { bar.SetValue(150); }, [&] { return bar.value() == 150; }},
      {nullptr, true, [&] { bar.SetValue2(90); }, [&] { return bar.Value2() == 90; }},
      {nullptr, true, [&] { bar.SetColor(0x00FF00); }, [&] { return bar.Color() == 0x00FF00; }},
      {nullptr, true, [&] { bar.SetColor2(0x0000FF); }, [&] { return bar.Color2() == 0x0000FF; }},
      {nullptr, false, [&] { bar.SetFont(font); }, [&] { return bar.Font() == font; }},
  };
  // The scribble is renewed before each setter, so a pixel differing after set() shows that this
  // setter repainted.
  for (const Setter& s : setters) {
    // Scribble on the window so a repaint shows.
    gdi::SetPixelV(surface_->hDC(), 30, 8, RGB(1, 2, 3));
    std::vector<std::string> seen;
    bool stored_when_told = false;
    bool window_untouched_when_told = false;
    // The handler is replaced on each pass and records, at the moment of notification, whether the
    // value is already readable and the window still unpainted.
    surface_->OnPropertyChanged([&](std::string_view key) {
      seen.emplace_back(key);
      stored_when_told = s.stored();
      window_untouched_when_told = Pixel(30, 8) == RGB(1, 2, 3);
    });
    s.set();
    const std::string what = s.key ? s.key : "a setter without key";
    if (s.key) {
      EXPECT_EQ(seen, std::vector<std::string>{s.key});
      EXPECT_TRUE(stored_when_told) << what;
      EXPECT_TRUE(window_untouched_when_told) << what;
    } else {
      EXPECT_TRUE(seen.empty()) << what;
    }
    EXPECT_EQ(Pixel(30, 8) != RGB(1, 2, 3), s.repaints) << what;
  }
}

TEST_F(PrgBarProperties, ResizeGrowsTheBufferAndZeroSizeDrawsOnTheWindowItself) {
  // A zero-size surface cannot hold a buffer, so the bar draws straight on the window's context.
  WindowSurface surface(0, 0);
  PrgBar bar(surface);
  EXPECT_EQ(bar.hdc(), surface.hDC());  // no buffer can be made
  surface.Resize(30, 10);
  bar.UserControl_Resize();
  EXPECT_NE(bar.hdc(), surface.hDC());
  bar.SetValue(100);
  // After the resize the buffer exists, and the repaint copies the frame through to the window.
  EXPECT_EQ(gdi::GetPixel(surface.hDC(), 0, 5), RGB(104, 104, 104));  // the frame reached it
}

}  // namespace
}  // namespace lumaveil::progressbar::testing
