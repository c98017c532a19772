// The whole game in one sitting, as a new player meets it: the real game headless on a fresh
// data dir, driven by taps and drags on what the screen shows. Level 1 with its tutorial hint,
// every piece dragged from the strip, the win and its pop-up, level 2, the home screen and its
// list, the preview of the finished picture, the settings' switches and languages, the shop's
// rewarded hint, a time-out continued by a rewarded video, a second time-out skipped from the
// loss pop-up by a rewarded video, and a second start that remembers all of it. Screenshots of
// every step go to $PLIVANE_SHOTS (default /tmp/plivane-shots/tour).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/date_time.h"
#include "core/game_config.h"
#include "core/music_manager.h"
#include "core/use_profile.h"
#include "e2e/tour_support.h"
#include "platform/audio.h"
#include "platform/localization.h"
#include "platform/sdk/sdks.h"
#include "platform/sdk/settings.h"
#include "platform/store.h"
#include "screens/home.h"
#include "screens/ingame_popups.h"
#include "screens/level_end_popups.h"
#include "screens/settings_popups.h"
#include "screens/shop_panel.h"

namespace {

using plv::LevelStatus;
using plv::UseProfile;
using tour::Gameplay;
using tour::Hud;

int ShownLevel() {
  auto* config = plv::GameConfig::Instance();
  return config && config->currentLevelData ? config->currentLevelData->showId : 0;
}

plv::LevelButtonCellView* CellOf(test::GameDriver& game, int row, int column) {
  auto* object = game.Find("Cell " + std::to_string(row) + "/Level" + std::to_string(column));
  return object ? object->GetComponent<plv::LevelButtonCellView>() : nullptr;
}

std::string TextAt(test::GameDriver& game, const std::string& path) {
  auto* object = game.Find(path);
  auto* text = object ? object->GetComponent<eng::Text>() : nullptr;
  return text ? text->text : std::string("<no text at " + path + ">");
}

// Kana or CJK ideographs: UTF-8 sequences of U+3040..U+9FFF start with 0xE3..0xE9.
bool HasJapaneseScript(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0xE3 && c <= 0xE9) return true;
  return false;
}

// What the profile file holds on disk right now (a second connection sees committed saves only).
int CommittedInt(const std::string& dataDir, const std::string& key, int fallback) {
  auto store = eng::OpenSqliteStore(dataDir + "/profile.db");
  return store ? store->GetInt(key, fallback) : fallback;
}

std::string StatusKey(int level) { return "LEVEL_UNLOCK_STATUS" + std::to_string(level); }

std::string MakeDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "plivane-tour-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* made = mkdtemp(buffer.data());
  return made ? std::string(made) : std::string();
}

void FreshServices() {
  eng::sdk::Sdks::ResetAll();
  eng::sdk::ReloadSettings();
}

float Volume(eng::Ref<eng::AudioSource> plv::MusicManager::*source) {
  auto* music = plv::MusicManager::Current();
  auto* audio = music ? (music->*source).get() : nullptr;
  return audio ? audio->volume() : -1.f;
}

struct Switch {
  const char* row;  // the settings pop-up's row
  const char* key;  // where the profile keeps it
  bool (*value)();
  bool (*heard)(bool on);  // the sound or the haptics follow it
};
const Switch kSwitches[] = {
    {"Music", "ONOFF_MUSIC", &UseProfile::OnMusic,
     [](bool on) {
       return Volume(&plv::MusicManager::musicSource) == (on ? plv::MusicManager::kMusicOnVolume : 0.f);
     }},
    {"Sound", "ONOFF_SOUND", &UseProfile::OnSound,
     [](bool on) {
       return Volume(&plv::MusicManager::effectSource) == (on ? plv::MusicManager::kSoundOnVolume : 0.f);
     }},
    {"Vibration", "ONOFF_VIBRATION", &UseProfile::OnVibration,
     [](bool on) { return plv::MusicManager::HapticsActive() == on; }}};

TEST(Tour, FirstStartToSecondStartThroughEveryScreen) {
  tour::Shots shots;
  const std::string dataDir = MakeDataDir();
  ASSERT_FALSE(dataDir.empty());
  test::GameDriverOptions options;
  options.width = 1080;
  options.height = 1920;
  options.dataDir = dataDir;

  // Carried over to the second start.
  int hintsAtExit = 0;
  std::string englishTitle;
  int64_t dayAtExit = 0;

  FreshServices();
  {
    test::GameDriver game(options);
    ASSERT_TRUE(game.Booted());
    tour::Player player(game);

    // ---- First start: a new player lands in level 1, its hint hand showing the way.
    ASSERT_TRUE(game.WaitUntil(tour::Playing, 60 * 20, "level 1 plays"));
    EXPECT_EQ(tour::SceneName(), "GameplayScene");
    EXPECT_EQ(ShownLevel(), 1);
    EXPECT_FALSE(plv::GameConfig::Instance()->isPreviewLevel);
    int hintsAtStart = UseProfile::HintItem();
    shots.Take(game, "level1_start");
    auto* hud = Hud();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(game.WaitUntil([&] { return hud->handTransform->gameObject()->activeInHierarchy(); }, 60 * 5,
                               "level 1's hint hand"));
    game.StepSeconds(1);
    shots.Take(game, "level1_hint_hand");
    EXPECT_EQ(UseProfile::HintItem(), hintsAtStart) << "the tutorial's hint is free";

    // ---- Every piece lifted from the strip and dropped on its target.
    const int total = plv::GameConfig::Instance()->currentLevelData->totalSticker;
    int placed = 0, swipes = 0;
    float scrolled = 0;
    // From the strip's far end: its last pieces start off screen, so the strip is swiped first.
    for (int guard = 0; guard < 400 && !Gameplay()->won; ++guard) {
      auto* piece = tour::Player::NextPiece(true);
      if (!piece || !tour::Playing()) {
        game.StepFrames(10);  // the next layer fades in after the last arrival
        continue;
      }
      int id = piece->id;
      auto result = player.PlaceByDrag(piece);
      EXPECT_TRUE(result.lifted) << "piece " << id << " was not lifted by the tweezers";
      EXPECT_TRUE(result.placed) << "piece " << id << " was not taken by its target";
      if (result.placed) ++placed;
      swipes += result.swipes;
      scrolled += std::abs(result.scrolled);
      if (placed == 1 && result.placed) {
        game.StepSeconds(0.45);
        shots.Take(game, "level1_first_piece_peeling");
      }
    }
    EXPECT_EQ(placed, total);
    RecordProperty("level1_pieces", placed);
    RecordProperty("level1_strip_swipes", swipes);
    // Level 1's strip is wider than the screen: reaching its far end scrolls it.
    EXPECT_GT(swipes, 0);
    EXPECT_GT(scrolled, 1.f);

    // ---- The win sequence, its next button, the win pop-up, level 2.
    ASSERT_TRUE(game.WaitUntil([] { return Gameplay()->won; }, 60 * 5, "the win"));
    game.StepSeconds(2);
    shots.Take(game, "level1_win_sequence");
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(1), LevelStatus::Completed);
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(2), LevelStatus::Unlock);
    EXPECT_EQ(CommittedInt(dataDir, StatusKey(1), -1), static_cast<int>(LevelStatus::Completed))
        << "the win is on disk at once";
    ASSERT_TRUE(player.TapWhenReady("HUD/NextButton", 60 * 10));
    ASSERT_TRUE(player.WaitReady("WinPopUp/Panel/Next", 60 * 10));
    shots.Take(game, "level1_win_popup");
    ASSERT_TRUE(player.TapWhenReady("WinPopUp/Panel/Next"));
    ASSERT_TRUE(player.WaitChange("GameplayScene"));
    EXPECT_EQ(ShownLevel(), 2);
    ASSERT_TRUE(game.WaitUntil(tour::Playing, 60 * 20, "level 2 plays"));
    shots.Take(game, "level2_start");

    // ---- Home through the pause pop-up and its confirmation.
    ASSERT_TRUE(player.TapWhenReady("HUD/Content/PauseButton"));
    ASSERT_TRUE(player.TapWhenReady("PausePopUp/Panel/Home"));
    ASSERT_TRUE(player.TapWhenReady("QuitGamePopUp/Panel/Quit"));
    ASSERT_TRUE(player.WaitChange("HomeScene"));
    game.StepSeconds(2);  // the daily gift's fly-up
    shots.Take(game, "home");

    // ---- The list: level 1 completed, level 2 to play.
    auto* one = CellOf(game, 0, 0);
    auto* two = CellOf(game, 0, 1);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->levelData->showId, 1);
    EXPECT_EQ(one->levelStatus, LevelStatus::Completed);
    EXPECT_TRUE(one->tickCompletedImage->activeSelf());
    EXPECT_FALSE(one->playIcon->activeSelf());
    EXPECT_EQ(two->levelData->showId, 2);
    EXPECT_EQ(two->levelStatus, LevelStatus::Unlock);
    EXPECT_TRUE(two->playIcon->activeSelf());
    EXPECT_FALSE(two->tickCompletedImage->activeSelf());

    // ---- The preview of level 1: its pop-up, the finished picture, back home.
    ASSERT_TRUE(player.TapWhenReady("Cell 0/Level0/Card"));
    ASSERT_TRUE(game.WaitUntil(
        [] { return plv::PreviewLevelPopUp::Instance() && plv::PreviewLevelPopUp::Instance()->IsOpen(); }, 60,
        "the preview pop-up"));
    EXPECT_EQ(plv::PreviewLevelPopUp::Instance()->levelData->showId, 1);
    game.StepSeconds(0.6);
    shots.Take(game, "preview_popup");
    ASSERT_TRUE(player.TapWhenReady("PreviewLevelPopUp/Panel/View"));
    ASSERT_TRUE(player.WaitChange("GameplayScene"));
    EXPECT_TRUE(plv::GameConfig::Instance()->isPreviewLevel);
    EXPECT_EQ(ShownLevel(), 1);
    game.StepSeconds(3);
    EXPECT_EQ(Gameplay()->gameState, plv::StateGame::Loading) << "a preview is looked at, not played";
    shots.Take(game, "preview_finished_picture");
    ASSERT_TRUE(player.TapWhenReady("HUD/ClosePreviewButton"));
    ASSERT_TRUE(player.WaitChange("HomeScene"));
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(1), LevelStatus::Completed) << "looking changes nothing";

    // ---- Settings: each switch off, then on again, each time stored.
    englishTitle = TextAt(game, "Canvas/SafeArea/Title/Text");
    ASSERT_TRUE(player.TapWhenReady("Canvas/SafeArea/Header/SettingButton"));
    ASSERT_TRUE(game.WaitUntil(
        [] { return plv::SettingPopUp::Instance() && plv::SettingPopUp::Instance()->IsOpen(); }, 60,
        "the settings pop-up"));
    for (bool on : {false, true}) {
      for (const auto& s : kSwitches) {
        std::string toggle = std::string("SettingPopUp/Panel/") + s.row + "/Toggle";
        ASSERT_TRUE(player.TapWhenReady(toggle));
        EXPECT_EQ(s.value(), on) << s.row;
        EXPECT_EQ(eng::Store::Get().GetInt(s.key, -1), on ? 1 : 0) << s.key;
        EXPECT_TRUE(s.heard(on)) << s.row << (on ? " on" : " off");
        EXPECT_EQ(game.Find(toggle + "/On") != nullptr, on) << s.row;
        EXPECT_EQ(game.Find(toggle + "/Off") != nullptr, !on) << s.row;
      }
      if (!on) shots.Take(game, "settings_all_off");
    }
    // Music stays off: the second start must remember a switch that is not the default.
    ASSERT_TRUE(player.TapWhenReady("SettingPopUp/Panel/Music/Toggle"));
    EXPECT_FALSE(UseProfile::OnMusic());

    // ---- Japanese, and every text on screen follows; then English again.
    ASSERT_TRUE(player.TapWhenReady("SettingPopUp/Panel/Language"));
    ASSERT_TRUE(player.TapWhenReady("LanguageBox/Panel/List/Japanese"));
    EXPECT_EQ(eng::Localization::CurrentLanguage(), "Japanese");
    EXPECT_EQ(eng::Store::Get().GetString("Language", ""), "Japanese");
    game.StepSeconds(0.6);
    std::string japaneseTitle = TextAt(game, "Canvas/SafeArea/Title/Text");
    EXPECT_NE(japaneseTitle, englishTitle);
    EXPECT_TRUE(HasJapaneseScript(japaneseTitle)) << japaneseTitle;
    EXPECT_TRUE(HasJapaneseScript(TextAt(game, "SettingPopUp/Panel/Music/Label")));
    EXPECT_TRUE(HasJapaneseScript(CellOf(game, 0, 0)->levelNameText->text))
        << CellOf(game, 0, 0)->levelNameText->text;
    shots.Take(game, "settings_japanese");
    ASSERT_TRUE(player.TapWhenReady("SettingPopUp/Panel/Language"));
    ASSERT_TRUE(player.TapWhenReady("LanguageBox/Panel/List/English"));
    EXPECT_EQ(eng::Localization::CurrentLanguage(), "English");
    EXPECT_EQ(eng::Store::Get().GetString("Language", ""), "English");
    game.StepSeconds(0.6);
    EXPECT_EQ(TextAt(game, "Canvas/SafeArea/Title/Text"), englishTitle);
    EXPECT_FALSE(HasJapaneseScript(CellOf(game, 0, 0)->levelNameText->text));
    ASSERT_TRUE(player.TapWhenReady("SettingPopUp/Panel/Close"));
    ASSERT_TRUE(game.WaitUntil(
        [] { return !plv::SettingPopUp::Instance() || !plv::SettingPopUp::Instance()->IsOpen(); }, 60 * 2,
        "the settings pop-up closes"));

    // ---- The shop: a hint for a video watched to its end.
    ASSERT_TRUE(player.TapWhenReady("Canvas/SafeArea/Header/ShopButton"));
    ASSERT_TRUE(game.WaitUntil(
        [] { return plv::ShopPanel::Instance() && plv::ShopPanel::Instance()->IsOpen(); }, 60, "the shop"));
    std::string offer = TextAt(game, "ShopPanel/Panel/Badge/Count");
    ASSERT_EQ(offer.rfind('+', 0), 0u) << offer;
    int amount = std::atoi(offer.c_str() + 1);
    EXPECT_GT(amount, 0);
    shots.Take(game, "shop");
    int hintsBeforeShop = UseProfile::HintItem();
    ASSERT_TRUE(player.TapWhenReady("ShopPanel/Panel/Watch"));
    EXPECT_EQ(UseProfile::HintItem(), hintsBeforeShop) << "no reward before the video";
    ASSERT_TRUE(player.WatchRewardedVideo([&] {
      EXPECT_EQ(UseProfile::HintItem(), hintsBeforeShop) << "no reward half-way through";
      shots.Take(game, "shop_rewarded_video");
    }));
    EXPECT_EQ(UseProfile::HintItem(), hintsBeforeShop + amount);
    game.StepSeconds(0.5);
    shots.Take(game, "shop_hint_claimed");
    ASSERT_TRUE(player.TapWhenReady("ShopPanel/Panel/Back"));
    game.StepSeconds(0.5);
    EXPECT_FALSE(plv::ShopPanel::Instance() && plv::ShopPanel::Instance()->IsOpen());

    // ---- Level 2 lost on time: its count-down runs out on the stepped clock.
    ASSERT_TRUE(player.TapWhenReady("Cell 0/Level1/Card"));
    ASSERT_TRUE(player.WaitChange("GameplayScene"));
    EXPECT_EQ(ShownLevel(), 2);
    EXPECT_FALSE(plv::GameConfig::Instance()->isPreviewLevel);
    ASSERT_TRUE(game.WaitUntil(tour::Playing, 60 * 20, "level 2 plays"));
    EXPECT_EQ(Hud()->hintCountText->text, std::to_string(UseProfile::HintItem()));
    // Idle for longer than the prompt's delay: it points at the hint button.
    game.StepSeconds(Gameplay()->tutHintController->timeToShowHint + 1);
    EXPECT_TRUE(Gameplay()->tutHintController->hintObject->activeInHierarchy()) << "the idle prompt";
    shots.Take(game, "level2_idle_prompt");
    auto timeOutOpen = [] {
      return plv::TimeOutPopUp::Instance() && plv::TimeOutPopUp::Instance()->IsOpen();
    };
    ASSERT_TRUE(game.WaitUntil(timeOutOpen, 60 * (Gameplay()->timeRemain + 5), "the time-out pop-up"));
    EXPECT_EQ(Gameplay()->timeRemain, 0);
    EXPECT_EQ(Gameplay()->gameState, plv::StateGame::Lose);
    game.StepSeconds(0.6);
    shots.Take(game, "level2_time_out");

    // ---- Continued by a rewarded video: 60 s more, and play goes on.
    ASSERT_TRUE(player.TapWhenReady("TimeOutPopUp/Panel/Continue"));
    ASSERT_TRUE(player.WatchRewardedVideo([&] { shots.Take(game, "level2_continue_video"); }));
    ASSERT_TRUE(game.WaitUntil(tour::Playing, 60 * 3, "play resumes"));
    int afterContinue = Gameplay()->timeRemain;
    EXPECT_GE(afterContinue, 58);
    EXPECT_LE(afterContinue, 60);
    game.StepSeconds(1);
    shots.Take(game, "level2_continued");
    auto* piece = tour::Player::NextPiece();
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(player.PlaceByDrag(piece).placed) << "a piece is placed after the continue";
    EXPECT_LT(Gameplay()->timeRemain, afterContinue) << "the count-down runs again";

    // ---- Out of time again: given up, the loss pop-up's skip (another video) opens level 3.
    int levelsBefore3 = static_cast<int>(UseProfile::GetLevelUnlockStatus(3));
    ASSERT_TRUE(game.WaitUntil(timeOutOpen, 60 * (Gameplay()->timeRemain + 5), "the second time-out"));
    // Its progress counts the piece placed since the first one.
    int total2 = plv::GameConfig::Instance()->currentLevelData->totalSticker;
    EXPECT_EQ(plv::TimeOutPopUp::Instance()->processText->text, std::to_string(100 / total2) + "%");
    ASSERT_TRUE(player.TapWhenReady("TimeOutPopUp/Panel/GiveUp"));
    ASSERT_TRUE(player.WaitReady("LossGamePopUp/Panel/Skip", 60 * 10));
    shots.Take(game, "level2_loss_popup");
    ASSERT_TRUE(player.TapWhenReady("LossGamePopUp/Panel/Skip"));
    shots.Take(game, "level2_skip_video");
    ASSERT_TRUE(player.WatchRewardedVideo());
    ASSERT_TRUE(player.WaitChange("GameplayScene"));
    EXPECT_EQ(ShownLevel(), 3);
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(2), LevelStatus::Unlock) << "a skipped level is not completed";
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(3), LevelStatus::Unlock) << "was " << levelsBefore3;
    EXPECT_EQ(CommittedInt(dataDir, StatusKey(3), -1), static_cast<int>(LevelStatus::Unlock))
        << "the paid skip is on disk at once";
    ASSERT_TRUE(game.WaitUntil(tour::Playing, 60 * 20, "level 3 plays"));
    shots.Take(game, "level3_after_skip");

    // ---- Home, and the game shuts down.
    ASSERT_TRUE(player.TapWhenReady("HUD/Content/PauseButton"));
    ASSERT_TRUE(player.TapWhenReady("PausePopUp/Panel/Home"));
    ASSERT_TRUE(player.TapWhenReady("QuitGamePopUp/Panel/Quit"));
    ASSERT_TRUE(player.WaitChange("HomeScene"));
    hintsAtExit = UseProfile::HintItem();
    dayAtExit = plv::DateTime::Now().Date().ticks;
  }

  // ---- A second start on the same data dir, from a device now set to French: the home screen,
  // with every status, the hints, the switches and the chosen language as they were.
  FreshServices();
  options.language = "French";
  {
    test::GameDriver game(options);
    ASSERT_TRUE(game.Booted());
    tour::Player player(game);
    ASSERT_TRUE(game.WaitUntil(
        [] {
          auto* p = plv::LoadingPanel::Instance();
          return p && !p->IsChanging() && tour::SceneName() != "BootScene";
        },
        60 * 20, "the first scene of the second start"));
    EXPECT_EQ(tour::SceneName(), "HomeScene");
    ASSERT_TRUE(player.WaitScene("HomeScene"));
    game.StepSeconds(1);
    shots.Take(game, "second_start_home");
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(1), LevelStatus::Completed);
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(2), LevelStatus::Unlock);
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(3), LevelStatus::Unlock);
    auto* one = CellOf(game, 0, 0);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->tickCompletedImage->activeSelf());
    // The daily gift comes once a calendar day: a run across midnight may bring the next one.
    int gift = plv::DateTime::Now().Date().ticks == dayAtExit ? 0 : plv::UIHomeController::kDailyHints;
    EXPECT_EQ(UseProfile::HintItem(), hintsAtExit + gift);
    for (const auto& s : kSwitches) {
      bool on = std::string(s.row) != "Music";
      EXPECT_EQ(s.value(), on) << s.row;
      EXPECT_TRUE(s.heard(on)) << s.row << (on ? " on" : " off") << " after the second start";
    }
    EXPECT_EQ(eng::Localization::CurrentLanguage(), "English");
    EXPECT_EQ(TextAt(game, "Canvas/SafeArea/Title/Text"), englishTitle);
    // The settings pop-up shows the same switches.
    ASSERT_TRUE(player.TapWhenReady("Canvas/SafeArea/Header/SettingButton"));
    game.StepSeconds(0.6);
    EXPECT_TRUE(game.Find("SettingPopUp/Panel/Music/Toggle/Off"));
    EXPECT_TRUE(game.Find("SettingPopUp/Panel/Sound/Toggle/On"));
    EXPECT_TRUE(game.Find("SettingPopUp/Panel/Vibration/Toggle/On"));
    shots.Take(game, "second_start_settings");
  }
  FreshServices();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

}  // namespace
