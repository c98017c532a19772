// The peel effect's direction, sorting orders, mask range, scale and slides.
#include <gtest/gtest.h>

#include "gameplay/gameplay_fixture.h"
#include "gameplay/sticker_effect.h"
#include "platform/random.h"

namespace {

using namespace gptest;
using eng::Vec3;
using plv::StickerEffect;
using Dir = plv::StickerEffectDirection;

// The third argument is a 0-or-1 draw that picks one of the two ways along an axis, and the size
// picks the axis. A 2 × 1 sticker is wider than tall and moves sideways, while the 1 × 1 and 1 × 2
// ones move vertically, so a tie in size counts as vertical.
TEST(GameplayEffect, DirectionRule) {
  EXPECT_EQ(StickerEffect::ChooseDirection(2, 1, 0), Dir::Left);
  EXPECT_EQ(StickerEffect::ChooseDirection(2, 1, 1), Dir::Right);
  EXPECT_EQ(StickerEffect::ChooseDirection(1, 1, 0), Dir::Up);
  EXPECT_EQ(StickerEffect::ChooseDirection(1, 1, 1), Dir::Down);
  EXPECT_EQ(StickerEffect::ChooseDirection(1, 2, 1), Dir::Down);
}

// Width and height differ here so that a path using the wrong one shows up. The mask starts half a
// sticker away on the side opposite to the move, and the turned copy ends a whole sticker away:
// for Left at width 2, the mask starts at x = 1 and the copy ends at x = -2.
TEST(GameplayEffect, PathTable) {
  struct Case {
    Dir d;
    Vec3 maskStart, backEnd;
  };
  const float W = 2, H = 1;
  const Case cases[] = {
      {Dir::Up, {0, -H / 2, 0}, {0, H, 0}},
      {Dir::Down, {0, H / 2, 0}, {0, -H, 0}},
      {Dir::Left, {W / 2, 0, 0}, {-W, 0, 0}},
      {Dir::Right, {-W / 2, 0, 0}, {W, 0, 0}},
  };
  for (const auto& c : cases) {
    auto p = StickerEffect::PathFor(c.d, W, H);
    EXPECT_EQ(p.maskStart, c.maskStart);
    EXPECT_EQ(p.backEnd, c.backEnd);
    EXPECT_EQ(p.backStart, (Vec3{0, 0, 0}));
    EXPECT_EQ(p.maskEnd, (Vec3{0, 0, 0}));
  }
}

// One layer with one target of the given size, on a world that draws nothing. The sorting order is
// pinned to 10 because the tests below compare against fixed numbers around it.
struct EffectWorld : test::TestWorld {
  plv::Level* level;
  EffectWorld(float w, float h)
      : TestWorld([] {
          test::TestWorldOptions o;
          o.render = false;
          return o;
        }()) {
    level = BuildLevel({1}, w, h);
    level->AllTargets()[0]->sticker->sortingOrder = 10;
  }
};

TEST(GameplayEffect, WideStickerOrdersMaskAndSlides) {
  EffectWorld w(2, 1);
  plv::ObjectTarget* target = w.level->AllTargets()[0];
  auto tmpl = eng::LoadTemplate("Gameplay/StickerEffect.prefab");
  ASSERT_TRUE(tmpl);
  // Indexed by the numeric value of the direction; the two sideways ones are 2 and 3, read after
  // the loop.
  int seen[4] = {0, 0, 0, 0};
  // The direction is drawn anew on each run, and both sideways ones must turn up. With an even
  // draw, 12 runs all going the same way have a chance of 1 in 2048.
  for (int run = 0; run < 12; ++run) {
    eng::GameObject* copy = eng::Instantiate(tmpl, {0, 0, 0});
    auto* e = copy->GetComponent<StickerEffect>();
    bool called = false;
    e->PlayEffect(target, 1, [&] { called = true; });
    seen[static_cast<int>(e->direction)]++;
    EXPECT_TRUE(e->direction == Dir::Left || e->direction == Dir::Right);
    EXPECT_EQ(e->transform()->position(), target->transform()->position());
    EXPECT_EQ(e->frontSide->sortingOrder, 10);
    EXPECT_EQ(e->backSide->sortingOrder, 12);
    EXPECT_EQ(e->backSide2->sortingOrder, 11);
    // The mask's range lies one below and one above the three sprites at 10, 11 and 12, so all of
    // them fall strictly inside it.
    EXPECT_EQ(e->spriteMask->backSortingOrder, 9);
    EXPECT_EQ(e->spriteMask->frontSortingOrder, 13);
    EXPECT_EQ(e->frontSide->sprite, target->sticker->sprite);
    Vec3 s = e->spriteMask->transform()->localScale();
    EXPECT_NEAR(s.x, 200, 1e-3);
    EXPECT_NEAR(s.y, 100, 1e-3);
    EXPECT_NEAR(s.z, 0, 1e-6);
    EXPECT_TRUE(e->backSide->flipX) << "turned over about y for a sideways move";
    EXPECT_EQ(e->spriteMask->maskGroup, e->frontSide->maskGroup);
    Vec3 m = e->spriteMask->transform()->localPosition();
    EXPECT_NEAR(m.x, e->direction == Dir::Left ? 1 : -1, 1e-5);
    // The copy is gone after the second step, when the raw pointer may no longer be used; the
    // reference then tests false instead.
    eng::Ref<StickerEffect> ref(e);
    w.StepSeconds(0.5);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(called);
    w.StepSeconds(0.55);
    EXPECT_TRUE(called);
    EXPECT_FALSE(ref) << "the copy destroys itself at the end";
  }
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[3], 0);
}

TEST(GameplayEffect, SquareStickerMovesVerticallyAndWithoutCallbackStillEnds) {
  EffectWorld w(1, 1);
  plv::ObjectTarget* target = w.level->AllTargets()[0];
  auto tmpl = eng::LoadTemplate("Gameplay/StickerEffect.prefab");
  for (int run = 0; run < 6; ++run) {
    eng::GameObject* copy = eng::Instantiate(tmpl, {0, 0, 0});
    auto* e = copy->GetComponent<StickerEffect>();
    e->PlayEffect(target, 1, nullptr);
    EXPECT_TRUE(e->direction == Dir::Up || e->direction == Dir::Down);
    EXPECT_TRUE(e->backSide->flipY);
    eng::Ref<StickerEffect> ref(e);
    w.StepSeconds(0.5);
    // Mid-way the flipped copy and the mask are half-way along their paths (default ease).
    Vec3 back = e->backSide->transform()->localPosition();
    // The sticker is 1 unit high, so the whole path is 1 long; the wide bounds leave room for the
    // easing.
    EXPECT_GT(std::fabs(back.y), 0.3f);
    EXPECT_LT(std::fabs(back.y), 1.0f);
    w.StepSeconds(0.55);
    EXPECT_FALSE(ref);
  }
}

TEST(GameplayEffect, TwoEffectsUseTheirOwnMasks) {
  EffectWorld w(1, 1);
  plv::ObjectTarget* target = w.level->AllTargets()[0];
  auto tmpl = eng::LoadTemplate("Gameplay/StickerEffect.prefab");
  auto* a = eng::Instantiate(tmpl, {0, 0, 0})->GetComponent<StickerEffect>();
  auto* b = eng::Instantiate(tmpl, {0, 0, 0})->GetComponent<StickerEffect>();
  a->PlayEffect(target, 1, nullptr);
  b->PlayEffect(target, 1, nullptr);
  // Both effects sit on the same target with the same sorting orders, so the order range can't
  // tell them apart; only the group keeps one effect's mask off the other's sprites.
  EXPECT_NE(a->spriteMask->maskGroup, b->spriteMask->maskGroup);
  EXPECT_EQ(b->backSide2->maskGroup, b->spriteMask->maskGroup);
}

}  // namespace
