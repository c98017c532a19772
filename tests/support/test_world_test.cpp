// The test world's own promises: frames of 1/60 s, waits that fail with their message, screen
// positions of UI and world objects, and scripted touches frame by frame.
#include "support/test_world.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace {

using eng::GameObject;
using eng::TouchPhase;
using eng::Vec2;

// Writes what the pointer did each frame.
struct TouchLog : eng::Component {
  // One entry per Update, each joining finger id and phase letter for every touch seen that frame,
  // so "0B1B" means two fingers began together.
  std::vector<std::string> frames;
  void Update() override {
    std::string s;
    for (auto& t : eng::Input::Touches()) {
      // Indexed by the numeric value of TouchPhase, so the letters must stay in the enum's order.
      static const char* names[] = {"B", "M", "S", "E", "C"};
      s += std::to_string(t.fingerId) + names[static_cast<int>(t.phase)];
    }
    frames.push_back(s);
  }
};

class TestWorldTest : public ::testing::Test {
 protected:
  test::TestWorld world;
};

TEST_F(TestWorldTest, StepsAndWaits) {
  world.StepSeconds(0.5);
  EXPECT_EQ(eng::Time::frameCount(), 30u);
  int frames = 0;
  // The counter rises once per check: 1, 2 and 3 fail and the fourth passes, inside the limit of
  // 10.
  EXPECT_TRUE(world.WaitUntil([&] { return ++frames > 3; }, 10, "four checks"));
  // The macro passes only if the wait raises a nonfatal failure whose text contains the message.
  EXPECT_NONFATAL_FAILURE(world.WaitUntil([] { return false; }, 5, "the impossible"), "the impossible");
}

TEST_F(TestWorldTest, TapDragAndPinchArriveFrameByFrame) {
  auto* log = GameObject::Create("Log")->AddComponent<TouchLog>();
  world.StepFrames(1);  // started
  // Drops what the starting frame logged, so the comparison below sees the tap alone.
  log->frames.clear();
  world.Tap({10, 10});
  EXPECT_EQ(log->frames, (std::vector<std::string>{"0B", "0E"}));
  log->frames.clear();
  world.Drag({0, 0}, {90, 0}, 3);
  // Three steps give five entries: the down, three moves, and the up in a frame of its own.
  EXPECT_EQ(log->frames, (std::vector<std::string>{"0B", "0M", "0M", "0M", "0E"}));
  // Read before another frame is stepped, while the ended touch is still listed.
  EXPECT_EQ(eng::Input::GetTouch(0).position, (Vec2{90, 0}));
  log->frames.clear();
  world.Pinch({100, 100}, 50, 150, 2);
  EXPECT_EQ(log->frames, (std::vector<std::string>{"0B1B", "0M1M", "0M1M", "0E1E"}));
  // The difference is signed, so finger 1 must be on the right: they end at x = 25 and 175.
  EXPECT_NEAR(eng::Input::GetTouch(1).position.x - eng::Input::GetTouch(0).position.x, 150, 1e-3);
}

TEST_F(TestWorldTest, FindsAndPlacesUiAndWorldObjects) {
  // Screen 540 x 960 against the 1080 x 1920 reference: one canvas unit is half a pixel.
  auto* canvasObject = GameObject::Create("Canvas", nullptr, true);
  canvasObject->AddComponent<eng::Canvas>();
  auto* button = GameObject::Create("Play", canvasObject->transform(), true);
  auto* rt = button->rectTransform();
  // With anchors and pivot all at the lower left, anchoredPosition is the offset of the button's
  // lower-left corner from the canvas's.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->sizeDelta = {100, 100};
  rt->anchoredPosition = {100, 200};
  auto* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->AddComponent<eng::Camera>()->orthographicSize = 4.8f;
  auto* piece = GameObject::Create("Piece");
  piece->transform()->SetPosition({1, 0, 0});
  world.StepFrames(1);
  EXPECT_EQ(world.Find("Canvas/Play"), button);
  Vec2 p = world.ScreenPosition("Canvas/Play");
  // The centre is (100 + 50, 200 + 50) = (150, 250) canvas units, halved to (75, 125) pixels.
  EXPECT_NEAR(p.x, 75, 0.5);
  EXPECT_NEAR(p.y, 125, 0.5);
  Vec2 w = world.ScreenPosition(piece);
  // The view is 2 * 4.8 = 9.6 units high, and 960 / 9.6 = 100; x = 0 falls mid-screen at 270.
  EXPECT_NEAR(w.x, 270 + 100, 0.5) << "100 pixels a unit at this camera size";
  EXPECT_NEAR(w.y, 480, 0.5);
  button->SetActive(false);
  // No frame is stepped after SetActive, so the lookup must reflect the change at once.
  EXPECT_EQ(world.Find("Canvas/Play"), nullptr);
  EXPECT_EQ(world.FindAny("Canvas/Play"), button);
  EXPECT_EQ(world.FindAny("Play"), button);
}

}  // namespace
