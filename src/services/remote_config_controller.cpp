#include "services/remote_config_controller.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "core/game_config.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/sdk/sdks.h"
#include "platform/template.h"

namespace plv {

REGISTER_COMPONENT(RemoteConfigHandler);

// ---- parsing ----

namespace RemoteValues {

namespace {
std::string Trim(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return text.substr(b, e - b);
}
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}
}  // namespace

std::optional<bool> ParseServiceBool(const std::string& text) {
  std::string t = Lower(text);
  for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
    if (t == yes) return true;
  for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
    if (t == no) return false;
  return std::nullopt;
}

std::optional<float> ParseInvariantFloat(const std::string& raw) {
  std::string text = Trim(raw);
  size_t i = 0;
  std::string clean;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean += text[i++];
  // Integer part: digits, with "," only between groups of three ("1,000"), so a decimal
  // comma ("7,5") is refused rather than read as 75.
  size_t intStart = i;
  while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ',')) ++i;
  std::string intPart = text.substr(intStart, i - intStart);
  if (intPart.find(',') != std::string::npos) {
    size_t comma = intPart.find(',');
    std::string first = intPart.substr(0, comma);
    if (first.empty() || first.size() > 3 || !AllDigits(first)) return std::nullopt;
    std::string rest = intPart.substr(comma);
    if (rest.size() % 4 != 0) return std::nullopt;
    for (size_t g = 0; g < rest.size(); g += 4)
      if (rest[g] != ',' || !AllDigits(rest.substr(g + 1, 3))) return std::nullopt;
    for (char c : intPart)
      if (c != ',') clean += c;
  } else {
    clean += intPart;
  }
  bool digits = !intPart.empty();
  if (i < text.size() && text[i] == '.') {
    clean += text[i++];
    size_t fracStart = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) clean += text[i++];
    digits = digits || i > fracStart;
  }
  if (!digits) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    clean += text[i++];
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean += text[i++];
    size_t expStart = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) clean += text[i++];
    if (i == expStart) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  const char* begin = clean.c_str();
  if (*begin == '+') ++begin;
  double value = 0;
  auto [end, ec] = std::from_chars(begin, clean.c_str() + clean.size(), value);
  if (ec != std::errc() || end != clean.c_str() + clean.size()) return std::nullopt;
  if (!std::isfinite(value) || !std::isfinite(static_cast<float>(value))) return std::nullopt;
  return static_cast<float>(value);
}

std::optional<int> ParseInt(const std::string& raw, std::string& error) {
  std::string text = Trim(raw);
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  if (begin == end || (*begin == '-' && begin + 1 == end)) {
    error = "Input string was not in a correct format.";
    return std::nullopt;
  }
  int value = 0;
  auto [stop, ec] = std::from_chars(begin, end, value);
  if (ec == std::errc::result_out_of_range) {
    error = "Value was either too large or too small for an Int32.";
    return std::nullopt;
  }
  if (ec != std::errc() || stop != end) {
    error = "Input string was not in a correct format.";
    return std::nullopt;
  }
  return value;
}

std::optional<bool> ParseBoolText(const std::string& raw) {
  std::string t = Lower(Trim(raw));
  if (t == "true") return true;
  if (t == "false") return false;
  return std::nullopt;
}

}  // namespace RemoteValues

// ---- the reader ----

template <class Owner>
bool RemoteConfigReader<Owner>::isInit = false;
template <class Owner>
bool RemoteConfigReader<Owner>::InitSuccess = false;
std::atomic<bool> RemoteConfigController::isFetchDone{false};

template <class Owner>
std::set<std::string>& RemoteConfigReader<Owner>::Keys() {
  static std::set<std::string> keys;
  return keys;
}

template <class Owner>
const std::set<std::string>& RemoteConfigReader<Owner>::firebaseRemoteKeys() {
  return Keys();
}

template <class Owner>
std::map<std::string, std::string>& RemoteConfigReader<Owner>::playfabConfig() {
  static std::map<std::string, std::string> config;
  return config;
}

template <class Owner>
void RemoteConfigReader<Owner>::RemoteConfigFirebaseInit() {
  if (isInit) return;
  isInit = true;
  InitSuccess = true;
  eng::Log::Info("RemoteConfig configured and ready!");
}

template <class Owner>
void RemoteConfigReader<Owner>::FetchData(std::function<void(bool, const std::string&)> done) {
  eng::Log::Info("Fetching data...");
  eng::sdk::Sdks::RemoteConfig().Fetch(6 * 3600.0, [done](eng::sdk::TaskOutcome outcome, const std::string&) {
    // On the worker thread, as the service's continuation.
    bool ok = true;
    std::string error;
    try {
      FetchComplete(outcome);
    } catch (const std::exception& e) {
      ok = false;
      error = e.what();
    }
    if (done) eng::MainThread::Post([done, ok, error] { done(ok, error); });
  });
}

template <class Owner>
void RemoteConfigReader<Owner>::FetchDataNow() {
  eng::Log::Info("Fetching data Now...");
  eng::sdk::Sdks::RemoteConfig().Fetch(0, [](eng::sdk::TaskOutcome outcome, const std::string&) {
    try {
      FetchComplete(outcome);
    } catch (...) {
    }
  });
}

template <class Owner>
void RemoteConfigReader<Owner>::FetchComplete(eng::sdk::TaskOutcome outcome) {
  using eng::sdk::TaskOutcome;
  if (outcome == TaskOutcome::Canceled) {
    eng::Log::Info("Fetch canceled.");
    Owner::MarkFetchDone();
  } else if (outcome == TaskOutcome::Faulted) {
    eng::Log::Info("Fetch encountered an error.");
    Owner::MarkFetchDone();
  } else {
    eng::Log::Info("Fetch completed successfully!");
  }
  auto info = eng::sdk::Sdks::RemoteConfig().Info();
  // This fetch's own result decides: the service's last status may belong to the handler's
  // fetch running beside it.
  if (outcome == TaskOutcome::Completed) {
    FetchAndActivateAsync(outcome, info);
    return;
  }
  if (outcome == TaskOutcome::Faulted) {
    if (info.lastFetchStatus == eng::sdk::LastFetchStatus::Failure &&
        info.lastFetchFailureReason == eng::sdk::FetchFailureReason::Throttled)
      eng::Log::Info("Fetch throttled until " + eng::sdk::DateTimeText(info.throttledEndTime));
    else
      eng::Log::Info("Fetch failed for unknown reason");
  }
  Owner::MarkFetchDone();
}

template <class Owner>
void RemoteConfigReader<Owner>::FetchAndActivateAsync(eng::sdk::TaskOutcome fetchOutcome,
                                                      eng::sdk::FetchInfo info) {
  eng::sdk::Sdks::RemoteConfig().FetchAndActivate([fetchOutcome, info](eng::sdk::TaskOutcome outcome, bool) {
    if (outcome != eng::sdk::TaskOutcome::Completed) {
      eng::Log::Warning("RemoteConfig: fetch and activate failed; the known keys stay as they were");
      return;
    }
    if (fetchOutcome == eng::sdk::TaskOutcome::Completed) eng::MainThread::Post([] { ReloadFirebaseKeys(); });
    Owner::MarkFetchDone();
    eng::Log::Info("Remote data loaded and ready (last fetch time " + eng::sdk::DateTimeText(info.fetchTime) +
                   ").");
  });
}

template <class Owner>
void RemoteConfigReader<Owner>::ReloadFirebaseKeys() {
  Keys().clear();
  for (auto& key : eng::sdk::Sdks::RemoteConfig().Keys()) Keys().insert(key);
}

template <class Owner>
bool RemoteConfigReader<Owner>::InSet(const std::string& key) {
  return Keys().count(key) > 0;
}

template <class Owner>
std::string RemoteConfigReader<Owner>::ServiceValue(const std::string& key) {
  return eng::sdk::Sdks::RemoteConfig().Value(key).value_or("");
}

template <class Owner>
bool RemoteConfigReader<Owner>::GetBoolConfig(const std::string& key, bool defaultValue) {
  if (!InSet(key)) return defaultValue;
  return RemoteValues::ParseServiceBool(ServiceValue(key)).value_or(defaultValue);
}

template <class Owner>
std::string RemoteConfigReader<Owner>::GetStringConfig(const std::string& key,
                                                       const std::string& defaultValue) {
  if (!InSet(key)) return defaultValue;
  return ServiceValue(key);
}

template <class Owner>
float RemoteConfigReader<Owner>::GetFloatConfig(const std::string& key, float defaultValue) {
  if (!InSet(key)) return defaultValue;
  return RemoteValues::ParseInvariantFloat(ServiceValue(key)).value_or(defaultValue);
}

template <class Owner>
int RemoteConfigReader<Owner>::GetIntConfig(const std::string& key, int defaultValue) {
  if (!InSet(key)) {
    if constexpr (Owner::kLogsIntMisses) eng::Log::Error("not contain key");
    return defaultValue;
  }
  std::string error;
  if (auto value = RemoteValues::ParseInt(ServiceValue(key), error)) return *value;
  if constexpr (Owner::kLogsIntMisses) eng::Log::Error("firebase remote: loi: " + error);
  return defaultValue;
}

template <class Owner>
bool RemoteConfigReader<Owner>::ReadJson(const std::string& text, const std::string& key,
                                         const std::string& typeName,
                                         const std::function<void(const nlohmann::json&)>& fill) {
  if (text.empty()) return false;
  try {
    fill(nlohmann::json::parse(text));
    return true;
  } catch (const std::exception& e) {
    eng::Log::Error("GetJsonConfig " + typeName + " , key " + key + ", exception: " + e.what());
    return false;
  }
}

template <class Owner>
std::string RemoteConfigReader<Owner>::PlayfabStringConfig(const std::string& key,
                                                           const std::string& defaultValue) {
  auto it = playfabConfig().find(key);
  return it == playfabConfig().end() ? defaultValue : it->second;
}

template <class Owner>
int RemoteConfigReader<Owner>::PlayfabIntConfig(const std::string& key, int defaultValue) {
  auto it = playfabConfig().find(key);
  if (it == playfabConfig().end()) return defaultValue;
  std::string error;
  return RemoteValues::ParseInt(it->second, error).value_or(defaultValue);
}

template <class Owner>
float RemoteConfigReader<Owner>::PlayfabFloatConfig(const std::string& key, float defaultValue) {
  auto it = playfabConfig().find(key);
  if (it == playfabConfig().end()) return defaultValue;
  return RemoteValues::ParseInvariantFloat(it->second).value_or(defaultValue);
}

template <class Owner>
bool RemoteConfigReader<Owner>::PlayfabBoolConfig(const std::string& key, bool defaultValue) {
  auto it = playfabConfig().find(key);
  if (it == playfabConfig().end()) return defaultValue;
  std::string error;
  auto value = RemoteValues::ParseInt(it->second, error);
  return value ? *value == 1 : defaultValue;
}

template <class Owner>
std::string RemoteConfigReader<Owner>::PlayfabText(const std::string& key) {
  auto it = playfabConfig().find(key);
  return it == playfabConfig().end() ? std::string() : it->second;
}

template <class Owner>
void RemoteConfigReader<Owner>::DebugLog(const std::string& s) {
  eng::Log::Info(s);
}

template <class Owner>
void RemoteConfigReader<Owner>::ResetForTests() {
  isInit = false;
  InitSuccess = false;
  Keys().clear();
  playfabConfig().clear();
}

void RemoteConfigController::ResetForTests() {
  RemoteConfigReader<RemoteConfigController>::ResetForTests();
  isFetchDone = false;
}

template class RemoteConfigReader<RemoteConfigController>;
template class RemoteConfigReader<OrvaneRemoteConfig>;

// ---- the handler ----

namespace {
eng::Ref<RemoteConfigHandler> s_handler;
}

RemoteConfigHandler* RemoteConfigHandler::Instance() { return s_handler.get(); }

void RemoteConfigHandler::Awake() { s_handler.Reset(this); }

void RemoteConfigHandler::OnDestroy() {
  if (s_handler.get() == this) s_handler.Reset();
}

void RemoteConfigHandler::GetDataAndActive() {
  eng::sdk::Sdks::RemoteConfig().Fetch(0, [self = eng::Ref<RemoteConfigHandler>(this), owner = this](
                                              eng::sdk::TaskOutcome outcome, const std::string& error) {
    eng::MainThread::PostFor(owner, [self, outcome, error] {
      if (outcome != eng::sdk::TaskOutcome::Completed)
        eng::Log::Error("RemoteConfigHandler: fetch failed: " +
                        (error.empty() ? std::string("canceled") : error));
      if (auto* h = self.get()) h->FetchComplete();
    });
  });
}

void RemoteConfigHandler::FetchComplete() {
  eng::sdk::Sdks::RemoteConfig().Activate(
      [self = eng::Ref<RemoteConfigHandler>(this), owner = this](eng::sdk::TaskOutcome outcome, bool) {
        eng::MainThread::PostFor(owner, [self, outcome] {
          auto* handler = self.get();
          if (!handler) return;
          std::vector<std::pair<std::string, std::string>> values;
          if (outcome != eng::sdk::TaskOutcome::Completed) {
            eng::Log::Error("RemoteConfigHandler: activation failed; the settings keep their values");
          } else {
            // The reader learns the keys of every activation, so its reads agree with this one.
            RemoteConfigController::ReloadFirebaseKeys();
            auto& sdk = eng::sdk::Sdks::RemoteConfig();
            for (const char* key : {"interstitial_cool_down", "open_ads_cool_down", "appOpenAdsEnable",
                                    "show_no_internet", "level_show_ads_break"})
              values.emplace_back(key, sdk.Value(key).value_or(""));
          }
          for (const auto& [key, value] : values) eng::Log::Info(key + " => " + value);
          auto find = [&](const std::string& key) -> const std::string* {
            for (const auto& [k, v] : values)
              if (k == key) return &v;
            return nullptr;
          };
          auto* config = GameConfig::Instance();
          auto storeInt = [&](const char* key, int GameConfig::*field, const std::string& line) {
            const std::string* text = find(key);
            if (!text) return;
            std::string error;
            auto value = RemoteValues::ParseInt(*text, error);
            if (!value) {
              eng::Log::Warning(std::string(key) + ": " + error);
              return;
            }
            if (config) config->*field = *value;
            eng::Log::Error(line + std::to_string(*value));
          };
          auto storeBool = [&](const char* key, bool GameConfig::*field) {
            const std::string* text = find(key);
            if (!text) return;
            auto value = RemoteValues::ParseBoolText(*text);
            if (!value) {
              eng::Log::Warning(std::string(key) + ": String '" + *text +
                                "' was not recognized as a valid Boolean.");
              return;
            }
            if (config) config->*field = *value;
            eng::Log::Error(std::string(key) + " = " + (*value ? "True" : "False"));
          };
          storeInt("interstitial_cool_down", &GameConfig::coolDownInterAds, "interstitial_cool_down = ");
          storeInt("open_ads_cool_down", &GameConfig::coolDownOpenAds, "open_ads_cool_down = ");
          storeInt("level_show_ads_break", &GameConfig::levelShowAdsBreak, "level_show_ads_inter = ");
          storeBool("appOpenAdsEnable", &GameConfig::appOpenAdsEnable);
          storeBool("show_no_internet", &GameConfig::showNoInternet);
          handler->isReady = true;
        });
      });
}

}  // namespace plv
