// Fly-ups (pool reuse, when each form hides, the "+n" rule, flying icons) and the button
// feedback components (press and release scales, idle pulse not piling up, click sound, safe
// area).
#include <gtest/gtest.h>

#include "platform/assets.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/template.h"
#include "platform/tween.h"
#include "screens/money_effect.h"
#include "screens/ui_components.h"
#include "screens_support.h"

using namespace plv;
using namespace screenstest;

namespace {

int ActiveEffects(MoneyEffectController* c, MoneyEffect::TypeMoveEffect type) {
  int n = 0;
  for (auto& e : c->poolEffect)
    if (e && e->typeMoveEffect == type && e->gameObject()->activeSelf()) ++n;
  return n;
}

TEST(FlyUps, EachFormHidesAtItsTime) {
  struct Case {
    const char* form;
    float hiddenAt;
  } cases[] = {{"text", 1.7f}, {"icon", 3.3f}, {"text player", 0.65f}, {"icon player", 1.2f}};
  for (auto& c : cases) {
    WindowWorld world;
    auto* effects = MoneyEffectController::Instance();
    std::string form = c.form;
    if (form == "text") effects->SpawnEffectText_FlyUp_Overlay({500, 500, 0}, "hi", {1, 0, 0, 1});
    if (form == "icon") effects->SpawnEffect_FlyUp_Overlay({500, 500, 0}, Item::Hint, "+1", {1, 0, 0, 1});
    if (form == "text player") effects->SpawnEffectText_FlyUp_Overlay({500, 500, 0}, "hi", {1, 0, 0, 1}, true);
    if (form == "icon player") effects->SpawnEffect_FlyUp_Overlay({500, 500, 0}, Item::Hint, "5", {1, 0, 0, 1}, true);
    ASSERT_EQ(effects->poolEffect.size(), 1u);
    MoneyEffect* e = effects->poolEffect[0].get();
    world.StepSeconds(c.hiddenAt - 0.1);
    EXPECT_TRUE(e->gameObject()->activeSelf()) << c.form;
    world.StepSeconds(0.2);
    EXPECT_FALSE(e->gameObject()->activeSelf()) << c.form;
  }
}

TEST(FlyUps, TextIsInvisibleBeforeItHides) {
  WindowWorld world;
  auto* effects = MoneyEffectController::Instance();
  effects->SpawnEffectText_FlyUp_Overlay({500, 500, 0}, "hi", {1, 0, 0, 1});
  MoneyEffect* e = effects->poolEffect[0].get();
  world.StepSeconds(1.5);
  EXPECT_TRUE(e->gameObject()->activeSelf());
  EXPECT_LT(e->canvasGroup->alpha, 0.01f);  // 0.2 s pop + 1.2 s fade
  EXPECT_EQ(e->textContent->text, "hi");
  EXPECT_FALSE(e->iconItem->gameObject()->activeSelf());
}

TEST(FlyUps, PoolReusesFreeEffectsOfTheirKind) {
  WindowWorld world;
  auto* effects = MoneyEffectController::Instance();
  using T = MoneyEffect::TypeMoveEffect;
  effects->SpawnEffectText_FlyUp_Overlay({500, 500, 0}, "a", {1, 0, 0, 1});
  world.StepSeconds(0.5);
  effects->SpawnEffectText_FlyUp_Overlay({500, 500, 0}, "b", {1, 0, 0, 1});
  EXPECT_EQ(effects->poolEffect.size(), 2u);  // the first is still on screen
  EXPECT_EQ(ActiveEffects(effects, T::FlyUp), 2);
  world.StepSeconds(2);
  EXPECT_EQ(ActiveEffects(effects, T::FlyUp), 0);
  effects->SpawnEffectText_FlyUp_Overlay({500, 500, 0}, "c", {1, 0, 0, 1});
  EXPECT_EQ(effects->poolEffect.size(), 2u);  // reused
  effects->SpawnEffect_GoDestination({0, 0, 0}, Item::Hint, 1, nullptr, {1, 1, 0});
  EXPECT_EQ(effects->poolEffect.size(), 3u);  // the other kind makes its own
}

TEST(FlyUps, FlyingIconsRunTheirArrivalActions) {
  struct Case {
    bool second;
    int count, arrivals, icons;
  } cases[] = {{false, 3, 3, 3}, {true, 3, 1, 3}, {false, 0, 0, 0}, {true, 0, 0, 0}};
  for (auto& c : cases) {
    WindowWorld world;
    auto* effects = MoneyEffectController::Instance();
    int arrived = 0;
    if (c.second)
      effects->SpawnEffect_GoDestination2({0, 0, 0}, Item::Hint, 7, [&] { ++arrived; }, {2, 2, 0}, false, nullptr, c.count);
    else
      effects->SpawnEffect_GoDestination({0, 0, 0}, Item::Hint, c.count, [&] { ++arrived; }, {2, 2, 0});
    world.StepSeconds(2);
    EXPECT_EQ(arrived, c.arrivals) << (c.second ? "form 2, " : "form 1, ") << c.count;
    EXPECT_EQ(static_cast<int>(effects->poolEffect.size()), c.icons);
  }
}

TEST(FlyUps, FlyingIconsStopWhenTheirSceneEnds) {
  WindowWorld world;
  auto* effects = MoneyEffectController::Instance();
  int arrived = 0;
  effects->SpawnEffect_GoDestination({0, 0, 0}, Item::Hint, 3, [&] { ++arrived; }, {2, 2, 0});
  world.StepSeconds(0.2);
  eng::SceneManager::RegisterScene("ScreensOther", [] {});
  eng::SceneManager::LoadScene("ScreensOther");
  world.StepSeconds(2);
  EXPECT_EQ(arrived, 0);
}

TEST(FlyUps, ValuesAndIcons) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"5", "+5"}, {"x5", "x5"}, {"", ""}, {"12", "+12"}, {"-3", "+-3"}, {"+", "+"}};
  for (auto& c : cases) EXPECT_EQ(MoneyEffect::PlusValue(c.in), c.out) << c.in;

  WindowWorld world;
  auto* effects = MoneyEffectController::Instance();
  effects->SpawnEffect_FlyUp_Overlay({500, 500, 0}, Item::None, "+1", {1, 0, 0, 1});
  MoneyEffect* e = effects->poolEffect[0].get();
  EXPECT_FALSE(e->iconItem->gameObject()->activeSelf());  // no gift entry: no icon
  EXPECT_EQ(e->addValueTxt->text, "+1");
  world.StepSeconds(3.5);
  effects->SpawnEffect_FlyUp_Overlay({500, 500, 0}, Item::Hint, "+1", {1, 0, 0, 1});
  EXPECT_TRUE(e->iconItem->gameObject()->activeSelf());
  EXPECT_NE(e->iconItem->sprite, nullptr);
}

// ---- buttons ----

struct ButtonWorld : WindowWorld {
  eng::Button* button = nullptr;
  UIButtonScalable* feedback = nullptr;
  ButtonWorld() {
    auto* canvas = eng::GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<eng::Canvas>();
    auto* object = eng::GameObject::Create("Button", canvas->transform(), true);
    object->rectTransform()->sizeDelta = {300, 150};
    object->AddComponent<eng::Image>()->raycastTarget = true;
    button = object->AddComponent<eng::Button>();
    feedback = object->AddComponent<UIButtonScalable>();
    StepFrames(2);
  }
  float Scale() const { return button->transform()->localScale().x; }
};

// Counts what a graphic hands the renderer a frame, drawing nothing.
struct DrawCounter : eng::Renderer {
  int calls = 0;
  eng::Vec2 OutputSize() const override { return {1080, 1920}; }
  void Clear(eng::Color) override {}
  void DrawGeometry(eng::Texture*, const Vertex*, int, const int*, int) override { ++calls; }
  void SetClip(const eng::Rect*) override {}
  void Present() override {}
  bool SaveScreenshot(const std::string&) override { return false; }
};

TEST(ButtonShine, ButtonsThatEarnSomethingSweepALightEveryFourSeconds) {
  struct Case {
    const char* window;
    const char* button;
  } cases[] = {{"UI/PopUps/GetMoreHintPopUp", "Panel/Watch"}, {"UI/PopUps/GetMoreTimePopUp", "Panel/Watch"},
               {"UI/PopUps/TimeOutPopUp", "Panel/Continue"},   {"UI/PopUps/LossGamePopUp", "Panel/Skip"},
               {"UI/PopUps/ShopPanel", "Panel/Watch"}};
  for (auto& c : cases) {
    WindowWorld world;
    // The button alone on a canvas of its own: its window's controller plays no part in the shine.
    auto* canvas = eng::GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<eng::Canvas>();
    auto tmpl = eng::Resources::LoadTemplate(c.window);
    ASSERT_TRUE(tmpl) << c.window;
    eng::GameObject* window = eng::Instantiate(tmpl);
    eng::Transform* button = window->transform()->Find(c.button);
    ASSERT_TRUE(button) << c.window << " " << c.button;
    button->SetParent(canvas->transform(), false);
    eng::Destroy(window);
    auto* image = button->gameObject()->GetComponent<eng::Image>();
    ASSERT_TRUE(image);
    // Draws a frame: one for the picture, two while the light crosses it.
    std::vector<int> draws;
    for (int frame = 0; frame < 8 * 60; ++frame) {
      world.StepFrames(1);
      DrawCounter counter;
      image->DrawUI(counter, 1);
      draws.push_back(counter.calls);
    }
    int lit = 0, firstLit = -1, secondLit = -1;
    for (int i = 0; i < static_cast<int>(draws.size()); ++i) {
      EXPECT_TRUE(draws[i] == 1 || draws[i] == 2) << c.window << " frame " << i << ": " << draws[i];
      if (draws[i] == 2) {
        ++lit;
        if (firstLit < 0) firstLit = i;
        if (i > 4 * 60 && secondLit < 0) secondLit = i;
      }
    }
    // A one-second sweep in each four seconds, the first at once.
    EXPECT_NEAR(lit, 2 * 60, 8) << c.window;
    EXPECT_LT(firstLit, 5) << c.window;
    EXPECT_NEAR(secondLit - firstLit, 4 * 60, 3) << c.window;
  }
}

TEST(ButtonFeedback, PressAndReleaseScales) {
  ButtonWorld w;
  eng::Vec2 at = w.ScreenPosition(w.button->gameObject());
  eng::Input::FeedDown(0, at);
  w.StepSeconds(0.2);
  EXPECT_NEAR(w.Scale(), 0.9f, 0.01f);
  eng::Input::FeedUp(0, at);
  w.StepSeconds(0.12);
  EXPECT_GT(w.Scale(), 1.05f);  // on its way up to 1.2
  w.StepSeconds(0.2);
  EXPECT_NEAR(w.Scale(), 1.f, 0.01f);
}

TEST(ButtonFeedback, NoFeedbackWhileNotInteractable) {
  ButtonWorld w;
  w.button->interactable = false;
  eng::Vec2 at = w.ScreenPosition(w.button->gameObject());
  eng::Input::FeedDown(0, at);
  w.StepSeconds(0.2);
  eng::Input::FeedUp(0, at);
  w.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(w.Scale(), 1.f);
}

TEST(ButtonFeedback, IdlePulseDoesNotPileUpOverOpenings) {
  ButtonWorld w;
  w.feedback->isIdle = true;
  int before = eng::Tweens::ActiveCount();
  for (int i = 0; i < 5; ++i) {
    w.button->gameObject()->SetActive(false);
    w.button->gameObject()->SetActive(true);
    w.StepFrames(1);
  }
  EXPECT_EQ(eng::Tweens::ActiveCount(), before + 1);
  w.StepSeconds(0.6);
  EXPECT_GT(w.Scale(), 1.1f);
}

TEST(ButtonFeedback, OnlyTheFirstClickTypePlaysTheClickSound) {
  WindowWorld world;
  for (auto type : {UIButtonAudioClick::AudioClickType::click1, UIButtonAudioClick::AudioClickType::click2,
                    UIButtonAudioClick::AudioClickType::normal, UIButtonAudioClick::AudioClickType::hard}) {
    auto* object = eng::GameObject::Create("B", nullptr, true);
    object->SetActive(false);
    auto* button = object->AddComponent<eng::Button>();
    object->AddComponent<UIButtonAudioClick>()->_audioClickType = type;
    object->SetActive(true);
    EXPECT_EQ(button->onClick.ListenerCount(), type == UIButtonAudioClick::AudioClickType::click1 ? 1 : 0);
  }
}

TEST(SmallComponents, SafeAreaTopOffset) {
  struct Case {
    float h, screen, top, offset;
  } cases[] = {{1920, 1920, 1920, 0}, {1920, 1920, 1820, -100}, {2400, 2400, 2300, -100}, {1000, 2000, 1900, -50}, {100, 0, 0, 0}};
  for (auto& c : cases) EXPECT_FLOAT_EQ(SafeAreaTop::TopOffset(c.h, c.screen, c.top), c.offset);
}

TEST(SmallComponents, DisableMeHidesAfterItsTime) {
  WindowWorld world;
  auto* object = eng::GameObject::Create("Effect");
  object->SetActive(false);
  object->AddComponent<DisableMe>()->time = 0.5f;
  object->SetActive(true);
  world.StepSeconds(0.4);
  EXPECT_TRUE(object->activeSelf());
  world.StepSeconds(0.2);
  EXPECT_FALSE(object->activeSelf());
}

}  // namespace
