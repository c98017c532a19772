// The window's pointer translation: mouse as one finger, the emulated pinch (right-drag and
// Ctrl + wheel), real fingers from 10 up, all in pixels with y up. No display needed: the
// translator takes SDL events directly.
#include <gtest/gtest.h>

#include "platform/window_input.h"

namespace eng::detail {
namespace {

struct Fed {
  std::string what;
  int finger;
  Vec2 p;
};

class WindowPointer : public ::testing::Test {
 protected:
  void SetUp() override {
    PointerSink sink;
    sink.down = [this](int f, Vec2 p) { fed.push_back({"down", f, p}); };
    sink.move = [this](int f, Vec2 p) { fed.push_back({"move", f, p}); };
    sink.up = [this](int f, Vec2 p) { fed.push_back({"up", f, p}); };
    sink.cancel = [this](int f) { fed.push_back({"cancel", f, {}}); };
    sink.scroll = [this](float d) { fed.push_back({"scroll", -1, {d, 0}}); };
    input = std::make_unique<WindowInput>(sink);
    // A 540x960 window on a 2x screen: 1080x1920 pixels.
    input->SetGeometry({540, 960}, {1080, 1920});
  }
  SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = 0;
    return e;
  }
  SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  SDL_Event Wheel(float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.preciseY = notches;
    return e;
  }
  SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
  }
  SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 12345;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  std::unique_ptr<WindowInput> input;
  std::vector<Fed> fed;
};

TEST_F(WindowPointer, MouseIsFingerZeroInPixelsYUp) {
  input->Handle(Motion(5, 5), 0);  // hovering is no touch
  EXPECT_TRUE(fed.empty());
  input->Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), 0);
  input->Handle(Motion(30, 40), 0);
  input->Handle(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40), 0);
  ASSERT_EQ(fed.size(), 3u);
  EXPECT_EQ(fed[0].what, "down");
  EXPECT_EQ(fed[0].finger, 0);
  EXPECT_EQ(fed[0].p, (Vec2{20, 1920 - 40}));
  EXPECT_EQ(fed[1].what, "move");
  EXPECT_EQ(fed[1].p, (Vec2{60, 1920 - 80}));
  EXPECT_EQ(fed[2].what, "up");
}

TEST_F(WindowPointer, RightDragMirrorsASecondFingerAboutTheCentre) {
  input->Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 370, 480), 0);  // 200 pixels right of centre
  input->Handle(Motion(420, 480), 0);
  input->Handle(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 420, 480), 0);
  ASSERT_EQ(fed.size(), 6u);
  EXPECT_EQ(fed[0].what, "down");
  EXPECT_EQ(fed[0].finger, 0);
  EXPECT_EQ(fed[0].p, (Vec2{740, 960}));
  EXPECT_EQ(fed[1].what, "down");
  EXPECT_EQ(fed[1].finger, 1);
  EXPECT_EQ(fed[1].p, (Vec2{340, 960}));
  EXPECT_EQ(fed[2].what, "move");
  EXPECT_EQ(fed[3].what, "move");
  EXPECT_EQ(fed[3].finger, 1);
  EXPECT_EQ(fed[3].p, (Vec2{240, 960}));  // spread: a pinch outwards
  EXPECT_EQ(fed[4].what, "up");
  EXPECT_EQ(fed[5].what, "up");
  EXPECT_EQ(fed[5].finger, 1);
}

TEST_F(WindowPointer, CtrlWheelPinchesAFingerPairAroundTheCentre) {
  input->Handle(Key(SDL_KEYDOWN, SDLK_LCTRL), 0);
  input->Handle(Wheel(1), 0);
  ASSERT_EQ(fed.size(), 2u);
  float d = WindowInput::kWheelPinchStart;
  EXPECT_EQ(fed[0].what, "down");
  EXPECT_EQ(fed[0].p, (Vec2{540 - d, 960}));
  EXPECT_EQ(fed[1].finger, 1);
  EXPECT_EQ(fed[1].p, (Vec2{540 + d, 960}));
  // The next frame moves them apart by one step.
  input->Tick(16);
  ASSERT_EQ(fed.size(), 4u);
  EXPECT_EQ(fed[2].what, "move");
  EXPECT_NEAR(fed[3].p.x, 540 + d * WindowInput::kWheelPinchStep, 0.01f);
  input->Handle(Wheel(-2), 20);
  input->Tick(32);
  ASSERT_EQ(fed.size(), 6u);
  EXPECT_LT(fed[5].p.x, 540 + d);  // closing
  // Releasing Ctrl lifts both fingers.
  input->Handle(Key(SDL_KEYUP, SDLK_LCTRL), 40);
  input->Tick(48);
  ASSERT_EQ(fed.size(), 8u);
  EXPECT_EQ(fed[6].what, "up");
  EXPECT_EQ(fed[7].what, "up");
  EXPECT_EQ(fed[7].finger, 1);
}

TEST_F(WindowPointer, WheelPinchEndsAfterAPause) {
  input->ctrlHeld = true;
  input->Handle(Wheel(1), 1000);
  input->Tick(1016);  // the move
  input->Tick(1100);
  EXPECT_EQ(fed.back().what, "move");
  input->Tick(1000 + WindowInput::kWheelPinchEndMs);
  EXPECT_EQ(fed.back().what, "up");
}

TEST_F(WindowPointer, PlainWheelScrolls) {
  input->Handle(Wheel(3), 0);
  ASSERT_EQ(fed.size(), 1u);
  EXPECT_EQ(fed[0].what, "scroll");
  EXPECT_FLOAT_EQ(fed[0].p.x, 3);
}

TEST_F(WindowPointer, FingersAreTouchesFromTenUpWithIdsReused) {
  input->Handle(Finger(SDL_FINGERDOWN, 777, 0.5f, 0.25f), 0);
  input->Handle(Finger(SDL_FINGERDOWN, 778, 0.1f, 0.9f), 0);
  input->Handle(Finger(SDL_FINGERMOTION, 777, 0.5f, 0.5f), 0);
  input->Handle(Finger(SDL_FINGERUP, 777, 0.5f, 0.5f), 0);
  input->Handle(Finger(SDL_FINGERDOWN, 779, 0.2f, 0.2f), 0);
  ASSERT_EQ(fed.size(), 5u);
  EXPECT_EQ(fed[0].finger, 10);
  EXPECT_EQ(fed[0].p, (Vec2{540, 1440}));  // a quarter down the screen is three quarters up
  EXPECT_EQ(fed[1].finger, 11);
  EXPECT_EQ(fed[2].what, "move");
  EXPECT_EQ(fed[2].finger, 10);
  EXPECT_EQ(fed[3].what, "up");
  EXPECT_EQ(fed[4].finger, 10);  // free again
}

TEST_F(WindowPointer, FocusLossCancelsEveryFingerDown) {
  input->Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10), 0);
  input->Handle(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), 0);
  fed.clear();
  input->CancelAll();
  ASSERT_EQ(fed.size(), 2u);
  EXPECT_EQ(fed[0].what, "cancel");
  EXPECT_EQ(fed[0].finger, 0);
  EXPECT_EQ(fed[1].finger, 10);
  fed.clear();
  input->Handle(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10), 0);  // already lifted
  EXPECT_TRUE(fed.empty());
}

TEST_F(WindowPointer, QuitIsReported) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  EXPECT_FALSE(input->Handle(e, 0));
}

}  // namespace
}  // namespace eng::detail
