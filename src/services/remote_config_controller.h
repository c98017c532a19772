// Remote configuration: a class-wide typed reader (RemoteConfigController) that answers the
// caller's default for every key the activated configuration does not hold, and a first-scene
// component (RemoteConfigHandler) that copies five values into the run-time settings record.
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "platform/object.h"
#include "platform/sdk/remote_config.h"

namespace plv {

// The parsing rules, on their own (tests drive them with tables).
namespace RemoteValues {
// The service's boolean reading: 1/true/t/yes/y/on and 0/false/f/no/n/off/"" in any case.
std::optional<bool> ParseServiceBool(const std::string& text);
// A number with "." as decimal point, "," as thousands separator, sign and exponent; finite.
std::optional<float> ParseInvariantFloat(const std::string& text);
// A whole number: surrounding white space and a sign allowed, nothing else. `error` tells why not.
std::optional<int> ParseInt(const std::string& text, std::string& error);
// "True" or "False" in any case, surrounding white space allowed.
std::optional<bool> ParseBoolText(const std::string& text);
}  // namespace RemoteValues

// The typed reader, shared by both reader classes. Each `Owner` gets its own class-wide state
// (init flags, known keys, the second value source) and says where it differs: whether
// `GetIntConfig` logs its misses and what ending a fetch attempt records.
template <class Owner>
class RemoteConfigReader {
 public:
  static bool isInit;
  static bool InitSuccess;

  static void RemoteConfigFirebaseInit();
  // Fetches with a 6-hour cache; `done` runs on the main thread once the outcome has been
  // handled (true), or with false when handling it failed. The activation that may follow
  // completes later on its own.
  static void FetchData(std::function<void(bool ok, const std::string& error)> done = nullptr);
  static void FetchDataNow();
  static void ReloadFirebaseKeys();

  static bool GetBoolConfig(const std::string& key, bool defaultValue);
  static std::string GetStringConfig(const std::string& key, const std::string& defaultValue);
  static float GetFloatConfig(const std::string& key, float defaultValue);
  static int GetIntConfig(const std::string& key, int defaultValue);
  // Fills `result` from the key's JSON text; otherwise false, and `result` is reset to a
  // default record (so a caller never reads what it held before as the remote value).
  template <class T>
  static bool GetJsonConfig(const std::string& key, T& result, const std::string& typeName = "T") {
    return FillJson(InSet(key) ? ServiceValue(key) : std::string(), key, result, typeName);
  }
  // The same JSON read over `playfabConfig`.
  template <class T>
  static bool GetRocketJsonConfig(const std::string& key, T& result, const std::string& typeName = "T") {
    return FillJson(PlayfabText(key), key, result, typeName);
  }
  template <class T>
  static bool PlayfabJsonConfig(const std::string& key, T& result, const std::string& typeName = "T") {
    return FillJson(PlayfabText(key), key, result, typeName);
  }

  static std::string PlayfabStringConfig(const std::string& key, const std::string& defaultValue);
  static int PlayfabIntConfig(const std::string& key, int defaultValue);
  static float PlayfabFloatConfig(const std::string& key, float defaultValue);
  static bool PlayfabBoolConfig(const std::string& key, bool defaultValue);
  static void OnLoadConfig(const std::map<std::string, std::string>&) {}
  static void DebugLog(const std::string& s);

  static const std::set<std::string>& firebaseRemoteKeys();
  static std::map<std::string, std::string>& playfabConfig();
  static void ResetForTests();

 protected:
  static bool InSet(const std::string& key);
  static std::string ServiceValue(const std::string& key);
  static std::string PlayfabText(const std::string& key);
  static bool ReadJson(const std::string& text, const std::string& key, const std::string& typeName,
                       const std::function<void(const nlohmann::json&)>& fill);
  template <class T>
  static bool FillJson(const std::string& text, const std::string& key, T& result,
                       const std::string& typeName) {
    bool ok = ReadJson(text, key, typeName, [&](const nlohmann::json& j) { result = j.get<T>(); });
    if (!ok) result = T{};
    return ok;
  }
  static void FetchComplete(eng::sdk::TaskOutcome outcome);
  static void FetchAndActivateAsync(eng::sdk::TaskOutcome fetchOutcome, eng::sdk::FetchInfo info);
  static std::set<std::string>& Keys();
};

class RemoteConfigController : public eng::Component, public RemoteConfigReader<RemoteConfigController> {
 public:
  static std::atomic<bool> isFetchDone;  // written by the worker threads
  bool isFetchAllDone = false;

  static void ResetForTests();

 private:
  friend class RemoteConfigReader<RemoteConfigController>;
  static constexpr bool kLogsIntMisses = true;
  static void MarkFetchDone() { isFetchDone = true; }
};

// A second reader with its own keys and flags; it reads integers quietly and keeps no
// record of a fetch having ended.
class OrvaneRemoteConfig : public RemoteConfigReader<OrvaneRemoteConfig> {
 private:
  friend class RemoteConfigReader<OrvaneRemoteConfig>;
  static constexpr bool kLogsIntMisses = false;
  static void MarkFetchDone() {}
};

extern template class RemoteConfigReader<RemoteConfigController>;
extern template class RemoteConfigReader<OrvaneRemoteConfig>;

class ReloadConfig {};
class ReloadPlayfabConfig {};

class RemoteConfigHandler : public eng::Component {
 public:
  static RemoteConfigHandler* Instance();
  bool isReady = false;

  // Fetches without cache, activates and copies the five values; nothing waits for it.
  void GetDataAndActive();
  void FetchComplete();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace plv
