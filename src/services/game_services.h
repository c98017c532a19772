// The online-services start-up: the consent wrapper (OrvaneUMP) and the starter (GameServices)
// that watches reachability once a second and, at the first tick that finds the device online,
// starts analytics and remote configuration, all within 60 seconds of start-up.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/singleton.h"
#include "platform/engine.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/consent.h"
#include "platform/sdk/reachability.h"

namespace eng {
class Texture;
}

namespace plv {

// A small stream: listeners hear every value; a completed stream hears nothing more and
// remembers its last value.
template <class T>
class Stream {
 public:
  using Token = int;
  Token Subscribe(std::function<void(const T&)> listener) {
    listeners[++next] = std::move(listener);
    return next;
  }
  void Unsubscribe(Token token) { listeners.erase(token); }
  void OnNext(const T& value) {
    if (completed) return;
    last = value;
    auto copy = listeners;
    for (auto& [token, listener] : copy)
      if (listener) listener(value);
  }
  void OnCompleted() { completed = true; }
  bool Completed() const { return completed; }
  const std::optional<T>& Last() const { return last; }
  void Reset() {
    listeners.clear();
    last.reset();
    completed = false;
  }

 private:
  std::map<Token, std::function<void(const T&)>> listeners;
  Token next = 0;
  std::optional<T> last;
  bool completed = false;
};

class OrvaneUMP {
 public:
  static constexpr const char* ON_OFF_CMP = "on_off_cmp_config";
  static constexpr const char* IS_CHOOSE_CMP = "is_choose_cmp";
  // The device's first reachability answer, then the consent service and its form get this
  // long (the player's time with the form on screen does not count); after it the answer is
  // false. The decision waits for reachability: an unknown state is not taken for offline.
  static constexpr double kTimeLimitSeconds = 10;

  static bool IsChooseCMP();
  static void SetIsChooseCMP(bool value);  // writes 1 and saves

  // Calls back once with whether consent may be assumed: true only when consent is not
  // required or was given in the form.
  static void ShowConsentForm(std::function<void(bool)> onConsentValidated);
  static void OnConsentInfoUpdated(std::optional<eng::sdk::ConsentError> consentError);
  static bool RequirePrivacyOptionsForm();
  static void ShowPrivacyOptionsForm(std::function<void()> actionError);
};

class GameServices : public IService {
 public:
  enum class ChainState { Idle, Waiting, Checking, Fetching, Completed, Failed, TimedOut };

  static GameServices& Instance();  // the registered starter
  static Stream<bool>& InternetSubject();
  static Stream<bool>& FetchFirebaseSubject();
  // Anything but a known "not reachable" (so also before the first answer).
  static bool IntenetAvaiable();
  // The device's reachability, unknown until its first check has answered.
  static eng::sdk::Reach InternetState();

  // Starts the watch and the chain (again, after a new boot in tests).
  void Init() override;
  void CheckAndFixDependenciesAsync(std::function<void(bool)> done);
  void InitializeFirebase();
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const std::string& message);
  // Stops the ticks (tests).
  void Stop();

  // The picture resources: "avatar" is read once and kept, "flag" on every read; a missing
  // file answers nullptr with a log line.
  static std::shared_ptr<eng::Texture> defaultAvatar();
  static std::shared_ptr<eng::Texture> defaultFlag();
  static std::shared_ptr<eng::Texture> MyFlag();  // the player's flag when set, else the default
  static Stream<std::shared_ptr<eng::Texture>>& MyAvatar();
  static inline std::shared_ptr<eng::Texture> _defaultAvatar, _myflag;
  static inline bool didInitFireBase = false, _isLoadAvatarDone = false;
  Stream<int> OnDataChange;
  bool isInitReady = false;
  void InitializeAdjust() {}
  void RequestIDFAiOS() {}
  void InitProperty() {}
  void OnHideUnity(bool) {}

  ChainState State() const { return state; }
  eng::sdk::DependencyStatus dependencyStatus = eng::sdk::DependencyStatus::UnavailableOther;
  bool SendToken = false;
  static constexpr double kChainLimitSeconds = 60;

 private:
  void Tick();
  void Fail(const std::string& message);
  eng::Engine::HookToken hook = 0;
  ChainState state = ChainState::Idle;
  double startTime = 0, watchNext = 0, chainNext = 0;
  int generation = 0;
  std::optional<bool> lastReachable;
};

}  // namespace plv
