// Remote configuration: the parsing rules as tables, typed reads before and after values
// arrive, the handler's copy into the run-time record with its bad values, the reader's own
// fetch result deciding the activation.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <type_traits>

#include "services_fixture.h"
#include "support/case_names.h"

using plv::RemoteConfigController;
namespace RV = plv::RemoteValues;

namespace {

// Tests remote configuration from the text parsers up to the readers and the handler that fills
// the game's configuration. A reader answers only for keys in its own set, so a value held by the
// service stays hidden until ReloadFirebaseKeys or an activation has run. Fetch tests follow a
// fixed order: put values in the scripted service, start the fetch, finish it with a chosen
// outcome, then step frames so that the result is handled. The controller and the second reader
// keep separate static keys and flags, and failed reads fall back to the default or an empty
// record.
TEST(RemoteValues, ServiceBoolReading) {
  struct Case {
    const char* text;
    std::optional<bool> value;
  };
  for (const Case& c : {Case{"1", true},
                        {"TRUE", true},
                        {"t", true},
                        {"Yes", true},
                        {"y", true},
                        {"on", true},
                        {"0", false},
                        {"False", false},
                        {"F", false},
                        {"no", false},
                        {"N", false},
                        {"off", false},
                        {"", false},
                        {"maybe", std::nullopt},
                        {"2", std::nullopt},
                        {" yes", std::nullopt}})
    EXPECT_EQ(RV::ParseServiceBool(c.text), c.value) << c.text;
}

TEST(RemoteValues, FloatsReadTheSameInEveryLanguage) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  // Commas count only as proper thousands groups: 1,000.5 gives 1000.5, while 1,00 has a short
  // group and ,100 has no digits before the comma. Outer spaces are trimmed. A number too large
  // for a float, such as 1e999, is refused and does not become infinity.
  for (const Case& c : {Case{"7.5", 7.5f},
                        {"-2", -2.f},
                        {"+3.25", 3.25f},
                        {"1e3", 1000.f},
                        {"2.5E-1", 0.25f},
                        {"1,000.5", 1000.5f},
                        {"12,345,678", 12345678.f},
                        {" 75 ", 75.f},
                        {".5", 0.5f},
                        // A decimal comma is refused, never read as 75.
                        {"7,5", std::nullopt},
                        {"1,00", std::nullopt},
                        {",100", std::nullopt},
                        {"NaN", std::nullopt},
                        {"inf", std::nullopt},
                        {"1e999", std::nullopt},
                        {"", std::nullopt},
                        {"abc", std::nullopt},
                        {"1.2.3", std::nullopt},
                        {"5s", std::nullopt}}) {
    auto got = RV::ParseInvariantFloat(c.text);
    // Both sides must agree on having a value before either is dereferenced; a row expecting
    // nothing ends with this check.
    ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
    if (got) {
      EXPECT_FLOAT_EQ(*got, *c.value) << c.text;
    }
  }
}

TEST(RemoteValues, WholeNumbersAndBooleanTexts) {
  std::string error;
  struct IntCase {
    const char* text;
    std::optional<int> value;
  };
  // Spaces around the number and a plus sign are accepted, but thousands groups are refused here,
  // unlike in the float reading. 99999999999 does not fit an int and gives nothing, not a clipped
  // value.
  for (const IntCase& c : {IntCase{"4", 4},
                           {" -12 ", -12},
                           {"+7", 7},
                           {"45.5", std::nullopt},
                           {"", std::nullopt},
                           {"1,000", std::nullopt},
                           {"99999999999", std::nullopt},
                           {"-", std::nullopt}})
    EXPECT_EQ(RV::ParseInt(c.text, error), c.value) << c.text;
  struct BoolCase {
    const char* text;
    std::optional<bool> value;
  };
  // Stricter than the service's own reading: only true and false count, in any of the tested
  // letter cases. "1" and "yes" give nothing here, though ParseServiceBool reads both as true.
  // Empty text also differs: nothing here, false there.
  for (const BoolCase& c : {BoolCase{"True", true},
                            {" false ", false},
                            {"TRUE", true},
                            {"1", std::nullopt},
                            {"yes", std::nullopt},
                            {"", std::nullopt}})
    EXPECT_EQ(RV::ParseBoolText(c.text), c.value) << c.text;
}

class RemoteConfig : public svctest::ServicesTest {};

TEST_F(RemoteConfig, ReadsAnswerDefaultsUntilKeysAreKnown) {
  // The service holds these values from the start, but the reader has not learned the keys yet, so
  // the first reads below give their defaults.
  remote->active = {{"enable_mrec", "no"},
                    {"reload_banner_collapse_time", "7.5"},
                    {"interstitial_cool_down", "x"},
                    {"json", "{\"a\": 3}"}};
  eng::LogCapture log;
  EXPECT_TRUE(RemoteConfigController::GetBoolConfig("enable_mrec", true));
  EXPECT_EQ(RemoteConfigController::GetIntConfig("interstitial_cool_down", 30), 30);
  EXPECT_TRUE(log.Contains("not contain key"));
  RemoteConfigController::ReloadFirebaseKeys();
  // The default is true, so false can only come from the service's "no".
  EXPECT_FALSE(RemoteConfigController::GetBoolConfig("enable_mrec", true));
  EXPECT_FLOAT_EQ(RemoteConfigController::GetFloatConfig("reload_banner_collapse_time", 75), 7.5f);
  // The same 30 as before, for another reason: the key is now known, but its text "x" is not a
  // number. The log line tells the two cases apart.
  EXPECT_EQ(RemoteConfigController::GetIntConfig("interstitial_cool_down", 30), 30);
  EXPECT_TRUE(log.Contains("firebase remote: loi: "));
  EXPECT_EQ(RemoteConfigController::GetStringConfig("missing", "d"), "d");
  std::map<std::string, int> parsed;
  EXPECT_TRUE(RemoteConfigController::GetJsonConfig("json", parsed, "Map"));
  EXPECT_EQ(parsed["a"], 3);
  // The record still holds a=3 from the good read, which is what makes the emptiness check below
  // meaningful.
  remote->active["json"] = "{broken";
  RemoteConfigController::ReloadFirebaseKeys();
  EXPECT_FALSE(RemoteConfigController::GetJsonConfig("json", parsed, "Map"));
  EXPECT_TRUE(log.Contains("GetJsonConfig Map , key json, exception: "));
  EXPECT_TRUE(parsed.empty()) << "a failed read leaves a default record, not the earlier value";
  // Filled again so that the read of an unknown key also has something to wipe.
  parsed["b"] = 1;
  EXPECT_FALSE(RemoteConfigController::GetJsonConfig("missing", parsed, "Map"));
  EXPECT_TRUE(parsed.empty());
}

// Carries five texts through a fetch and an activation into the config component. Each value is
// judged alone: one bad text keeps its own default and does not stop the others.
TEST_F(RemoteConfig, HandlerCopiesTheFiveValuesAndKeepsDefaultsForBadOnes) {
  auto* object = eng::GameObject::Create("GameController");
  auto* config = object->AddComponent<plv::GameConfig>();
  auto* handler = object->AddComponent<plv::RemoteConfigHandler>();
  // These go into the fetched set, not the active one, so the handler sees them only if it
  // activates the fetch.
  remote->fetched = {{"interstitial_cool_down", "45.5"},
                     {"open_ads_cool_down", " 12 "},
                     {"level_show_ads_break", "4"},
                     {"appOpenAdsEnable", "1"},
                     {"show_no_internet", "false"}};
  eng::LogCapture log;
  handler->GetDataAndActive();
  remote->FinishFetch(eng::sdk::TaskOutcome::Completed, eng::sdk::LastFetchStatus::Success);
  // Finishing the fetch is not enough; the handler takes up the result while frames run.
  world->StepFrames(3);
  ASSERT_TRUE(handler->isReady);
  EXPECT_EQ(config->coolDownInterAds, 30);  // 45.5 is not a whole number
  // The stricter cases pass through the same trimming: " 12 " arrives as 12.
  EXPECT_EQ(config->coolDownOpenAds, 12);
  EXPECT_EQ(config->levelShowAdsBreak, 4);
  EXPECT_TRUE(config->appOpenAdsEnable);  // "1" is not "True"
  // A proper boolean text does get through, which shows that the line above kept its default
  // because of the text "1" and not because booleans are skipped.
  EXPECT_FALSE(config->showNoInternet);
  EXPECT_TRUE(log.Contains("level_show_ads_inter = 4"));
  EXPECT_TRUE(log.Contains("interstitial_cool_down => 45.5"));
  // Its activation also taught the reader the keys.
  EXPECT_EQ(RemoteConfigController::GetIntConfig("level_show_ads_break", 2), 4);
}

// Both steps go wrong here, the fetch and the activation. The handler still becomes ready, with
// the cool-down left at its default of 30, so isReady means that the attempt is over, not that
// values arrived.
TEST_F(RemoteConfig, HandlerGoesOnAfterAFetchErrorAndSetsReady) {
  auto* object = eng::GameObject::Create("GameController");
  auto* config = object->AddComponent<plv::GameConfig>();
  auto* handler = object->AddComponent<plv::RemoteConfigHandler>();
  remote->activateFails = true;
  handler->GetDataAndActive();
  remote->FinishFetch(eng::sdk::TaskOutcome::Faulted, eng::sdk::LastFetchStatus::Failure);
  world->StepFrames(3);
  EXPECT_TRUE(handler->isReady);
  EXPECT_EQ(config->coolDownInterAds, 30);
}

struct FetchCase {
  const char* name;
  // The outcome of the reader's own fetch task, which is what decides the activation.
  eng::sdk::TaskOutcome own;
  // The status held by the service, which may disagree with the task's outcome.
  eng::sdk::LastFetchStatus serviceStatus;
  eng::sdk::FetchFailureReason reason;
  // Whether the fetched value can be read afterwards.
  bool activates;
  // A part of the log line that marks the branch taken.
  const char* line;
};
void PrintTo(const FetchCase& c, std::ostream* out) { *out << c.name; }

class ReaderFetch : public svctest::ServicesTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(ReaderFetch, OwnResultDecides) {
  const FetchCase& c = GetParam();
  remote->fetched = {{"enable_mrec", "off"}};
  eng::LogCapture log;
  bool done = false;
  // The callback copies its ok argument, and done must be true in every row, the faulted and
  // canceled ones too. So ok = true tells the caller that the fetch has ended, not that new values
  // are active.
  RemoteConfigController::FetchData([&](bool ok, const std::string&) { done = ok; });
  remote->FinishFetch(c.own, c.serviceStatus, c.reason);
  world->StepFrames(2);
  EXPECT_TRUE(done);
  EXPECT_TRUE(log.Contains(c.line)) << c.line;
  // The fetched "off" reads as false and the default is true, so a false answer means the value
  // was activated; hence the negation.
  EXPECT_EQ(!RemoteConfigController::GetBoolConfig("enable_mrec", true), c.activates);
  // The done flag is set after failures as well.
  EXPECT_TRUE(RemoteConfigController::isFetchDone);
}

// Success and ServiceStillPending share a completed task and differ only in the service's status.
// Both activate, with different log lines. The three rows without a completed task leave the old
// values in place.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderFetch,
    ::testing::Values(
        FetchCase{"Success", eng::sdk::TaskOutcome::Completed, eng::sdk::LastFetchStatus::Success,
                  eng::sdk::FetchFailureReason::Error, true,
                  "Remote data loaded and ready (last fetch time "},
        // The handler's fetch left the service's status pending: this fetch still activates.
        FetchCase{"ServiceStillPending", eng::sdk::TaskOutcome::Completed, eng::sdk::LastFetchStatus::Pending,
                  eng::sdk::FetchFailureReason::Error, true, "Fetch completed successfully!"},
        FetchCase{"Throttled", eng::sdk::TaskOutcome::Faulted, eng::sdk::LastFetchStatus::Failure,
                  eng::sdk::FetchFailureReason::Throttled, false, "Fetch throttled until "},
        FetchCase{"Error", eng::sdk::TaskOutcome::Faulted, eng::sdk::LastFetchStatus::Failure,
                  eng::sdk::FetchFailureReason::Error, false, "Fetch failed for unknown reason"},
        FetchCase{"Canceled", eng::sdk::TaskOutcome::Canceled, eng::sdk::LastFetchStatus::Failure,
                  eng::sdk::FetchFailureReason::Invalid, false, "Fetch canceled."}),
    [](const auto& info) { return std::string(info.param.name); });

// The second call must be silent, so the initialization can be requested from more than one place.
TEST_F(RemoteConfig, InitLogsOnce) {
  eng::LogCapture log;
  RemoteConfigController::RemoteConfigFirebaseInit();
  RemoteConfigController::RemoteConfigFirebaseInit();
  int lines = 0;
  // Each comparison adds 1 for a matching line and 0 for any other.
  for (auto& l : log.Lines()) lines += l.find("RemoteConfig configured and ready!") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// The second reader shares every read with the first; its integer reads are quiet, and its
// own key set and flags are separate from the controller's.
struct IntReadCase {
  const char* name;
  bool known;         // the key is in the reader's set
  const char* value;  // the service's text
  int want;
  const char* controllerLine;  // what the controller logs for the same read ("" for nothing)
};
void PrintTo(const IntReadCase& c, std::ostream* out) { *out << c.name; }

class OrvaneIntRead : public svctest::ServicesTest, public ::testing::WithParamInterface<IntReadCase> {};

// Asks both readers the same question and compares answer and log. When the key is not known,
// neither set is loaded: the service does hold "4" for it, yet both readers return the default 30.
TEST_P(OrvaneIntRead, AnswersLikeTheControllerWithoutLogging) {
  const IntReadCase& c = GetParam();
  remote->active = {{"cool", c.value}};
  if (c.known) {
    RemoteConfigController::ReloadFirebaseKeys();
    plv::OrvaneRemoteConfig::ReloadFirebaseKeys();
  }
  {
    // This capture lives in its own block, so the controller's read below starts with an empty
    // log.
    eng::LogCapture log;
    EXPECT_EQ(plv::OrvaneRemoteConfig::GetIntConfig("cool", 30), c.want);
    // The message is built only when the check fails, which is when there is a first line to show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  }
  eng::LogCapture log;
  EXPECT_EQ(RemoteConfigController::GetIntConfig("cool", 30), c.want);
  // Looks at the first character: an empty text means that the controller must stay silent too.
  if (*c.controllerLine) {
    EXPECT_TRUE(log.Contains(c.controllerLine)) << c.controllerLine;
  } else {
    EXPECT_TRUE(log.Lines().empty());
  }
}

// The whole number gives no log from either reader. Text that is no integer and a number beyond
// the int range share one controller message, while an unknown key has another.
INSTANTIATE_TEST_SUITE_P(
    Table, OrvaneIntRead,
    ::testing::Values(IntReadCase{"Whole", true, " -12 ", -12, ""},
                      IntReadCase{"NotAnInteger", true, "45.5", 30, "firebase remote: loi: "},
                      IntReadCase{"OutOfRange", true, "99999999999", 30, "firebase remote: loi: "},
                      IntReadCase{"KeyOutsideTheSet", false, "4", 30, "not contain key"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfig, OrvaneReaderHasItsOwnKeysAndFlags) {
  remote->active = {{"enable_mrec", "off"}, {"reload_banner_collapse_time", "7.5"}, {"name", "x"}};
  // Only the second reader learns the keys. The controller, asked for the same enable_mrec below,
  // still gives its default true although the service says "off".
  plv::OrvaneRemoteConfig::ReloadFirebaseKeys();
  EXPECT_FALSE(plv::OrvaneRemoteConfig::GetBoolConfig("enable_mrec", true));
  EXPECT_FLOAT_EQ(plv::OrvaneRemoteConfig::GetFloatConfig("reload_banner_collapse_time", 75), 7.5f);
  EXPECT_EQ(plv::OrvaneRemoteConfig::GetStringConfig("name", "d"), "x");
  EXPECT_TRUE(RemoteConfigController::firebaseRemoteKeys().empty()) << "the controller's keys are its own";
  EXPECT_TRUE(RemoteConfigController::GetBoolConfig("enable_mrec", true));

  eng::LogCapture log;
  plv::OrvaneRemoteConfig::RemoteConfigFirebaseInit();
  EXPECT_TRUE(plv::OrvaneRemoteConfig::isInit);
  EXPECT_TRUE(plv::OrvaneRemoteConfig::InitSuccess);
  // Initializing one reader must not mark the other, or the controller would take itself for ready
  // without its own setup.
  EXPECT_FALSE(RemoteConfigController::isInit);
  EXPECT_TRUE(log.Contains("RemoteConfig configured and ready!"));
}

// A completed fetch activates the values and also loads this reader's keys, so the read below
// needs no explicit reload.
TEST_F(RemoteConfig, OrvaneFetchActivatesWithoutADoneFlag) {
  remote->fetched = {{"enable_mrec", "off"}};
  eng::LogCapture log;
  bool done = false;
  plv::OrvaneRemoteConfig::FetchData([&](bool ok, const std::string&) { done = ok; });
  remote->FinishFetch(eng::sdk::TaskOutcome::Completed, eng::sdk::LastFetchStatus::Success,
                      eng::sdk::FetchFailureReason::Error);
  world->StepFrames(2);
  EXPECT_TRUE(done);
  EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time "));
  EXPECT_FALSE(plv::OrvaneRemoteConfig::GetBoolConfig("enable_mrec", true));
  EXPECT_FALSE(RemoteConfigController::isFetchDone)
      << "the controller's flag belongs to the controller's fetch";
}

// The JSON reads over the second value source: same text on error, and a reset record.
TEST_F(RemoteConfig, PlayfabJsonReadsFillOrReset) {
  using Read = bool (*)(const std::string&, std::map<std::string, int>&, const std::string&);
  struct Reader {
    const char* name;
    Read read;
  };
  // The three template functions are instantiated for the same map type and so share one
  // signature, which lets a single set of checks run over all of them.
  for (const Reader& r :
       {Reader{"Rocket", &RemoteConfigController::GetRocketJsonConfig<std::map<std::string, int>>},
        Reader{"Playfab", &RemoteConfigController::PlayfabJsonConfig<std::map<std::string, int>>},
        Reader{"OrvanePlayfab", &plv::OrvaneRemoteConfig::PlayfabJsonConfig<std::map<std::string, int>>}}) {
    SCOPED_TRACE(r.name);
    // Stored afresh in each pass: one good text, one that does not parse and one that is present
    // but empty. The key "missing" is left out on purpose.
    RemoteConfigController::playfabConfig() = {{"json", "{\"a\": 3}"}, {"broken", "{oops"}, {"empty", ""}};
    // The second reader has its own map, so the same contents are copied into it.
    plv::OrvaneRemoteConfig::playfabConfig() = RemoteConfigController::playfabConfig();
    // The service holds the same key: these reads must not look there.
    remote->active = {{"missing", "{\"z\": 1}"}};
    // Makes "missing" a known key of the controller. A read that wrongly asked the service would
    // then return true with z=1 and fail the last checks.
    RemoteConfigController::ReloadFirebaseKeys();
    std::map<std::string, int> parsed;
    EXPECT_TRUE(r.read("json", parsed, "Map"));
    EXPECT_EQ(parsed["a"], 3);
    eng::LogCapture log;
    // The record enters with a=3, so it can only be empty afterwards if the failed read reset it.
    EXPECT_FALSE(r.read("broken", parsed, "Map"));
    EXPECT_TRUE(log.Contains("GetJsonConfig Map , key broken, exception: "));
    EXPECT_TRUE(parsed.empty());
    for (const char* key : {"empty", "missing"}) {
      // Put back for each key, since the previous failed read has emptied the record. An empty
      // text and an absent key must behave alike: false and an empty record.
      parsed["b"] = 1;
      EXPECT_FALSE(r.read(key, parsed, "Map")) << key;
      EXPECT_TRUE(parsed.empty()) << key;
    }
  }
  // Checked at compile time: neither type has any data members.
  static_assert(std::is_empty_v<plv::ReloadConfig> && std::is_empty_v<plv::ReloadPlayfabConfig>);
}

}  // namespace
