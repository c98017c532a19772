// The advertisement formats besides rewarded videos, against the scriptable SDKs: which loads
// retry and how often, the show calls that answer false and continue at once, the foreground
// hook's rules and the app-open advertisement's availability and cool-down.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "core/date_time.h"
#include "platform/scene.h"
#include "services_fixture.h"

using eng::sdk::AdFormat;
using svctest::Events;

namespace {

int Count(const std::vector<std::string>& events, const std::string& name) {
  int n = 0;
  for (auto& e : events) n += e.rfind(name + "(", 0) == 0;
  return n;
}

int Lines(const eng::LogCapture& log, const std::string& text) {
  int n = 0;
  for (auto& line : log.Lines()) n += line.find(text) != std::string::npos;
  return n;
}

class AdFormats : public svctest::ServicesTest {
 protected:
  plv::AdsController* ads = nullptr;
  void SetUp() override {
    ServicesTest::SetUp();
    plv::AnalyticsController::SetFirebaseInitialized(true);
    ads = MakeAds();
  }
  int InterLoads() const { return mediation->Count("Load INTER " + ads->InterstitialAdUnitId); }
};

// A mediation interstitial unit that always fails: one request every 3 s of game time, each
// reported as "ad_inter_load", and never a second request while one is out.
TEST_F(AdFormats, MediationInterstitialRetriesEveryThreeSecondsWithoutOverlap) {
  ASSERT_EQ(InterLoads(), 1);
  analytics->Clear();
  ads->RequestInterstitial();  // one is out already
  EXPECT_EQ(InterLoads(), 1);
  for (int failure = 1; failure <= 3; ++failure) {
    mediation->FailLoad(AdFormat::Interstitial, ads->InterstitialAdUnitId, 204);
    world->StepSeconds(2.9);
    EXPECT_EQ(InterLoads(), failure) << "not before 3 s, failure " << failure;
    world->StepSeconds(0.2);
    EXPECT_EQ(InterLoads(), failure + 1) << "3 s after failure " << failure;
  }
  EXPECT_EQ(Count(Events(*analytics), "ad_inter_load"), 3) << "one report per retry";
  // Loaded: held, and nothing more is asked for.
  mediation->FinishLoad(AdFormat::Interstitial, ads->InterstitialAdUnitId);
  ads->RequestInterstitial();
  world->StepSeconds(10);
  EXPECT_EQ(InterLoads(), 4);
}

// The mediation banner's failure schedules one ShowBanner 0.3 s later; a failure or a load
// before then replaces or stops it.
TEST_F(AdFormats, BannerRetryAfterThreeTenths) {
  eng::LogCapture log;
  auto shows = [&] { return Lines(log, "Call Show banner"); };
  mediation->FailLoad(AdFormat::Banner, ads->BanerAdUnitId, 3);
  world->StepSeconds(0.25);
  EXPECT_EQ(shows(), 0);
  world->StepSeconds(0.1);
  EXPECT_EQ(shows(), 1);
  EXPECT_FALSE(ads->isLoadedBannerMax);
  mediation->FailLoad(AdFormat::Banner, ads->BanerAdUnitId, 3);
  world->StepSeconds(0.2);
  mediation->FailLoad(AdFormat::Banner, ads->BanerAdUnitId, 3);  // replaces the pending one
  world->StepSeconds(0.5);
  EXPECT_EQ(shows(), 2);
  mediation->FailLoad(AdFormat::Banner, ads->BanerAdUnitId, 3);
  mediation->FinishLoad(AdFormat::Banner, ads->BanerAdUnitId);  // shows at once, stops the retry
  EXPECT_EQ(shows(), 3);
  world->StepSeconds(0.5);
  EXPECT_EQ(shows(), 3);
  EXPECT_TRUE(ads->isLoadedBannerMax);
}

// A collapsible banner that fails is reloaded 45 s after each failure; a reload that gets no
// answer is tried again 75 s later.
TEST_F(AdFormats, CollapsibleBannerReloadsFortyFiveSecondsAfterAFailure) {
  auto reloads = [&] { return network->Count("Load BANNER " + ads->BANNER_ADMOB_COLLAP); };
  ASSERT_EQ(reloads(), 1);
  for (int failure = 1; failure <= 2; ++failure) {
    network->FailLoad(AdFormat::Banner, ads->BANNER_ADMOB_COLLAP, 3);
    world->StepSeconds(44.8);
    EXPECT_EQ(reloads(), failure) << "failure " << failure;
    world->StepSeconds(0.4);
    EXPECT_EQ(reloads(), failure + 1) << "45 s after failure " << failure;
  }
  world->StepSeconds(74.5);
  EXPECT_EQ(reloads(), 3);
  world->StepSeconds(1);
  EXPECT_EQ(reloads(), 4) << "no answer: 75 s later";
  network->FinishLoad(AdFormat::Banner, ads->BANNER_ADMOB_COLLAP);
  world->StepSeconds(200);
  EXPECT_EQ(reloads(), 4) << "loaded: no more reloads";
}

// The loads that are tried once: a failure is logged and nothing retries it.
struct OneShotCase {
  const char* name;
  AdFormat format;
  std::function<std::string(plv::AdsController*)> unit;
  const char* logged;
};
void PrintTo(const OneShotCase& c, std::ostream* os) { *os << c.name; }

class OneShotLoads : public AdFormats, public ::testing::WithParamInterface<OneShotCase> {};

TEST_P(OneShotLoads, AFailureIsLoggedAndNotRetried) {
  const OneShotCase& c = GetParam();
  std::string unit = c.unit(ads);
  std::string load = "Load " + eng::sdk::AdFormatName(c.format) + " " + unit;
  ASSERT_EQ(network->Count(load), 1);
  eng::LogCapture log;
  network->FailLoad(c.format, unit, 3);
  EXPECT_TRUE(log.Contains(c.logged));
  world->StepSeconds(200);
  EXPECT_EQ(network->Count(load), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OneShotLoads,
    ::testing::Values(
        OneShotCase{"NetworkInterstitial", AdFormat::Interstitial,
                    [](plv::AdsController* a) { return a->_adUnitIdInter; },
                    "interstitial ad failed to load an ad with error : scripted failure"},
        OneShotCase{"AdaptiveBanner", AdFormat::Banner,
                    [](plv::AdsController* a) { return a->BANNER_ADMOB_ID; }, "load admob banner fail====="},
        OneShotCase{"RewardedInterstitial", AdFormat::RewardedInterstitial,
                    [](plv::AdsController* a) { return a->_adUnitIdLow; },
                    "rewarded interstitial ad failed to load an ad with error : scripted failure"},
        OneShotCase{"AppOpen", AdFormat::AppOpen,
                    [](plv::AdsController*) { return plv::AppOpenAdManager::Instance().AD_UNIT_ID; },
                    "Failed to load the ad. (reason: scripted failure)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every show call answers false, runs the caller's continuation once and at once, shows
// nothing, and never leaves the black blocker up.
struct ShowCase {
  const char* name;
  bool blocks;  // the blocker is up while the continuation runs
  std::function<bool(plv::AdsController*, std::function<void()>)> show;
};
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class ShowCalls : public AdFormats, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowCalls, AnswerFalseAndContinueAtOnce) {
  const ShowCase& c = GetParam();
  auto* black = eng::GameObject::Create("Black");
  black->SetActive(false);
  ads->blackImage.Reset(black);
  int continued = 0;
  bool blockedDuring = false;
  EXPECT_FALSE(c.show(ads, [&] {
    ++continued;
    blockedDuring = black->activeSelf();
  }));
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(blockedDuring, c.blocks);
  EXPECT_FALSE(black->activeSelf());
  EXPECT_EQ(mediation->Count("Show"), 0);
  EXPECT_EQ(network->Count("Show"), 0);
  EXPECT_FALSE(c.show(ads, nullptr)) << "no continuation: still an answer";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShowCalls,
    ::testing::Values(ShowCase{"InterstitialClick", true,
                               [](plv::AdsController* a, std::function<void()> f) {
                                 return a->ShowInterstitialClick(false, "open_shop_pop_up", std::move(f),
                                                                 nullptr, "", false, true);
                               }},
                      ShowCase{"Interstitial", true,
                               [](plv::AdsController* a, std::function<void()> f) {
                                 return a->ShowInterstitial(false, "other", std::move(f));
                               }},
                      ShowCase{"ShortInterstitial", false,
                               [](plv::AdsController* a, std::function<void()> f) {
                                 return a->ShowInterstitialAd(false, std::move(f));
                               }},
                      ShowCase{"AppOpen", false,
                               [](plv::AdsController*, std::function<void()> f) {
                                 plv::AppOpenAdManager::Instance().ShowAdIfAvailable(std::move(f));
                                 return false;
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdFormats, ShortInterstitialCheckLoadsOneWhenNoneIsHeld) {
  std::string load = "Load INTER " + ads->_adUnitIdInter;
  ASSERT_EQ(network->Count(load), 1);
  EXPECT_FALSE(ads->CheckCanShowShortInter());
  EXPECT_EQ(network->Count(load), 2) << "none held";
  network->FinishLoad(AdFormat::Interstitial, ads->_adUnitIdInter);
  EXPECT_FALSE(ads->CheckCanShowShortInter());
  EXPECT_EQ(network->Count(load), 2) << "held and showable: no new load";
}

// The foreground hook, told by the network SDK: the app-open path runs only for a foreground
// return, outside the "Loading" scene, more than 30 s after the last one, and while no
// advertisement shows.
struct ForegroundCase {
  const char* name;
  bool foreground;
  const char* scene;
  double secondsLater;  // since the first return
  bool showingAds;
  bool runs;
};
void PrintTo(const ForegroundCase& c, std::ostream* os) { *os << c.name; }

// The hook measures on the wall clock (the player's own time away), which the test sets.
class ForegroundHook : public AdFormats, public ::testing::WithParamInterface<ForegroundCase> {
 protected:
  void SetUp() override {
    AdFormats::SetUp();
    wallNow = plv::DateTime::FromParts(2026, 3, 14, 9, 0, 0);
    plv::DateTime::SetNowForTests([this] { return wallNow; });
  }
  void TearDown() override {
    plv::DateTime::SetNowForTests(nullptr);
    AdFormats::TearDown();
  }
  plv::DateTime wallNow;
};

TEST_P(ForegroundHook, RunsTheAppOpenPathOnlyByItsRules) {
  const ForegroundCase& c = GetParam();
  eng::SceneManager::RegisterScene(c.scene, [] {});
  eng::DontDestroyOnLoad(ads->gameObject());  // as the game controller's object is
  eng::LogCapture log;
  network->AppState(true);  // the first return, in the test's own scene: always long enough ago
  ASSERT_EQ(Lines(log, "Pre Open ads"), 1);
  plv::DateTime first = ads->oldTime;
  ASSERT_EQ(first, wallNow);
  eng::SceneManager::LoadScene(c.scene);
  world->StepFrames(2);
  ads->isShowingAds = c.showingAds;
  wallNow = wallNow.AddSeconds(c.secondsLater);
  network->AppState(c.foreground);
  EXPECT_EQ(Lines(log, "Pre Open ads"), c.runs ? 2 : 1);
  EXPECT_EQ(ads->oldTime, c.runs ? wallNow : first);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForegroundHook,
    ::testing::Values(ForegroundCase{"After31s", true, "HomeScene", 31, false, true},
                      ForegroundCase{"After30s", true, "HomeScene", 30, false, false},
                      // Whole seconds count: 30.9 s is 30.
                      ForegroundCase{"After30_9s", true, "HomeScene", 30.9, false, false},
                      // A clock set back counts by its distance, not its sign.
                      ForegroundCase{"ClockSetBack40s", true, "HomeScene", -40, false, true},
                      ForegroundCase{"ToTheBackground", false, "HomeScene", 60, false, false},
                      ForegroundCase{"InLoading", true, "Loading", 60, false, false},
                      ForegroundCase{"WhileAnAdShows", true, "HomeScene", 60, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdFormats, ForegroundHookWaitsForTheNetworkSdk) {
  plv::AdsController::isAdmobInitDone = false;
  eng::LogCapture log;
  network->AppState(true);
  EXPECT_EQ(Lines(log, "Pre Open ads"), 0);
  EXPECT_EQ(ads->oldTime, plv::DateTime::MinValue());
}

// Held and younger than 4 hours: available; the cool-down starts 300 s in the past and
// moves to now + the settings' cool-down at every reset.
TEST_F(AdFormats, AppOpenAvailabilityAndCoolDown) {
  auto& appOpen = plv::AppOpenAdManager::Instance();
  EXPECT_FALSE(appOpen.IsAdAvailable()) << "nothing loaded yet";
  network->FinishLoad(AdFormat::AppOpen, appOpen.AD_UNIT_ID);
  EXPECT_TRUE(appOpen.IsAdAvailable());
  clockNow += 4 * 3600 - 1;
  EXPECT_TRUE(appOpen.IsAdAvailable());
  clockNow += 1;
  EXPECT_FALSE(appOpen.IsAdAvailable()) << "4 hours old";

  plv::AppOpenAdManager::ResetForTests();
  EXPECT_DOUBLE_EQ(plv::AppOpenAdManager::Instance().cooldownTime, clockNow - 300);
  world->StepSeconds(1);  // the record takes its defaults at its first frame
  plv::GameConfig::Instance()->coolDownOpenAds = 45;
  EXPECT_GT(ads->countdownAdsclick, 0.9f);
  ads->ResetCoolDownTime();
  EXPECT_DOUBLE_EQ(plv::AppOpenAdManager::Instance().cooldownTime, clockNow + 45);
  EXPECT_EQ(ads->countdownAdsclick, 0);
}

}  // namespace
