// The remote-configuration service as the game uses it: fetch (with a cache expiration),
// activate, fetch-and-activate, the fetch information, and the keys and values of the active
// configuration. Fetched and active configurations are kept apart; the active one is kept in
// the data dir between runs ("remote_config_active.json").
//
// The service reads its values from the settings section "remoteConfig": "url" (http or https,
// fetched with libcurl on a worker thread within "timeoutSeconds", default 5) or else "file"
// (default: "remote_config.json" in the data dir, else the defaults "Data/remote_config.json"
// of the assets). An answer must be a JSON object of keys to values (texts, numbers, booleans;
// other values are kept as their JSON text). More than "maxFetchesPerHour" (default 5) fetches
// that reach the source in an hour are throttled.
//
// A quit stops transfers in flight (CancelAndJoin) rather than wait out their time limit.
//
// Task continuations (`done`) run on a worker thread, as the real SDK's do; callers hand their
// main-thread work over themselves.
#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace eng::sdk {

enum class TaskOutcome { Completed, Faulted, Canceled };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

using WallClock = std::chrono::system_clock;

struct FetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  std::optional<WallClock::time_point> throttledEndTime;
  std::optional<WallClock::time_point> fetchTime;  // of the latest successful fetch
};

// Local date-and-time text of a moment ("2024-05-01 13:45:10"), "never" when there is none.
std::string DateTimeText(const std::optional<WallClock::time_point>& when);

using ConfigValues = std::map<std::string, std::string>;

class IRemoteConfigSdk {
 public:
  virtual ~IRemoteConfigSdk() = default;
  virtual void Fetch(double cacheExpirationSeconds,
                     std::function<void(TaskOutcome, const std::string& error)> done) = 0;
  virtual void Activate(std::function<void(TaskOutcome, bool activated)> done) = 0;
  virtual void FetchAndActivate(std::function<void(TaskOutcome, bool activated)> done) = 0;
  virtual FetchInfo Info() const = 0;
  virtual std::vector<std::string> Keys() const = 0;
  virtual std::optional<std::string> Value(const std::string& key) const = 0;
};

// Parses a remote answer into values; answers nothing (with `error` set) for a malformed one.
std::optional<ConfigValues> ParseConfigJson(const std::string& text, std::string& error);

class RemoteConfigService : public IRemoteConfigSdk {
 public:
  RemoteConfigService();
  ~RemoteConfigService() override;
  void Fetch(double cacheExpirationSeconds,
             std::function<void(TaskOutcome, const std::string&)> done) override;
  void Activate(std::function<void(TaskOutcome, bool)> done) override;
  void FetchAndActivate(std::function<void(TaskOutcome, bool)> done) override;
  FetchInfo Info() const override;
  std::vector<std::string> Keys() const override;
  std::optional<std::string> Value(const std::string& key) const override;
  // Waits for the worker threads started so far (tests).
  void Join();
  // Stops every transfer in flight at once (its fetch ends as canceled; a fetch asked for
  // meanwhile ends so too) and waits for the workers, which then end promptly: quitting never
  // waits for the network. Fetches asked for afterwards run as usual.
  void CancelAndJoin();

  struct State;

 private:
  std::shared_ptr<State> state;
};

// The scriptable twin: fetches wait for the test; activation answers at once on the caller's
// thread, which the test stands in for a worker.
class ScriptedRemoteConfig : public IRemoteConfigSdk {
 public:
  ConfigValues fetched, active;
  FetchInfo info;
  std::vector<std::string> calls;
  bool activateFails = false;

  void Fetch(double cacheExpirationSeconds,
             std::function<void(TaskOutcome, const std::string&)> done) override;
  void Activate(std::function<void(TaskOutcome, bool)> done) override;
  void FetchAndActivate(std::function<void(TaskOutcome, bool)> done) override;
  FetchInfo Info() const override;
  std::vector<std::string> Keys() const override;
  std::optional<std::string> Value(const std::string& key) const override;

  // Ends the oldest waiting fetch with `outcome`; `status` becomes the last fetch status.
  bool FinishFetch(TaskOutcome outcome, LastFetchStatus status,
                   FetchFailureReason reason = FetchFailureReason::Error);
  int WaitingFetches() const;

 private:
  mutable std::mutex mutex;
  std::vector<std::function<void(TaskOutcome, const std::string&)>> pending;
};

}  // namespace eng::sdk
