// Rewarded videos against the scriptable SDKs: every path of a request with its events in
// order, the reward-before-close rule, failures that must not leave anything pending, the
// reload after a load failure, revenue.
#include <gtest/gtest.h>

#include <ostream>

#include "core/use_profile.h"
#include "services_fixture.h"
#include "support/case_names.h"

using eng::sdk::AdFormat;
using svctest::Events;

namespace {

// Sends rewarded-video requests through the ads controller and checks the answer, the callbacks,
// the calls made on the scripted mediation SDK and the analytics events. The table tests cover the
// moment of the request, when cheat flag, reachability and loaded videos decide the outcome. The
// fixture tests start from a controller with analytics ready, then play the SDK's later reports by
// hand: displayed, click, reward, close or failure. Readiness has to be scripted before a request,
// and analytics switched on before any event is expected. Pending callbacks live in the controller
// between the request and those reports, so the order of reports is what most of these tests vary.
struct PathCase {
  const char* name;
  bool cheat, online, videoReady, interstitialReady;
  bool answer, rewarded, notLoaded, shown;
  std::vector<std::string> events;
};
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class RewardedPaths : public svctest::ServicesTest, public ::testing::WithParamInterface<PathCase> {};

// No SDK report is played after the request, so the counters show what runs during the call
// itself. The cheat rows reach rewards == 1 at once, while VideoReady answers true with rewards ==
// 0, because there the grant waits for the SDK's reward report.
TEST_P(RewardedPaths, AnswerActionsAndEventsInOrder) {
  const PathCase& c = GetParam();
  auto* ads = MakeAds();
  // Events are dropped while this flag is off. With it on, the empty lists of the cheat rows prove
  // that this path logs nothing, not that logging was closed.
  plv::AnalyticsController::SetFirebaseInitialized(true);
  plv::UseProfile::SetIsCheat(c.cheat);
  reach->reachable = c.online;
  mediation->SetReady(AdFormat::Rewarded, ads->RewardedAdUnitId, c.videoReady);
  mediation->SetReady(AdFormat::Interstitial, ads->InterstitialAdUnitId, c.interstitialReady);
  int rewards = 0, notLoaded = 0;
  // The close action may be null. The placement becomes both an event name and a parameter, and
  // the last argument comes back as level=7 in watch_video_game.
  bool answer = ads->ShowVideoReward([&] { ++rewards; }, [&] { ++notLoaded; }, nullptr, "get_more_time", "7");
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(rewards, c.rewarded ? 1 : 0);
  EXPECT_EQ(notLoaded, c.notLoaded ? 1 : 0);
  EXPECT_EQ(mediation->Count("Show REWARDED"), c.shown ? 1 : 0);
  EXPECT_EQ(ads->isShowingAds, c.shown);
  EXPECT_EQ(Events(*analytics), c.events);
}

// Expected events are written as name(key=value,...). The offer is reported in the online rows
// without the cheat flag, and is missing from the offline row even though a video is loaded there.
const std::string kOffer = "ads_reward_offer(placement=get_more_time)";
// This event takes its name from the placement, so the same text stands on both sides of the
// bracket.
const std::string kPlacement = "get_more_time(placement=get_more_time)";

// Each row reads as cheat, online, videoReady, interstitialReady, then answer, rewarded,
// notLoaded, shown. Offline is false, false, true, false and then false, false, true, false: a
// video is loaded and has_ads is True, yet nothing shows and the not-loaded action runs once.
INSTANTIATE_TEST_SUITE_P(
    Table, RewardedPaths,
    ::testing::Values(
        PathCase{"DebugFlag", true, true, false, false, true, true, false, false, {}},
        PathCase{"DebugFlagOffline", true, false, false, false, true, true, false, false, {}},
        PathCase{"Offline",
                 false,
                 false,
                 true,
                 false,
                 false,
                 false,
                 true,
                 false,
                 {"watch_video_game(actionWatch=get_more_time,has_ads=True,has_internet=False,level=7)",
                  kPlacement}},
        PathCase{
            "VideoReady",
            false,
            true,
            true,
            false,
            true,
            false,
            false,
            true,
            {kOffer, "watch_video_game(actionWatch=get_more_time,has_ads=True,has_internet=True,level=7)",
             kPlacement, "ads_reward_show(placement=get_more_time)"}},
        // An interstitial alone shows nothing and grants nothing: the player hears "no ad".
        PathCase{
            "InterstitialOnly",
            false,
            true,
            false,
            true,
            false,
            false,
            true,
            false,
            {kOffer, "watch_video_game(actionWatch=get_more_time,has_ads=False,has_internet=True,level=7)",
             kPlacement}},
        PathCase{
            "NothingLoaded",
            false,
            true,
            false,
            false,
            false,
            false,
            true,
            false,
            {kOffer, "watch_video_game(actionWatch=get_more_time,has_ads=False,has_internet=True,level=7)",
             kPlacement}}),
    [](const auto& info) { return std::string(info.param.name); });

class Rewarded : public svctest::ServicesTest {
 protected:
  plv::AdsController* ads = nullptr;
  // The callbacks capture the fixture, so these counts add up over all requests of one test;
  // Request does not reset them.
  int rewards = 0, closes = 0, notLoaded = 0;
  // Marks a video as loaded, requests it and insists that the request is accepted. A test that
  // wants the refused path must call ShowVideoReward itself.
  void Request(const std::string& placement = "get_more_hint") {
    mediation->SetReady(AdFormat::Rewarded, ads->RewardedAdUnitId, true);
    ASSERT_TRUE(ads->ShowVideoReward([this] { ++rewards; }, [this] { ++notLoaded; }, [this] { ++closes; },
                                     placement, "3"));
    // Removes the events of the request, so a test lists only what the later SDK reports add.
    analytics->Clear();
  }
  void SetUp() override {
    ServicesTest::SetUp();
    ads = MakeAds();
    plv::AnalyticsController::SetFirebaseInitialized(true);
  }
};

// The normal sequence: the reward report runs the reward action, and the close report runs the
// close action and starts one new load.
TEST_F(Rewarded, RewardBeforeCloseGrantsOnceAndLoadsTheNext) {
  Request();
  // Loads are compared with a count taken here, since earlier steps may already have asked for
  // some.
  int loadsBefore = mediation->Count("Load REWARDED");
  mediation->Displayed(AdFormat::Rewarded, ads->RewardedAdUnitId);
  mediation->Reward(AdFormat::Rewarded, ads->RewardedAdUnitId);
  EXPECT_EQ(rewards, 1);
  // The showing flag falls with the reward, before the close is reported.
  EXPECT_FALSE(ads->isShowingAds);
  mediation->Close(AdFormat::Rewarded, ads->RewardedAdUnitId);
  mediation->Reward(AdFormat::Rewarded, ads->RewardedAdUnitId);  // a report after the close grants nothing
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(notLoaded, 0);
  EXPECT_EQ(mediation->Count("Load REWARDED"), loadsBefore + 1);
  // Each reward report names the placement, the late one too.
  EXPECT_EQ(Events(*analytics), (std::vector<std::string>{"get_more_hint(placement=get_more_hint)",
                                                          "get_more_hint(placement=get_more_hint)"}));
}

// A close that comes first ends the request: the close action runs, and the reward action is gone
// when the late report arrives.
TEST_F(Rewarded, EarlyCloseGrantsNothingEvenIfTheRewardArrivesLate) {
  Request();
  mediation->Close(AdFormat::Rewarded, ads->RewardedAdUnitId);
  EXPECT_FALSE(ads->isShowingAds);  // nothing stays "showing" after an early close
  mediation->Reward(AdFormat::Rewarded, ads->RewardedAdUnitId);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 1);
  // The next request stores fresh actions and is granted on its own reward.
  Request("skip_level");
  mediation->Reward(AdFormat::Rewarded, ads->RewardedAdUnitId);
  EXPECT_EQ(rewards, 1);
}

// After a display failure not even the not-loaded action runs, so the caller hears nothing through
// its callbacks. The controller only resets its flags and asks for another video.
TEST_F(Rewarded, DisplayFailureClearsThePendingRequestAndReloads) {
  Request();
  int loadsBefore = mediation->Count("Load REWARDED");
  mediation->FailDisplay(AdFormat::Rewarded, ads->RewardedAdUnitId, -23);
  EXPECT_FALSE(ads->isShowingAds);
  EXPECT_FALSE(ads->isVideoDone);
  EXPECT_EQ(mediation->Count("Load REWARDED"), loadsBefore + 1);
  // A stray reward or close of the failed video runs none of the request's actions.
  mediation->Reward(AdFormat::Rewarded, ads->RewardedAdUnitId);
  mediation->Close(AdFormat::Rewarded, ads->RewardedAdUnitId);
  // One sum covers all three counters, because they only ever go up.
  EXPECT_EQ(rewards + closes + notLoaded, 0);
}

// A click sets isVideoDone and a displayed report clears it again. Only the click sends an event;
// the display is seen in the log alone.
TEST_F(Rewarded, ClickAndDisplayedTrackTheVideoDoneFlag) {
  Request("watch_ads_shop");
  eng::LogCapture log;
  mediation->Click(AdFormat::Rewarded, ads->RewardedAdUnitId);
  EXPECT_TRUE(ads->isVideoDone);
  mediation->Displayed(AdFormat::Rewarded, ads->RewardedAdUnitId);
  EXPECT_TRUE(log.Contains("Rewarded ad displayed True"));
  EXPECT_FALSE(ads->isVideoDone);
  EXPECT_EQ(Events(*analytics), (std::vector<std::string>{"ads_reward_click(placement=watch_ads_shop)"}));
}

TEST_F(Rewarded, LoadFailureRetriesAfterFifteenSecondsAndReportsOnlyAfterARequest) {
  eng::LogCapture log;
  int loads = mediation->Count("Load REWARDED");
  mediation->FailLoad(AdFormat::Rewarded, ads->RewardedAdUnitId, 204);
  EXPECT_TRUE(log.Contains("Rewarded ad failed to load with error code: 204"));
  EXPECT_TRUE(Events(*analytics).empty());  // no request yet: no placement to report
  // The two steps stand on either side of the fifteen seconds: at 14.5 no new load has been made,
  // at 15.5 exactly one has.
  world->StepSeconds(14.5);
  EXPECT_EQ(mediation->Count("Load REWARDED"), loads);
  world->StepSeconds(1);
  EXPECT_EQ(mediation->Count("Load REWARDED"), loads + 1);

  reach->reachable = true;
  // Even a request that shows nothing leaves its placement behind, and the load failure below
  // reports it as time_out.
  ads->ShowVideoReward([] {}, [] {}, nullptr, "time_out", "2");  // nothing loaded
  analytics->Clear();
  mediation->FailLoad(AdFormat::Rewarded, ads->RewardedAdUnitId, 3);
  EXPECT_EQ(Events(*analytics), (std::vector<std::string>{"ads_reward_fail(placement=time_out,errormsg=3)"}));
}

// Being offline must not overwrite the stored placement: the first request stores get_more_hint,
// and the offline skip_level request leaves it there.
TEST_F(Rewarded, OfflineRequestKeepsTheLatestOnlinePlacement) {
  ads->ShowVideoReward([] {}, [] {}, nullptr, "get_more_hint", "1");
  reach->reachable = false;
  ads->ShowVideoReward([] {}, [] {}, nullptr, "skip_level", "1");
  EXPECT_EQ(ads->actionWatchVideo.value_or(""), "get_more_hint");
}

TEST_F(Rewarded, RevenueGoesToAnalyticsAndAttribution) {
  eng::sdk::AdRevenue r;
  r.networkName = "SimulatedExchange";
  r.adUnitId = ads->RewardedAdUnitId;
  r.format = "REWARDED";
  // Amounts appear in the event text with a leading # and six decimals, so 0.0125 is expected as
  // #0.012500. The currency is not set here, yet the events carry USD.
  r.revenue = 0.0125;
  mediation->Pay(AdFormat::Rewarded, ads->RewardedAdUnitId, r);
  std::string params = "(ad_source=SimulatedExchange,ad_unit_name=" + ads->RewardedAdUnitId +
                       ",ad_format=REWARDED,value=#0.012500,currency=USD)";
  EXPECT_EQ(Events(*analytics),
            (std::vector<std::string>{"ad_revenue_sdk" + params, "ad_impression" + params}));
  auto reports = attribution->Records();
  // Stops the test if there is no report, since the next lines index into the first one.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(svctest::ValueText(reports[0].parameters[0]), "Max");
  EXPECT_EQ(svctest::ValueText(reports[0].parameters[1]), "#3.000000");
}

TEST_F(Rewarded, NoSdkCallBeforeTheMediationSdkIsReady) {
  // A fresh script replaces the one the fixture has used. The member is reassigned as well, so the
  // checks below read the calls of the new script.
  mediation = std::make_shared<eng::sdk::ScriptedAdSdk>();
  eng::sdk::Sdks::SetMediation(mediation);
  auto* object = eng::GameObject::Create("Late");
  object->AddComponent<plv::GameConfig>();
  plv::AdsController::ResetForTests();
  auto* late = object->AddComponent<plv::AdsController>();
  late->Init();  // neither SDK has answered yet
  // Forgets whatever Init asked of the SDK, so the empty list at the end speaks of the request
  // alone.
  mediation->calls.clear();
  int notLoaded = 0;
  EXPECT_FALSE(late->ShowVideoReward([] {}, [&] { ++notLoaded; }, nullptr, "get_more_time", "0"));
  EXPECT_EQ(notLoaded, 1);
  EXPECT_TRUE(mediation->calls.empty());
}

}  // namespace
