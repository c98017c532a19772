// The real game booted headless: the start-up order and the first screen, the loading panel's
// timeline, and audio gating under the stored switches.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/application_start.h"
#include "core/game_config.h"
#include "core/game_controller.h"
#include "core/loading_panel.h"
#include "core/music_manager.h"
#include "core/services_bridge.h"
#include "core/use_profile.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/level.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/os.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/game_driver.h"

using plv::LoadingPanel;
using plv::UseProfile;

namespace {

std::string SceneName() {
  auto* s = eng::SceneManager::ActiveScene();
  return s ? s->name() : "";
}

// Records what the core asks of the online services.
struct FakeAds : plv::IAdsService {
  int inits = 0, mrecShown = 0, mrecHidden = 0, shortInterChecks = 0, appOpen = 0, interstitials = 0;
  bool changingAtInit = false;
  void Init() override {
    ++inits;
    if (auto* p = LoadingPanel::Instance()) changingAtInit = p->IsChanging();
  }
  void ShowMRec() override { ++mrecShown; }
  void HideMRec() override { ++mrecHidden; }
  bool CheckCanShowShortInter() override {
    ++shortInterChecks;
    return false;
  }
  void ShowAppOpenIfAvailable(std::function<void()> c) override {
    ++appOpen;
    c();
  }
  void ShowInterstitialClick(const std::string& placement, std::function<void()> c) override {
    EXPECT_EQ(placement, "other");
    ++interstitials;
    c();
  }
};
struct LateConsent : plv::IConsentService {
  std::function<void(bool)> pending;
  void ShowConsentForm(std::function<void(bool)> cb) override { pending = std::move(cb); }
};

class GameFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ads = std::make_shared<FakeAds>();
    previousAds = plv::ServicesBridge::SetAds(ads);
  }
  void TearDown() override {
    plv::ServicesBridge::SetAds(previousAds);
    eng::Haptics::SetRecorder(nullptr);
  }
  eng::RecordingAudioDevice* RecordAudio() {
    auto device = std::make_unique<eng::RecordingAudioDevice>();
    auto* raw = device.get();
    eng::Engine::SetAudio(std::move(device));
    return raw;
  }
  std::shared_ptr<FakeAds> ads;
  std::shared_ptr<plv::IAdsService> previousAds;
};

struct Sample {
  double t;
  float fill;
  std::string text, scene;
  bool isLoad, canvasOn;
  float alpha;
};

TEST_F(GameFlow, FirstStartGoesToLevelOneThroughThePanelAndSecondStartHome) {
  test::GameDriver game;
  ASSERT_TRUE(game.Booted());
  auto* audio = RecordAudio();
  std::vector<Sample> samples;
  game.StepFrames(1);
  auto* panel = LoadingPanel::Instance();
  ASSERT_NE(panel, nullptr);
  auto* canvas = panel->canvas.get();
  ASSERT_NE(canvas, nullptr);
  // Input is blocked from the very first frame: the panel is what a touch hits.
  eng::Vec2 centre{270, 480};
  auto* hit = eng::EventSystem::RaycastUI(centre);
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->transform()->IsChildOf(canvas->transform()));
  for (int i = 0; i < 60 * 7; ++i) {
    samples.push_back({eng::Time::time(), panel->Fill(), panel->loadingText->text, SceneName(), panel->isLoad,
                       canvas->gameObject()->activeSelf(), canvas->alpha});
    game.StepFrames(1);
  }
  // New player: level 1 unlocked, the flag cleared and saved, catalogue entry 0 chosen.
  EXPECT_FALSE(UseProfile::NewUser());
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(1), plv::LevelStatus::Unlock);
  ASSERT_NE(plv::GameConfig::Instance(), nullptr);
  ASSERT_TRUE(plv::GameConfig::Instance()->currentLevelData.has_value());
  EXPECT_EQ(plv::GameConfig::Instance()->currentLevelData->showId, 1);
  EXPECT_EQ(SceneName(), "GameplayScene");
  EXPECT_EQ(plv::GameController::Instance()->FirstScene(), "GameplayScene");

  // The first change shows the panel at once (no fade-in, no change sound).
  EXPECT_FLOAT_EQ(samples.front().alpha, 1.0f);
  for (auto& e : audio->events) EXPECT_EQ(e.clip.find("changeSceneAudioClip"), std::string::npos);
  float last = 0;
  double phase1End = -1, fullAt = -1, loadedAt = -1, offAt = -1;
  for (auto& s : samples) {
    EXPECT_EQ(s.text, LoadingPanel::PercentText(s.fill)) << s.t;
    EXPECT_GE(s.fill + 1e-6f, last) << s.t;
    last = s.fill;
    if (s.scene == "BootScene") {
      EXPECT_LE(s.fill, 0.5f + 0.225f + 0.01f) << s.t;
    }
    if (phase1End < 0 && s.t >= 3.0) phase1End = s.fill;
    if (fullAt < 0 && s.text == "100%") fullAt = s.t;
    if (loadedAt < 0 && s.isLoad) loadedAt = s.t;
    if (loadedAt >= 0 && offAt < 0 && !s.canvasOn) offAt = s.t;
  }
  EXPECT_NEAR(phase1End, 0.5f, 0.02f);
  EXPECT_GT(fullAt, 3.0);
  EXPECT_GE(loadedAt, 4.2);
  EXPECT_LT(loadedAt, 5.0);
  EXPECT_GE(fullAt, 0);
  EXPECT_LE(fullAt, loadedAt - 0.2 + 1e-3);
  ASSERT_GT(offAt, 0);
  EXPECT_NEAR(offAt - loadedAt, 0.4, 0.1);
  EXPECT_FALSE(panel->IsBlockingInput());
  EXPECT_TRUE(panel->isShowOpen);
  // The first hand-off asked for a short interstitial and went through the app-open manager.
  EXPECT_EQ(ads->mrecShown, 1);
  EXPECT_EQ(ads->mrecHidden, 1);
  EXPECT_EQ(ads->shortInterChecks, 1);
  EXPECT_EQ(ads->appOpen, 1);
  EXPECT_EQ(ads->interstitials, 0);
  // The background music started when the change completed.
  int musicPlays = 0;
  for (auto& e : audio->events)
    if (e.what == "play" && e.clip.find("GameplayBGMusic") != std::string::npos) ++musicPlays;
  EXPECT_EQ(musicPlays, 1);
  // Consent (the stand-in answers at once) stored the flag and started the ads.
  EXPECT_TRUE(UseProfile::IsTrackedPremission());
  EXPECT_EQ(ads->inits, 1);
  EXPECT_FALSE(eng::Log::Enabled());

  ASSERT_TRUE(game.Relaunch());
  game.WaitUntil([] { return SceneName() == "HomeScene"; }, 60 * 6,
                 "the second start reaches the home screen");
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(1), plv::LevelStatus::Unlock);
  EXPECT_EQ(plv::GameController::Instance()->FirstScene(), "HomeScene");
}

TEST_F(GameFlow, StartLevelOpensThatLevelAndAnUnknownIdStartsAsUsual) {
  test::GameDriverOptions options;
  options.startLevel = 30;
  test::GameDriver game(options);
  ASSERT_TRUE(game.Booted());
  game.WaitUntil([] { return SceneName() == "GameplayScene"; }, 60 * 6, "the level opens");
  ASSERT_TRUE(plv::GameConfig::Instance()->currentLevelData.has_value());
  EXPECT_EQ(plv::GameConfig::Instance()->currentLevelData->id, 30);
  // A new player is still a returning one afterwards: level 1 is unlocked and the flag cleared.
  EXPECT_FALSE(UseProfile::NewUser());
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(1), plv::LevelStatus::Unlock);

  // A returning player with an id the catalogue lacks gets the usual home screen.
  game.SetStartLevel(9999);
  ASSERT_TRUE(game.Relaunch());
  game.WaitUntil([] { return SceneName() == "HomeScene"; }, 60 * 6, "an unknown id starts as usual");
  EXPECT_EQ(plv::GameController::Instance()->FirstScene(), "HomeScene");
}

// The largest level opened at start, with the picture decoders held as a slow disk would: the
// panel holds the switch with its bar short of full, nothing decodes on the main thread, and
// when the scene shows, every picture of the level is in place.
TEST_F(GameFlow, ALevelsPicturesAreReadyBeforeItsSceneShows) {
  test::GameDriverOptions options;
  options.startLevel = 30;
  test::GameDriver game(options);
  ASSERT_TRUE(game.Booted());
  struct Release {
    ~Release() { eng::Resources::HoldPictureDecodes(false); }
  } release;
  game.StepSeconds(1.0);
  auto* panel = LoadingPanel::Instance();
  ASSERT_NE(panel, nullptr);
  const int decodesBefore = eng::Resources::MainThreadPictureDecodes();
  eng::Resources::HoldPictureDecodes(true);
  game.StepSeconds(10.0);
  EXPECT_EQ(SceneName(), "BootScene") << "the switch went ahead of its pictures";
  EXPECT_TRUE(panel->canvas->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(panel->canvas->alpha, 1.0f);
  EXPECT_LT(panel->Fill(), 0.9f);
  EXPECT_FALSE(panel->isLoad);

  eng::Resources::HoldPictureDecodes(false);
  bool placedWhenShown = false, picturesWhenShown = false;
  std::string missing;
  game.WaitUntil(
      [&] {
        if (SceneName() != "GameplayScene" || panel->canvas->alpha >= 1.0f) return false;
        // The first frame the scene shows through the panel.
        auto* gc = plv::GamePlayController::Instance();
        placedWhenShown = gc && gc->currentLevel.get();
        picturesWhenShown = true;
        for (auto* r : eng::FindObjectsOfType<eng::SpriteRenderer>(true))
          if (!r->sprite || !r->sprite->texture || r->sprite->texture->width <= 0) {
            picturesWhenShown = false;
            missing = r->gameObject()->name;
          }
        return true;
      },
      60 * 10, "the level's scene shows");
  EXPECT_TRUE(placedWhenShown);
  EXPECT_TRUE(picturesWhenShown) << missing;
  EXPECT_GT(eng::FindObjectsOfType<eng::SpriteRenderer>(true).size(), 100u);
  EXPECT_EQ(eng::Resources::MainThreadPictureDecodes(), decodesBefore)
      << "pictures of the level or its scene were decoded on the main thread";
}

// Level after level in one sitting: going home lets the level's pictures go (a sitting of
// every level would otherwise hold over a gigabyte), while the home screen's thumbnails stay
// and are not read again on the main thread when it opens once more.
TEST_F(GameFlow, GoingHomeLetsTheLevelsPicturesGoAndKeepsTheThumbnails) {
  test::GameDriverOptions options;
  options.startLevel = 30;
  test::GameDriver game(options);
  ASSERT_TRUE(game.Booted());
  auto shownAndSettled = [&](const char* scene) {
    game.WaitUntil(
        [&] {
          auto* p = LoadingPanel::Instance();
          return SceneName() == scene && p && !p->IsBlockingInput();
        },
        60 * 10, std::string("the ") + scene + " shows");
    game.StepSeconds(1.0);
  };
  shownAndSettled("GameplayScene");
  auto* gc = plv::GamePlayController::Instance();
  ASSERT_TRUE(gc && gc->currentLevel.get());
  std::vector<std::weak_ptr<eng::Texture>> levelPictures;
  for (auto* r : eng::FindObjectsOfType<eng::SpriteRenderer>(true))
    if (r->sprite && r->sprite->texture && r->sprite->texture->path.rfind("Levels/Level_30/", 0) == 0)
      levelPictures.push_back(r->sprite->texture);
  ASSERT_GT(levelPictures.size(), 100u);

  LoadingPanel::Instance()->GotoScene("HomeScene", nullptr);
  shownAndSettled("HomeScene");
  size_t kept = 0;
  for (auto& p : levelPictures) kept += p.expired() ? 0 : 1;
  EXPECT_EQ(kept, 0u) << "of the level's " << levelPictures.size() << " pictures are still in memory";

  const int decodes = eng::Resources::MainThreadPictureDecodes();
  LoadingPanel::Instance()->GotoScene("GameplayScene", nullptr);
  shownAndSettled("GameplayScene");
  LoadingPanel::Instance()->GotoScene("HomeScene", nullptr);
  shownAndSettled("HomeScene");
  EXPECT_EQ(eng::Resources::MainThreadPictureDecodes(), decodes)
      << "the home screen read its thumbnails again on the main thread";
}

TEST_F(GameFlow, LaterChangesFadeInPlayTheSoundAndIgnoreAnOverlappingChange) {
  test::GameDriver game;
  ASSERT_TRUE(game.Booted());
  game.WaitUntil(
      [] {
        auto* p = LoadingPanel::Instance();
        return p && p->isShowOpen && !p->IsBlockingInput();
      },
      60 * 7, "first change");
  auto* panel = LoadingPanel::Instance();
  ASSERT_NE(panel, nullptr);
  auto* audio = RecordAudio();
  eng::Log::SetEnabled(true);
  eng::LogCapture log;

  std::vector<std::string> order;
  eng::SceneManager::RegisterScene("CoreFlowTarget", [&] {
    // The new scene's controller hands over at once, before the change has finished.
    panel->ActiveScene([&] { order.push_back("entry"); });
  });
  panel->GotoScene("CoreFlowTarget", [&] { order.push_back("start"); });
  game.StepFrames(1);
  EXPECT_TRUE(panel->IsChanging());
  EXPECT_LT(panel->canvas->alpha, 0.2f);  // fading in from transparent
  EXPECT_TRUE(panel->IsBlockingInput());
  bool sound = false;
  for (auto& e : audio->events)
    if (e.what == "play" && e.clip.find("changeSceneAudioClip") != std::string::npos) sound = true;
  EXPECT_TRUE(sound);
  game.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(panel->canvas->alpha, 1.0f);

  panel->GotoScene("HomeScene", nullptr);  // overlapping: ignored
  EXPECT_TRUE(log.Contains("the change to \"HomeScene\" is ignored"));
  game.WaitUntil([&] { return !panel->IsBlockingInput(); }, 60 * 7, "second change ends");
  EXPECT_EQ(SceneName(), "CoreFlowTarget");
  EXPECT_EQ(order, (std::vector<std::string>{"start", "entry"}));
  EXPECT_EQ(ads->interstitials, 1);  // later hand-offs go through the interstitial

  // ActiveScene after the change has completed runs its entry at once.
  bool entered = false;
  panel->ActiveScene([&] { entered = true; });
  EXPECT_TRUE(entered);

  // A scene that cannot be read falls back to the home screen instead of a stuck panel.
  panel->GotoScene("NoSuchScene", nullptr);
  game.WaitUntil([] { return SceneName() == "HomeScene"; }, 60 * 7, "fallback to home");
  EXPECT_TRUE(log.Contains("scene \"NoSuchScene\" could not be loaded"));
}

// The panel's alpha frame by frame: the first change of the run covers the screen from its
// first frame on; a later one rises from transparent and is opaque 0.4 s after it began.
TEST_F(GameFlow, FirstChangeShowsThePanelAtOnceLaterOnesFadeInOverFourTenths) {
  test::GameDriver game;
  ASSERT_TRUE(game.Booted());
  ASSERT_TRUE(game.WaitUntil(
      [] {
        auto* p = LoadingPanel::Instance();
        return p && p->IsChanging();
      },
      120, "the first change starts"));
  auto* panel = LoadingPanel::Instance();
  for (int frame = 0; frame < 30; ++frame) {
    EXPECT_FLOAT_EQ(panel->canvas->alpha, 1.0f) << "first change, frame " << frame;
    game.StepFrames(1);
  }
  ASSERT_TRUE(
      game.WaitUntil([&] { return panel->isShowOpen && !panel->IsBlockingInput(); }, 60 * 7, "first change"));
  eng::SceneManager::RegisterScene("CoreFlowFade", [] {});
  panel->GotoScene("CoreFlowFade", nullptr);
  std::vector<float> alpha;
  for (int frame = 0; frame < 30; ++frame) {
    game.StepFrames(1);
    alpha.push_back(panel->canvas->alpha);
  }
  // Frame n (from 1) is n / 60 s into the fade.
  for (size_t n = 0; n + 1 < 23; ++n) {
    EXPECT_LT(alpha[n], alpha[n + 1]) << "rising at frame " << n + 1;
    EXPECT_LT(alpha[n], 1.0f) << "frame " << n + 1;
  }
  EXPECT_LT(alpha.front(), 0.1f) << "from transparent";
  EXPECT_GT(alpha[22], 0.9f) << "nearly opaque just before 0.4 s";
  for (size_t n = 24; n < alpha.size(); ++n) EXPECT_FLOAT_EQ(alpha[n], 1.0f) << "frame " << n + 1;
}

TEST_F(GameFlow, ConsentAnsweredDuringTheFirstChangeStartsAdsButMusicWaits) {
  auto consent = std::make_shared<LateConsent>();
  auto previous = plv::ServicesBridge::SetConsent(consent);
  test::GameDriver game;
  ASSERT_TRUE(game.Booted());
  auto* audio = RecordAudio();
  game.StepSeconds(1);
  ASSERT_TRUE(consent->pending);
  EXPECT_EQ(ads->inits, 0);
  EXPECT_TRUE(eng::Log::Enabled());
  consent->pending(false);  // the form reported an error
  EXPECT_EQ(ads->inits, 1);
  EXPECT_TRUE(ads->changingAtInit);
  EXPECT_FALSE(UseProfile::IsTrackedPremission());
  EXPECT_EQ(eng::Store::Get().GetInt("is_tracked_premission", -1), 0);
  for (auto& e : audio->events) EXPECT_EQ(e.clip.find("GameplayBGMusic"), std::string::npos);
  plv::ServicesBridge::SetConsent(previous);
}

TEST_F(GameFlow, RandomizedEffectsPlayAtTheirDrawnPitch) {
  test::GameDriver game;
  ASSERT_TRUE(game.Booted());
  game.StepFrames(2);
  auto* audio = RecordAudio();
  auto* music = plv::MusicManager::Current();
  ASSERT_NE(music, nullptr);
  std::vector<eng::AudioClipPtr> choices{music->clickSound, music->wrongAudioClip};
  for (int i = 0; i < 20; ++i) {
    music->RandomizeSfx(choices);
    ASSERT_FALSE(audio->events.empty());
    EXPECT_EQ(audio->events.back().what, "play");
    EXPECT_FLOAT_EQ(audio->events.back().pitch, music->effectPitch);
    EXPECT_GE(music->effectPitch, music->lowPitchRange);
    EXPECT_LE(music->effectPitch, music->highPitchRange);
  }
  // An octave up: the sound is over in half its length.
  music->lowPitchRange = music->highPitchRange = 2;
  music->RandomizeSfx({music->wrongAudioClip});
  const float length = music->wrongAudioClip->length;
  ASSERT_GT(length, 0.2f);
  game.StepSeconds(length / 2 - 0.05);
  EXPECT_TRUE(music->effectSource->isPlaying());
  game.StepSeconds(0.1);
  EXPECT_FALSE(music->effectSource->isPlaying()) << "still playing after half of " << length << " s";
}

TEST_F(GameFlow, AudioFollowsTheStoredSwitches) {
  test::GameDriver game;
  ASSERT_TRUE(game.Booted());
  game.StepFrames(2);
  auto* audio = RecordAudio();
  auto* music = plv::MusicManager::Current();
  ASSERT_NE(music, nullptr);
  std::vector<eng::Haptics::Pattern> pulses;
  eng::Haptics::SetRecorder([&](eng::Haptics::Pattern p) { pulses.push_back(p); });
  auto plays = [&](const std::string& clip) {
    int n = 0;
    for (auto& e : audio->events)
      if (e.what == "play" && e.clip.find(clip) != std::string::npos) ++n;
    return n;
  };
  using Src = plv::MusicManager::SourceAudio;

  // Sound off: effect and UI play nothing, also the UI channel whose volume we never set.
  UseProfile::SetOnSound(false);
  music->PlaySingle(music->clickSound, Src::UI);
  music->PlaySingle(music->wrongAudioClip, Src::Effect);
  music->PlayOneShot(music->wrongAudioClip, Src::Effect);
  music->PlayOneShot(music->clickSound, Src::UI);
  EXPECT_EQ(plays("clickSound"), 0);
  EXPECT_EQ(plays("wrongAudioClip"), 0);
  UseProfile::SetOnSound(true);
  EXPECT_FLOAT_EQ(music->effectSource->volume(), 1.0f);
  music->PlayClickSound();
  music->PlaySingle(music->wrongAudioClip, Src::Effect);
  music->PlaySingle(music->wrongAudioClip, Src::Effect);  // one-shots overlap
  EXPECT_EQ(plays("clickSound"), 1);
  EXPECT_EQ(plays("wrongAudioClip"), 2);
  music->PlayOneShot(music->clickSound, Src::UI);  // UI one-shots do nothing
  EXPECT_EQ(plays("clickSound"), 1);

  // Music off: the background music still starts, at volume 0; on again gives 0.3.
  UseProfile::SetOnMusic(false);
  EXPECT_FLOAT_EQ(music->musicSource->volume(), 0.0f);
  music->PlayGameplaySceneBackgroundMusic();
  EXPECT_EQ(plays("GameplayBGMusic"), 1);
  music->PlaySingle(music->winMusic, Src::Music);
  EXPECT_EQ(plays("winMusic"), 0);
  UseProfile::SetOnMusic(true);
  EXPECT_FLOAT_EQ(music->musicSource->volume(), 0.3f);
  EXPECT_TRUE(music->musicSource->isPlaying());

  // Haptics follow the vibration switch.
  UseProfile::SetOnVibration(false);
  music->PlayWrongSound();
  music->PlayWinFireworkSound();
  EXPECT_TRUE(pulses.empty());
  UseProfile::SetOnVibration(true);
  music->PlayWrongSound();
  music->PlayWinFireworkSound();
  EXPECT_EQ(pulses, (std::vector<eng::Haptics::Pattern>{eng::Haptics::Pattern::Warning,
                                                        eng::Haptics::Pattern::Light}));

  // The peel sound: the second clip and pulse 0.8 s later.
  pulses.clear();
  int before = plays("stickerEffectAudioClip2");
  music->PlayStickerEffectSound1();
  EXPECT_EQ(plays("stickerEffectAudioClip1"), 1);
  game.StepSeconds(0.7);
  EXPECT_EQ(plays("stickerEffectAudioClip2"), before);
  game.StepSeconds(0.2);
  EXPECT_EQ(plays("stickerEffectAudioClip2"), before + 1);
  EXPECT_EQ(pulses, std::vector<eng::Haptics::Pattern>{eng::Haptics::Pattern::Light});

  // Rate-limited named sounds: a second play inside the delay is dropped.
  plv::MusicData beep;
  beep.name = plv::NameMusic::Beep;
  beep.spaceDelayTime = 0.5f;
  beep.audioClip = music->clickSound;
  music->clips[plv::NameMusic::Beep] = beep;
  int clicks = plays("clickSound");
  music->PlayOneShot(plv::NameMusic::Beep);
  music->PlayOneShot(plv::NameMusic::Beep);
  EXPECT_EQ(plays("clickSound"), clicks + 1);
  game.StepSeconds(0.6);
  music->PlayOneShot(plv::NameMusic::Beep);
  EXPECT_EQ(plays("clickSound"), clicks + 2);
  EXPECT_FLOAT_EQ(music->MasterVolume(), 0.0f);
}

TEST(ProfileWithoutController, SwitchSettersWorkWithNoAudioManager) {
  eng::Store::Install(eng::CreateMemoryStore());
  ASSERT_EQ(plv::MusicManager::Current(), nullptr);
  UseProfile::SetOnMusic(false);
  UseProfile::SetOnSound(false);
  UseProfile::SetOnVibration(false);
  EXPECT_FALSE(UseProfile::OnMusic());
  EXPECT_FALSE(plv::MusicManager::HapticsActive());
  UseProfile::SetOnVibration(true);
}

TEST(PlivaneBinary, HeadlessRunsReachGameplayThenHome) {
  auto dir = std::filesystem::temp_directory_path() / ("plv-binary-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  auto run = [&](const std::string& extra) {
    std::string cmd = std::string(PLIVANE_BINARY) + " --headless --data-dir " + dir.string() +
                      " --lang English " + extra + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    int status = p ? pclose(p) : -1;
    EXPECT_EQ(status, 0) << cmd;
    return out;
  };
  EXPECT_NE(run("--frames 600").find("stopped in scene GameplayScene"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "profile.db"));
  EXPECT_NE(run("--frames 600").find("stopped in scene HomeScene"), std::string::npos);
  std::string shot = (dir / "loading.png").string();
  EXPECT_NE(run("--screenshot " + shot + " --at 2").find("BootScene"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(shot));
  std::filesystem::remove_all(dir);
}

}  // namespace
