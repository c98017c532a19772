/*
 * Checks the camera's conversions between screen pixels, world units and the 0 to 1 viewport, then
 * which camera main() picks. The conversion tests run once per phone shape: the fixture sets the
 * screen size, then makes a camera centred on (1, 2), and the expected numbers are derived from
 * that same width and height. The main() tests do not depend on a shape, so they run once on the
 * plain render fixture, switching cameras on and off or changing their depth to see the choice
 * move.
 */
#include <ostream>
// Screen, world and viewport conversions of the orthographic camera on the phone shapes we ship
// for, and which camera is the main one.
#include "render_fixture.h"
#include "support/case_names.h"

namespace eng::testing {
namespace {

struct ScreenCase {
  float width, height;
};
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class CameraConversions : public RenderTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Engine::SetScreenSize({GetParam().width, GetParam().height});
    camera = MakeCamera(5);
    // Off the origin on purpose: a conversion that forgot the camera's position would still pass
    // with a camera at (0, 0).
    camera->transform()->SetPosition({1, 2, -10});
  }
  Camera* camera = nullptr;
};

TEST_P(CameraConversions, CentreCornersAndRoundTrips) {
  const auto [w, h] = GetParam();
  // For 1080x1920 the aspect is 0.5625, the view 5.625 units wide, and one unit covers 192 pixels.
  const float aspect = w / h;
  const float ppu = h / 10;  // the view is 10 world units tall
  EXPECT_FLOAT_EQ(camera->aspect(), aspect);
  EXPECT_NEAR(camera->ViewSize().x, 10 * aspect, 1e-4f);
  EXPECT_FLOAT_EQ(camera->ViewSize().y, 10);

  Vec3 centre = camera->ScreenToWorldPoint({w / 2, h / 2});
  EXPECT_NEAR(centre.x, 1, 1e-4f);
  EXPECT_NEAR(centre.y, 2, 1e-4f);
  // The point lands on the plane z = 0, not at the camera's own z of -10.
  EXPECT_FLOAT_EQ(centre.z, 0);

  Vec3 bottomLeft = camera->ScreenToWorldPoint({0, 0});
  EXPECT_NEAR(bottomLeft.x, 1 - 5 * aspect, 1e-3f);
  EXPECT_NEAR(bottomLeft.y, 2 - 5, 1e-3f);
  Vec3 topRight = camera->ScreenToWorldPoint({w, h});
  EXPECT_NEAR(topRight.x, 1 + 5 * aspect, 1e-3f);
  EXPECT_NEAR(topRight.y, 2 + 5, 1e-3f);

  // One world unit right and up is ppu pixels right and up (y up on both sides).
  Vec2 p = camera->WorldToScreenPoint({2, 3, 0});
  // For 1080x1920 this is (540 + 192, 960 + 192) = (732, 1152).
  EXPECT_NEAR(p.x, w / 2 + ppu, 1e-2f);
  EXPECT_NEAR(p.y, h / 2 + ppu, 1e-2f);

  // The fractional point would come back up to half a pixel off if either conversion rounded to
  // whole pixels.
  for (Vec2 s : {Vec2{0, 0}, Vec2{w, h}, Vec2{123.5f, 987.25f}, Vec2{w * 0.9f, 17}}) {
    Vec2 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(s));
    EXPECT_NEAR(back.x, s.x, 1e-2f);
    EXPECT_NEAR(back.y, s.y, 1e-2f);
  }

  Vec2 vp = camera->WorldToViewportPoint({1, 2, 0});
  EXPECT_NEAR(vp.x, 0.5f, 1e-5f);
  EXPECT_NEAR(vp.y, 0.5f, 1e-5f);
  // Viewport (1, 0) is the bottom right corner, so it shares x with the top right and y with the
  // bottom left.
  Vec3 corner = camera->ViewportToWorldPoint({1, 0});
  EXPECT_NEAR(corner.x, topRight.x, 1e-3f);
  EXPECT_NEAR(corner.y, bottomLeft.y, 1e-3f);
}

TEST_P(CameraConversions, SizeZoomsAboutThePosition) {
  const auto [w, h] = GetParam();
  // Changed after the camera was made, so the conversion has to use the current value. The view is
  // now 5 units tall: for 1080x1920 one unit is 384 pixels, and the point one unit right of the
  // centre lands at (924, 960).
  camera->orthographicSize = 2.5f;  // zoomed in twice
  Vec2 p = camera->WorldToScreenPoint({2, 2, 0});
  EXPECT_NEAR(p.x, w / 2 + h / 5, 1e-2f);
  EXPECT_NEAR(p.y, h / 2, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, CameraConversions,
                         ::testing::Values(ScreenCase{1080, 1920}, ScreenCase{1080, 2400},
                                           ScreenCase{1536, 2048}),
                         [](const auto& info) {
                           // The cast drops the decimals that to_string would print for a float;
                           // googletest does not accept a dot in a test name.
                           return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                  std::to_string(static_cast<int>(info.param.height));
                         });

using CameraMain = RenderTest;

TEST_F(CameraMain, PrefersTheEnabledTaggedCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* plain = GameObject::Create("Plain");
  auto* first = plain->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), first);  // no tagged one: the first enabled
  Camera* tagged = MakeCamera();
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  // Enabled again first, so that the inactive object is the only thing ruling this camera out in
  // the next check.
  tagged->SetEnabled(true);
  tagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraMain, LowestDepthWinsAmongTaggedCameras) {
  Camera* a = MakeCamera();
  Camera* b = MakeCamera();
  // The camera made first gets the higher depth, so picking by age would give the wrong one.
  a->depth = 3;
  b->depth = -1;
  EXPECT_EQ(Camera::main(), b);
}

}  // namespace
}  // namespace eng::testing
