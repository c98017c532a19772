// The play area per screen shape, limits, zoom range, resistance, spring, pinch
// clamping, GetRatio, the hint move and the win framing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/gameplay_fixture.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace {

using namespace gptest;
using eng::Vec2;
using eng::Vec3;
using plv::CameraController;

// A camera and a play area like the gameplay scene's, without the rest.
struct CameraWorld : test::TestWorld {
  CameraController* cam = nullptr;
  eng::Camera* camera = nullptr;
  eng::SpriteRenderer* area = nullptr;
  CameraWorld(int w, int h)
      : TestWorld([&] {
          test::TestWorldOptions o;
          o.width = w;
          o.height = h;
          o.render = false;
          return o;
        }()) {
    auto* areaObject = eng::GameObject::Create("PlayArea");
    areaObject->transform()->SetPosition({0, -4.2f, 0});
    area = areaObject->AddComponent<eng::SpriteRenderer>();
    area->sprite = MakeSprite(0.01f, 0.01f);
    auto* camObject = eng::GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->SetPosition({0, -4.2f, -10});
    camera = camObject->AddComponent<eng::Camera>();
    cam = camObject->AddComponent<CameraController>();
    cam->_camera.Reset(camera);
    cam->targetSprite.Reset(area);
    StepFrames(1);
    StepSeconds(0.6);
  }
};

TEST(GameplayCamera, AreaScalingPerScreen) {
  struct Case {
    int w, h;
    Vec3 scale;
    float ratioFactor;  // GetRatio = size × factor ÷ 9.67
  };
  const Case cases[] = {
      {1080, 1920, {2160, 3840, 0}, 1.0f},
      {1080, 2400, {2160, 4800, 0}, 0.8f},
      {1536, 2048, {2880, 3840, 0}, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    CameraWorld w(c.w, c.h);
    Vec3 s = w.area->transform()->localScale();
    EXPECT_NEAR(s.x, c.scale.x, 0.5);
    EXPECT_NEAR(s.y, c.scale.y, 0.5);
    EXPECT_EQ(s.z, 0);
    float half = c.scale.y * 0.01f / 2;
    EXPECT_NEAR(w.cam->maxZoom, half, 1e-3);
    EXPECT_NEAR(w.cam->minZoom, std::max(half - 8, 2.f), 1e-3);
    EXPECT_NEAR(w.camera->orthographicSize, half, 1e-3);
    // At the largest size the view covers the area exactly: each minimum equals its maximum.
    EXPECT_NEAR(w.cam->minX, w.cam->maxX, 1e-3);
    EXPECT_NEAR(w.cam->minY, w.cam->maxY, 1e-3);
    EXPECT_NEAR(w.cam->minY, -4.2f, 1e-3);
    EXPECT_NEAR(w.cam->GetRatio(), half * c.ratioFactor / 9.67f, 1e-4);
  }
}

TEST(GameplayCamera, ZoomRangeEdgeCases) {
  CameraWorld w(1080, 1920);
  w.cam->spriteBounds = {-10, -9, 20, 18};  // half height 9
  w.cam->MoveToPlay();
  EXPECT_NEAR(w.cam->maxZoom, 9, 1e-4);
  EXPECT_NEAR(w.cam->minZoom, 2, 1e-4);
}

TEST(GameplayCamera, ResistanceAndSpring) {
  CameraWorld w(1080, 1920);
  w.cam->minX = -3, w.cam->maxX = 3, w.cam->minY = -6, w.cam->maxY = 2;
  Vec3 r = w.cam->ApplyResistanceToTarget({5, -4, -10});
  EXPECT_NEAR(r.x, 3.6f, 1e-5);  // 2 past maxX → maxX + 0.6
  EXPECT_NEAR(r.y, -4, 1e-5);
  EXPECT_EQ(r.z, -10);
  Vec3 low = w.cam->ApplyResistanceToTarget({-4, -8, -10});
  EXPECT_NEAR(low.x, -3.3f, 1e-5);
  EXPECT_NEAR(low.y, -6.6f, 1e-5);
  // The spring: velocity (limit − position) × 10, only when no pan runs.
  w.cam->_camera->orthographicSize = 11.2f;
  w.cam->SetClampPos();
  float maxX = w.cam->maxX;
  w.cam->transform()->SetPosition({maxX + 2, -4.2f, -10});
  w.StepFrames(1);
  float x1 = w.cam->transform()->position().x;
  EXPECT_NEAR(x1, maxX + 2 - 2 * 10 * (1.f / 60), 0.01);
  w.StepSeconds(1.5);
  EXPECT_NEAR(w.cam->transform()->position().x, maxX, 0.01);
}

TEST(GameplayCamera, PinchStaysWithinTheZoomRange) {
  CameraWorld w(1080, 1920);
  // Fingers apart: zoom in, past the smallest size.
  w.Pinch({540, 1200}, 100, 1800, 30);
  EXPECT_GE(w.camera->orthographicSize, w.cam->minZoom - 1e-3);
  EXPECT_LT(w.camera->orthographicSize, w.cam->maxZoom - 1);
  w.Pinch({540, 1200}, 100, 1800, 30);
  w.Pinch({540, 1200}, 100, 1800, 30);
  EXPECT_NEAR(w.camera->orthographicSize, w.cam->minZoom, 0.05);
  // Fingers together: back out, never past the whole area.
  for (int i = 0; i < 4; ++i) w.Pinch({540, 1200}, 1800, 100, 30);
  EXPECT_NEAR(w.camera->orthographicSize, w.cam->maxZoom, 0.05);
  w.StepSeconds(1);
  EXPECT_NEAR(w.cam->transform()->position().y, -4.2f, 0.05) << "the spring brings the view back";
}

// Two fingers through the input path, spreading and then closing about a point away from the
// screen's centre: the world point under their midpoint stays under it while the view zooms.
TEST(GameplayCamera, PinchKeepsTheMidpointInPlace) {
  CameraWorld w(1080, 1920);
  struct Step {
    Vec2 mid;
    float from, to;
  } steps[] = {{{700, 1100}, 200, 900}, {{420, 1300}, 800, 500}};
  float size = w.camera->orthographicSize;
  for (auto& s : steps) {
    Vec3 before = w.camera->ScreenToWorldPoint(s.mid);
    w.Pinch(s.mid, s.from, s.to, 20);
    float now = w.camera->orthographicSize;
    EXPECT_GT(std::fabs(now - size), 1) << "the pinch zooms";
    size = now;
    Vec3 after = w.camera->ScreenToWorldPoint(s.mid);
    EXPECT_NEAR(after.x, before.x, 0.05) << "pinch about " << s.mid.x << "," << s.mid.y;
    EXPECT_NEAR(after.y, before.y, 0.05) << "pinch about " << s.mid.x << "," << s.mid.y;
  }
}

TEST(GameplayCamera, OneFingerPanKeepsTheGrabbedPoint) {
  CameraWorld w(1080, 1920);
  // Zoomed in so there is room to pan.
  w.camera->orthographicSize = 12;
  w.cam->SetClampPos();
  Vec2 from{540, 1100};
  Vec3 grabbed = w.camera->ScreenToWorldPoint(from);
  eng::Input::FeedDown(0, from);
  w.StepFrames(1);
  EXPECT_TRUE(w.cam->clicked);
  for (int i = 1; i <= 10; ++i) {
    eng::Input::FeedMove(0, from + Vec2{-10.f * i, 0});
    w.StepFrames(1);
  }
  Vec3 under = w.camera->ScreenToWorldPoint(from + Vec2{-100, 0});
  EXPECT_NEAR(under.x, grabbed.x, 0.05);
  eng::Input::FeedUp(0, from + Vec2{-100, 0});
  w.StepFrames(2);
  EXPECT_FALSE(w.cam->clicked);
}

// The plain wheel zooms in and out about the pointer: the world point under it stays put, and
// the size keeps to the pinch's range.
TEST(GameplayCamera, WheelZoomsAboutThePointer) {
  CameraWorld w(1080, 1920);
  const Vec2 pointer{800, 1400};
  auto under = [&] { return w.camera->ScreenToWorldPoint(pointer); };
  float before = w.camera->orthographicSize;
  Vec3 point = under();
  eng::Input::FeedScroll(2, pointer);
  w.StepFrames(1);
  EXPECT_NEAR(w.camera->orthographicSize, std::max(before * 0.81f, w.cam->minZoom), 1e-3);
  EXPECT_NEAR(under().x, point.x, 1e-3);
  EXPECT_NEAR(under().y, point.y, 1e-3);
  for (int i = 0; i < 20; ++i) {
    eng::Input::FeedScroll(1, pointer);
    w.StepFrames(1);
  }
  EXPECT_NEAR(w.camera->orthographicSize, w.cam->minZoom, 1e-3);
  for (int i = 0; i < 20; ++i) {
    eng::Input::FeedScroll(-1, pointer);
    w.StepFrames(1);
  }
  EXPECT_NEAR(w.camera->orthographicSize, w.cam->maxZoom, 1e-3);
  // A locked camera (a hint move, the win framing) ignores the wheel.
  w.cam->SetCanMove(false);
  eng::Input::FeedScroll(3, pointer);
  w.StepFrames(1);
  EXPECT_NEAR(w.camera->orthographicSize, w.cam->maxZoom, 1e-3);
}

TEST(GameplayCamera, MoveToZoomsToTheMiddleThenMoves) {
  CameraWorld w(1080, 1920);
  w.cam->MoveTo({6, 3, 0});
  EXPECT_FALSE(w.cam->canDrag);
  EXPECT_FALSE(w.cam->canZoom);
  w.StepSeconds(0.35);
  float middle = (w.cam->maxZoom + w.cam->minZoom) / 2;
  EXPECT_NEAR(w.camera->orthographicSize, middle, 1e-3);
  w.StepSeconds(0.35);
  Vec3 p = w.cam->transform()->position();
  EXPECT_NEAR(p.x, std::min(6.f, w.cam->maxX), 1e-3);
  EXPECT_NEAR(p.y, std::min(3.f, w.cam->maxY), 1e-3);
  EXPECT_EQ(p.z, -10);
  EXPECT_TRUE(w.cam->canDrag);
  // A tap on a UI element that holds the pan does not free a locked camera (F11).
  w.cam->MoveToWin();
  w.cam->uiHold = true;
  w.cam->uiHold = false;
  EXPECT_FALSE(w.cam->CanPan());
  w.StepSeconds(0.6);
  EXPECT_NEAR(w.cam->transform()->position().y, -4.2f, 1e-3);
  EXPECT_NEAR(w.camera->orthographicSize, w.cam->maxZoom, 1e-3);
  EXPECT_FALSE(w.cam->canDrag) << "the win framing waits for SetCanMove(true)";
}

TEST(GameplayCamera, InputIgnoredWhenLostOrPaused) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  w.StepSeconds(1);
  auto* camera = w.camera();
  camera->_camera->orthographicSize = 12;
  camera->SetClampPos();
  w.gc()->gameState = plv::StateGame::Pause;
  Vec3 before = camera->transform()->position();
  w.Drag({540, 1200}, {300, 1200}, 10);
  EXPECT_NEAR(camera->transform()->position().x, before.x, 1e-4);
  w.gc()->gameState = plv::StateGame::Playing;
  // A touch that begins on the strip never pans.
  w.Drag({540, 150}, {300, 1300}, 10);
  EXPECT_NEAR(camera->transform()->position().x, before.x, 1e-4);
}

}  // namespace

namespace {

using namespace gptest;

// A target's sticker on screen, in pixels (y up).
eng::Rect OnScreen(plv::ObjectTarget* target) {
  eng::Rect b = target->sticker->bounds();
  auto* cam = eng::Camera::main();
  eng::Vec2 lo = cam->WorldToScreenPoint({b.x, b.y, 0}),
            hi = cam->WorldToScreenPoint({b.xMax(), b.yMax(), 0});
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

struct FramingCase {
  int width, height;
  bool zoomedIn;  // the player has zoomed all the way in before the hint
};
std::string Name(const FramingCase& c) {
  return std::to_string(c.width) + "x" + std::to_string(c.height) + (c.zoomedIn ? "ZoomedIn" : "");
}
void PrintTo(const FramingCase& c, std::ostream* os) { *os << Name(c); }
class HintFraming : public ::testing::TestWithParam<FramingCase> {};

// The hint's camera move shows its target whole between the HUD's top plates and the strip,
// the targets along the picture's top edge (the sun of level 1's second layer) too.
TEST_P(HintFraming, KeepsEveryTargetOfLevelOneClearOfTheHud) {
  SceneOptions o;
  o.width = GetParam().width;
  o.height = GetParam().height;
  GameplayWorld w(o);
  w.StepSeconds(1);
  float bottom = 0, top = 1;
  w.hud()->ClearBand(bottom, top);
  ASSERT_GT(bottom, 0.05f) << "the strip";
  ASSERT_LT(top, 0.95f) << "the top plates";
  float low = bottom * o.height, high = top * o.height;
  auto targets = w.level()->AllTargets();
  ASSERT_FALSE(targets.empty());
  for (plv::ObjectTarget* target : targets) {
    SCOPED_TRACE(target->gameObject()->name);
    if (GetParam().zoomedIn) {
      w.camera()->_camera->orthographicSize = w.camera()->minZoom;
      w.camera()->SetClampPos();
    }
    w.camera()->MoveTo(target->transform()->position());
    w.StepSeconds(1.5);
    eng::Rect r = OnScreen(target);
    EXPECT_GE(r.y, low - 1);
    EXPECT_LE(r.yMax(), high + 1);
    if (r.w <= o.width) {  // the ground is wider than the view at the hint's zoom
      EXPECT_GE(r.x, -1);
      EXPECT_LE(r.xMax(), o.width + 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HintFraming,
                         ::testing::Values(FramingCase{1080, 1920, false}, FramingCase{1080, 2400, false},
                                           FramingCase{320, 480, false}, FramingCase{1080, 1920, true},
                                           FramingCase{1080, 2400, true}, FramingCase{320, 480, true}),
                         [](const auto& info) { return Name(info.param); });

}  // namespace

namespace {

using namespace gptest;

// Level 1 played as a newcomer plays it: the automatic hint at the start frames the picture, the
// player drops the first layer's stickers without touching the camera, the second layer opens,
// and the last sticker (the sun) is hinted. The window may be resized while a hint's camera
// move runs (a desktop window dragged, a phone turned).
struct TutorialCase {
  eng::Vec2 screen;
  eng::Vec2 resizedDuringFirstHint;  // zero: not resized
  eng::Vec2 resizedDuringSunHint;
};
std::string Shape(eng::Vec2 s) {
  return std::to_string(static_cast<int>(s.x)) + "x" + std::to_string(static_cast<int>(s.y));
}
std::string Name(const TutorialCase& c) {
  std::string n = Shape(c.screen);
  if (c.resizedDuringFirstHint.x > 0) n += "_to_" + Shape(c.resizedDuringFirstHint);
  if (c.resizedDuringSunHint.x > 0) n += "_to_" + Shape(c.resizedDuringSunHint);
  return n;
}
void PrintTo(const TutorialCase& c, std::ostream* os) { *os << Name(c); }
class TutorialFraming : public ::testing::TestWithParam<TutorialCase> {};

// Each of the given targets lies whole between the top plates and the strip, and across the
// screen where it is narrower than the view (the ground is wider than the view at hint zoom).
void ExpectClear(GameplayWorld& w, const std::vector<int>& ids, const std::string& when) {
  SCOPED_TRACE(when);
  eng::Vec2 screen = eng::Engine::ScreenSize();
  float bottom = 0, top = 1;
  w.hud()->ClearBand(bottom, top);
  ASSERT_GT(bottom, 0.05f) << "the strip";
  ASSERT_LT(top, 0.95f) << "the top plates";
  for (int id : ids) {
    plv::ObjectTarget* target = w.Target(id);
    ASSERT_NE(target, nullptr);
    SCOPED_TRACE(target->gameObject()->name);
    eng::Rect r = OnScreen(target);
    EXPECT_GE(r.y, bottom * screen.y - 1) << "above the strip";
    EXPECT_LE(r.yMax(), top * screen.y + 1) << "below the top plates";
    if (r.w <= screen.x) {
      EXPECT_GE(r.x, -1) << "on screen";
      EXPECT_LE(r.xMax(), screen.x + 1) << "on screen";
    }
  }
}

TEST_P(TutorialFraming, EveryPlaceOfTheTutorialShowsClearOfTheHud) {
  const TutorialCase& c = GetParam();
  SceneOptions o;
  o.width = static_cast<int>(c.screen.x);
  o.height = static_cast<int>(c.screen.y);
  GameplayWorld w(o);
  ASSERT_TRUE(w.gc()->isShowingHint) << "level 1 starts with a hint";
  w.StepFrames(3);
  if (c.resizedDuringFirstHint.x > 0) eng::Engine::SetScreenSize(c.resizedDuringFirstHint);
  w.StepSeconds(2);
  ExpectClear(w, {0}, "the hinted ground");
  for (int k = 0; k < 3; ++k) {
    w.strip()->CompleteOnePiece();
    w.StepSeconds(1.2);
  }
  w.StepSeconds(1);
  ASSERT_TRUE(w.Target(5)->gameObject()->activeInHierarchy()) << "the second layer is open";
  ExpectClear(w, {3, 4, 5}, "the second layer's places, the sun among them");
  const char* dir = std::getenv("PLIVANE_SCREENSHOTS");
  if (dir && *dir && c.resizedDuringFirstHint.x == 0) {
    std::filesystem::create_directories(dir);
    eng::RenderSystem::RenderFrame(*eng::Engine::GetRenderer());
    eng::Engine::GetRenderer()->SaveScreenshot(std::string(dir) + "/tutorial_second_layer_" + Name(c) +
                                               ".png");
  }
  for (int k = 0; k < 2; ++k) {
    w.strip()->CompleteOnePiece();
    w.StepSeconds(1.2);
  }
  w.StepSeconds(3);  // the first hint's sequence is over
  w.hud()->OnHintButtonClicked();
  ASSERT_TRUE(w.gc()->isShowingHint);
  w.StepFrames(12);
  if (c.resizedDuringSunHint.x > 0) eng::Engine::SetScreenSize(c.resizedDuringSunHint);
  w.StepSeconds(2);
  ExpectClear(w, {5}, "the hinted sun");
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialFraming,
                         ::testing::Values(TutorialCase{{540, 960}, {}, {}},
                                           TutorialCase{{1080, 2400}, {}, {}},
                                           TutorialCase{{1440, 3200}, {}, {}},
                                           TutorialCase{{320, 480}, {}, {}},
                                           TutorialCase{{1920, 1080}, {}, {}},
                                           // A portrait window widened to landscape, then turned back.
                                           TutorialCase{{540, 960}, {1920, 1080}, {1080, 1920}},
                                           // A tall phone turned to landscape while the sun is hinted.
                                           TutorialCase{{1080, 2400}, {}, {2400, 1080}}),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
