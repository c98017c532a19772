// The pop-ups over a level and after it, the settings and language pop-ups and the shop: play
// state changes, rewarded paths (reward, no video, closed early), the time-out percent, skip
// and next at the last level, switches, links and languages.
#include <gtest/gtest.h>

#include <climits>

#include "core/config.h"
#include "core/event_dispatcher.h"
#include "core/game_controller.h"
#include "platform/os.h"
#include "screens/home.h"
#include "screens/ingame_popups.h"
#include "screens/level_end_popups.h"
#include "screens/money_effect.h"
#include "screens/settings_popups.h"
#include "screens/shop_panel.h"
#include "screens_support.h"
#include "support/counting_store.h"

using namespace plv;
using namespace screenstest;

namespace {

// A level in play: the run-time record with a level, the catalogue, and a gameplay controller
// that only holds the play state (its level loading is not started).
struct PlayWorld : WindowWorld {
  // Both pointers are set in the constructor to components on objects made there; PlayWorld itself
  // deletes neither.
  GameConfig* config = nullptr;
  GamePlayController* gameplay = nullptr;
  // As a member it is built before the constructor's body runs, so the fake answers any
  // advertisement asked for during the world's life. Each new PlayWorld starts with its own list
  // of placements.
  RewardedScope ads;
  // showId counts from 1 and the catalogue's index from 0, so the default 3 takes the entry at
  // index 2. This holds only while the catalogue's showIds run from 1 without a gap.
  PlayWorld(int showId = 3) {
    auto* gcObject = eng::GameObject::Create("GameController");
    auto* gc = gcObject->AddComponent<GameController>();
    gc->SetEnabled(false);
    config = gcObject->AddComponent<GameConfig>();
    // The catalogue is read here before any frame has been stepped, so it has to be filled by the
    // time AddComponent returns.
    config->currentLevelData = gc->levelDatabase->At(showId - 1);
    auto* gpObject = eng::GameObject::Create("GamePlayController");
    gameplay = gpObject->AddComponent<GamePlayController>();
    gameplay->SetEnabled(false);
    gameplay->gameState = StateGame::Playing;
    // The base for the time rewards below: 100 plus a reward of 60 gives the 160 the tests expect.
    gameplay->timeRemain = 100;
    StepFrames(1);
  }
  // The number of entries, which the tests also use as the showId of the last one; the two agree
  // only in a catalogue without gaps.
  int Catalogue() const {
    return static_cast<int>(GameController::Instance()->levelDatabase->listLevelData.size());
  }
  // The texts of the fly-ups on screen now.
  std::vector<std::string> FlyUpTexts() const {
    // The effects are pooled, so one that has finished stays in the list inactive and is skipped.
    // An active one shows either a message in textContent or an amount such as "+1" in
    // addValueTxt, and whether textContent is active tells which. Without a controller the list is
    // empty.
    std::vector<std::string> out;
    if (auto* c = MoneyEffectController::Instance())
      for (auto& e : c->poolEffect)
        if (e && e->gameObject()->activeSelf())
          out.push_back(e->textContent->gameObject()->activeSelf() ? e->textContent->text
                                                                   : e->addValueTxt->text);
    return out;
  }
};

TEST(InLevelPopUps, PauseHoldsPlayUntilItsScaleOutEnds) {
  PlayWorld w;
  auto* pause = PopUp<PausePopUp>::Init();
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(w.gameplay->gameState, StateGame::Pause);
  EXPECT_FALSE(pause->cheatButton->gameObject()->activeSelf());
  // Gives the opening time to run before the next press; the same 0.6 s is used after most
  // openings and closings here.
  w.StepSeconds(0.6);
  // Home opens the quit confirmation over it; closing that leaves the pause as it was.
  pause->OnHomeButtonClick();
  auto* quit = QuitGamePopUp::Instance();
  ASSERT_NE(quit, nullptr);
  w.StepSeconds(0.6);
  quit->OnCloseButtonClicked();
  w.StepSeconds(0.6);
  EXPECT_FALSE(quit->gameObject()->activeSelf());
  EXPECT_TRUE(pause->gameObject()->activeSelf());
  EXPECT_EQ(w.gameplay->gameState, StateGame::Pause);
  pause->OnCloseButtonClick();
  // The two steps of 0.3 s bracket the end of the scale-out: play must still be held after the
  // first and be running after the second.
  w.StepSeconds(0.3);
  EXPECT_EQ(w.gameplay->gameState, StateGame::Pause);  // still scaling out
  w.StepSeconds(0.3);
  EXPECT_EQ(w.gameplay->gameState, StateGame::Playing);
}

// Closing may turn only Pause back into Playing. Here the state becomes Win while the pop-up is
// open, and a close that wrote Playing regardless would put a won level back in play.
TEST(InLevelPopUps, ClosingNeverUndoesAStateSetMeanwhile) {
  PlayWorld w;
  auto* pause = PopUp<PausePopUp>::Init();
  w.StepSeconds(0.6);
  w.gameplay->gameState = StateGame::Win;
  pause->OnCloseButtonClick();
  w.StepSeconds(0.6);
  EXPECT_EQ(w.gameplay->gameState, StateGame::Win);
}

TEST(InLevelPopUps, PauseSwitchesFollowAndStoreTheProfile) {
  PlayWorld w;
  // Set before Init, so the first two checks show that the pop-up takes its switches from the
  // profile when it opens. Each press then flips the stored value and swaps the on and off objects
  // together.
  UseProfile::SetOnMusic(false);
  auto* pause = PopUp<PausePopUp>::Init();
  EXPECT_FALSE(pause->musicOn->activeSelf());
  EXPECT_TRUE(pause->musicOff->activeSelf());
  pause->OnMusicButtonClick();
  EXPECT_TRUE(UseProfile::OnMusic());
  EXPECT_TRUE(pause->musicOn->activeSelf());
  EXPECT_FALSE(pause->musicOff->activeSelf());
  pause->OnSoundButtonClick();
  EXPECT_FALSE(UseProfile::OnSound());
  EXPECT_TRUE(pause->soundOff->activeSelf());
}

TEST(InLevelPopUps, MoreHintsRewardedPaths) {
  struct Case {
    FakeRewarded::Answer answer;
    int hints;
    const char* flyUp;
  } cases[] = {{FakeRewarded::Answer::Reward, 1, "+1"},
               {FakeRewarded::Answer::NotLoaded, 0, "No video available right now"},
               {FakeRewarded::Answer::ClosedEarly, 0, nullptr}};
  for (auto& c : cases) {
    // A new world for each case, so the placements and fly-ups of one case are not counted in the
    // next.
    PlayWorld w;
    // Starting from zero makes the final count equal to the hints granted.
    UseProfile::SetHintItem(0);
    w.ads.fake->answer = c.answer;
    auto* popup = PopUp<GetMoreHintPopUp>::Init();
    EXPECT_EQ(w.gameplay->gameState, StateGame::Pause);
    w.StepSeconds(0.6);
    popup->OnWatchAdButtonClicked();
    EXPECT_EQ(UseProfile::HintItem(), c.hints);
    ASSERT_EQ(w.ads.fake->placements, std::vector<std::string>{"get_more_hint"});
    // The advertisement is reported with the level's id, as text, not with its showId.
    EXPECT_EQ(w.ads.fake->levels[0], std::to_string(w.config->currentLevelData->id));
    auto texts = w.FlyUpTexts();
    // A reward and a missing video each show exactly one fly-up; a video closed early shows none,
    // as the player ended it.
    if (c.flyUp) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0], c.flyUp);
    } else {
      EXPECT_TRUE(texts.empty());
    }
    EXPECT_TRUE(popup->IsOpen());  // the player may watch again
    // No frame is stepped between the close and the check, unlike the pause pop-up, which holds
    // play until its scale-out ends.
    popup->OnCloseButtonClicked();
    EXPECT_EQ(w.gameplay->gameState, StateGame::Playing);  // at the start of the scale-out
  }
}

// Every place that grants hints saturates at the top of the count (an edited profile).
TEST(HintGrants, SaturateAtTheTopOfTheCount) {
  {
    PlayWorld w;
    // One more hint on INT_MAX would overflow a signed int, which is undefined in C++, so the
    // grant has to test for the top before it adds.
    UseProfile::SetHintItem(INT_MAX);
    auto* popup = PopUp<GetMoreHintPopUp>::Init();
    w.StepSeconds(0.6);
    popup->OnWatchAdButtonClicked();
    EXPECT_EQ(UseProfile::HintItem(), INT_MAX) << "the more-hints reward";
  }
  {
    WindowWorld w;
    RewardedScope ads;
    UseProfile::SetHintItem(INT_MAX);
    PopUp<ShopPanel>::Init()->OnWatchAdsButtonClicked();
    EXPECT_EQ(UseProfile::HintItem(), INT_MAX) << "the shop's reward";
    // Three below the top, so ending on INT_MAX means the gift is at least 3 and whatever exceeds
    // the room left is cut off.
    UseProfile::SetHintItem(INT_MAX - 3);
    // The last login and the present day are both given as fixed dates, one day apart, so the gift
    // falls due whatever the clock of the machine says.
    UseProfile::SetLastDayLogin(DateTime::FromParts(2025, 3, 9, 12, 0, 0));
    EXPECT_TRUE(UIHomeController::CheckDailyHintGift(DateTime::FromParts(2025, 3, 10, 12, 0, 0)));
    EXPECT_EQ(UseProfile::HintItem(), INT_MAX) << "the daily gift";
  }
}

TEST(InLevelPopUps, MoreTimeRewardAddsTimeAndCloses) {
  PlayWorld w;
  auto* popup = PopUp<GetMoreTimePopUp>::Init();
  w.StepSeconds(0.6);
  popup->OnWatchAdButtonClicked();
  // 100 + 60. The gameplay controller is disabled, so the frames stepped before this do not count
  // the time down and the sum can be compared exactly.
  EXPECT_EQ(w.gameplay->timeRemain, 160);
  EXPECT_EQ(w.gameplay->gameState, StateGame::Playing);
  w.StepSeconds(0.6);
  EXPECT_FALSE(popup->gameObject()->activeSelf());

  // The second opening gets no video: the time stays at the 160 of the first reward, and the
  // pop-up stays open so that the player can try again.
  w.ads.fake->answer = FakeRewarded::Answer::NotLoaded;
  popup = PopUp<GetMoreTimePopUp>::Init();
  w.StepSeconds(0.6);
  popup->OnWatchAdButtonClicked();
  EXPECT_EQ(w.gameplay->timeRemain, 160);
  EXPECT_TRUE(popup->IsOpen());
}

// The percent is the whole part of the share, held between 0 and 100: 2 of 3 gives 66, 12 of 10
// gives 100, and a total of 0 gives 0 instead of dividing by it. 29 of 100 catches rounding: in
// doubles 0.29 * 100 is just under 29, and cutting its fraction would give 28.
TEST(LevelEndPopUps, TimeOutPercent) {
  struct Case {
    int done, total, percent;
  } cases[] = {{0, 10, 0},    {9, 10, 90},   {7, 20, 35}, {2, 3, 66},  {53, 100, 53},
               {29, 100, 29}, {12, 10, 100}, {5, 0, 0},   {-1, 10, 0}, {1, 3, 33}};
  for (auto& c : cases)
    EXPECT_EQ(TimeOutPopUp::Percent(c.done, c.total), c.percent) << c.done << "/" << c.total;

  PlayWorld w;
  w.config->currentLevelData->totalSticker = 20;
  auto* popup = PopUp<TimeOutPopUp>::Init();
  // The total is read from the current level at each call, not kept from the opening: the same
  // pop-up shows 7 / 20 here and 2 / 3 once totalSticker is changed.
  popup->SetProcessValue(7);
  EXPECT_EQ(popup->processText->text, "35%");
  EXPECT_FLOAT_EQ(popup->processImage->fillAmount, 0.35f);
  // The bar takes the exact share, not the whole percent of the text.
  w.config->currentLevelData->totalSticker = 3;
  popup->SetProcessValue(2);
  EXPECT_EQ(popup->processText->text, "66%");
  EXPECT_FLOAT_EQ(popup->processImage->fillAmount, 2.f / 3.f);
  struct FillCase {
    int done, total;
    float fill;
  } fills[] = {{1, 3, 1.f / 3.f}, {12, 10, 1.f}, {5, 0, 0.f}, {-1, 10, 0.f}};
  // Fraction keeps the same limits as Percent, on a scale of 0 to 1, so the bar and its text agree
  // at the ends and for a total of 0.
  for (auto& c : fills)
    EXPECT_FLOAT_EQ(TimeOutPopUp::Fraction(c.done, c.total), c.fill) << c.done << "/" << c.total;
}

TEST(LevelEndPopUps, TimeOutContinueAndGiveUp) {
  PlayWorld w;
  w.gameplay->gameState = StateGame::Lose;
  auto* popup = PopUp<TimeOutPopUp>::Init();
  w.StepSeconds(0.6);
  popup->OnAddTimeButtonClicked();
  EXPECT_EQ(w.ads.fake->placements.back(), "time_out");
  EXPECT_EQ(w.gameplay->gameState, StateGame::Lose);  // play resumes after the scale-out
  w.StepSeconds(0.6);
  EXPECT_EQ(w.gameplay->gameState, StateGame::Playing);
  EXPECT_EQ(w.gameplay->timeRemain, 160);

  // The first half left the state at Playing, so it is set back to Lose before giving up is tried.
  w.gameplay->gameState = StateGame::Lose;
  popup = PopUp<TimeOutPopUp>::Init();
  w.StepSeconds(0.6);
  popup->OnCloseButtonClicked();
  // The loss pop-up must not exist yet: it is created only once the time-out pop-up has finished
  // closing.
  EXPECT_EQ(LossGamePopUp::Instance(), nullptr);
  w.StepSeconds(0.6);
  auto* loss = LossGamePopUp::Instance();
  ASSERT_NE(loss, nullptr);
  EXPECT_TRUE(loss->gameObject()->activeSelf());
  // Its buttons take no press until the fade-in is over.
  EXPECT_FALSE(loss->panel->interactable);
  // With the 0.6 s before it this makes 3.0 s since the close, when presses are still refused. The
  // next 0.8 s reaches 3.8 s, by which the panel must be fully opaque and take them.
  w.StepSeconds(2.4);
  EXPECT_FALSE(loss->panel->interactable);
  w.StepSeconds(0.8);
  EXPECT_TRUE(loss->panel->interactable);
  EXPECT_FLOAT_EQ(loss->panel->alpha, 1);
}

// Skipping unlocks the following level but never lowers a completed one, and it leaves the skipped
// level's own status alone. After the last entry the status of the showId beyond the catalogue is
// still unlocked, while the current level stays where it is and a text appears.
TEST(LevelEndPopUps, SkipAndNext) {
  struct Case {
    const char* what;
    bool last;
    LevelStatus nextBefore, nextAfter;
  } cases[] = {{"skip mid-catalogue", false, LevelStatus::Lock, LevelStatus::Unlock},
               {"skip onto a completed level", false, LevelStatus::Completed, LevelStatus::Completed},
               {"skip the last level", true, LevelStatus::Lock, LevelStatus::Unlock}};
  for (auto& c : cases) {
    // The world opens on showId 3; the last-level case then moves the current level to the end of
    // the catalogue, whose size is known only once the world exists.
    PlayWorld probe;
    int count = probe.Catalogue();
    int showId = c.last ? count : 3;
    probe.config->currentLevelData = GameController::Instance()->levelDatabase->At(showId - 1);
    UseProfile::SetLevelUnlockStatus(showId + 1, c.nextBefore);
    auto* loss = PopUp<LossGamePopUp>::Init();
    // Lets the fade-in run its course. The handler is called directly, so the panel's interactable
    // flag does not guard this press.
    probe.StepSeconds(3.2);
    loss->OnSkipLevelButtonClicked();
    EXPECT_EQ(probe.ads.fake->placements.back(), "skip_level") << c.what;
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(showId + 1), c.nextAfter) << c.what;
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(showId), LevelStatus::Lock)
        << c.what;  // the skipped one keeps its own
    if (c.last) {
      EXPECT_EQ(probe.config->currentLevelData->showId, showId) << c.what;
      auto texts = probe.FlyUpTexts();
      ASSERT_EQ(texts.size(), 1u) << c.what;
      EXPECT_EQ(texts[0], eng::Localization::Get("s_coming_soon"));
    } else {
      EXPECT_EQ(probe.config->currentLevelData->showId, showId + 1) << c.what;
    }
  }
  // Next on the win pop-up: the following entry, or home with the text after the last.
  for (bool last : {false, true}) {
    // The first pass starts at showId 1 and must land on 2 with no fly-up. The second starts at
    // the last entry, must stay on it and shows one text.
    PlayWorld w;
    int showId = last ? w.Catalogue() : 1;
    w.config->currentLevelData = GameController::Instance()->levelDatabase->At(showId - 1);
    auto* win = PopUp<WinPopUp>::Init();
    w.StepSeconds(3.8);
    EXPECT_TRUE(win->panel->interactable);
    win->OnNextButtonClicked();
    w.StepSeconds(0.6);
    EXPECT_EQ(w.config->currentLevelData->showId, last ? showId : showId + 1);
    EXPECT_EQ(w.FlyUpTexts().size(), last ? 1u : 0u);
  }
}

// Next has to go to the following entry that exists. After showId 2 comes the entry with id 4; a
// search for showId 3 finds nothing, and that must not be taken for the end of the catalogue.
TEST(LevelEndPopUps, NextStepsOverASkippedCatalogueEntry) {
  PlayWorld w;
  // The entry with showId 3 was refused when the catalogue was read.
  GameController::Instance()->levelDatabase = LevelDatabase::Parse(
      "gap.json",
      R"([{"id": 1, "showId": 1}, {"id": 2, "showId": 2}, {"id": 4, "showId": 4}, {"id": 5, "showId": 5}])");
  // At takes a position counted from 0, so this is the entry with showId 2.
  w.config->currentLevelData = GameController::Instance()->levelDatabase->At(1);
  auto* win = PopUp<WinPopUp>::Init();
  w.StepSeconds(3.8);
  win->OnNextButtonClicked();
  w.StepSeconds(0.6);
  EXPECT_EQ(w.config->currentLevelData->id, 4);
  EXPECT_TRUE(w.FlyUpTexts().empty());
}

TEST(LevelEndPopUps, TheSkipIsSavedAtOnce) {
  PlayWorld w;
  // Installed after the world is built, so saves made during the set-up are not counted. The
  // pop-up is opened after it, so the single save expected below covers the opening and the skip
  // together.
  auto& store = test::InstallCountingStore();
  auto* loss = PopUp<LossGamePopUp>::Init();
  // Called directly, without the advertisement that the skip button asks for first.
  loss->SkipLevel();
  EXPECT_EQ(store.saves, 1);
  // 4 is the level after the world's default showId of 3.
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(w.config->currentLevelData ? 4 : 0), LevelStatus::Unlock);
}

// ---- settings and language ----

TEST(SettingsPopUp, SwitchesAndLinks) {
  WindowWorld w;
  std::vector<std::string> opened;
  // The opener records each address instead of opening it. It refers to a local vector, so it has
  // to be taken out again before the test ends.
  eng::OS::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  UseProfile::SetOnSound(false);
  auto* settings = PopUp<SettingPopUp>::Init();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->soundOff->activeSelf());
  EXPECT_FALSE(settings->soundOn->activeSelf());
  EXPECT_FALSE(settings->cheatButton->gameObject()->activeSelf());
  EXPECT_EQ(settings->languageText->text, "English");
  settings->OnSoundButtonClick();
  EXPECT_TRUE(UseProfile::OnSound());
  EXPECT_TRUE(settings->soundOn->activeSelf());
  settings->OnVibrationButtonClick();
  EXPECT_FALSE(UseProfile::OnVibration());
  // A build without its links set opens nothing and says so.
  eng::LogCapture log;
  settings->OpenPrivacy();
  settings->OpenTerm();
  // Whether the links are set depends on the build, so the empty list and the log line are checked
  // only when the policy link is missing. The two buttons are compared with IsLinkSet and hold in
  // either case.
  if (Config::LinkPolicy.empty()) {
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Contains("privacy policy link is not set"));
  }
  // ... and shows those buttons greyed out.
  EXPECT_EQ(settings->privacyButton->interactable, Config::IsLinkSet(Config::LinkPolicy));
  EXPECT_EQ(settings->termsButton->interactable, Config::IsLinkSet(Config::LinkTerm));
  eng::OS::SetUrlOpener(nullptr);
}

// The key "Unknown" is the one listed as Hindi. In English an entry shows its name alone; in
// another language the translated name follows in brackets after two spaces. The settings pop-up
// shows just the translated name.
TEST(SettingsPopUp, LanguageNames) {
  WindowWorld w;
  EXPECT_EQ(LanguageItem::GetLanguageText("German"), "German");
  EXPECT_EQ(LanguageItem::GetLanguageText("Unknown"), "Hindi");
  ASSERT_TRUE(eng::Localization::SetCurrentLanguage("French"));
  EXPECT_EQ(LanguageItem::GetLanguageText("German"), "German  (" + eng::Localization::Get("German") + ")");
  EXPECT_EQ(LanguageItem::GetLanguageText("Unknown"), "Hindi  (Hindi)");
  EXPECT_EQ(SettingPopUp::CurrentLanguageName(), eng::Localization::Get("French"));
  ASSERT_TRUE(eng::Localization::SetCurrentLanguage("Unknown"));
  EXPECT_EQ(SettingPopUp::CurrentLanguageName(), "Hindi");
}

TEST(LanguageBoxTest, PickingALanguageChangesEveryTextAtOnce) {
  WindowWorld w;
  auto* settings = PopUp<SettingPopUp>::Init();
  w.StepSeconds(0.6);
  int posted = 0;
  // The handle is kept in a variable because RemoveListener needs the same one at the end; the
  // callback writes to a local counter and must not outlive it.
  auto listener = MakeListener([&](const std::any&) { ++posted; });
  EventDispatcher::Instance()->RegisterListener(EventID::CHANGE_LANGUAGE, listener);
  settings->OnLanguageButtonClick();
  auto* box = LanguageBox::Instance();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->_flagItems.size(), 16u);
  int actions = 0;
  box->SetUp([&] { ++actions; });  // a later set-up keeps the first action and the entries
  EXPECT_EQ(box->_flagItems.size(), 16u);
  LanguageItem* french = nullptr;
  // Looked up by its language, so the test does not depend on the order of the entries.
  for (auto& i : box->_flagItems)
    if (i->_language == "French") french = i.get();
  ASSERT_NE(french, nullptr);
  w.StepSeconds(0.6);
  french->OnClickFlagButton();
  EXPECT_EQ(eng::Localization::CurrentLanguage(), "French");
  EXPECT_EQ(eng::Store::Get().GetString("Language", ""), "French");
  EXPECT_EQ(posted, 1);
  // The action given in the second SetUp was not taken over, so picking a language never runs it.
  EXPECT_EQ(actions, 0);
  EXPECT_TRUE(french->IsSelected());
  EXPECT_EQ(settings->languageText->text, eng::Localization::Get("French"));
  // Every localised caption follows (the settings title among them).
  auto* title = w.Find("SettingPopUp/Panel/Ribbon/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<eng::Text>()->text, eng::Localization::Get("s_settings"));
  w.StepSeconds(0.6);
  EXPECT_FALSE(box->gameObject()->activeSelf());
  // The current language again: no file, the same notices, the box closes.
  settings->OnLanguageButtonClick();
  w.StepSeconds(0.6);
  french->OnClickFlagButton();
  // Choosing the language already in use still posts the event, so the count goes from 1 to 2 and
  // a listener may be told of a change that changes nothing.
  EXPECT_EQ(posted, 2);
  w.StepSeconds(0.6);
  EXPECT_FALSE(box->gameObject()->activeSelf());
  EventDispatcher::Instance()->RemoveListener(EventID::CHANGE_LANGUAGE, listener);
}

TEST(LanguageBoxTest, ALanguageWhoseFileFailsIsNotStored) {
  WindowWorld w;
  auto* box = PopUp<LanguageBox>::Init();
  box->SetUp(nullptr);
  // Only the file named "Localization" is served, with the English texts; every language's own
  // file is reported as missing. Picking German therefore fails, and the current language, the
  // stored one and the mark in the list must all stay as they were.
  eng::Localization::SetLoadFunction([](const std::string& name) -> std::optional<std::string> {
    if (name == "Localization") return LocalizeService::LoadFunction("English");
    return std::nullopt;
  });
  eng::LogCapture log;
  box->OnClickLanguage("German");
  EXPECT_EQ(eng::Localization::CurrentLanguage(), "English");
  // Only German is ruled out, since the store may hold no language at all, in which case the
  // default "" comes back.
  EXPECT_NE(eng::Store::Get().GetString("Language", ""), "German");
  EXPECT_TRUE(log.Contains("German texts could not be loaded"));
  for (auto& i : box->_flagItems) EXPECT_EQ(i->IsSelected(), i->_language == "English");
}

// ---- shop ----

TEST(Shop, WatchAndBack) {
  WindowWorld w;
  RewardedScope ads;
  // Set before the listener is registered, so this change is not among those counted; the reward
  // then takes 2 to 3 with a single notice.
  UseProfile::SetHintItem(2);
  int changed = 0;
  auto listener = MakeListener([&](const std::any&) { ++changed; });
  EventDispatcher::Instance()->RegisterListener(EventID::HINT_ITEM_CHANGED, listener);
  auto* shop = PopUp<ShopPanel>::Init();
  ASSERT_NE(shop, nullptr);
  EXPECT_FLOAT_EQ(shop->panel->transform()->localScale().x, 1);  // shown at once
  shop->OnWatchAdsButtonClicked();
  EXPECT_EQ(UseProfile::HintItem(), 3);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(ads.fake->placements.back(), "watch_ads_shop");
  EXPECT_EQ(ads.fake->levels.back(), "0");  // no current level on the home screen
  // Neither a video closed early nor a missing one may grant anything, so the count stays at 3
  // over both presses.
  ads.fake->answer = FakeRewarded::Answer::ClosedEarly;
  shop->OnWatchAdsButtonClicked();
  ads.fake->answer = FakeRewarded::Answer::NotLoaded;
  shop->OnWatchAdsButtonClicked();
  EXPECT_EQ(UseProfile::HintItem(), 3);
  bool ran = false;
  // The callback runs inside ClosePopUp: no frame is stepped before the checks, as the shop closes
  // without a scale-out.
  shop->ClosePopUp([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_FALSE(shop->gameObject()->activeSelf());  // in the same frame
  EventDispatcher::Instance()->RemoveListener(EventID::HINT_ITEM_CHANGED, listener);
}

TEST(Shop, DebugFlagGrantsWithoutAnAdvertisement) {
  WindowWorld w;
  RewardedScope ads;
  // With no video to be had, the hint can come only from the flag, and the empty list of
  // placements shows that none was even asked for.
  ads.fake->answer = FakeRewarded::Answer::NotLoaded;
  UseProfile::SetIsCheat(true);
  auto* shop = PopUp<ShopPanel>::Init();
  shop->OnWatchAdsButtonClicked();
  EXPECT_EQ(UseProfile::HintItem(), 1);
  EXPECT_TRUE(ads.fake->placements.empty());
  // Cleared again so that the flag does not stay set in the profile after the test.
  UseProfile::SetIsCheat(false);
}

}  // namespace
