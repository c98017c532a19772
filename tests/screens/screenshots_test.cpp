// What a player sees of every screen and window, on five window shapes (a phone, a tall phone,
// a tall tablet-sized phone, the smallest supported window and a landscape desktop window) in
// six languages whose writing differs most (Latin, German and Russian with their long words
// broken at soft hyphens, Arabic from the right, Japanese, Thai).
// The real game is played headless; at each stop the frame is drawn and what a look at it
// would find is asserted: every button and text wholly inside the window, buttons clear of
// one another, titles clear of buttons, captions inside their buttons' faces and clear of their
// gloss, fitted texts inside their boxes, no character without a glyph, and full-screen pictures
// at their own aspect ratio. With PLIVANE_SCREENSHOTS naming a folder, each stop is also
// written as a PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "core/game_config.h"
#include "core/loading_panel.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/ui_game_controller.h"
#include "layout_checks.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "screens/dialog_boxes.h"
#include "screens/home.h"
#include "screens/ingame_popups.h"
#include "screens/level_end_popups.h"
#include "screens/reward_boxes.h"
#include "screens/settings_popups.h"
#include "screens/shop_panel.h"
#include "screens_support.h"

using namespace plv;
using namespace screenstest;

namespace {

struct ShotCase {
  int width, height;
  const char* language;
};
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " " << c.language; }
std::string CaseName(const ::testing::TestParamInfo<ShotCase>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
         info.param.language;
}

class Shots : public ::testing::TestWithParam<ShotCase> {
 protected:
  void SetUp() override {
    test::GameDriverOptions o;
    o.width = GetParam().width;
    o.height = GetParam().height;
    o.language = GetParam().language;
    game = std::make_unique<Game>(o);
    ASSERT_TRUE(game->Booted());
    const char* env = std::getenv("PLIVANE_SCREENSHOTS");
    if (env && *env) dir = env;
  }
  void TearDown() override { game.reset(); }

  // Draws the frame, writes it when asked, and asserts what it shows of the given windows.
  void Look(const std::string& stop, const std::vector<eng::GameObject*>& roots) {
    SCOPED_TRACE(stop);
    auto* renderer = eng::Engine::GetRenderer();
    ASSERT_NE(renderer, nullptr);
    eng::RenderSystem::RenderFrame(*renderer);
    if (!dir.empty()) {
      std::filesystem::create_directories(dir);
      std::string path = dir + "/" + CaseName({GetParam(), 0}) + "_" + stop + ".png";
      EXPECT_TRUE(renderer->SaveScreenshot(path)) << path;
    }
    eng::Vec2 screen{static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    for (auto* root : roots) {
      ASSERT_NE(root, nullptr) << stop << ": the window is missing";
      for (const auto& finding : layoutcheck::Check(root, screen)) ADD_FAILURE() << stop << ": " << finding;
    }
  }
  template <class T>
  eng::GameObject* Open() {
    T* p = PopUp<T>::Init();
    return p ? p->gameObject() : nullptr;
  }
  template <class T>
  void CloseNow() {
    if (auto* p = T::Instance()) p->gameObject()->SetActive(false);
  }

  std::unique_ptr<Game> game;
  std::string dir;
};

TEST_P(Shots, Windows) {
  // A fresh profile starts in level 1: its HUD over the level.
  ASSERT_TRUE(game->WaitUntil(
      [] {
        auto* gc = GamePlayController::Instance();
        auto* panel = LoadingPanel::Instance();
        return gc && gc->gameState == StateGame::Playing && panel && !panel->IsChanging();
      },
      1200, "level 1 plays"));
  game->StepSeconds(0.5);
  Look("level", {game->Find("HUD")});

  Open<PausePopUp>();
  game->StepSeconds(0.7);
  Look("pause", {PausePopUp::Instance()->gameObject()});
  Open<QuitGamePopUp>();
  game->StepSeconds(0.7);
  Look("quit", {QuitGamePopUp::Instance()->gameObject()});
  CloseNow<QuitGamePopUp>();
  CloseNow<PausePopUp>();
  Open<GetMoreTimePopUp>();
  game->StepSeconds(0.7);
  Look("more_time", {GetMoreTimePopUp::Instance()->gameObject()});
  CloseNow<GetMoreTimePopUp>();
  Open<GetMoreHintPopUp>();
  game->StepSeconds(0.7);
  Look("more_hints", {GetMoreHintPopUp::Instance()->gameObject()});
  CloseNow<GetMoreHintPopUp>();
  PopUp<TimeOutPopUp>::Init()->SetProcessValue(3);
  game->StepSeconds(0.7);
  Look("time_up", {TimeOutPopUp::Instance()->gameObject()});
  CloseNow<TimeOutPopUp>();
  Open<LossGamePopUp>();
  game->StepSeconds(3.4);
  Look("loss", {LossGamePopUp::Instance()->gameObject()});
  CloseNow<LossGamePopUp>();
  Open<WinPopUp>();
  game->StepSeconds(3.8);
  Look("win", {WinPopUp::Instance()->gameObject()});
  CloseNow<WinPopUp>();

  // The loading panel on the way home, once it covers the screen.
  LoadingPanel::Instance()->GotoScene("HomeScene", nullptr);
  game->StepSeconds(0.5);
  Look("loading", {game->Find("LoadingPanel")});
  ASSERT_TRUE(game->WaitScene("HomeScene"));
  game->StepSeconds(2);
  auto* home = eng::FindObjectOfType<UIHomeController>();
  ASSERT_NE(home, nullptr);
  Look("home", {home->gameObject()});

  Open<SettingPopUp>();
  game->StepSeconds(0.7);
  Look("settings", {SettingPopUp::Instance()->gameObject()});
  PopUp<LanguageBox>::Init()->SetUp(nullptr);
  game->StepSeconds(0.7);
  Look("language", {LanguageBox::Instance()->gameObject()});
  CloseNow<LanguageBox>();
  CloseNow<SettingPopUp>();
  Open<ShopPanel>();
  game->StepSeconds(0.7);
  Look("shop", {ShopPanel::Instance()->gameObject()});
  CloseNow<ShopPanel>();
  LevelData level = *GameConfig::Instance()->currentLevelData;
  PopUp<PreviewLevelPopUp>::Init()->SetLevelData(level);
  game->StepSeconds(0.7);
  Look("preview", {PreviewLevelPopUp::Instance()->gameObject()});
  CloseNow<PreviewLevelPopUp>();

  auto* confirm = ConfirmBox::Setup();
  ASSERT_NE(confirm, nullptr);
  confirm->AddMessageYesNo(eng::Localization::Get("s_quit_level"),
                           eng::Localization::Get("s_quit_level_question"), nullptr, nullptr,
                           eng::Localization::Get("s_yes"), eng::Localization::Get("s_no"));
  game->StepSeconds(0.7);
  Look("confirm_box", {confirm->gameObject()});
  confirm->Close();
  game->StepSeconds(0.7);
  auto* rate = DialogueRate::Setup();
  ASSERT_NE(rate, nullptr);
  rate->ClickStar(4);
  game->StepSeconds(0.7);
  Look("rate_box", {rate->gameObject()});
  rate->Close();
  game->StepSeconds(0.7);
  auto* reward = PopupRewardBase::Setup();
  ASSERT_NE(reward, nullptr);
  reward->Show({RewardRandom(Item::Hint, 5).GetReward(), RewardRandom(Item::Coin, 100).GetReward(),
                RewardRandom(Item::Hint, 1).GetReward()});
  game->StepSeconds(0.7);
  Look("reward_box", {reward->gameObject()});
  reward->Close();
  game->StepSeconds(0.7);
  auto* congrats = CongratulationBox::Setup();
  ASSERT_NE(congrats, nullptr);
  congrats->Show();
  game->StepSeconds(0.7);
  Look("congratulation_box", {congrats->gameObject()});
  congrats->Close();
}

const ShotCase kShapes[] = {
    {540, 960, ""}, {1080, 2400, ""}, {1440, 3200, ""}, {320, 480, ""}, {1920, 1080, ""}};
const char* const kLanguages[] = {"English", "German", "Arabic", "Japanese", "Thai", "Russian"};

std::vector<ShotCase> AllCases() {
  std::vector<ShotCase> out;
  for (const auto& shape : kShapes)
    for (const char* language : kLanguages) out.push_back({shape.width, shape.height, language});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Languages, Shots, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
