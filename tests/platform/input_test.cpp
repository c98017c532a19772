#include "platform/input.h"

#include <gtest/gtest.h>

#include "platform/time.h"

namespace {

using eng::TouchPhase;
using eng::Vec2;
namespace Input = eng::Input;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    eng::Time::Reset();
  }
  void TearDown() override { Input::Reset(); }
  void Frame() {
    eng::Time::Advance(1.0 / 60);
    Input::BeginFrame();
  }
  static std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (auto& t : Input::Touches()) out.push_back(t.phase);
    return out;
  }
};

TEST_F(InputTest, ATouchGoesThroughItsPhases) {
  Input::FeedDown(3, {10, 20});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{10, 20}));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::FeedMove(3, {15, 20});
  Input::FeedMove(3, {18, 24});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{8, 4}));
  EXPECT_NEAR(Input::GetTouch(0).deltaTime, 2.0 / 60, 1e-5);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));
  Input::FeedUp(3, {18, 24});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range: an empty touch";
}

TEST_F(InputTest, ATapFedWithinOneFrameIsSeenDownThenUp) {
  Input::FeedDown(0, {5, 5});
  Input::FeedMove(0, {6, 5});
  Input::FeedUp(0, {6, 5});
  Frame();
  EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Began}));
  EXPECT_TRUE(Input::GetPointerDown());
  Frame();
  EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Ended}));
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_FALSE(Input::GetPointer());
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ThePrimaryPointerIsTheFirstFingerDown) {
  Input::FeedDown(7, {1, 1});
  Frame();
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_TRUE(Input::GetPointer());
  Input::FeedDown(8, {50, 50});
  Frame();
  EXPECT_FALSE(Input::GetPointerDown()) << "a second finger is not the pointer";
  EXPECT_EQ(Input::pointerPosition(), (Vec2{1, 1}));
  Input::FeedMove(7, {2, 3});
  Frame();
  EXPECT_EQ(Input::pointerPosition(), (Vec2{2, 3}));
  Input::FeedUp(7, {2, 3});
  Frame();
  EXPECT_TRUE(Input::GetPointerUp());
  Frame();
  EXPECT_FALSE(Input::GetPointer()) << "the other finger does not take over";
  EXPECT_EQ(Input::touchCount(), 1);
  Input::FeedUp(8, {50, 50});
  Frame();
  Frame();
  Input::FeedDown(9, {4, 4});
  Frame();
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_EQ(Input::pointerPosition(), (Vec2{4, 4}));
}

TEST_F(InputTest, CancelAndScroll) {
  Input::FeedDown(0, {1, 1});
  Frame();
  Input::FeedCancel(0);
  Input::FeedScroll(2);
  Input::FeedScroll(1);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_FLOAT_EQ(Input::scrollDelta(), 3);
  Frame();
  EXPECT_FLOAT_EQ(Input::scrollDelta(), 0);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ScriptedInputFeedsTheSameQueue) {
  eng::ScriptedInput script;
  script.Down(1, {3, 4});
  Frame();
  script.Move(1, {5, 4});
  Frame();
  script.Up(1, {5, 4});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{5, 4}));
}

}  // namespace
