// Shared pieces of the online-services tests: a headless world with the scriptable SDK twins
// installed, analytics recorded in memory, and helpers to read what was sent.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_config.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/sdk/dispatch.h"
#include "platform/sdk/sdks.h"
#include "platform/store.h"
#include "services/ads_controller.h"
#include "services/analytics_controller.h"
#include "services/remote_config_controller.h"
#include "support/test_world.h"

namespace svctest {

// The text of one parameter value (numbers as the JSON writer would show them).
inline std::string ValueText(const eng::sdk::Parameter& p) {
  // A string comes back as it is. A number gets a "#" and six decimals from std::to_string, so 45
  // reads "#45.000000" and can't be mistaken for the string "45".
  if (auto* t = std::get_if<std::string>(&p.value)) return *t;
  return "#" + std::to_string(std::get<double>(p.value));
}

// "name(a=1,b=x)" for each event, in order: the tables compare against these.
inline std::vector<std::string> Events(const eng::sdk::RecordSink& sink) {
  std::vector<std::string> out;
  for (const auto& r : sink.Records()) {
    // Records of another kind are passed over, so the tables don't have to list them.
    if (r.kind != "event") continue;
    std::string s = r.name + "(";
    // The comma goes before every parameter but the first; an event without parameters reads
    // "name()".
    for (size_t i = 0; i < r.parameters.size(); ++i)
      s += (i ? "," : "") + r.parameters[i].name + "=" + ValueText(r.parameters[i]);
    out.push_back(s + ")");
  }
  return out;
}

// The fixture and the Sdks registry hold the same twins: a test scripts or inspects a twin through
// the member, and the code under test reaches that object through Sdks. A derived fixture that
// overrides SetUp or TearDown has to call the one here.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<test::TestWorld>(test::Quiet());
    eng::Store::Install(eng::CreateMemoryStore());
    eng::sdk::ClearPending();
    mediation = std::make_shared<eng::sdk::ScriptedAdSdk>();
    network = std::make_shared<eng::sdk::ScriptedAdSdk>();
    analytics = std::make_shared<eng::sdk::RecordingAnalytics>();
    attribution = std::make_shared<eng::sdk::RecordingAttribution>();
    remote = std::make_shared<eng::sdk::ScriptedRemoteConfig>();
    consent = std::make_shared<eng::sdk::ScriptedConsentSdk>();
    reach = std::make_shared<eng::sdk::ScriptedReachability>();
    eng::sdk::Sdks::SetMediation(mediation);
    eng::sdk::Sdks::SetNetwork(network);
    eng::sdk::Sdks::SetAnalytics(analytics);
    eng::sdk::Sdks::SetAttribution(attribution);
    eng::sdk::Sdks::SetRemoteConfig(remote);
    eng::sdk::Sdks::SetConsent(consent);
    eng::sdk::Sdks::SetReachability(reach);
    // These controllers keep static state that outlives a test. It is cleared here as well as in
    // TearDown, so a test starts clean even after one that did not use this fixture.
    plv::AnalyticsController::ResetForTests();
    plv::RemoteConfigController::ResetForTests();
    plv::OrvaneRemoteConfig::ResetForTests();
    plv::AdsController::ResetForTests();
    plv::AppOpenAdManager::ResetForTests();
    clockNow = 1000;
    // The lambda reads the member at each call, so a test moves the advertisement clock by
    // assigning clockNow; stepping the world leaves it where it is.
    plv::AdsClock::SetForTests([this] { return clockNow; });
  }
  void TearDown() override {
    // The installed clock captures this fixture, so it is removed before the fixture goes; a later
    // call would read a destroyed object.
    plv::AdsClock::SetForTests(nullptr);
    // The world is torn down while the twins are still installed, so whatever its objects do on
    // their way out does not reach other SDKs.
    world.reset();
    eng::sdk::ClearPending();
    eng::sdk::Sdks::ResetAll();
    plv::AnalyticsController::ResetForTests();
    plv::RemoteConfigController::ResetForTests();
    plv::OrvaneRemoteConfig::ResetForTests();
    plv::AdsController::ResetForTests();
    plv::AppOpenAdManager::ResetForTests();
  }

  // The game controller's object with the run-time record and the advertisement controller,
  // both SDKs reported ready.
  plv::AdsController* MakeAds(bool startSdks = true) {
    auto* object = eng::GameObject::Create("GameController");
    object->AddComponent<plv::GameConfig>();
    auto* ads = object->AddComponent<plv::AdsController>();
    // With false, neither Init nor the ready reports happen, and the test drives the start itself.
    if (startSdks) {
      // Init precedes both ready reports, so the controller has begun its start when they arrive.
      ads->Init();
      mediation->FinishInit();
      network->FinishInit();
    }
    return ads;
  }

  std::unique_ptr<test::TestWorld> world;
  std::shared_ptr<eng::sdk::ScriptedAdSdk> mediation, network;
  std::shared_ptr<eng::sdk::RecordingAnalytics> analytics;
  std::shared_ptr<eng::sdk::RecordingAttribution> attribution;
  std::shared_ptr<eng::sdk::ScriptedRemoteConfig> remote;
  std::shared_ptr<eng::sdk::ScriptedConsentSdk> consent;
  std::shared_ptr<eng::sdk::ScriptedReachability> reach;
  double clockNow = 1000;
};

}  // namespace svctest
