// Fly-ups (pool reuse, when each form hides, the "+n" rule, flying icons) and the button
// feedback components (press and release scales, idle pulse not piling up, click sound, safe
// area).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/music_manager.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/template.h"
#include "platform/time.h"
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
    if (form == "text player")
      effects->SpawnEffectText_FlyUp_Overlay({500, 500, 0}, "hi", {1, 0, 0, 1}, true);
    if (form == "icon player")
      effects->SpawnEffect_FlyUp_Overlay({500, 500, 0}, Item::Hint, "5", {1, 0, 0, 1}, true);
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
      effects->SpawnEffect_GoDestination2(
          {0, 0, 0}, Item::Hint, 7, [&] { ++arrived; }, {2, 2, 0}, false, nullptr, c.count);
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

// A fly-up told to follow an object keeps its place beside it while the object moves, in each
// form; one that does not follow stays where it popped.
TEST(FlyUps, FollowsAMovingTarget) {
  for (bool follow : {true, false}) {
    WindowWorld world;
    auto* effects = MoneyEffectController::Instance();
    auto* target = eng::GameObject::Create("Target");
    target->transform()->SetPosition({400, 600, 0});
    effects->SpawnEffect_FlyUp_Overlay({450, 650, 0}, Item::Hint, "+1", {1, 0, 0, 1}, false, follow, target);
    ASSERT_EQ(effects->poolEffect.size(), 1u);
    auto* effect = effects->poolEffect[0].get();
    world.StepFrames(1);
    eng::Vec3 before = effect->transform()->position();
    for (int i = 1; i <= 30; ++i) {
      target->transform()->SetPosition({400.f + 10 * i, 600, 0});
      world.StepFrames(1);
    }
    eng::Vec3 after = effect->transform()->position();
    EXPECT_NEAR(after.x - before.x, follow ? 300 : 0, 1) << "follow " << follow;
  }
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
  } cases[] = {{"UI/PopUps/GetMoreHintPopUp", "Panel/Watch"},
               {"UI/PopUps/GetMoreTimePopUp", "Panel/Watch"},
               {"UI/PopUps/TimeOutPopUp", "Panel/Continue"},
               {"UI/PopUps/LossGamePopUp", "Panel/Skip"},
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

// A music manager with a UI source and the click sound, on a recording audio device.
struct SoundWorld : ButtonWorld {
  eng::RecordingAudioDevice* audio = nullptr;
  SoundWorld() {
    auto device = std::make_unique<eng::RecordingAudioDevice>();
    audio = device.get();
    eng::Engine::SetAudio(std::move(device));
    auto* object = eng::GameObject::Create("Music");
    auto* source = eng::GameObject::Create("UISource", object->transform())->AddComponent<eng::AudioSource>();
    auto* music = object->AddComponent<MusicManager>();
    music->soundUISource.Reset(source);
    music->clickSound = eng::Resources::LoadAudioClip("Sounds/clickSound.ogg");
    StepFrames(1);
  }
  int Clicks() const {
    int n = 0;
    for (auto& e : audio->events) n += e.what == "play" && e.clip.find("clickSound") != std::string::npos;
    return n;
  }
};

// A tap on a button plays the click sound once for the first click type, and no sound for the
// others.
TEST(ButtonFeedback, OnlyTheFirstClickTypePlaysTheClickSound) {
  for (auto type : {UIButtonAudioClick::AudioClickType::click1, UIButtonAudioClick::AudioClickType::click2,
                    UIButtonAudioClick::AudioClickType::normal, UIButtonAudioClick::AudioClickType::hard}) {
    SoundWorld w;
    auto* object = w.button->gameObject();
    object->SetActive(false);
    object->AddComponent<UIButtonAudioClick>()->_audioClickType = type;
    object->SetActive(true);
    w.StepFrames(1);
    w.TapObject("Canvas/Button");
    EXPECT_EQ(w.Clicks(), type == UIButtonAudioClick::AudioClickType::click1 ? 1 : 0)
        << static_cast<int>(type);
  }
}

// A full-screen panel under a notch: its top edge moves down to the safe area's top, whatever
// the screen's height.
TEST(SmallComponents, SafeAreaTopKeepsThePanelBelowTheNotch) {
  struct Case {
    int w, h;
    float notch;  // pixels
  } cases[] = {{1080, 1920, 0}, {1080, 1920, 100}, {1080, 2400, 100}, {540, 1200, 60}};
  for (auto& c : cases) {
    WindowWorld w(c.w, c.h);
    eng::Engine::SetSafeArea({0, 0, static_cast<float>(c.w), c.h - c.notch});
    auto* canvas = eng::GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<eng::Canvas>();
    auto* panel = eng::GameObject::Create("Panel", canvas->transform(), true);
    panel->SetActive(false);
    auto* rt = panel->rectTransform();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    w.StepFrames(1);  // laid out at full size before the component reads it
    panel->AddComponent<SafeAreaTop>();
    panel->SetActive(true);
    w.StepFrames(1);
    eng::Rect r = rt->WorldRect();
    EXPECT_NEAR(r.y + r.h, c.h - c.notch, 1) << c.w << "x" << c.h << " notch " << c.notch;
    EXPECT_NEAR(r.y, 0, 1) << "the bottom stays";
  }
}

// The press pops the button to 1.2 and back in 0.15 s; with the idle pulse on it then breathes
// between 1 and 1.1 every 0.2 s.
TEST(SmallComponents, ScaleUpPopsOnPressAndPulsesWhenIdle) {
  for (bool idle : {false, true}) {
    ButtonWorld w;
    auto* object = w.button->gameObject();
    object->SetActive(false);
    auto* scaleUp = object->AddComponent<UIButtonScaleUp>();
    object->GetComponent<UIButtonScalable>()->SetEnabled(false);
    scaleUp->button.Reset(w.button);
    scaleUp->_isIdle = idle;
    object->SetActive(true);
    w.StepFrames(1);
    eng::Vec2 at = w.ScreenPosition(object);
    eng::Input::FeedDown(0, at);
    w.StepSeconds(0.05);
    EXPECT_NEAR(w.Scale(), 1.2f, 0.03f) << idle;
    w.StepSeconds(0.1);
    EXPECT_NEAR(w.Scale(), 1.0f, 0.03f) << idle;
    eng::Input::FeedUp(0, at);
    float high = 0;
    for (int i = 0; i < 60; ++i) {
      w.StepFrames(1);
      high = std::max(high, w.Scale());
    }
    if (idle) {
      EXPECT_NEAR(high, 1.1f, 0.01f) << "the idle pulse";
    } else {
      EXPECT_FLOAT_EQ(high, 1.0f) << "no pulse";
    }
  }
}

// The loop eases to its scale in its duration and back, for ever.
TEST(SmallComponents, ScalableLoopBreathesForEver) {
  WindowWorld w;
  auto* object = eng::GameObject::Create("Badge", nullptr, true);
  object->SetActive(false);
  auto* loop = object->AddComponent<UIButtonScalableLoop>();
  loop->scaleAmount = 1.3f;
  loop->duration = 0.5f;
  object->SetActive(true);
  w.StepFrames(1);
  // Eased in and out: a quarter of the way in time (give or take a frame) is an eighth of the
  // way in scale, where an even pace would be a quarter (1.075 and more).
  w.StepSeconds(0.125);
  EXPECT_GT(object->transform()->localScale().x, 1.02f);
  EXPECT_LT(object->transform()->localScale().x, 1.065f) << "eased in";
  w.StepSeconds(0.375);
  EXPECT_NEAR(object->transform()->localScale().x, 1.3f, 0.02f);
  w.StepSeconds(0.5);
  EXPECT_NEAR(object->transform()->localScale().x, 1.0f, 0.02f) << "back";
  w.StepSeconds(10.5);
  EXPECT_NEAR(object->transform()->localScale().x, 1.3f, 0.02f) << "still going";
}

// The rotation turns by its speed each frame of running time and holds while time stands.
TEST(SmallComponents, RotateObjectTurnsEachFrameUnlessTimeStands) {
  WindowWorld w;
  auto* object = eng::GameObject::Create("Rays");
  auto* rotate = object->AddComponent<RotateObject>();
  rotate->speed = -2;
  w.StepFrames(1);
  float start = object->transform()->localRotation();
  w.StepFrames(30);
  EXPECT_NEAR(object->transform()->localRotation() - start, -60, 1e-3);
  eng::Time::SetTimeScale(0);
  w.StepFrames(30);
  EXPECT_NEAR(object->transform()->localRotation() - start, -60, 1e-3);
  eng::Time::SetTimeScale(1);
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
