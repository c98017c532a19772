// Pictures of the home screen and of every window in English and Arabic, for people to look
// at. Runs only when PLIVANE_SCREENSHOTS names a folder (nothing is asserted about pixels).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/game_config.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "screens/dialog_boxes.h"
#include "screens/home.h"
#include "screens/ingame_popups.h"
#include "screens/level_end_popups.h"
#include "screens/money_effect.h"
#include "screens/reward_boxes.h"
#include "screens/settings_popups.h"
#include "screens/shop_panel.h"
#include "screens_support.h"

using namespace plv;
using namespace screenstest;

namespace {

std::string ShotsDir() {
  const char* env = std::getenv("PLIVANE_SCREENSHOTS");
  return env && *env ? env : "";
}

class Shots : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir = ShotsDir();
    if (dir.empty()) GTEST_SKIP() << "PLIVANE_SCREENSHOTS is not set";
    std::filesystem::create_directories(dir);
    world = std::make_unique<WindowWorld>(1080, 1920, true);
    eng::Localization::SetCurrentLanguage(GetParam());
    // A backdrop like the screens the windows open over.
    auto* canvas = eng::GameObject::Create("Backdrop", nullptr, true);
    canvas->AddComponent<eng::Canvas>()->sortingOrder = -10;
    auto* bg = eng::GameObject::Create("Picture", canvas->transform(), true);
    bg->rectTransform()->Stretch();
    auto* img = bg->AddComponent<eng::Image>();
    img->sprite = eng::Resources::LoadSprite("Background/background_2.png");
    auto* config = eng::GameObject::Create("Config")->AddComponent<GameConfig>();
    LevelData level;
    level.id = 3;
    level.showId = 3;
    level.totalSticker = 20;
    level.name = "s_level_name_3";
    level.demoImage = "Levels/Level_3/demo.png";
    config->currentLevelData = level;
    world->StepFrames(2);
  }
  void TearDown() override {
    for (auto* c : eng::FindObjectsOfType<eng::Canvas>(true))
      if (c->gameObject()->transform()->parent() == nullptr) eng::DestroyImmediate(c->gameObject());
    world.reset();
  }
  void Shot(const std::string& name, float seconds = 0.7f) {
    world->StepSeconds(seconds);
    std::string lang = GetParam() == "English" ? "en" : "ar";
    std::string path = dir + "/" + name + "_" + lang + ".png";
    ASSERT_TRUE(eng::Engine::GetRenderer()->SaveScreenshot(path)) << path;
  }
  template <class T>
  void CloseNow() {
    if (auto* p = T::Instance()) p->gameObject()->SetActive(false);
  }
  std::string dir;
  std::unique_ptr<WindowWorld> world;
};

TEST_P(Shots, Windows) {
  PopUp<PausePopUp>::Init();
  Shot("pause");
  PopUp<QuitGamePopUp>::Init();
  Shot("quit");
  CloseNow<QuitGamePopUp>();
  CloseNow<PausePopUp>();
  PopUp<GetMoreHintPopUp>::Init();
  Shot("more_hints");
  CloseNow<GetMoreHintPopUp>();
  PopUp<GetMoreTimePopUp>::Init();
  Shot("more_time");
  CloseNow<GetMoreTimePopUp>();
  PopUp<TimeOutPopUp>::Init()->SetProcessValue(7);
  Shot("time_out");
  CloseNow<TimeOutPopUp>();
  PopUp<LossGamePopUp>::Init();
  Shot("loss", 3.4f);
  CloseNow<LossGamePopUp>();
  PopUp<WinPopUp>::Init();
  Shot("win", 3.8f);
  CloseNow<WinPopUp>();
  LevelData level = *GameConfig::Instance()->currentLevelData;
  PopUp<PreviewLevelPopUp>::Init()->SetLevelData(level);
  Shot("preview");
  CloseNow<PreviewLevelPopUp>();
  PopUp<SettingPopUp>::Init();
  Shot("settings");
  PopUp<LanguageBox>::Init()->SetUp(nullptr);
  Shot("language");
  CloseNow<LanguageBox>();
  CloseNow<SettingPopUp>();
  PopUp<ShopPanel>::Init();
  Shot("shop");
  CloseNow<ShopPanel>();

  auto* confirm = ConfirmBox::Setup();
  ASSERT_NE(confirm, nullptr);
  confirm->AddMessageYesNo(eng::Localization::Get("s_quit_level"), eng::Localization::Get("s_quit_level_question"), nullptr,
                           nullptr, eng::Localization::Get("s_yes"), eng::Localization::Get("s_no"));
  Shot("confirm_box");
  confirm->Close();
  auto* rate = DialogueRate::Setup();
  ASSERT_NE(rate, nullptr);
  rate->ClickStar(4);
  Shot("rate_box");
  rate->Close();
  auto* tracking = TrackingBox::Setup();
  ASSERT_NE(tracking, nullptr);
  tracking->BaseBox::Show();
  Shot("tracking_box");
  tracking->Close();
  auto* reward = PopupRewardBase::Setup();
  ASSERT_NE(reward, nullptr);
  reward->Show({RewardRandom(Item::Hint, 5).GetReward(), RewardRandom(Item::Coin, 100).GetReward(),
                RewardRandom(Item::Hint, 1).GetReward()});
  Shot("reward_box");
  reward->Close();
  auto* congrats = CongratulationBox::Setup();
  ASSERT_NE(congrats, nullptr);
  congrats->Show();
  Shot("congratulation_box");
  congrats->Close();
  auto* waiting = WaitingBox::Setup();
  ASSERT_NE(waiting, nullptr);
  waiting->ShowWaiting(false);
  Shot("waiting_box");
  waiting->HideWaiting();

  auto* effects = MoneyEffectController::Instance();
  effects->SpawnEffectText_FlyUp_Overlay({540, 1300, 0}, eng::Localization::Get("s_no_ads_available"), {1, 0, 0, 1});
  effects->SpawnEffect_FlyUp_Overlay({540, 800, 0}, Item::Hint, "+1", {0.18f, 0.5f, 0.88f, 1});
  Shot("fly_ups", 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Languages, Shots, ::testing::Values("English", "Arabic"));

}  // namespace
