// Consent and the online-services start-up against the scriptable SDKs on a stepped clock:
// the consent outcomes, the start-up chain online at once, online later, offline past the
// limit, a dependency failure, a fetch that never ends.
#include <gtest/gtest.h>

#include <ostream>

#include "core/use_profile.h"
#include "platform/sdk/consent_form.h"
#include "services/game_services.h"
#include "services_fixture.h"
#include "support/case_names.h"

using eng::sdk::ConsentError;
using eng::sdk::ConsentStatus;
using plv::GameServices;
using plv::OrvaneUMP;

namespace {

// What the consent service does after the request: one script of answers per value. None leaves it
// silent, which serves the rows decided without it and the row that runs into the time limit.
enum class Step { None, UpdateError, Status, FormLoadError, FormAccepted, FormDeclined, FormError };

// One row: the state before the request, the script to play, then the expected answer and whether
// a choice is stored afterwards. The test dereferences `answer`, so a row has to give it a value.
struct ConsentCase {
  const char* name;
  bool storedChoice, online;
  ConsentStatus status;
  Step step;
  std::optional<bool> answer;  // empty: no answer yet
  bool storedAfter;
};
// GoogleTest finds this by argument-dependent lookup and shows the row's name in a failure instead
// of its raw bytes.
void PrintTo(const ConsentCase& c, std::ostream* out) { *out << c.name; }

class ConsentOutcomes : public svctest::ServicesTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentOutcomes, AnswerOnceAndStoreTheChoice) {
  const ConsentCase& c = GetParam();
  // An earlier run's choice has two halves, the key in the store and the consent the SDK itself
  // remembers; both are set before the request.
  if (c.storedChoice) {
    eng::Store::Get().SetInt("is_choose_cmp", 1);
    consent->given = true;
  }
  reach->reachable = c.online;
  consent->status = c.status;
  // A list rather than a single bool, so a callback that runs twice is noticed.
  std::vector<bool> answers;
  OrvaneUMP::ShowConsentForm([&](bool flag) { answers.push_back(flag); });
  switch (c.step) {
    case Step::UpdateError: consent->Answer(ConsentError{1, "no service"}); break;
    case Step::Status: consent->Answer(); break;
    case Step::FormLoadError:
      // The first Answer ends the status update, the second ends the loading of the form, here
      // with an error.
      consent->Answer();
      consent->Answer(ConsentError{2, "no form"});
      break;
    case Step::FormAccepted:
    case Step::FormDeclined:
      consent->Answer();
      consent->Answer();  // the form loaded
      consent->Dismiss(c.step == Step::FormAccepted);
      break;
    case Step::FormError:
      consent->Answer();
      consent->Answer();
      // The form reports acceptance together with an error. The error wins: the row expects false
      // and no stored choice.
      consent->Dismiss(true, ConsentError{3, "dismissed with an error"});
      break;
    case Step::None: break;
  }
  world->StepSeconds(11);  // past the time limit: a late second answer would show here
  // Fatal on purpose: with no answer, answers[0] below would read past the end.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], *c.answer);
  // This tells whether a choice was made, not which one. FormDeclined answers false yet is stored;
  // NotRequired answers true and stores nothing, as the player chose nothing.
  EXPECT_EQ(OrvaneUMP::IsChooseCMP(), c.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsentOutcomes,
    ::testing::Values(
        ConsentCase{"StoredChoice", true, true, ConsentStatus::Obtained, Step::None, true, true},
        // Offline nothing can be asked, so nothing is assumed.
        ConsentCase{"Offline", false, false, ConsentStatus::Unknown, Step::None, false, false},
        ConsentCase{"UpdateFailed", false, true, ConsentStatus::Unknown, Step::UpdateError, false, false},
        ConsentCase{"NotRequired", false, true, ConsentStatus::NotRequired, Step::Status, true, false},
        ConsentCase{"StatusUnknown", false, true, ConsentStatus::Unknown, Step::Status, false, false},
        ConsentCase{"FormLoadFailed", false, true, ConsentStatus::Required, Step::FormLoadError, false,
                    false},
        ConsentCase{"FormAccepted", false, true, ConsentStatus::Required, Step::FormAccepted, true, true},
        ConsentCase{"FormDeclined", false, true, ConsentStatus::Required, Step::FormDeclined, false, true},
        ConsentCase{"FormError", false, true, ConsentStatus::Required, Step::FormError, false, false},
        // The service never answers: false at the time limit, once.
        ConsentCase{"NoAnswer", false, true, ConsentStatus::Required, Step::None, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

class ConsentForm : public svctest::ServicesTest {};

// The limit covers the waiting for the service, not the player's reading. 30 s is far beyond the
// 11 s that the table above takes as past the limit, and still no answer may come until the form
// is dismissed.
TEST_F(ConsentForm, OnScreenIsNotCutByTheTimeLimit) {
  consent->status = ConsentStatus::Required;
  std::vector<bool> answers;
  OrvaneUMP::ShowConsentForm([&](bool flag) { answers.push_back(flag); });
  consent->Answer();
  consent->Answer();  // loaded; ShowForm now waits for the player
  world->StepSeconds(30);
  EXPECT_TRUE(answers.empty());
  consent->Dismiss(true);
  EXPECT_EQ(answers, std::vector<bool>{true});
}

// Before its first answer the device's reachability is unknown: the decision waits for the
// answer (within the request's time limit) instead of taking it for offline or online.
struct WaitCase {
  const char* name;
  std::optional<bool> later;  // the answer that comes after 2 s (none: it never comes)
  bool asked;                 // the consent service is asked
  std::optional<bool> answer;
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class ConsentWaitsForReachability : public svctest::ServicesTest,
                                    public ::testing::WithParamInterface<WaitCase> {};

TEST_P(ConsentWaitsForReachability, DecidesOnTheFirstAnswer) {
  const WaitCase& c = GetParam();
  eng::LogCapture log;
  reach->known = false;
  // With NotRequired, one Answer settles the request as true and no form is involved, so the
  // result depends on reachability alone.
  consent->status = ConsentStatus::NotRequired;
  std::vector<bool> answers;
  OrvaneUMP::ShowConsentForm([&](bool flag) { answers.push_back(flag); });
  world->StepSeconds(2);
  EXPECT_TRUE(answers.empty()) << "decided before reachability answered";
  // The service must not have been asked either, as the device may turn out to be offline.
  EXPECT_FALSE(consent->Waiting());
  // This tests whether a value is present, not the value: the Offline row holds false and still
  // enters, while NoAnswer leaves reachability unknown.
  if (c.later) {
    reach->reachable = *c.later;
    reach->known = true;
  }
  // Two frames are enough for the waiting request to notice the answer; it does not need a whole
  // one-second tick.
  world->StepFrames(2);
  EXPECT_EQ(consent->Waiting(), c.asked);
  if (consent->Waiting()) consent->Answer();
  // Together with the 2 s above this makes 11 s since the request, so NoAnswer has met its limit
  // and a second callback in the other rows would have shown.
  world->StepSeconds(9);  // past the time limit
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], *c.answer);
  // The time-out line belongs to the NoAnswer row; Offline did get an answer, so its false must
  // not be logged as a missing one.
  EXPECT_EQ(log.Contains("reachability did not answer in time"), !c.later);
}

INSTANTIATE_TEST_SUITE_P(Table, ConsentWaitsForReachability,
                         ::testing::Values(WaitCase{"Online", true, true, true},
                                           WaitCase{"Offline", false, false, false},
                                           WaitCase{"NoAnswer", std::nullopt, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the start-up chain ----

class StartupChain : public svctest::ServicesTest {
 protected:
  // The base comes first, since it resets the statics and installs the twins. The handler has to
  // exist because the chain waits for it, and holdCheck is set before Init so that the dependency
  // check stays open until a test calls AnswerCheck.
  void SetUp() override {
    ServicesTest::SetUp();
    auto* object = eng::GameObject::Create("GameController");
    object->AddComponent<plv::GameConfig>();
    object->AddComponent<plv::RemoteConfigHandler>();
    analytics->holdCheck = true;
    starter.Init();
  }
  void TearDown() override {
    // The chain is stopped before the base removes the world and the twins; `starter` is a member
    // and lives on past TearDown.
    starter.Stop();
    ServicesTest::TearDown();
  }
  GameServices starter;
};

TEST_F(StartupChain, OnlineAtOnceStartsAtTheFirstTickAndCompletes) {
  world->StepSeconds(0.9);
  EXPECT_FALSE(analytics->pendingCheck) << "no check before the first one-second tick";
  // 0.9 + 0.2 = 1.1 s, just past the first tick.
  world->StepSeconds(0.2);
  ASSERT_TRUE(analytics->pendingCheck);
  EXPECT_EQ(starter.State(), GameServices::ChainState::Checking);
  // No frame is stepped between this answer and the checks below: analytics, the remote
  // configuration and both fetches start within the call.
  analytics->AnswerCheck(eng::sdk::DependencyStatus::Available);
  EXPECT_TRUE(plv::AnalyticsController::firebaseInitialized());
  EXPECT_TRUE(plv::RemoteConfigController::isInit);
  // The handler's fetch (no cache) and the reader's (6 hours) both went out.
  EXPECT_EQ(remote->calls, (std::vector<std::string>{"Fetch 0", "Fetch 21600"}));
  // The values arrive as text. "45" has to become the number 45, and "no" has to read as false;
  // the default passed below is true, so a value that was ignored would show.
  remote->fetched = {{"interstitial_cool_down", "45"}, {"enable_mrec", "no"}};
  remote->FinishFetch(eng::sdk::TaskOutcome::Completed, eng::sdk::LastFetchStatus::Success);  // handler's
  remote->FinishFetch(eng::sdk::TaskOutcome::Completed, eng::sdk::LastFetchStatus::Success);  // reader's
  world->StepFrames(3);
  EXPECT_EQ(starter.State(), GameServices::ChainState::Completed);
  EXPECT_TRUE(GameServices::FetchFirebaseSubject().Completed());
  EXPECT_EQ(plv::GameConfig::Instance()->coolDownInterAds, 45);
  EXPECT_FALSE(plv::RemoteConfigController::GetBoolConfig("enable_mrec", true));
}

TEST_F(StartupChain, OnlineAfterTwentySecondsStartsThen) {
  reach->reachable = false;
  world->StepSeconds(20);
  EXPECT_FALSE(analytics->pendingCheck);
  reach->reachable = true;
  // 1.1 s is sure to hold one more tick, wherever the last one fell.
  world->StepSeconds(1.1);
  EXPECT_TRUE(analytics->pendingCheck);
  // The watch saw false, then true.
  EXPECT_EQ(GameServices::InternetSubject().Last(), std::optional<bool>(true));
}

TEST_F(StartupChain, WaitsWhileReachabilityIsUnknown) {
  reach->known = false;
  // Three ticks pass, and none of them may take unknown for online or offline.
  world->StepSeconds(3.1);
  EXPECT_FALSE(analytics->pendingCheck) << "started on an unknown reachability";
  EXPECT_FALSE(GameServices::InternetSubject().Last().has_value()) << "unknown is not an answer to watch";
  reach->known = true;
  world->StepSeconds(1);
  EXPECT_TRUE(analytics->pendingCheck);
  EXPECT_EQ(GameServices::InternetSubject().Last(), std::optional<bool>(true));
}

// One second past the chain's 60 s limit. TimedOut is final for this run: the five further ticks
// with the network back must not send the check.
TEST_F(StartupChain, OfflineForSixtyOneSecondsNeverStartsInThisRun) {
  eng::LogCapture log;
  reach->reachable = false;
  world->StepSeconds(61);
  EXPECT_EQ(starter.State(), GameServices::ChainState::TimedOut);
  EXPECT_TRUE(log.Contains("Check Firebase dependencies: The operation has timed out."));
  reach->reachable = true;
  world->StepSeconds(5);
  EXPECT_FALSE(analytics->pendingCheck);
  EXPECT_FALSE(plv::AnalyticsController::firebaseInitialized());
}

TEST_F(StartupChain, DependencyFailureLogsBothLinesAndKeepsAnalyticsOff) {
  eng::LogCapture log;
  world->StepSeconds(1.1);
  analytics->AnswerCheck(eng::sdk::DependencyStatus::UnavailableMissing);
  EXPECT_EQ(starter.State(), GameServices::ChainState::Failed);
  EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
  // The failure is logged by itself and then again behind the chain's own prefix, so the second
  // line contains the first; this check is the one that proves the prefixed line.
  EXPECT_TRUE(log.Contains(
      "Check Firebase dependencies: Could not resolve all Firebase dependencies: UnavailableMissing"));
  EXPECT_FALSE(plv::AnalyticsController::firebaseInitialized());
  // With the dependencies missing, an event is dropped rather than kept for later: the recorder
  // stays empty.
  plv::AnalyticsController::LogStartLevel(1);
  EXPECT_TRUE(analytics->Records().empty());
}

// The limit spans the whole chain, fetches included. The check is answered at 1.1 s and the
// fetches stay open, so 60 s later the state is TimedOut although the services themselves have
// started.
TEST_F(StartupChain, FetchThatNeverEndsTimesOutAndItsLateEndIsIgnored) {
  world->StepSeconds(1.1);
  analytics->AnswerCheck(eng::sdk::DependencyStatus::Available);
  world->StepSeconds(60);
  EXPECT_EQ(starter.State(), GameServices::ChainState::TimedOut);
  EXPECT_TRUE(plv::AnalyticsController::firebaseInitialized());  // the services stay started
  // Both open fetches now end with success. Neither may turn TimedOut into Completed or complete
  // the subject, which would tell its watchers of a start-up already given up.
  remote->FinishFetch(eng::sdk::TaskOutcome::Completed, eng::sdk::LastFetchStatus::Success);
  remote->FinishFetch(eng::sdk::TaskOutcome::Completed, eng::sdk::LastFetchStatus::Success);
  world->StepFrames(3);
  EXPECT_EQ(starter.State(), GameServices::ChainState::TimedOut);
  EXPECT_FALSE(GameServices::FetchFirebaseSubject().Completed());
}

TEST_F(StartupChain, WaitsForTheRemoteConfigurationHandler) {
  // SetUp has already started a chain with a handler in place, so the chain is stopped and the
  // handler removed before a second Init.
  starter.Stop();
  eng::Destroy(plv::RemoteConfigHandler::Instance());
  // A frame passes so that the destroyed handler is gone before the chain starts looking for one.
  world->StepFrames(1);
  starter.Init();
  world->StepSeconds(3);
  EXPECT_FALSE(analytics->pendingCheck);
  // A handler on another object, added after Init, is enough: a later tick finds it and sends the
  // check.
  eng::GameObject::Create("Late")->AddComponent<plv::RemoteConfigHandler>();
  world->StepSeconds(1.1);
  EXPECT_TRUE(analytics->pendingCheck);
}

}  // namespace
