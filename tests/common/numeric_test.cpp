/*
 * Checks the numeric helpers: rounding doubles to 32- and 16-bit integers, and checked 32-bit add,
 * subtract, multiply, divide and remainder. A result outside the range, a NaN, an infinity or a
 * zero divisor raises a RunTimeError, and ErrorNumberOf reads out its error number.
 */
#include "common/numeric.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "tests/common/error_number_of.h"

namespace lumaveil::numeric {
namespace {

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundToInt32(2.5), 2);
  EXPECT_EQ(RoundToInt32(3.5), 4);
  EXPECT_EQ(RoundToInt32(0.5), 0);
  EXPECT_EQ(RoundToInt32(-0.5), 0);
  EXPECT_EQ(RoundToInt32(-2.5), -2);
  EXPECT_EQ(RoundToInt32(-3.5), -4);
  EXPECT_EQ(RoundToInt32(98.5), 98);
  EXPECT_EQ(RoundToInt32(99.5), 100);
  EXPECT_EQ(RoundToInt32(132.59), 133);
  EXPECT_EQ(RoundToInt32(-1.4999), -1);
  // 0.49999999999999994 is the largest double below one half. Adding 0.5 to it gives exactly 1.0
  // in double arithmetic, so rounding by adding 0.5 and truncating would give 1 here, not 0.
  EXPECT_EQ(RoundToInt32(0.49999999999999994), 0);
  EXPECT_EQ(RoundToInt32(-0.49999999999999994), 0);
  EXPECT_EQ(RoundToInt16(110.5), 110);
}

TEST(Rounding, ResultsOutsideTheTargetRangeOverflow) {
  // 2147483647.4 rounds down to INT_MAX, while 2147483647.5 is a tie that goes to the even
  // 2147483648, one past it.
  EXPECT_EQ(RoundToInt32(2147483647.4), INT_MAX);
  EXPECT_EQ(RoundToInt32(-2147483648.5), INT_MIN);  // halves to even, inside the range
  EXPECT_EQ(ErrorNumberOf([] { RoundToInt32(2147483647.5); }), error::kOverflow);
  EXPECT_EQ(ErrorNumberOf([] { RoundToInt32(-2147483649.0); }), error::kOverflow);
  EXPECT_EQ(ErrorNumberOf([] { RoundToInt32(std::numeric_limits<double>::quiet_NaN()); }),
            error::kOverflow);
  EXPECT_EQ(ErrorNumberOf([] { RoundToInt32(std::numeric_limits<double>::infinity()); }),
            error::kOverflow);
  EXPECT_EQ(RoundToInt16(-32768.5), -32768);
  // 32767.5 ties to the even 32768, one past the 16-bit maximum.
  EXPECT_EQ(ErrorNumberOf([] { RoundToInt16(32767.5); }), error::kOverflow);
  EXPECT_EQ(ErrorNumberOf([] { RoundToInt16(1e10); }), error::kOverflow);
}

TEST(CheckedArithmetic, ThirtyTwoBitResultsOutsideTheRangeOverflow) {
  EXPECT_EQ(Add32(INT_MAX - 1, 1), INT_MAX);
  EXPECT_EQ(ErrorNumberOf([] { Add32(INT_MAX, 1); }), error::kOverflow);
  EXPECT_EQ(ErrorNumberOf([] { Sub32(INT_MIN, 1); }), error::kOverflow);
  // 255 minus INT_MIN is 255 + 2^31, past INT_MAX.
  EXPECT_EQ(ErrorNumberOf([] { Sub32(255, INT_MIN); }), error::kOverflow);
  // -65536 * 32768 is exactly -2^31, a product on the very edge that still fits.
  EXPECT_EQ(Mul32(-65536, 32768), INT_MIN);
  EXPECT_EQ(ErrorNumberOf([] { Mul32(65536, 32768); }), error::kOverflow);
  // 46341 squared is 2147488281, just over INT_MAX at 2147483647.
  EXPECT_EQ(ErrorNumberOf([] { Mul32(46341, 46341); }), error::kOverflow);
  EXPECT_EQ(ErrorNumberOf([] { Mul32(-1, INT_MIN); }), error::kOverflow);
}

TEST(IntegerDivision, TruncatesTowardZeroAndModTakesTheDividendsSign) {
  EXPECT_EQ(Div32(-7, 2), -3);
  EXPECT_EQ(Div32(7, -2), -3);
  EXPECT_EQ(Mod32(-7, 3), -1);
  EXPECT_EQ(Mod32(7, -3), 1);
  EXPECT_EQ(Mod32(130, 8), 2);
  // -51 / 8 truncates to -6, and -51 - (-6 * 8) leaves -3, signed like the dividend.
  EXPECT_EQ(Mod32(49 - 100, 8), -3);
  // The remainder of INT_MIN by -1 is 0 and fits, although the quotient of the same pair
  // overflows.
  EXPECT_EQ(Mod32(INT_MIN, -1), 0);
}

TEST(IntegerDivision, ZeroDivisorAndTheOneOverflowingQuotient) {
  EXPECT_EQ(ErrorNumberOf([] { Div32(1, 0); }), error::kDivisionByZero);
  EXPECT_EQ(ErrorNumberOf([] { Mod32(1, 0); }), error::kDivisionByZero);
  EXPECT_EQ(ErrorNumberOf([] { Div32(INT_MIN, -1); }), error::kOverflow);
  // The description text of each error kind is checked along with its number.
  try {
    Div32(1, 0);
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.Description(), "Division by zero");
  }
  try {
    Add32(INT_MAX, 1);
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.Description(), "Overflow");
  }
}

}  // namespace
}  // namespace lumaveil::numeric
