// The one place that names analytics events, their parameters and the text of every value,
// and that reports advertisement revenue to the analytics and attribution services.
//
// Nothing is sent until the online-services start-up marks analytics ready; events logged
// before that are dropped (only LogEventFirebase keeps its calls for that moment).
#pragma once
#include <optional>
#include <string>

#include "platform/object.h"
#include "platform/sdk/analytics.h"
#include "platform/template.h"

namespace plv {

enum class MediationType : int { Admob = 0, Max = 1 };
// The member's name, or the number's text for a value with no member.
std::string MediationTypeName(MediationType type);

enum class ReasonType : int {
  QuitApp = 0,
  Bomb,
  LoseTimeOutGame,
  LoseOutOfSlot,
  LoseFullSpace,
  Win,
  BackHome,
  Restart
};
std::string ReasonTypeName(ReasonType type);

class AnalyticsController : public eng::Component {
 public:
  // Event tokens of a second attribution service; no operation reads them.
  static constexpr const char* aj_inters_ad_eligible = "k2m7qa";
  static constexpr const char* aj_inters_api_called = "p4x9dn";
  static constexpr const char* aj_inters_displayed = "h8c3vz";
  static constexpr const char* aj_level_complete = "w1r6ty";
  static constexpr const char* aj_rewarded_ad_completed = "b5n2js";
  static constexpr const char* aj_rewarded_ad_eligible = "e9f4gk";
  static constexpr const char* aj_rewarded_api_called = "u3l8mc";
  static constexpr const char* aj_rewarded_displayed = "q7d1xw";
  static constexpr const char* aj_tutorial_completion = "z6o5hb";

  // The readiness flag. Setting it true sends the deferred LogEventFirebase calls, in order.
  static bool firebaseInitialized();
  static void SetFirebaseInitialized(bool value);
  static void LogEventFirebase(const std::string& eventName, eng::sdk::Parameters parameters);

  static void LogStartLevel(int level);                            // "level_start"
  static void LogLevelEnd(int level, int playTime, bool success);  // "level_end"
  // Both services: the analytics events when ready, the attribution report always.
  static void LogAdsRevenue(const std::string& adSource, const std::string& adUnitName,
                            const std::optional<std::string>& adFormat, double value,
                            const std::string& currency, MediationType mediationType, bool isSubRevenue);
  // At quit: "retent_type", "days_played", "level".
  static void SetUserProperties();

  // Advertisement loggers (they use no state of the component).
  static void LogRequestVideoReward(const std::string& placement);  // "ads_reward_offer"
  static void LogWatchVideo(const std::string& action, bool isHasVideo, bool isHasInternet,
                            const std::string& level);               // "watch_video_game" + placement event
  static void LogVideoRewardShowDone(const std::string& placement);  // the placement-named event
  static void LogVideoRewardShow(const std::string& placement);      // "ads_reward_show"
  static void LogClickToVideoReward(const std::string& placement);   // "ads_reward_click"
  static void LogVideoRewardLoadFail(const std::optional<std::string>& placement,
                                     const std::string& errormsg);
  static void LogInterLoad();                                   // "ad_inter_load"
  static void LogInterShow(const std::string& actionWatchLog);  // "ad_inter_show" + named event
  static void LogInterClick();                                  // "ad_inter_click"

  // Loggers that nothing in the game calls.
  static void LogSelectArea(const std::string& idArea);
  static void LogComplete(const std::string& id);
  static void LogUseItem(const std::string& itemName, const std::string& level);
  static void LogWatchInter(const std::string& action, bool isHasVideo, bool isHasInternet,
                            const std::string& level);
  static void LogStartLevel(const std::string& id, bool isRotate, int pieceCount);
  static void LogLevelEnd(const std::string& level, const std::string& levelMode, bool isSuccess,
                          ReasonType reasonType, double playTime);
  static void LogLevelFail(const std::string& level);
  static void LogInterLoadFail(const std::string& errormsg);
  static void LogTutLevelStart(int level);
  static void LogTutLevelEnd(int level);
  static void LogAdsRevenue(const std::string& nameEvent, const std::string& adSource,
                            const std::string& adUnitName, const std::optional<std::string>& adFormat,
                            double value, const std::string& currency);
  static void LogVideoRewardEligible() {}
  static void LoadInterEligible() {}
  static void LogInterReady() {}
  static void LogVideoRewardReady() {}

  // Tests: readiness off and no deferred call.
  static void ResetForTests();

 protected:
  // The component lives with the game controller until the game shuts down: its end is the
  // application's quit.
  void OnDestroy() override;
};

// Starts the attribution service and carries advertisement revenue to it.
class AppFlyerOrvane : public eng::Component {
 public:
  std::string DevKey;  // a build setting
  std::string appId;
  bool isDebug = false;
  bool getConversionData = true;

  static AppFlyerOrvane* _instance;

  AppFlyerOrvane();
  ~AppFlyerOrvane() override;
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

  // Conversion callbacks: attribution log lines only.
  void onConversionDataSuccess(const std::string& conversionData);
  void onConversionDataFail(const std::string& error);
  void onAppOpenAttribution(const std::string& attributionData);
  void onAppOpenAttributionFailure(const std::string& error);

  static void LogRevenue(const std::string& placement, MediationType mediationType, const std::string& unit,
                         const std::optional<std::string>& format, double value, const std::string& currency);
  static void OnTokenReceived(const std::string& token);
  static void RequestIDFA() {}

 protected:
  void Start() override;
};

}  // namespace plv
