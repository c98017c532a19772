/*
 * Turns moments of play and advertisement results into named analytics events, and passes
 * advertisement revenue on to the attribution service. Most loggers hand a small building function
 * to Emit, which runs it only while the shared flag s_ready is set and swallows what it throws;
 * Send makes the actual call. LogEventFirebase stands apart: before readiness it queues its call,
 * and SetFirebaseInitialized(true) empties that queue. AppFlyerOrvane holds the attribution
 * settings, which must be in place before its Start hands them to the service, while its static
 * LogRevenue needs no instance.
 */
#include "services/analytics_controller.h"

#include <regex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/use_profile.h"
#include "platform/log.h"
#include "platform/sdk/sdks.h"
#include "platform/template.h"
#include "services/sdk_keys.h"

namespace plv {

REGISTER_COMPONENT(AnalyticsController);
REGISTER_COMPONENT(AppFlyerOrvane);

using eng::sdk::Parameter;
using eng::sdk::Parameters;

std::string MediationTypeName(MediationType type) {
  switch (type) {
    case MediationType::Admob: return "Admob";
    case MediationType::Max: return "Max";
  }
  return std::to_string(static_cast<int>(type));
}

std::string ReasonTypeName(ReasonType type) {
  // The order must match the declaration of ReasonType, because the enum value is the index: Win
  // is 5 and names[5] is "Win". A new member needs its text here and a larger bound in the range
  // check below. A value outside the range becomes its number, so 8 gives "8".
  static const char* names[] = {"QuitApp",       "Bomb", "LoseTimeOutGame", "LoseOutOfSlot",
                                "LoseFullSpace", "Win",  "BackHome",        "Restart"};
  int i = static_cast<int>(type);
  return i >= 0 && i < 8 ? names[i] : std::to_string(i);
}

namespace {
struct Deferred {
  std::string name;
  Parameters parameters;
};
bool s_ready = false;
std::vector<Deferred>& DeferredCalls() {
  static std::vector<Deferred> calls;
  return calls;
}

std::string Bool(bool value) { return value ? "True" : "False"; }

// A missing text (a placement or action that was never given) is an error of the logger: the
// event is dropped, as every logger drops what it cannot build.
const std::string& Required(const std::string& text) {
  // The exception is meant for the try block around the building function, so the event ends
  // before Send is reached.
  if (text.empty()) throw std::invalid_argument("missing text");
  return text;
}

// The shape of every logger: nothing before readiness; errors of building or sending dropped.
template <class Build>
void Emit(Build&& build) {
  // The building function runs before Emit returns, which is why the loggers may capture their
  // arguments by reference. Before readiness it is not called, so its arguments are not even
  // checked.
  if (!s_ready) return;
  try {
    build();
  } catch (...) {
  }
}

void Send(const std::string& name, const Parameters& parameters) {
  eng::sdk::Sdks::Analytics().LogEvent(name, parameters);
}
}  // namespace

bool AnalyticsController::firebaseInitialized() { return s_ready; }

// The flag is set and the queue moved into a local before anything is sent, so a LogEventFirebase
// call made during the loop goes straight out instead of growing the vector being walked. Setting
// false keeps the queued calls; a second true finds the queue empty.
void AnalyticsController::SetFirebaseInitialized(bool value) {
  s_ready = value;
  if (!value) return;
  auto calls = std::move(DeferredCalls());
  DeferredCalls().clear();
  for (auto& call : calls) Send(call.name, call.parameters);
}

void AnalyticsController::LogEventFirebase(const std::string& eventName, Parameters parameters) {
  if (s_ready)
    Send(eventName, parameters);
  else
    DeferredCalls().push_back({eventName, std::move(parameters)});
}

void AnalyticsController::LogStartLevel(int level) {
  Emit([&] { Send("level_start", {Parameter("level", std::to_string(level))}); });
}

void AnalyticsController::LogLevelEnd(int level, int playTime, bool success) {
  Emit([&] {
    Send("level_end",
         {Parameter("level", std::to_string(level)), Parameter("play_time", std::to_string(playTime)),
          Parameter("success", Bool(success))});
  });
}

void AnalyticsController::LogAdsRevenue(const std::string& adSource, const std::string& adUnitName,
                                        const std::optional<std::string>& adFormat, double value,
                                        const std::string& currency, MediationType mediationType,
                                        bool isSubRevenue) {
  Emit([&] {
    // These texts do not pass through Required, so an empty source or unit is still sent. The one
    // list serves two events, or three for sub-revenue.
    Parameters p{Parameter("ad_source", adSource), Parameter("ad_unit_name", adUnitName),
                 Parameter("ad_format", adFormat.value_or("")), Parameter("value", value),
                 Parameter("currency", currency)};
    Send("ad_revenue_sdk", p);
    Send("ad_impression", p);
    if (isSubRevenue) Send("sub_revenue", p);
  });
  // The attribution half does not wait for analytics and never fails because of it.
  try {
    // Called outside Emit, so it runs whatever s_ready says. The ad source fills the placement
    // argument and reaches the service under "placement".
    AppFlyerOrvane::LogRevenue(adSource, mediationType, adUnitName, adFormat, value, currency);
  } catch (...) {
  }
}

void AnalyticsController::SetUserProperties() {
  Emit([] {
    auto& sdk = eng::sdk::Sdks::Analytics();
    sdk.SetUserProperty("retent_type", std::to_string(UseProfile::RetentionD()));
    sdk.SetUserProperty("days_played", std::to_string(UseProfile::DaysPlayed()));
    sdk.SetUserProperty("level", std::to_string(UseProfile::CurrentLevel()));
  });
}

void AnalyticsController::LogRequestVideoReward(const std::string& placement) {
  Emit([&] { Send("ads_reward_offer", {Parameter("placement", Required(placement))}); });
}

void AnalyticsController::LogWatchVideo(const std::string& action, bool isHasVideo, bool isHasInternet,
                                        const std::string& level) {
  Emit([&] {
    Send("watch_video_game",
         {Parameter("actionWatch", Required(action)), Parameter("has_ads", Bool(isHasVideo)),
          Parameter("has_internet", Bool(isHasInternet)), Parameter("level", Required(level))});
  });
  // This has an Emit of its own, so the two events fail separately: with action "Hint" and an
  // empty level, "watch_video_game" is dropped but the event "Hint" is still sent. An empty action
  // drops both.
  LogVideoRewardShowDone(action);
}

void AnalyticsController::LogVideoRewardShowDone(const std::string& placement) {
  Emit([&] { Send(Required(placement), {Parameter("placement", placement)}); });
}

void AnalyticsController::LogVideoRewardShow(const std::string& placement) {
  Emit([&] { Send("ads_reward_show", {Parameter("placement", Required(placement))}); });
}

void AnalyticsController::LogClickToVideoReward(const std::string& placement) {
  Emit([&] { Send("ads_reward_click", {Parameter("placement", Required(placement))}); });
}

void AnalyticsController::LogVideoRewardLoadFail(const std::optional<std::string>& placement,
                                                 const std::string& errormsg) {
  Emit([&] {
    // The optional must be tested before it is dereferenced. An absent and an empty placement end
    // alike, with no event, while an empty errormsg is still sent.
    if (!placement) throw std::invalid_argument("no placement");
    Send("ads_reward_fail", {Parameter("placement", Required(*placement)), Parameter("errormsg", errormsg)});
  });
}

void AnalyticsController::LogInterLoad() {
  Emit([] { Send("ad_inter_load", {}); });
}

void AnalyticsController::LogInterShow(const std::string& actionWatchLog) {
  Emit([&] {
    Send("ad_inter_show", {Parameter("action_watch", Required(actionWatchLog)),
                           Parameter("has_internet", Bool(eng::sdk::Sdks::Reachability().Reachable()))});
    Send(actionWatchLog, {});
  });
}

void AnalyticsController::LogInterClick() {
  Emit([] { Send("ad_inter_click", {}); });
}

void AnalyticsController::LogSelectArea(const std::string& idArea) {
  Emit([&] { Send("select_area", {Parameter("select_area", Required(idArea))}); });
}

void AnalyticsController::LogComplete(const std::string& id) {
  Emit([&] { Send("complete_pic", {Parameter("pic_id", Required(id))}); });
}

void AnalyticsController::LogUseItem(const std::string& itemName, const std::string& level) {
  Emit([&] {
    // Both texts are checked before the first send, so a missing level also suppresses the second
    // event, the one named after the item.
    Send("use_item", {Parameter("item", Required(itemName)), Parameter("pic_id", Required(level))});
    Send(itemName, {});
  });
}

void AnalyticsController::LogWatchInter(const std::string& action, bool isHasVideo, bool isHasInternet,
                                        const std::string& level) {
  Emit([&] {
    Send("show_inter", {Parameter("actionWatch", Required(action)), Parameter("has_ads", Bool(isHasVideo)),
                        Parameter("has_internet", Bool(isHasInternet)), Parameter("level", Required(level))});
  });
}

void AnalyticsController::LogStartLevel(const std::string& id, bool isRotate, int pieceCount) {
  Emit([&] {
    // Keeps what follows the last slash, or the whole id when there is none; the next line cuts at
    // the first dot, if any. So "pics/Cat12.png" becomes "Cat12.png" and then "Cat12".
    std::string last = Required(id).substr(id.rfind('/') == std::string::npos ? 0 : id.rfind('/') + 1);
    last = last.substr(0, last.find('.'));
    std::smatch match;
    // Static, so the pattern is compiled once. It is anchored only at the start: "Cat12" and
    // "Cat12b" both give topic "Cat" and ID "12", while "Cat_12" throws and the event is dropped.
    static const std::regex pattern("^([A-Za-z]+)([0-9]+)");
    if (!std::regex_search(last, match, pattern)) throw std::invalid_argument("id without topic and number");
    Send("level_start",
         {Parameter("topic", match[1].str()), Parameter("ID", match[2].str()),
          Parameter("is_rotate", Bool(isRotate)), Parameter("piece_count", std::to_string(pieceCount))});
  });
}

void AnalyticsController::LogLevelEnd(const std::string& level, const std::string& levelMode, bool isSuccess,
                                      ReasonType reasonType, double playTime) {
  // Written out instead of using Emit because a failure here leaves an error line in the log. Not
  // being ready still ends silently.
  if (!s_ready) return;
  try {
    std::ostringstream time;
    // The stream gives 12.5 as "12.5", where std::to_string would give "12.500000", but by default
    // it keeps only six significant digits.
    time << playTime;
    Send("level_end", {Parameter("level", Required(level)), Parameter("level_mode", Required(levelMode)),
                       Parameter("is_success", Bool(isSuccess)),
                       Parameter("reason", ReasonTypeName(reasonType)), Parameter("play_time", time.str())});
  } catch (...) {
    eng::Log::Error("NOT LOG EVENT LEVEL END BECAUSE ERROR=====");
  }
}

void AnalyticsController::LogLevelFail(const std::string& level) {
  Emit([&] { Send("level_fail", {Parameter("level", Required(level))}); });
}

void AnalyticsController::LogInterLoadFail(const std::string& errormsg) {
  Emit([&] { Send("ad_inter_fail", {Parameter("errormsg", errormsg)}); });
}

void AnalyticsController::LogTutLevelStart(int level) {
  // The level is part of the event name, not a parameter: 3 gives "tutorial_start_3".
  Emit([&] { Send("tutorial_start_" + std::to_string(level), {}); });
}

void AnalyticsController::LogTutLevelEnd(int level) {
  Emit([&] { Send("tutorial_end_" + std::to_string(level), {}); });
}

void AnalyticsController::LogAdsRevenue(const std::string& nameEvent, const std::string& adSource,
                                        const std::string& adUnitName,
                                        const std::optional<std::string>& adFormat, double value,
                                        const std::string& currency) {
  Emit([&] {
    Send(Required(nameEvent),
         {Parameter("level", std::to_string(UseProfile::CurrentLevel())), Parameter("level_mode", "Free"),
          Parameter("ad_source", adSource), Parameter("ad_unit_name", adUnitName),
          Parameter("ad_format", adFormat.value_or("")), Parameter("value", value),
          Parameter("currency", currency)});
    std::ostringstream v;
    v << value;
    eng::Log::Info("ad_source| " + adSource + "ad_unit_name| " + adUnitName + "ad_format| " +
                   adFormat.value_or("") + "value| " + v.str() + "currency| " + currency);
  });
}

void AnalyticsController::ResetForTests() {
  // Queued calls are dropped unsent, so one test's events cannot appear in the next.
  s_ready = false;
  DeferredCalls().clear();
}

void AnalyticsController::OnDestroy() { SetUserProperties(); }

// ---- attribution ----

AppFlyerOrvane* AppFlyerOrvane::_instance = nullptr;

AppFlyerOrvane::AppFlyerOrvane() : DevKey(PLV_ATTRIBUTION_DEV_KEY), appId(PLV_ATTRIBUTION_APP_ID) {
  _instance = this;
}

AppFlyerOrvane::~AppFlyerOrvane() {
  // Cleared only by the object it points to: with A built before B, destroying A leaves the
  // pointer at B.
  if (_instance == this) _instance = nullptr;
}

void AppFlyerOrvane::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  // The key stays a build setting; the scene gives the rest.
  reader.Read(f, "appId", appId);
  reader.Read(f, "isDebug", isDebug);
  reader.Read(f, "getConversionData", getConversionData);
}

void AppFlyerOrvane::Start() {
  auto& sdk = eng::sdk::Sdks::Attribution();
  sdk.SetAdRevenueDebug(isDebug);
  sdk.SetDebug(isDebug);
  sdk.Init(DevKey, appId, getConversionData);
  sdk.StartAdRevenue({});
  sdk.Start();
  eng::Log::Info("Start AppFlyer");
  try {
    // Unlike the loggers, this bypasses Emit and is attempted whatever s_ready says. An error here
    // leaves the attribution service started.
    eng::sdk::Sdks::Analytics().SetUserProperty("attribution_id", sdk.DeviceId());
  } catch (...) {
  }
}

void AppFlyerOrvane::onConversionDataSuccess(const std::string& conversionData) {
  eng::sdk::Sdks::Attribution().Log("didReceiveConversionData", conversionData);
  if (isDebug) eng::Log::Info(conversionData);
}

void AppFlyerOrvane::onConversionDataFail(const std::string& error) {
  eng::sdk::Sdks::Attribution().Log("didReceiveConversionDataWithError", error);
}

void AppFlyerOrvane::onAppOpenAttribution(const std::string& attributionData) {
  eng::sdk::Sdks::Attribution().Log("onAppOpenAttribution", attributionData);
}

void AppFlyerOrvane::onAppOpenAttributionFailure(const std::string& error) {
  eng::sdk::Sdks::Attribution().Log("onAppOpenAttributionFailure", error);
}

void AppFlyerOrvane::LogRevenue(const std::string& placement, MediationType mediationType,
                                const std::string& unit, const std::optional<std::string>& format,
                                double value, const std::string& currency) {
  // Admob gives 1, Max gives 3 and any other value gives 12, paired with the text from
  // MediationTypeName: a value of 7 is reported as "7" with code 12. A new MediationType member
  // needs a branch here and a case there.
  int code = mediationType == MediationType::Admob ? 1 : mediationType == MediationType::Max ? 3 : 12;
  eng::sdk::Sdks::Attribution().LogAdRevenue(
      MediationTypeName(mediationType), code, value, currency,
      {{"ad_unit", unit}, {"ad_type", format.value_or("")}, {"placement", placement}});
}

void AppFlyerOrvane::OnTokenReceived(const std::string& token) {
  eng::sdk::Sdks::Attribution().UpdateUninstallToken(token);
}

}  // namespace plv
