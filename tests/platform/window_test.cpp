// The window's pointer translation: mouse as one finger, the emulated pinch (right-drag and
// Ctrl + wheel), real fingers from 10 up, all in pixels with y up. No display needed: the
// translator takes SDL events directly.
#include <gtest/gtest.h>

#include "platform/window_input.h"

namespace eng::detail {
namespace {

// Checks pointer and window events at two levels. The first fixture hands SDL events straight to a
// WindowInput and records what its sink callbacks receive, in order, in one list; time is an
// argument, so pinch timing does not depend on a clock. The second opens a window on SDL's
// offscreen driver and pushes events through SDL's queue, so that Window::PumpEvents carries them
// on to Engine and Input. It needs the engine initialised before the window opens, and takes them
// down in the opposite order.
struct Fed {
  std::string what;
  // For a scroll this holds the wheel distance cut to a whole number, since that callback has no
  // finger.
  int finger;
  Vec2 p;
};

class WindowPointer : public ::testing::Test {
 protected:
  // The sink's lambdas capture this fixture and append to fed, so the list keeps the order of the
  // calls. GoogleTest builds a new fixture for each test, so no finger or record carries over.
  void SetUp() override {
    PointerSink sink;
    sink.down = [this](int f, Vec2 p) { fed.push_back({"down", f, p}); };
    sink.move = [this](int f, Vec2 p) { fed.push_back({"move", f, p}); };
    sink.up = [this](int f, Vec2 p) { fed.push_back({"up", f, p}); };
    sink.cancel = [this](int f) { fed.push_back({"cancel", f, {}}); };
    sink.scroll = [this](float d, Vec2 p) { fed.push_back({"scroll", static_cast<int>(d), p}); };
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
    // SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID; 0 is not that id, so
    // this counts as an ordinary mouse.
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
  // SDL gives touch positions as shares of the window from 0 to 1 with y down, unlike the window
  // coordinates of the mouse events above.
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
  // Window point (10, 20) doubles to pixel (20, 40), and y is then flipped against the height:
  // 1920 - 40 = 1880.
  EXPECT_EQ(fed[0].p, (Vec2{20, 1920 - 40}));
  EXPECT_EQ(fed[1].what, "move");
  EXPECT_EQ(fed[1].p, (Vec2{60, 1920 - 80}));
  EXPECT_EQ(fed[2].what, "up");
}

TEST_F(WindowPointer, RightDragMirrorsASecondFingerAboutTheCentre) {
  input->Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 370, 480), 0);  // 200 pixels right of centre
  input->Handle(Motion(420, 480), 0);
  input->Handle(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 420, 480), 0);
  // Three mouse events give two entries each, finger 0 first and its mirror image, finger 1,
  // second.
  ASSERT_EQ(fed.size(), 6u);
  EXPECT_EQ(fed[0].what, "down");
  EXPECT_EQ(fed[0].finger, 0);
  EXPECT_EQ(fed[0].p, (Vec2{740, 960}));
  EXPECT_EQ(fed[1].what, "down");
  EXPECT_EQ(fed[1].finger, 1);
  // The centre is x 540, so the mirror of 740 is 2 * 540 - 740 = 340. After the drag to 840 it is
  // 240.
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
  // This is the distance from the centre to one finger, so the pair starts twice as far apart.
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
  // Two notches back after one forward must leave the pair closer than it began, which is why the
  // check below compares with the starting distance and not with the last position.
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
  // The pause counts from the wheel event at 1000, not from the last Tick or move, and the pinch
  // is already over when exactly kWheelPinchEndMs has passed.
  input->Tick(1000 + WindowInput::kWheelPinchEndMs);
  EXPECT_EQ(fed.back().what, "up");
}

TEST_F(WindowPointer, PlainWheelScrollsAtThePointer) {
  input->Handle(Motion(100, 200), 0);
  input->Handle(Wheel(3), 0);
  // The hover adds no entry of its own, but its position is remembered and used for the scroll.
  ASSERT_EQ(fed.size(), 1u);
  EXPECT_EQ(fed[0].what, "scroll");
  EXPECT_EQ(fed[0].finger, 3);  // the notches
  EXPECT_EQ(fed[0].p, (Vec2{200, 1920 - 400}));
}

TEST_F(WindowPointer, FingersAreTouchesFromTenUpWithIdsReused) {
  input->Handle(Finger(SDL_FINGERDOWN, 777, 0.5f, 0.25f), 0);
  input->Handle(Finger(SDL_FINGERDOWN, 778, 0.1f, 0.9f), 0);
  input->Handle(Finger(SDL_FINGERMOTION, 777, 0.5f, 0.5f), 0);
  input->Handle(Finger(SDL_FINGERUP, 777, 0.5f, 0.5f), 0);
  // Finger 778 still holds 11, so the new touch gets the 10 that 777 gave back.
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
  // Drops the two downs, so that only the cancels are counted.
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

// ---- a real window on SDL's offscreen video driver (no display needed) ----

#include <cstdlib>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/window.h"

namespace eng::detail {
// Declared by hand to let the resize test reach the raw SDL window; it must stay in step with the
// definition.
SDL_Window* CurrentWindow();  // render_sdl.cpp
}  // namespace eng::detail

namespace eng {
namespace {

class OffscreenWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* was = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv, which may invalidate the pointer from getenv. An unset variable is
    // saved as an empty string, and TearDown then removes it again.
    saved = was ? was : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EngineOptions options;
    options.headless = true;
    ASSERT_TRUE(Engine::Init(options));
    renderer = Window::Open("test", 120, 200);
    // A skip here keeps the test body from running, but TearDown still runs, with a null renderer.
    if (!renderer) GTEST_SKIP() << "SDL has no offscreen video driver here";
  }
  void TearDown() override {
    Window::Close();
    renderer.reset();
    Engine::Shutdown();
    if (saved.empty())
      unsetenv("SDL_VIDEODRIVER");
    else
      setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  }
  void Push(const SDL_Event& e) {
    // SDL_PushEvent wants a non-const pointer and copies the event into its queue, so a local is
    // enough.
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
  }
  std::unique_ptr<Renderer> renderer;
  std::string saved;
};

TEST_F(OffscreenWindow, DrawsReadsBackAndSetsTheScreenSize) {
  EXPECT_EQ(renderer->OutputSize(), (Vec2{120, 200}));
  EXPECT_EQ(Engine::ScreenSize(), (Vec2{120, 200}));
  EXPECT_TRUE(Window::IsVisible());
  renderer->Clear({1, 0, 0, 1});
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
  EXPECT_EQ(rgba[0], 255);
  EXPECT_TRUE(Window::PumpEvents());  // presents the frame
}

// A resized window's frame may start on a picture over the whole screen, with no clear: it is
// placed by the new height all the same.
TEST_F(OffscreenWindow, AResizedWindowIsDrawnAtItsNewHeightWithoutAClear) {
  SDL_SetWindowSize(detail::CurrentWindow(), 120, 150);
  Window::PumpEvents();
  ASSERT_EQ(renderer->OutputSize(), (Vec2{120, 150}));
  const eng::Color red{1, 0, 0, 1};
  // With y up, the square from y 140 to 150 touches the top edge of a window 150 high. Placed by
  // the old height of 200 it would start 50 rows down, and the first pixel would not be red.
  const Renderer::Vertex quad[4] = {
      {{0, 140}, red, {}}, {{10, 140}, red, {}}, {{10, 150}, red, {}}, {{0, 150}, red, {}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  renderer->SetClip(nullptr);
  renderer->DrawGeometry(nullptr, quad, 4, idx, 6);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
  ASSERT_EQ(h, 150);
  EXPECT_EQ(rgba[0], 255) << "the top left corner is not red";
}

TEST_F(OffscreenWindow, FocusPausesTheEngineAndQuitIsReported) {
  std::vector<bool> heard;
  Engine::AddPauseListener([&](bool paused) { heard.push_back(paused); });
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(e);
  EXPECT_TRUE(Window::PumpEvents());
  EXPECT_TRUE(Engine::IsPaused());
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(e);
  Window::PumpEvents();
  EXPECT_FALSE(Engine::IsPaused());
  // The listener is called once per change and not when it is added, or the list would be longer.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(Window::PumpEvents());
}

TEST_F(OffscreenWindow, MouseReachesInputAsFingerZero) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 30;
  e.button.y = 50;
  Push(e);
  Window::PumpEvents();
  // Touches fed by PumpEvents are read after BeginFrame has started the input frame.
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // Here window points and pixels are the same size, so only y changes: 200 - 50 = 150.
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{30, 150}));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

}  // namespace
}  // namespace eng
