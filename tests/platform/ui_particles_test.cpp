// Particles inside a canvas: drawn in the canvas's order (over the element before them, under
// the one after), where their object sits and at the canvas's scale, and by the canvas alone.
#include "platform/ui_particles.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/particle_emitter.h"
#include "platform/render.h"
#include "platform/ui_test_world.h"

namespace eng::test {
namespace {

struct ShapeCase {
  int width, height;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }
std::string ShapeName(const ::testing::TestParamInfo<ShapeCase>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class CanvasParticles : public UiWorld, public ::testing::WithParamInterface<ShapeCase> {
 protected:
  void SetUp() override {
    draws = true;
    Boot(GetParam().width, GetParam().height);
  }
  Color At(Vec2 screen) {
    int x = static_cast<int>(screen.x), y = h - 1 - static_cast<int>(screen.y);
    const uint8_t* q = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    return {q[0] / 255.f, q[1] / 255.f, q[2] / 255.f, 1};
  }
  void Draw() {
    RenderSystem::RenderFrame(*Engine::GetRenderer());
    ASSERT_TRUE(Engine::GetRenderer()->ReadPixels(rgba, w, h));
  }
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
};

bool Near(Color a, Color b) {
  return std::fabs(a.r - b.r) < 0.08f && std::fabs(a.g - b.g) < 0.08f && std::fabs(a.b - b.b) < 0.08f;
}

TEST_P(CanvasParticles, DrawInTheCanvasOrderAtItsScale) {
  // A world behind the canvas, so a particle the world drew as well would be counted.
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->orthographicSize = static_cast<float>(GetParam().height) / 2;
  Canvas* canvas = MakeCanvas("Canvas");
  const Color blue{0, 0, 1, 1}, red{1, 0, 0, 1}, white{1, 1, 1, 1};
  Image* bar = MakeImage("Bar", canvas->transform(), {0, 0}, {400, 400});
  bar->color = blue;
  // One still white square of 100 units at (100, 0), set up before it wakes. Left in world
  // space, as a template might leave it: in a canvas it follows its object all the same.
  GameObject* spark = MakeRect("Spark", bar->transform(), {100, 0}, {10, 10});
  spark->SetActive(false);
  auto* e = spark->AddComponent<ParticleEmitter>();
  e->burstCount = 1;
  e->speed = {0, 0};
  e->size = {100, 100};
  e->lifetime = {100, 100};
  e->angularVelocity = {0, 0};
  e->sizeOverLifeShrink = false;
  spark->AddComponent<UIParticles>();
  spark->SetActive(true);
  // Drawn after the bar's children: covers the particle's right part.
  Image* cover = MakeImage("Cover", canvas->transform(), {130, 0}, {40, 40});
  cover->color = red;
  Frame();
  Draw();
  ASSERT_EQ(e->Particles().size(), 1u);
  EXPECT_EQ(RenderSystem::LastFrameStats().particles, 1) << "drawn once, by the canvas";
  auto px = [&](float x, float y) { return At(Screen(canvas, {x, y})); };
  EXPECT_TRUE(Near(px(70, 0), white)) << "over the bar it is a child of";
  EXPECT_TRUE(Near(px(58, 40), white)) << "its left edge at 50 units, scaled";
  EXPECT_TRUE(Near(px(142, 40), white)) << "its right edge at 150 units, scaled";
  EXPECT_TRUE(Near(px(42, 40), blue)) << "no wider than 100 units";
  EXPECT_TRUE(Near(px(158, 40), blue)) << "no wider than 100 units";
  EXPECT_TRUE(Near(px(100, 58), blue)) << "no taller than 100 units";
  EXPECT_TRUE(Near(px(130, 0), red)) << "under what the canvas draws after it";
}

INSTANTIATE_TEST_SUITE_P(Shapes, CanvasParticles,
                         ::testing::Values(ShapeCase{1080, 1920}, ShapeCase{540, 960}, ShapeCase{1920, 1080}),
                         ShapeName);

}  // namespace
}  // namespace eng::test
