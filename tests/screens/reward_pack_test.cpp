// The reward pack's entry and doubling on the stepped clock, and the box loader's two
// callbacks: the first-load one only for a box made now, nothing for a path that fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/time.h"
#include "screens/box.h"
#include "screens/reward_boxes.h"
#include "screens_support.h"

using namespace plv;
using namespace screenstest;

namespace {

// A pack laid out as its template does: icon, amount, the glow that turns, and the shine
// shown once the entry has popped in.
struct Pack {
  RewardPackElement* pack = nullptr;
  eng::Image* icon = nullptr;
  eng::Text* amount = nullptr;
  eng::GameObject* rotate = nullptr;
  eng::Transform* aura = nullptr;
  Pack() {
    auto* root = eng::GameObject::Create("Pack", nullptr, true);
    auto* iconObject = eng::GameObject::Create("Icon", root->transform(), true);
    icon = iconObject->AddComponent<eng::Image>();
    auto* textObject = eng::GameObject::Create("Value", root->transform(), true);
    amount = textObject->AddComponent<eng::Text>();
    rotate = eng::GameObject::Create("Rotate", root->transform(), true);
    rotate->SetActive(false);
    aura = eng::GameObject::Create("Aura", root->transform(), true)->transform();
    pack = root->AddComponent<RewardPackElement>();
    pack->iconImg.Reset(icon);
    pack->valueTxt.Reset(amount);
    pack->rotateObj.Reset(rotate);
    pack->aura.Reset(aura);
  }
};

TEST(RewardPack, PopsInOnTheUnscaledClockThenShowsTheShine) {
  WindowWorld world;
  Pack p;
  auto sprite = std::make_shared<eng::Sprite>();
  // The pack pops in while the game is paused behind the reward box.
  eng::Time::SetTimeScale(0);
  p.pack->Init(sprite, 25);
  EXPECT_EQ(p.icon->sprite, sprite);
  EXPECT_TRUE(p.icon->gameObject()->activeSelf());
  EXPECT_EQ(p.amount->text, "25");
  EXPECT_FLOAT_EQ(p.pack->transform()->localScale().x, 0.f);
  world.StepSeconds(RewardElement::kPop / 2);
  EXPECT_FALSE(p.rotate->activeSelf()) << "the shine waits for the pop to end";
  world.StepSeconds(RewardElement::kPop);
  eng::Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(p.pack->transform()->localScale().x, 1.f);
  EXPECT_TRUE(p.rotate->activeSelf());

  // Without the entry animation the pack stands at full size at once, and no sprite keeps the
  // icon hidden.
  Pack still;
  still.pack->Init(nullptr, 0, nullptr, false);
  EXPECT_FALSE(still.icon->gameObject()->activeSelf());
  EXPECT_EQ(still.amount->text, "") << "a zero amount shows no number";
  EXPECT_FLOAT_EQ(still.pack->transform()->localScale().x, 1.f);

  still.pack->Init(0);
  EXPECT_FALSE(still.pack->gameObject()->activeSelf());
  EXPECT_FALSE(still.amount->gameObject()->activeSelf());
}

TEST(RewardPack, DoublingCountsUpStepByStepAndTheGlowTurns) {
  struct Case {
    int value;
    std::string firstStep;
  };
  for (const Case& c : {Case{3, "4"}, Case{40, "44"}}) {
    WindowWorld world;
    Pack p;
    p.pack->Init(nullptr, c.value, nullptr, false);
    p.pack->MakeX2();
    world.StepFrames(1);
    EXPECT_EQ(p.amount->text, c.firstStep) << c.value;
    world.StepSeconds(RewardElement::kCountStep * 12 + 0.1);
    EXPECT_EQ(p.amount->text, std::to_string(2 * c.value)) << c.value;
  }
  WindowWorld world;
  Pack p;
  float before = p.aura->localRotation();
  world.StepSeconds(1);
  EXPECT_NEAR(p.aura->localRotation() - before, RewardElement::kAuraSpeed, RewardElement::kAuraSpeed * 0.1f);
}

class LoaderBox : public BaseBox {
 public:
  std::string ClassName() const override { return "LoaderBox"; }
};

TEST(BoxLoader, FirstLoadCallbackOnlyForABoxMadeNow) {
  ScreenWorld world;
  auto* controller = BoxController::Ensure();
  std::vector<std::string> calls;
  auto first = [&](BaseBox* b) { calls.push_back("first:" + (b ? b->ClassName() : "null")); };
  auto loaded = [&](BaseBox* b) { calls.push_back("loaded:" + (b ? b->ClassName() : "null")); };

  controller->GetBoxAsync(nullptr, first, loaded, "UI/Popups/PopupRewardBase");
  for (int i = 0; i < 120 && calls.size() < 2; ++i) world.StepFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first:PopupRewardBase", "loaded:PopupRewardBase"}));

  // A box already made is handed straight over, without the first-load callback.
  calls.clear();
  auto* existing = eng::GameObject::Create("Existing", nullptr, true)->AddComponent<LoaderBox>();
  controller->GetBoxAsync(existing, first, loaded, "UI/Popups/PopupRewardBase");
  world.StepFrames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"loaded:LoaderBox"}));

  // A path that holds nothing: a log line and neither callback.
  calls.clear();
  eng::LogCapture log;
  controller->GetBoxAsync(nullptr, first, loaded, "UI/Popups/NoSuchBox");
  world.StepFrames(120);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log.Contains("could not be loaded")) << "no line for the failed load";
}

}  // namespace
