// The home screen on the real game, and a player's way through levels and back: cells and
// their routes, the daily gift's dates, the preview, settings and language, a loss continued
// by a rewarded video, a win, and the loss pop-up's skip.
#include <gtest/gtest.h>

#include "core/date_time.h"
#include "core/game_controller.h"
#include "gameplay/hscroll_controller.h"
#include "gameplay/popups_bridge.h"
#include "gameplay/ui_game_controller.h"
#include "platform/ui_internal.h"
#include "screens/home.h"
#include "screens/ingame_popups.h"
#include "screens/level_end_popups.h"
#include "screens/money_effect.h"
#include "screens/settings_popups.h"
#include "screens_support.h"

using namespace plv;
using namespace screenstest;

namespace {

LevelButtonCellView* CellOf(test::TestWorld& w, int row, int column) {
  auto* object = w.Find("Cell " + std::to_string(row) + "/Level" + std::to_string(column));
  return object ? object->GetComponent<LevelButtonCellView>() : nullptr;
}

GamePlayController* Gameplay() { return GamePlayController::Instance(); }

// Places the level's pieces one by one, as the debug button of the HUD does.
bool WinLevel(Game& game) {
  if (!game.WaitUntil([] { return Gameplay() && Gameplay()->gameState == StateGame::Playing; }, 900,
                      "play starts"))
    return false;
  for (int i = 0; i < 400 && Gameplay()->gameState == StateGame::Playing; ++i) {
    if (auto* hud = Gameplay()->uiGameController.get())
      if (auto* strip = hud->scrollController.get()) strip->CompleteOnePiece();
    game.StepSeconds(0.3);
  }
  return game.WaitUntil([] { return Gameplay() && Gameplay()->won; }, 900, "the level is won");
}

bool LoseOnTime(Game& game) {
  if (!game.WaitUntil([] { return Gameplay() && Gameplay()->gameState == StateGame::Playing; }, 900,
                      "play starts"))
    return false;
  Gameplay()->timeRemain = 1;
  return game.WaitUntil([] { return TimeOutPopUp::Instance() && TimeOutPopUp::Instance()->IsOpen(); }, 300,
                        "the time-out pop-up opens");
}

TEST(HomeScreen, ListLayoutOnTwoScreenWidths) {
  for (int width : {1080, 1081}) {
    Game game(width, 1920);
    ASSERT_TRUE(game.Booted());
    ASSERT_TRUE(game.GoHome());
    auto* list = eng::FindObjectOfType<LevelScrollController>();
    ASSERT_NE(list, nullptr);
    int perRow = width > 1080 ? 3 : 2;
    EXPECT_EQ(list->NumberOfCellsPerRow, perRow);
    int levels = static_cast<int>(GameController::Instance()->levelDatabase->listLevelData.size());
    EXPECT_EQ(list->GetNumberOfCells(), (levels + perRow - 1) / perRow);
    auto* cell = CellOf(game, 0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_NEAR(cell->gameObject()->rectTransform()->WorldRect().w, list->cellSize.y, 2) << width;
    EXPECT_EQ(CellOf(game, 0, perRow - 1)->levelData->showId, perRow);
  }
}

TEST(HomeScreen, CellsStatusesAndRoutes) {
  Game game;
  ASSERT_TRUE(game.Booted());
  UseProfile::SetLevelUnlockStatus(2, LevelStatus::Completed);
  eng::Store::Get().SetInt("LEVEL_UNLOCK_STATUS3", 7);  // not a status: reads as playable
  ASSERT_TRUE(game.GoHome());
  auto* first = CellOf(game, 0, 0);
  auto* second = CellOf(game, 0, 1);
  auto* third = CellOf(game, 1, 0);
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(first->levelStatus, LevelStatus::Unlock);
  EXPECT_TRUE(first->playIcon->activeSelf());
  EXPECT_FALSE(first->tickCompletedImage->activeSelf());
  EXPECT_EQ(second->levelStatus, LevelStatus::Completed);
  EXPECT_TRUE(second->tickCompletedImage->activeSelf());
  EXPECT_FALSE(second->playIcon->activeSelf());
  EXPECT_EQ(third->levelStatus, LevelStatus::Unlock);
  // A level still locked is stored as playable once its cell is filled.
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(4), LevelStatus::Unlock);
  EXPECT_EQ(second->levelNameText->text, eng::Localization::Get("s_level_name_2"));

  // A completed level opens the preview; closing it stays home.
  game.TapObject("Cell 0/Level1/Card");
  auto* preview = PreviewLevelPopUp::Instance();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->IsOpen());
  EXPECT_EQ(preview->levelText->text, eng::Localization::Get("s_level_name_2"));
  game.StepSeconds(0.6);
  game.TapObject("PreviewLevelPopUp/Panel/Close");
  game.StepSeconds(0.6);
  EXPECT_FALSE(preview->gameObject()->activeSelf());
  // A playable one starts its level.
  game.TapObject("Cell 0/Level0/Card");
  EXPECT_EQ(GameConfig::Instance()->currentLevelData->showId, 1);
  EXPECT_FALSE(GameConfig::Instance()->isPreviewLevel);
  EXPECT_TRUE(game.WaitChange("GameplayScene"));
}

TEST(HomeScreen, DailyGiftDates) {
  Game game;
  ASSERT_TRUE(game.Booted());
  ASSERT_TRUE(game.GoHome());
  DateTime now = DateTime::FromParts(2025, 3, 10, 12, 0, 0);
  struct Case {
    const char* what;
    DateTime last;
    bool grants;
  } cases[] = {{"yesterday", now.AddDays(-1), true},
               {"earlier today", DateTime::FromParts(2025, 3, 10, 0, 0, 1), false},
               {"a minute before midnight yesterday", DateTime::FromParts(2025, 3, 9, 23, 59, 0), true},
               {"tomorrow (clock set back)", now.AddDays(1), true},
               {"a year ago", now.AddDays(-365), true}};
  for (auto& c : cases) {
    UseProfile::SetLastDayLogin(c.last);
    int before = UseProfile::HintItem();
    EXPECT_EQ(UIHomeController::CheckDailyHintGift(now), c.grants) << c.what;
    EXPECT_EQ(UseProfile::HintItem(), before + (c.grants ? 10 : 0)) << c.what;
    if (c.grants) {
      EXPECT_EQ(UseProfile::LastDayLogin().Date(), now.Date()) << c.what;
    }
  }
  // A second check on the same day grants nothing.
  EXPECT_FALSE(UIHomeController::CheckDailyHintGift(now.AddSeconds(60)));
}

// Where a graphic comes in the frame's drawing order (-1: not drawn).
int DrawIndex(const eng::Graphic* graphic) {
  int i = 0;
  for (auto& batch : eng::ui::CollectBatches())
    for (auto& entry : batch.entries) {
      if (entry.graphic == graphic) return i;
      ++i;
    }
  return -1;
}

// The active fly-up showing `text` (as its text or its value).
MoneyEffect* FlyUpSaying(const std::string& text) {
  for (auto& ref : MoneyEffectController::Instance()->poolEffect)
    if (MoneyEffect* e = ref.get(); e && e->gameObject()->activeInHierarchy())
      for (eng::Text* t : {e->textContent.get(), e->addValueTxt.get()})
        if (t && t->gameObject()->activeInHierarchy() && t->text == text) return e;
  return nullptr;
}

// A fly-up said on the way to another screen ("More levels coming soon!" after the last level)
// is read over the loading panel.
TEST(FlyUps, DrawnOverTheLoadingPanel) {
  Game game;
  ASSERT_TRUE(game.Booted());
  ASSERT_TRUE(game.GoHome());
  auto* panel = LoadingPanel::Instance();
  panel->GotoScene("HomeScene", nullptr);
  MoneyEffectController::Instance()->SpawnEffectText_FlyUp({0, 0, 0}, "More levels coming soon!",
                                                           {0, 1, 0, 1});
  ASSERT_TRUE(game.WaitUntil([&] { return panel->IsBlockingInput(); }, 120, "the panel covers the screen"));
  game.StepSeconds(0.3);
  MoneyEffect* effect = FlyUpSaying("More levels coming soon!");
  ASSERT_NE(effect, nullptr);
  int text = DrawIndex(effect->textContent.get());
  int bar = DrawIndex(panel->slider.get());
  ASSERT_GE(text, 0);
  ASSERT_GE(bar, 0);
  EXPECT_GT(text, bar);
  game.SaveScreenshot("fly_up_over_loading_panel");
}

// The daily gift's fly-up over the home screen has the rim every other fly-up text has.
TEST(FlyUps, DailyGiftHasTheRimOfTheOthers) {
  // A fresh profile's first visit home is its first day: the gift comes with the screen.
  Game game(320, 480);
  ASSERT_TRUE(game.Booted());
  ASSERT_TRUE(game.GoHome());
  MoneyEffect* gift = FlyUpSaying(eng::Localization::Get("s_vip_member"));
  ASSERT_NE(gift, nullptr);
  eng::Text* label = gift->addValueTxt.get();
  game.SaveScreenshot("daily_gift_320x480");
  MoneyEffectController::Instance()->SpawnEffectText_FlyUp({0, 0, 0}, "other", {1, 0, 0, 1});
  ASSERT_NE(FlyUpSaying("other"), nullptr);
  eng::Text* other = FlyUpSaying("other")->textContent.get();
  EXPECT_GT(label->outlineColor.a, 0.5f);
  EXPECT_GE(label->outlineWidth, other->outlineWidth);
}

TEST(EndToEnd, FromLevelOneThroughHomeAndBack) {
  Game game;
  ASSERT_TRUE(game.Booted());
  RewardedScope ads;
  // A fresh profile starts in level 1.
  ASSERT_TRUE(game.WaitScene("GameplayScene"));
  EXPECT_EQ(GameConfig::Instance()->currentLevelData->showId, 1);
  ASSERT_TRUE(WinLevel(game));
  ASSERT_TRUE(game.WaitUntil(
      [] {
        auto* hud = Gameplay()->uiGameController.get();
        return hud && hud->nextOnWinButton && hud->nextOnWinButton->gameObject()->activeInHierarchy();
      },
      600, "the next button after the win"));
  game.StepSeconds(0.5);
  Gameplay()->uiGameController->OnNextOnWinButtonClicked();
  ASSERT_TRUE(game.WaitUntil([] { return WinPopUp::Instance() && WinPopUp::Instance()->panel->interactable; },
                             600, "the win pop-up's buttons"));
  game.TapObject("WinPopUp/Panel/Next");
  ASSERT_TRUE(game.WaitChange("GameplayScene"));
  EXPECT_EQ(GameConfig::Instance()->currentLevelData->showId, 2);

  // Home through the pause pop-up and the quit confirmation.
  ASSERT_TRUE(
      game.WaitUntil([] { return Gameplay() && Gameplay()->gameState == StateGame::Playing; }, 900, "play"));
  PopupsBridge::Get().OpenPause();
  game.StepSeconds(0.6);
  game.TapObject("PausePopUp/Panel/Home");
  game.StepSeconds(0.6);
  game.TapObject("QuitGamePopUp/Panel/Quit");
  ASSERT_TRUE(game.WaitChange("HomeScene"));
  auto* one = CellOf(game, 0, 0);
  auto* two = CellOf(game, 0, 1);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->levelStatus, LevelStatus::Completed);
  EXPECT_TRUE(one->tickCompletedImage->activeSelf());
  EXPECT_EQ(two->levelStatus, LevelStatus::Unlock);

  // The preview of level 1, closed again.
  game.TapObject("Cell 0/Level0/Card");
  game.StepSeconds(0.6);
  ASSERT_TRUE(PreviewLevelPopUp::Instance() && PreviewLevelPopUp::Instance()->IsOpen());
  game.TapObject("PreviewLevelPopUp/Panel/Close");
  game.StepSeconds(0.6);

  // Settings: music off, stored; French, every text at once, stored.
  game.TapObject("Canvas/SafeArea/Header/SettingButton");
  game.StepSeconds(0.6);
  ASSERT_TRUE(UseProfile::OnMusic());
  game.TapObject("SettingPopUp/Panel/Music/Toggle");
  EXPECT_FALSE(UseProfile::OnMusic());
  EXPECT_EQ(eng::Store::Get().GetInt("ONOFF_MUSIC", 1), 0);
  game.TapObject("SettingPopUp/Panel/Language");
  game.StepSeconds(0.6);
  game.TapObject("LanguageBox/Panel/List/French");
  EXPECT_EQ(eng::Localization::CurrentLanguage(), "French");
  EXPECT_EQ(eng::Store::Get().GetString("Language", ""), "French");
  auto* title = game.Find("Canvas/SafeArea/Title/Text");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<eng::Text>()->text, eng::Localization::Get("s_levels"));
  EXPECT_EQ(CellOf(game, 0, 0)->levelNameText->text, eng::Localization::Get("s_level_name_1"));
  game.StepSeconds(0.6);
  game.TapObject("SettingPopUp/Panel/Close");
  game.StepSeconds(0.6);

  // Level 2 lost on time, continued by a rewarded video, then won.
  game.TapObject("Cell 0/Level1/Card");
  ASSERT_TRUE(game.WaitChange("GameplayScene"));
  ASSERT_TRUE(LoseOnTime(game));
  game.StepSeconds(0.6);
  game.TapObject("TimeOutPopUp/Panel/Continue");
  EXPECT_EQ(ads.fake->placements.back(), "time_out");
  ASSERT_TRUE(
      game.WaitUntil([] { return Gameplay()->gameState == StateGame::Playing; }, 120, "play resumes"));
  EXPECT_GT(Gameplay()->timeRemain, 50);
  ASSERT_TRUE(WinLevel(game));
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(2), LevelStatus::Completed);

  // Level 2 again, lost on time and given up; the loss pop-up's skip leads to level 3.
  LossGamePopUp* loss = nullptr;
  PopupsBridge::Get().OpenPause();
  game.StepSeconds(0.6);
  game.TapObject("PausePopUp/Panel/Replay");
  ASSERT_TRUE(game.WaitChange("GameplayScene"));
  ASSERT_TRUE(LoseOnTime(game));
  game.StepSeconds(0.6);
  game.TapObject("TimeOutPopUp/Panel/GiveUp");
  ASSERT_TRUE(game.WaitUntil(
      [&] {
        loss = LossGamePopUp::Instance();
        return loss && loss->panel->interactable;
      },
      600, "the loss pop-up's buttons"));
  game.TapObject("LossGamePopUp/Panel/Skip");
  EXPECT_EQ(ads.fake->placements.back(), "skip_level");
  ASSERT_TRUE(game.WaitChange("GameplayScene"));
  EXPECT_EQ(GameConfig::Instance()->currentLevelData->showId, 3);
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(3), LevelStatus::Unlock);
}

}  // namespace
