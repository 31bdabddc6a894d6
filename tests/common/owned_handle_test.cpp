/*
 * Tests OwnedHandle with traits whose Free records each handle in `freed`. This lets the tests see
 * which handles were freed, how often and in what order across moves, resets and scope ends.
 */
#include "common/owned_handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumaveil {
namespace {

// Handles are numbers; negative ones are what a failed call gives. Every free is recorded.
std::vector<int> freed;

struct CountedTraits {
  using Handle = int;
  // Negative numbers stand for no handle, and kNone is one of them, so a default-made owner reads
  // as empty.
  static constexpr int kNone = -1;
  static bool IsValid(int handle) { return handle >= 0; }
  static void Free(int handle) { freed.push_back(handle); }
};
using Counted = OwnedHandle<CountedTraits>;

class OwnedHandleTest : public testing::Test {
 protected:
  // `freed` is shared by every test in the file, so it is emptied before each one.
  void SetUp() override { freed.clear(); }
};

TEST_F(OwnedHandleTest, EachHandleIsFreedOnceWhereverItWasMoved) {
  {
    Counted first(7);
    Counted second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), 7);
    Counted third(8);
    // Moving onto an owner frees what it held first and leaves the source empty. That is why the
    // scope end later frees 7 just once.
    third = std::move(second);  // 8 goes now, 7 stays owned
    EXPECT_EQ(freed, std::vector<int>{8});
    Counted& same = third;
    third = std::move(same);
    EXPECT_EQ(third.get(), 7) << "a move onto itself keeps the handle";
  }
  EXPECT_EQ(freed, (std::vector<int>{8, 7}));
}

TEST_F(OwnedHandleTest, WhatAFailedCallGaveIsNeverFreed) {
  {
    // A negative handle is held but is not valid, so neither Reset nor the destructor frees it.
    Counted failed(-5);
    EXPECT_FALSE(failed);
    Counted none;
    EXPECT_EQ(none.get(), -1);
    Counted zero(0);
    EXPECT_TRUE(zero) << "0 is a valid descriptor";
    zero.Reset();
    EXPECT_FALSE(zero);
  }
  EXPECT_EQ(freed, std::vector<int>{0});
}

TEST_F(OwnedHandleTest, OwnersGoInTheReverseOrderOfTheirMaking) {
  {
    Counted context(1);
    Counted object(2);
    Counted selection(3);
  }
  EXPECT_EQ(freed, (std::vector<int>{3, 2, 1}));
}

// The traits most system handles use: null is none.
void Record(int* handle) { freed.push_back(*handle); }

TEST_F(OwnedHandleTest, ZeroMeansNoneOwnsEveryHandleButNull) {
  int a = 11;
  {
    // ZeroMeansNone treats only a null pointer as no handle. It passes each owned handle to
    // Record, which pushes the pointed-to value.
    OwnedHandle<ZeroMeansNone<int*, &Record>> owned(&a);
    OwnedHandle<ZeroMeansNone<int*, &Record>> null(nullptr);
    EXPECT_TRUE(owned);
    EXPECT_FALSE(null);
  }
  EXPECT_EQ(freed, std::vector<int>{11});
}

}  // namespace
}  // namespace lumaveil
