#include <ostream>
// Canvas scaling and screen/canvas conversions on phone shapes.
#include <cmath>

#include "platform/ui_internal.h"
#include "platform/ui_test_world.h"
#include "support/case_names.h"

namespace eng::test {
namespace {

struct ScreenCase {
  int w, h;
  float scale;  // expected scale factor: the reference fits on the screen
};
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.w << "x" << c.h; }

class CanvasScaleTest : public UiWorld, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override { Boot(GetParam().w, GetParam().h); }
};

TEST_P(CanvasScaleTest, RootCanvasFillsTheScreenInReferenceUnits) {
  const ScreenCase sc = GetParam();
  Canvas* canvas = MakeCanvas("Canvas");
  EXPECT_NEAR(canvas->scaleFactor(), sc.scale, 1e-3f);
  RectTransform* rt = canvas->gameObject()->rectTransform();
  EXPECT_NEAR(rt->size().x * sc.scale, sc.w, 0.05f);
  EXPECT_NEAR(rt->size().y * sc.scale, sc.h, 0.05f);
  // Canvas world space is screen pixels: its corners are the screen's corners.
  Rect world = ui::ScreenRect(rt);
  EXPECT_NEAR(world.x, 0, 0.05f);
  EXPECT_NEAR(world.y, 0, 0.05f);
  EXPECT_NEAR(world.w, sc.w, 0.05f);
  EXPECT_NEAR(world.h, sc.h, 0.05f);

  // The centre of the screen is the canvas origin; a reference unit is `scale` pixels.
  Vec2 centre = canvas->ScreenToCanvas({sc.w / 2.f, sc.h / 2.f});
  EXPECT_NEAR(centre.x, 0, 1e-3f);
  EXPECT_NEAR(centre.y, 0, 1e-3f);
  Vec2 p = canvas->CanvasToScreen({100, -50});
  EXPECT_NEAR(p.x, sc.w / 2.f + 100 * sc.scale, 0.01f);
  EXPECT_NEAR(p.y, sc.h / 2.f - 50 * sc.scale, 0.01f);
  Vec2 back = canvas->ScreenToCanvas(p);
  EXPECT_NEAR(back.x, 100, 1e-3f);
  EXPECT_NEAR(back.y, -50, 1e-3f);

  // A 200x100 panel anchored to the top-right corner, 20 units in.
  GameObject* panel = MakeRect("Panel", canvas->transform(), {-20, -20}, {200, 100});
  RectTransform* prt = panel->rectTransform();
  prt->anchorMin = prt->anchorMax = {1, 1};
  prt->pivot = {1, 1};
  Rect pr = ui::ScreenRect(prt);
  EXPECT_NEAR(pr.xMax(), sc.w - 20 * sc.scale, 0.05f);
  EXPECT_NEAR(pr.yMax(), sc.h - 20 * sc.scale, 0.05f);
  EXPECT_NEAR(pr.w, 200 * sc.scale, 0.05f);
  EXPECT_NEAR(pr.h, 100 * sc.scale, 0.05f);
  // Nested canvases share the root's scale.
  GameObject* nested = MakeRect("Nested", canvas->transform(), {}, {10, 10});
  EXPECT_NEAR(nested->AddComponent<Canvas>()->scaleFactor(), sc.scale, 1e-4f);
}

// scale = min(w / 1080, h / 1920): tall phones match the width, wide windows the height.
INSTANTIATE_TEST_SUITE_P(Phones, CanvasScaleTest,
                         ::testing::Values(ScreenCase{1080, 1920, 1.f}, ScreenCase{1080, 2400, 1.f},
                                           ScreenCase{1536, 2048, 2048.f / 1920.f},
                                           ScreenCase{320, 480, 0.25f},
                                           ScreenCase{1920, 1080, 1080.f / 1920.f}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST_F(UiWorld, MatchWidthOrHeightPicksTheAxis) {
  Boot(1080, 2400);
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->scaleMode = Canvas::ScaleMode::MatchWidthOrHeight;
  canvas->matchWidthOrHeight = 0;
  EXPECT_NEAR(canvas->scaleFactor(), 1, 1e-4f);
  canvas->matchWidthOrHeight = 1;
  EXPECT_NEAR(canvas->scaleFactor(), 2400.f / 1920.f, 1e-4f);
}

TEST_F(UiWorld, RootCanvasFollowsAScreenResize) {
  Canvas* canvas = MakeCanvas("Canvas");
  Frame();
  Engine::SetScreenSize({1080, 2400});
  Frame();
  Rect world = ui::ScreenRect(canvas->gameObject()->rectTransform());
  EXPECT_NEAR(world.w, 1080, 0.05f);
  EXPECT_NEAR(world.h, 2400, 0.05f);
}

}  // namespace
}  // namespace eng::test
