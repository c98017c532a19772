// The start-up pieces the game's own first scene does not use: the boot screen, the game
// controller's scene changes, and the service helpers of the start-up hook.
#include <gtest/gtest.h>

#include "core/anim_point_ui.h"
#include "core/application_start.h"
#include "core/game_controller.h"
#include "core/player_contain.h"
#include "core/start_loading.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_fade.h"
#include "platform/template.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "services/ads_controller.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

using eng::GameObject;
using eng::SceneManager;

namespace {

std::string SceneName() {
  auto* s = eng::SceneManager::ActiveScene();
  return s ? s->name() : "";
}

class StartUpPieces : public ::testing::Test {
 protected:
  void SetUp() override {
    plv::AppOpenAdManager::ResetForTests();
    for (const char* name : {"GamePlay", "HomeScene", "Faded", "Boot"})
      SceneManager::RegisterScene(name, [] {});
    SceneManager::LoadScene("Boot");
    world.StepFrames(1);
  }
  void TearDown() override {
    eng::Time::SetTimeScale(1);
    plv::AppOpenAdManager::ResetForTests();
  }

  // A boot screen with a bar and a text, as scene data would wire it.
  plv::StartLoading* MakeBootScreen() {
    auto* root = GameObject::Create("Boot", nullptr, true);
    bar = GameObject::Create("Bar", root->transform(), true)->AddComponent<eng::Image>();
    bar->fillAmount = 0.5f;
    text = GameObject::Create("Text", root->transform(), true)->AddComponent<eng::Text>();
    auto* screen = root->AddComponent<plv::StartLoading>();
    screen->progressBar.Reset(bar);
    screen->txtLoading.Reset(text);
    return screen;
  }
  // The controller without its first-scene awake and start (catalogue, first screen, consent
  // and the log switch), which these pieces take no part in.
  struct QuietController : plv::GameController {
    void Awake() override {}
    void Start() override {}
  };
  QuietController* MakeController() {
    auto* root = GameObject::Create("Controller", nullptr, true);
    progress = GameObject::Create("Bar", root->transform(), true)->AddComponent<eng::Image>();
    progress->fillAmount = 0.25f;
    percent = GameObject::Create("Text", root->transform(), true)->AddComponent<eng::Text>();
    auto* gc = root->AddComponent<QuietController>();
    gc->progressBar.Reset(progress);
    gc->txtProgress.Reset(percent);
    return gc;
  }

  test::TestWorld world{test::Quiet()};
  eng::Image* bar = nullptr;
  eng::Text* text = nullptr;
  eng::Image* progress = nullptr;
  eng::Text* percent = nullptr;
};

TEST_F(StartUpPieces, BootScreenCyclesItsDotsEverySecond) {
  MakeBootScreen();
  world.StepFrames(1);  // start
  EXPECT_EQ(text->text, "LOADING .");
  const char* expected[] = {"LOADING ..", "LOADING ...", "LOADING .", "LOADING .."};
  // At double speed a scaled second is 30 frames, while the boot screen's own clock (a fixed
  // step a frame) stays under its 3 s, so the screen stays up through a whole cycle.
  eng::Time::SetTimeScale(2);
  world.StepFrames(15);  // look in the middle of each scaled second
  EXPECT_EQ(text->text, "LOADING .");
  for (const char* e : expected) {
    world.StepFrames(30);
    EXPECT_EQ(text->text, e);
  }
  EXPECT_EQ(eng::Time::targetFrameRate(), 90);
}

TEST_F(StartUpPieces, BootScreenFillsItsBarAndLetsTheSceneInAfterThreeSeconds) {
  MakeBootScreen();
  world.StepFrames(1);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0);  // the load has not moved yet
  world.StepFrames(2);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);  // held at 0.9: full
  // timePassed grows by the fixed step a frame: 3 s of it take 151 frames.
  world.StepFrames(140);
  EXPECT_EQ(SceneName(), "Boot");
  world.WaitUntil([] { return SceneName() == "GamePlay"; }, 20, "the boot screen lets GamePlay in");
}

TEST_F(StartUpPieces, BootScreenLetsTheSceneInOnceTheFirstAppOpenHasShown) {
  MakeBootScreen();
  world.StepFrames(10);
  EXPECT_EQ(SceneName(), "Boot");
  plv::AppOpenAdManager::IsShowFirstTime = true;
  plv::AppOpenAdManager::Instance().isShowingAd = true;  // one frame more while it shows
  world.StepFrames(1);
  EXPECT_EQ(SceneName(), "Boot");
  world.StepFrames(2);
  EXPECT_EQ(SceneName(), "GamePlay");
}

TEST_F(StartUpPieces, LoadFirstGameWaitsASecondThenLoadsAndShowsFull) {
  auto* gc = MakeController();
  bool stillRunning = false;
  gc->coroutineStartGame = gc->StartRoutine([](bool* flag) -> eng::Routine {
    for (;;) {
      *flag = true;
      co_await eng::NextFrame{};
    }
  }(&stillRunning));
  gc->LoadFirstGame();
  world.StepSeconds(0.95);
  EXPECT_FLOAT_EQ(progress->fillAmount, 0.25f);
  EXPECT_EQ(percent->text, "");
  EXPECT_TRUE(gc->coroutineStartGame.Running());
  // Frame by frame: the load switches scenes (and takes the controller) a frame or two later.
  auto* text = percent;
  ASSERT_TRUE(world.WaitUntil([text] { return text->text != ""; }, 6, "the texts are set at 1 s"));
  EXPECT_EQ(SceneName(), "Boot");
  EXPECT_FLOAT_EQ(progress->fillAmount, 1);
  EXPECT_EQ(percent->text, "100%");
  EXPECT_FALSE(gc->coroutineStartGame.Running());
  world.WaitUntil([] { return SceneName() == "HomeScene"; }, 5, "HomeScene loads without a hold");
}

TEST_F(StartUpPieces, LoadSceneFadesToBlackThenLoads) {
  MakeController()->LoadScene("Faded");
  auto* fade = eng::FindObjectOfType<eng::SceneFade>();
  ASSERT_NE(fade, nullptr);
  world.StepSeconds(0.5);
  EXPECT_NEAR(fade->Alpha(), 0.6f, 0.05f);  // 1.2 a second
  EXPECT_EQ(SceneName(), "Boot");
  world.StepSeconds(0.3);
  EXPECT_EQ(SceneName(), "Boot");  // not yet black
  world.WaitUntil([] { return SceneName() == "Faded"; }, 6, "the scene loads once black");
  world.StepFrames(2);
  EXPECT_EQ(eng::FindObjectOfType<eng::SceneFade>(), nullptr) << "the cover goes after the switch";
}

TEST_F(StartUpPieces, MonoServiceIsNamedAfterItsFullTypeAndSurvivesSceneChanges) {
  auto* service = plv::ApplicationStart::RegisterMonoService<plv::PlayerContain>();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->gameObject()->name, "plv::PlayerContain");
  SceneManager::LoadScene("HomeScene");
  world.StepFrames(1);
  EXPECT_NE(GameObject::Find("plv::PlayerContain"), nullptr);
}

TEST_F(StartUpPieces, PrefabServiceIsANewCopyOfTheTemplate) {
  test::TempAssets assets;
  assets.Write("Services/Points.prefab", R"({"name": "Points", "children": [{"name": "Label",
    "components": [{"type": "Text"}]}], "components": [{"type": "PlayerContain"},
    {"type": "AnimPointUI", "txtPoint": {"ref": "Label", "component": "Text"}}]})");
  auto* first = plv::ApplicationStart::RegisterPrefabService<plv::AnimPointUI>("Services/Points.prefab");
  auto* second = plv::ApplicationStart::RegisterPrefabService<plv::AnimPointUI>("Services/Points.prefab");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  ASSERT_NE(first->txtPoint.get(), nullptr);
  EXPECT_EQ(first->txtPoint->gameObject()->transform()->parent(), first->transform());
  EXPECT_NE(first->GetComponent<plv::PlayerContain>(), nullptr);

  eng::LogCapture log;
  EXPECT_EQ(plv::ApplicationStart::RegisterPrefabService<plv::StartLoading>("Services/Points.prefab"),
            nullptr);
  EXPECT_TRUE(log.Contains("holds no plv::StartLoading"));
  EXPECT_EQ(plv::ApplicationStart::RegisterPrefabService<plv::AnimPointUI>("Services/Missing.prefab"),
            nullptr);
}

}  // namespace
