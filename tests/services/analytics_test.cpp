// Analytics and attribution: nothing before readiness (except the deferred calls), parameters
// in order with their text forms, the revenue fan-out whose halves fail independently, user
// properties at quit, the attribution start.
#include <gtest/gtest.h>

#include "core/use_profile.h"
#include "services_fixture.h"

using plv::AnalyticsController;
using plv::MediationType;
using svctest::Events;

namespace {

// Calls the static loggers of the analytics controller and reads back what the recording analytics
// and attribution doubles received. A readiness flag gates the analytics side: before it is set,
// ordinary loggers drop their events and the deferred call keeps its event for later. Attribution
// does not wait for that flag. Events are compared as text in sending order, so both the order of
// calls and the order of parameters matter.
class Analytics : public svctest::ServicesTest {};

// Of the three early calls only LogEventFirebase is kept, and it is sent when readiness arrives.
// The level start and the user properties are lost for good, not queued.
TEST_F(Analytics, DroppedBeforeReadinessExceptDeferredCalls) {
  AnalyticsController::LogStartLevel(1);
  AnalyticsController::LogEventFirebase("early", {eng::sdk::Parameter("a", "1")});
  AnalyticsController::SetUserProperties();
  EXPECT_TRUE(analytics->Records().empty());
  AnalyticsController::SetFirebaseInitialized(true);
  EXPECT_EQ(Events(*analytics), (std::vector<std::string>{"early(a=1)"}));
}

TEST_F(Analytics, LoggersSendTheirParametersInOrder) {
  AnalyticsController::SetFirebaseInitialized(true);
  AnalyticsController::LogStartLevel(12);
  AnalyticsController::LogLevelEnd(12, 95, false);
  AnalyticsController::LogLevelEnd(12, 40, true);
  // One call gives two events: watch_video_game, then an event named after the placement.
  AnalyticsController::LogWatchVideo("skip_level", true, false, "12");
  AnalyticsController::LogInterLoad();
  // This overload takes topic and ID from the prefab path: Levels/Farm12.prefab gives topic=Farm
  // and ID=12.
  AnalyticsController::LogStartLevel("Levels/Farm12.prefab", true, 6);
  AnalyticsController::LogRequestVideoReward("");  // a missing placement drops the event
  // An absent placement drops the event just as an empty one does, so the expected list ends with
  // the level start above.
  AnalyticsController::LogVideoRewardLoadFail(std::nullopt, "204");
  EXPECT_EQ(Events(*analytics),
            (std::vector<std::string>{
                "level_start(level=12)",
                "level_end(level=12,play_time=95,success=False)",
                "level_end(level=12,play_time=40,success=True)",
                "watch_video_game(actionWatch=skip_level,has_ads=True,has_internet=False,level=12)",
                "skip_level(placement=skip_level)",
                "ad_inter_load()",
                "level_start(topic=Farm,ID=12,is_rotate=True,piece_count=6)",
            }));
}

TEST_F(Analytics, RevenueReachesAttributionEvenBeforeReadiness) {
  struct Case {
    MediationType type;
    const char* network;
    double code;
  };
  // The last case is an enum value without a name: 7 is reported as the text "7" with the code 12.
  // Clearing in each pass keeps the report count at one.
  for (const Case& c : {Case{MediationType::Admob, "Admob", 1}, Case{MediationType::Max, "Max", 3},
                        Case{static_cast<MediationType>(7), "7", 12}}) {
    attribution->Clear();
    AnalyticsController::LogAdsRevenue("admob", "inter", std::nullopt, 0.25, "EUR", c.type, true);
    auto reports = attribution->Records();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(svctest::ValueText(reports[0].parameters[0]), c.network);
    // Reading the variant as a double also checks its type, since std::get throws on any other
    // alternative.
    EXPECT_EQ(std::get<double>(reports[0].parameters[1].value), c.code);
    EXPECT_EQ(svctest::ValueText(reports[0].parameters[4]) + svctest::ValueText(reports[0].parameters[5]) +
                  svctest::ValueText(reports[0].parameters[6]),
              "interadmob");  // ad_unit, ad_type (missing: empty), placement = the source
  }
  // Revenue sent too early is not deferred on the analytics side. After readiness the list holds
  // just the three events of the second kind of call, none of the earlier EUR ones.
  EXPECT_TRUE(analytics->Records().empty());
  AnalyticsController::SetFirebaseInitialized(true);
  AnalyticsController::LogAdsRevenue("admob", "banner", "banner", 0.5, "USD", MediationType::Admob, true);
  std::string p = "(ad_source=admob,ad_unit_name=banner,ad_format=banner,value=#0.500000,currency=USD)";
  EXPECT_EQ(Events(*analytics),
            (std::vector<std::string>{"ad_revenue_sdk" + p, "ad_impression" + p, "sub_revenue" + p}));
}

TEST_F(Analytics, UserPropertiesAtQuitAndAttributionStart) {
  AnalyticsController::SetFirebaseInitialized(true);
  plv::UseProfile::SetCurrentLevel(5);
  plv::UseProfile::SetDaysPlayed(3);
  auto* object = eng::GameObject::Create("GameController");
  object->AddComponent<AnalyticsController>();
  object->AddComponent<plv::AppFlyerOrvane>();
  world->StepFrames(1);
  EXPECT_TRUE(attribution->started);
  EXPECT_EQ(analytics->Names("user_property"), std::vector<std::string>{"attribution_id"});
  // Destroying the object triggers the quit-time properties, after the attribution id that the
  // first frame has set.
  eng::DestroyImmediate(object);
  EXPECT_EQ(analytics->Names("user_property"),
            (std::vector<std::string>{"attribution_id", "retent_type", "days_played", "level"}));
  auto records = analytics->Records();
  // The level is written last, so the final record must carry the 5 stored above.
  EXPECT_EQ(svctest::ValueText(records.back().parameters[0]), "5");
}

}  // namespace
