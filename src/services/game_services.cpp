/*
 * Runs two asynchronous start-up flows: one settles whether consent may be assumed, the other
 * polls reachability and brings up analytics and remote configuration. Both number their attempts,
 * with the request's id and with generation, and callbacks carry the number they began with so
 * that a superseded attempt can be recognised. The consent flow delivers its result through
 * Answer. The starter moves from Waiting through Checking and Fetching to Completed, or ends in
 * Failed or TimedOut; Tick drives it from an engine hook that Init installs and Stop removes.
 */
#include "services/game_services.h"

#include <memory>

#include "core/game_controller.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/sdk/dispatch.h"
#include "platform/sdk/sdks.h"
#include "platform/store.h"
#include "platform/time.h"
#include "services/analytics_controller.h"
#include "services/remote_config_controller.h"

namespace plv {

// ---- consent ----

namespace {
// The single consent request, reused by each ShowConsentForm call. formOnScreen holds off the time
// limit, and waitingForReachability only selects which message the time limit logs.
struct ConsentRequest {
  int id = 0;
  bool answered = false;
  bool formOnScreen = false;
  bool waitingForReachability = false;
  std::function<void(bool)> callback;
};
ConsentRequest& Request() {
  static ConsentRequest request;
  return request;
}

// The first answer wins; later ones, or those of an older request, are ignored. answered is set
// before the callback runs, because the callback may start a new request in this same record and
// that one must stay unanswered.
void Answer(int id, bool value) {
  auto& r = Request();
  if (r.id != id || r.answered) return;
  r.answered = true;
  auto callback = r.callback;  // kept, as the wrapper keeps its pending callback
  if (callback) callback(value);
}
}  // namespace

bool OrvaneUMP::IsChooseCMP() { return eng::Store::Get().GetInt(IS_CHOOSE_CMP, 0) == 1; }

void OrvaneUMP::SetIsChooseCMP(bool value) {
  eng::Store::Get().SetInt(IS_CHOOSE_CMP, value ? 1 : 0);
  eng::Store::Get().Save();
}

namespace {
// The consent decision needs the device's reachability: while it has not answered yet, look
// again next frame (the time limit of the request still runs).
void DecideWhenReachabilityIsKnown(int id) {
  auto& r = Request();
  if (r.id != id || r.answered) return;
  switch (GameServices::InternetState()) {
    case eng::sdk::Reach::Unknown:
      r.waitingForReachability = true;
      eng::sdk::Later(0, [id] { DecideWhenReachabilityIsKnown(id); });
      return;
    case eng::sdk::Reach::NotReachable:
      // Nothing can be asked offline, so nothing may be assumed either; the next start asks.
      r.waitingForReachability = false;
      Answer(id, false);
      return;
    case eng::sdk::Reach::Reachable:
      r.waitingForReachability = false;
      eng::sdk::Sdks::Consent().RequestInfoUpdate(false, [id](std::optional<eng::sdk::ConsentError> error) {
        // OnConsentInfoUpdated takes its id from the current request, so a late reply to an older
        // one has to be stopped here.
        if (Request().id != id || Request().answered) return;
        OrvaneUMP::OnConsentInfoUpdated(std::move(error));
      });
      return;
  }
}
}  // namespace

void OrvaneUMP::ShowConsentForm(std::function<void(bool)> onConsentValidated) {
  auto& r = Request();
  // The new number cuts off the callbacks and the timer of an earlier request.
  int id = ++r.id;
  r.answered = false;
  r.formOnScreen = false;
  r.waitingForReachability = false;
  r.callback = std::move(onConsentValidated);
  auto& sdk = eng::sdk::Sdks::Consent();
  if (IsChooseCMP()) {
    // The form was completed on this device: its stored choice stands, without asking again.
    Answer(id, sdk.ConsentGiven());
    return;
  }
  // Armed before the decision below, so the limit also covers the wait for reachability. It fires
  // once: if the form is on screen at 10 seconds it does nothing, and the form's own callback
  // gives the answer later.
  eng::sdk::Later(kTimeLimitSeconds, [id] {
    auto& req = Request();
    if (req.id != id || req.answered || req.formOnScreen) return;
    if (req.waitingForReachability)
      eng::Log::Error(
          "MerlowUMP > the device's reachability did not answer in time; nothing is asked offline");
    else
      eng::Log::Error(
          "MerlowUMP > OnConsentInfoUpdated === Error: the consent service did not answer in time");
    Answer(id, false);
  });
  DecideWhenReachabilityIsKnown(id);
}

void OrvaneUMP::OnConsentInfoUpdated(std::optional<eng::sdk::ConsentError> consentError) {
  int id = Request().id;
  auto& sdk = eng::sdk::Sdks::Consent();
  if (consentError) {
    eng::Log::Error("MerlowUMP > OnConsentInfoUpdated === Error: " + consentError->message);
    Answer(id, false);
    return;
  }
  auto status = sdk.Status();
  if (status == eng::sdk::ConsentStatus::Required) {
    sdk.LoadForm([id](std::optional<eng::sdk::ConsentError> loadError) {
      if (Request().id != id || Request().answered) return;
      if (loadError) {
        eng::Log::Error("MerlowUMP > OnConsentInfoUpdated === ConsentForm load error: " + loadError->message);
        Answer(id, false);
        return;
      }
      // Set before ShowForm, so a form that reports back at once still leaves the flag false.
      Request().formOnScreen = true;
      eng::sdk::Sdks::Consent().ShowForm([id](std::optional<eng::sdk::ConsentError> showError) {
        if (Request().id == id) Request().formOnScreen = false;
        if (showError) {
          eng::Log::Error("MerlowUMP > OnConsentInfoUpdated === ConsentForm load error: " +
                          showError->message);
          Answer(id, false);
          return;
        }
        Answer(id, eng::sdk::Sdks::Consent().ConsentGiven());
        // Stored only after the form closed without an error, so after a failed load or show the
        // next request asks again.
        SetIsChooseCMP(true);
      });
    });
    return;
  }
  eng::Log::Info("MerlowUMP > OnConsentInfoUpdated === ConsentStatus: " +
                 eng::sdk::ConsentStatusName(status));
  // Only a service that says consent is not needed, or a choice the player made, counts.
  bool value = status == eng::sdk::ConsentStatus::NotRequired ||
               (status == eng::sdk::ConsentStatus::Obtained && sdk.ConsentGiven());
  Answer(id, value);
}

bool OrvaneUMP::RequirePrivacyOptionsForm() { return eng::sdk::Sdks::Consent().PrivacyOptionsRequired(); }

void OrvaneUMP::ShowPrivacyOptionsForm(std::function<void()> actionError) {
  eng::sdk::Sdks::Consent().ShowPrivacyOptionsForm(
      [actionError](std::optional<eng::sdk::ConsentError> error) {
        if (!error) return;
        eng::Log::Error("MerlowUMP > ShowPrivacyOptionsForm === Error: " + error->message);
        if (actionError) actionError();
      });
}

// ---- the starter ----

Stream<bool>& GameServices::InternetSubject() {
  static Stream<bool> stream;
  return stream;
}

Stream<bool>& GameServices::FetchFirebaseSubject() {
  static Stream<bool> stream;
  return stream;
}

bool GameServices::IntenetAvaiable() { return eng::sdk::Sdks::Reachability().Reachable(); }

eng::sdk::Reach GameServices::InternetState() { return eng::sdk::Sdks::Reachability().State(); }

// Raising generation makes pending dependency and fetch callbacks return without effect. Init
// calls this first, so there is never a second hook.
void GameServices::Stop() {
  if (hook) eng::Engine::RemoveHook(hook);
  hook = 0;
  ++generation;
}

void GameServices::Init() {
  Stop();
  // Reset also removes the listeners, so anyone interested must subscribe after Init.
  InternetSubject().Reset();
  FetchFirebaseSubject().Reset();
  lastReachable.reset();
  InternetState();  // the first check starts now, before the first scene asks for it
  startTime = eng::Time::unscaledTime();
  watchNext = chainNext = startTime + 1;
  state = ChainState::Waiting;
  hook = eng::Engine::AddHook(eng::Engine::Phase::BeforeUpdate, [this] { Tick(); });
}

void GameServices::Tick() {
  double now = eng::Time::unscaledTime();
  // A new boot in the same process restarts the clock: start over from there.
  if (now + 1e-9 < startTime) {
    // startTime also anchors the chain's 60-second limit, so a restarted clock grants it in full
    // again. With startTime at 100 and now at 0.5, the next checks fall at 1.5.
    startTime = now;
    watchNext = chainNext = now + 1;
  }
  if (now >= watchNext) {
    // Adding to the old mark keeps the beat tied to the start: a tick at 1.3 still sets the next
    // check to 2. After a stall the checks catch up, one per tick.
    watchNext += 1;
    // Only answers are watched: "unknown" before the first check is none.
    auto reach = InternetState();
    bool reachable = reach == eng::sdk::Reach::Reachable;
    // The first known answer is published even when it is false; after that only changes are.
    if (reach != eng::sdk::Reach::Unknown && (!lastReachable || *lastReachable != reachable)) {
      lastReachable = reachable;
      InternetSubject().OnNext(reachable);
    }
  }
  bool running =
      state == ChainState::Waiting || state == ChainState::Checking || state == ChainState::Fetching;
  // Tested before the chain may start, so a device that comes online after the limit starts
  // nothing until the next Init. The reachability watch above goes on.
  if (running && now - startTime >= kChainLimitSeconds) {
    state = ChainState::TimedOut;
    ++generation;  // what the chain waited for no longer counts
    eng::Log::Error("Check Firebase dependencies: The operation has timed out.");
    return;
  }
  if (state != ChainState::Waiting || now < chainNext) return;
  chainNext += 1;
  // The handler is a component of the first scene: the chain starts once it exists.
  // The chain starts at a tick that finds the device reachable, not one that does not know yet.
  if (InternetState() != eng::sdk::Reach::Reachable || !RemoteConfigHandler::Instance()) return;
  // Set before the call, so a callback that arrives at once can move the state on without being
  // overwritten.
  state = ChainState::Checking;
  int gen = generation;
  CheckAndFixDependenciesAsync([this, gen](bool available) {
    if (gen != generation) return;
    if (!available) {
      std::string text =
          "Could not resolve all Firebase dependencies: " + eng::sdk::DependencyStatusName(dependencyStatus);
      eng::Log::Error(text);
      Fail(text);
      return;
    }
    try {
      InitializeFirebase();
    } catch (const std::exception& e) {
      Fail(e.what());
      return;
    }
    state = ChainState::Fetching;
    RemoteConfigController::FetchData([this, gen](bool ok, const std::string& error) {
      if (gen != generation) return;
      if (!ok) {
        Fail(error);
        return;
      }
      state = ChainState::Completed;
      // The value must come before completion, because a completed stream ignores OnNext.
      FetchFirebaseSubject().OnNext(true);
      FetchFirebaseSubject().OnCompleted();
    });
  });
}

void GameServices::Fail(const std::string& message) {
  state = ChainState::Failed;
  ++generation;
  eng::Log::Error("Check Firebase dependencies: " + message);
}

void GameServices::CheckAndFixDependenciesAsync(std::function<void(bool)> done) {
  eng::sdk::Sdks::Analytics().CheckAndFixDependencies([this, done](eng::sdk::DependencyStatus status) {
    dependencyStatus = status;
    if (done) done(status == eng::sdk::DependencyStatus::Available);
  });
}

void GameServices::InitializeFirebase() {
  eng::sdk::Sdks::Analytics().SetMessagingHandlers(
      [this](const std::string& token) { OnTokenReceived(token); },
      [this](const std::string& message) { OnMessageReceived(message); });
  RemoteConfigController::RemoteConfigFirebaseInit();
  if (auto* handler = RemoteConfigHandler::Instance()) handler->GetDataAndActive();
  // Opens the loggers and sends the deferred LogEventFirebase calls. It stands before the user
  // properties because whatever goes through the analytics controller's Emit earlier is dropped.
  AnalyticsController::SetFirebaseInitialized(true);
  if (auto* controller = GameController::Instance()) controller->SetUserProperties();
}

void GameServices::OnTokenReceived(const std::string&) { SendToken = true; }

void GameServices::OnMessageReceived(const std::string&) { eng::Log::Error("Received a new message"); }

namespace {
std::shared_ptr<eng::Texture> LoadPicture(const std::string& name) {
  std::string file = eng::Resources::Resolve(name);
  if (file.empty()) {
    eng::Log::Error("GameServices: no picture \"" + name + "\"");
    return nullptr;
  }
  return eng::Texture::LoadFile(file);
}
}  // namespace

std::shared_ptr<eng::Texture> GameServices::defaultAvatar() {
  // Only a loaded picture is kept: after a nullptr the next call tries again, and a missing file
  // is logged again.
  if (!_defaultAvatar) _defaultAvatar = LoadPicture("avatar");
  return _defaultAvatar;
}

std::shared_ptr<eng::Texture> GameServices::defaultFlag() { return LoadPicture("flag"); }

std::shared_ptr<eng::Texture> GameServices::MyFlag() { return _myflag ? _myflag : defaultFlag(); }

Stream<std::shared_ptr<eng::Texture>>& GameServices::MyAvatar() {
  static Stream<std::shared_ptr<eng::Texture>> avatar;
  return avatar;
}

}  // namespace plv
