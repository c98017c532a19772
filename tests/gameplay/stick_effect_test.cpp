// The bent-plane stick effect: the plane sized to its sticker, the bend's direction by the
// picture's shape, the unbending over the effect's time, and what it draws.
#include "gameplay/stick_effect.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "gameplay/level.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/random.h"
#include "platform/render.h"
#include "support/test_world.h"

namespace {

using eng::Vec3;
using plv::BendDirection;

std::shared_ptr<eng::Texture> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  return eng::Texture::FromSurface(s, "test:solid");
}

struct StickWorld : test::TestWorld {
  plv::ObjectTarget* target = nullptr;
  eng::SpriteRenderer* sticker = nullptr;
  // A target at (1, 2) whose sticker is a w x h pixel picture (100 pixels a unit).
  StickWorld(int w, int h, bool render = false) : TestWorld(Options(render)) {
    auto* t = eng::GameObject::Create("ObjectTarget_0");
    t->transform()->SetPosition({1, 2, 0});
    target = t->AddComponent<plv::ObjectTarget>();
    auto* s = eng::GameObject::Create("Sticker", t->transform());
    sticker = s->AddComponent<eng::SpriteRenderer>();
    sticker->sprite = eng::Sprite::FromTexture(Solid(w, h, 230, 40, 40));
    sticker->sortingOrder = 10;
    target->sticker.Reset(sticker);
  }
  // Static because it supplies the base class's constructor argument, before this object's own
  // members exist.
  static test::TestWorldOptions Options(bool render) {
    test::TestWorldOptions o;
    o.render = render;
    return o;
  }
  // The mesh, renderer and bend go on before the effect. The tests read the effect's renderer and
  // bender without ever setting them, so it has to take them up by itself.
  plv::StickEffect* MakeEffect() {
    auto* o = eng::GameObject::Create("StickEffect");
    o->AddComponent<eng::MeshFilter>()->sharedMesh = eng::Mesh::Plane();
    o->AddComponent<eng::MeshRenderer>();
    o->AddComponent<eng::Bend>();
    auto* e = o->AddComponent<plv::StickEffect>();
    e->bothSideMaterial = std::make_shared<eng::Material>();
    return e;
  }
};

TEST(StickEffect, SizesThePlaneToItsStickerAndBendsAcrossTheLongerSide) {
  struct Case {
    int w, h;
    std::set<BendDirection> directions;
  } cases[] = {
      {200, 100, {BendDirection::Leftward, BendDirection::Rightward}},
      {100, 200, {BendDirection::Downward, BendDirection::Upward}},
      {100,
       100,
       {BendDirection::Downward, BendDirection::Upward, BendDirection::Leftward, BendDirection::Rightward}}};
  for (auto& c : cases) {
    StickWorld world(c.w, c.h);
    plv::StickEffect* effect = world.MakeEffect();
    std::set<BendDirection> seen;
    // The direction varies from one setup to the next, so a single call proves little. If a
    // square's four directions are equally likely, the chance that 60 tries miss one is about one
    // in eight million. Reusing one effect also shows that the scale does not build up.
    for (int i = 0; i < 60; ++i) {
      effect->SetupEffect(world.target);
      seen.insert(effect->direction);
    }
    EXPECT_EQ(seen, c.directions) << c.w << "x" << c.h;
    // The 10-unit plane takes the sticker's size; it lies just in front of the sticker.
    Vec3 scale = effect->transform()->localScale();
    // For the 200 x 100 picture, 200 pixels are 2 units, and 2 / 10 gives a scale of 0.2. The
    // picture's height goes to z, since the plane lies in its own x and z.
    EXPECT_NEAR(scale.x, c.w / 100.f / 10, 1e-5);
    EXPECT_FLOAT_EQ(scale.y, 1);
    EXPECT_NEAR(scale.z, c.h / 100.f / 10, 1e-5);
    Vec3 p = effect->transform()->position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.z, -0.001f, 1e-6);
    // Its own copy of the material, with the sticker's picture.
    ASSERT_TRUE(effect->renderer->material);
    // Putting the picture on the shared material would change it for any other effect using that
    // material, hence the copy.
    EXPECT_NE(effect->renderer->material, effect->bothSideMaterial);
    EXPECT_EQ(effect->renderer->material->mainTexture, world.sticker->sprite->texture);
  }
}

// One effect is reused, so each profile has to set both values afresh. The axis turn tells
// vertical from horizontal and the offset's sign tells the two ways along it, while the angle
// starts at 90 for all four.
TEST(StickEffect, ProfilesSetTheBendsStartOffsetAndAxis) {
  struct Case {
    BendDirection d;
    float offsetX, gizmoY;
  } cases[] = {{BendDirection::Downward, -10, 90},
               {BendDirection::Upward, 10, 90},
               {BendDirection::Leftward, 10, 0},
               {BendDirection::Rightward, -10, 0}};
  StickWorld world(100, 100);
  plv::StickEffect* effect = world.MakeEffect();
  for (auto& c : cases) {
    effect->BenderProfile(c.d);
    EXPECT_FLOAT_EQ(effect->bender->angle, 90);
    EXPECT_EQ(effect->bender->offset, (Vec3{c.offsetX, 0, 0}));
    EXPECT_EQ(effect->bender->gizmoRotation, (Vec3{0, c.gizmoY, 0}));
  }
}

TEST(StickEffect, UnbendsOverItsTimeThenGoesAfterAPause) {
  StickWorld world(200, 100);
  plv::StickEffect* effect = world.MakeEffect();
  effect->Init();
  EXPECT_FALSE(effect->gameObject()->activeSelf());
  effect->SetupEffect(world.target);
  int completed = 0;
  // Set by hand to mark the effect as in use; the check during the pause expects it to remain so.
  effect->isFree = false;
  effect->PlayEffect(1, [&] { ++completed; });
  EXPECT_TRUE(effect->gameObject()->activeSelf());
  EXPECT_EQ(effect->transform()->parent(), world.target->transform());
  auto* group = effect->GetComponent<eng::SortingGroup>();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->sortingOrder, 10);
  world.StepSeconds(0.5);
  // Going from 90 to 0 degrees in 1 s leaves 45 at half time. The tolerance of 3 degrees is two
  // frames at 60 a second.
  EXPECT_NEAR(effect->bender->angle, 45, 3);  // linear
  // The raw pointer dangles once the object is destroyed, so the checks on whether the effect
  // still exists go through this reference, which then turns false.
  eng::Ref<plv::StickEffect> ref(effect);
  world.StepSeconds(0.55);
  EXPECT_EQ(completed, 1);
  ASSERT_TRUE(ref) << "gone as soon as it ended";
  EXPECT_FLOAT_EQ(effect->bender->angle, 0);
  world.StepSeconds(0.2);
  ASSERT_TRUE(ref) << "waits 0.3 s before it goes";
  EXPECT_FALSE(effect->isFree);
  world.StepSeconds(0.2);
  EXPECT_FALSE(ref);
  EXPECT_EQ(completed, 1);
}

TEST(StickEffect, TheBentPlaneIsDrawnShorterOnItsLiftedSide) {
  StickWorld world(200, 100, true);
  auto* cam = eng::GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->orthographicSize = 4.8f;  // 100 pixels a unit on the 540x960 screen
  camera->backgroundColor = eng::Color::Black();
  world.sticker->SetEnabled(false);  // only the effect draws
  plv::StickEffect* effect = world.MakeEffect();
  effect->SetupEffect(world.target);
  // A wide sticker may get either horizontal direction from SetupEffect. Calling this afterwards
  // fixes it to one, which the checks on the right edge depend on.
  effect->BenderProfile(BendDirection::Rightward);
  const auto toScreen = camera->WorldToScreenMatrix({540, 960});
  auto extent = [&] {
    std::vector<eng::Vec2> points;
    effect->renderer->ScreenPoints(toScreen, points);
    float lo = 1e9f, hi = -1e9f;
    for (auto p : points) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    return std::pair{lo, hi};
  };
  auto pixel = [&](eng::Vec3 world) {
    eng::RenderSystem::RenderFrame(*eng::Engine::GetRenderer());
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(eng::Engine::GetRenderer()->ReadPixels(rgba, w, h));
    eng::Vec2 s = toScreen.Apply(world).xy();
    // Screen y counts up from the bottom but the rows read back count from the top, so y is
    // flipped. The point (1.8, 2) lies at about x 450, y 680, which is row 279 of 960. Each pixel
    // takes four bytes.
    size_t i = (static_cast<size_t>(h - 1 - static_cast<int>(s.y)) * w + static_cast<size_t>(s.x)) * 4;
    return std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]};
  };
  // The sticker spans x 0..2 in the world (2 units wide at x = 1): 270 + 0..200 pixels.
  effect->bender->angle = 0;
  auto [flatLo, flatHi] = extent();
  EXPECT_NEAR(flatLo, 270, 1);
  EXPECT_NEAR(flatHi, 470, 1);
  EXPECT_GT(pixel({1.8f, 2, 0})[0], 200) << "flat: the picture reaches the right edge";
  effect->bender->angle = 90;
  auto [bentLo, bentHi] = extent();
  // The right edge has to move in by more than half of the flat width of 200 pixels.
  EXPECT_LT(bentHi, flatHi - 100) << "the right side lifts and folds towards the viewer";
  EXPECT_LT(std::abs(bentLo - flatLo), 30) << "the left side stays nearly in place";
  EXPECT_LT(pixel({1.8f, 2, 0})[0], 20) << "bent: nothing is drawn over the right edge";
  // Turns the folded picture's left edge back into world units and samples 5 pixels inside it. The
  // limit is lower than in the flat check because shading darkens the red of 230.
  EXPECT_GT(pixel({(bentLo - 270) / 100.f + 0.05f, 2, 0})[0], 100) << "the folded part still shows, shaded";
}

}  // namespace
