// Fixed records of the game: build settings, scene names, resource paths and key names.
#pragma once
#include <string>

namespace plv {

// Build settings, fixed for the run. Passwords, keys, the application id and the links are
// filled by the build (src/core/build_settings.cmake) and are empty in a plain checkout; they
// are never logged.
struct Config {
  static const std::string settingProductName;
  static const std::string settingKeyStore;
  static const std::string keyaliasPass;
  static const std::string keystorePass;
  static const std::string settingAliasName;
  static const std::string settingLogo;
  static constexpr int versionCode = 2025073101;
  static const std::string versionName;
  static constexpr int settingVersionCode = 2025073101;
  static const std::string settingVersionName;
  static const std::string productNameBuild;
  static const std::string package_name;
  static const std::string OPEN_LINK_RATE;
  static const std::string FanpageLinkWeb;
  static const std::string FanpageLinkApp;
  static const std::string LinkFeedback;
  static const std::string LinkPolicy;
  static const std::string LinkTerm;
  static const std::string IRONSOURCE_DEV_KEY;
  static const std::string ADJUST_APP_TOKEN;

  static int VersionCodeAll() { return versionCode / 100; }
  // Whether a link of the build leads anywhere: not empty, and not a store link whose
  // application id is missing ("market://details?id=").
  static bool IsLinkSet(const std::string& url);
  // The one start-up line naming the links that are not set (privacy policy, terms of use,
  // store page) with the settings that set them; "" when every link is set.
  static std::string MissingLinksLine(const std::string& policy, const std::string& term,
                                      const std::string& rate);
  // Logs MissingLinksLine of this build's links, if any. The start-up hook calls it once,
  // while the log is still on (it goes off once the advertisement SDKs start).
  static void LogMissingLinks();
  // The version the player first installed: stored at the first read (not saved by itself).
  static int VersionFirstInstall();
};

namespace SceneName {
inline const std::string LOADING_SCENE = "LoadingScene";
inline const std::string HOME_SCENE = "HomeScene";
inline const std::string GAME_PLAY = "GameplayScene";
}  // namespace SceneName

namespace PathPrefabs {
inline const std::string CHECK_INTERNET_POP_UP = "UI/Popups/CheckInternetPopUp";
inline const std::string POPUP_REWARD_BASE = "UI/Popups/PopupRewardBase";
inline const std::string CONFIRM_POPUP = "UI/Popups/ConfirmBox";
inline const std::string WAITING_BOX = "UI/Popups/WaitingBox";
inline const std::string REWARD_CONGRATULATION_BOX = "UI/Popups/RewardCongratulationBox";
inline const std::string TRACKING_BOX = "UI/TrackingBox";
inline const std::string ADS_BREAK_POP_UP = "ADS_BREAK_POP_UP";
inline const std::string RATE_GAME_BOX = "UI/Popups/RateGameBox";
inline const std::string POP_UP_PATH = "UI/PopUps/";
}  // namespace PathPrefabs

// Names of the stored keys of the player profile.
namespace StringHelper {
inline const std::string NEW_USER = "NEW_USER";
inline const std::string ONOFF_SOUND = "ONOFF_SOUND";
inline const std::string ONOFF_MUSIC = "ONOFF_MUSIC";
inline const std::string ONOFF_VIBRATION = "ONOFF_VIBRATION";
inline const std::string FIRST_TIME_INSTALL = "FIRST_TIME_INSTALL";
inline const std::string VERSION_FIRST_INSTALL = "VERSION_FIRST_INSTALL";
inline const std::string CURRENT_LEVEL = "CURRENT_LEVEL";
inline const std::string RETENTION_D = "retent_type";
inline const std::string PAYING_TYPE = "retent_type";
inline const std::string DAYS_PLAYED = "days_played";
inline const std::string LEVEL = "level";
inline const std::string IS_TRACKED_PREMISSION = "is_tracked_premission";
inline const std::string IS_ACCEPT_TRACKED_PREMISSION = "is_accept_tracked_premission";
inline const std::string CAN_SHOW_RATE = "CAN_SHOW_RATE";
inline const std::string CHEAT_GAME = "CHEAT_GAME";
inline const std::string LEVEL_DATA = "LEVEL_DATA";
inline const std::string LEVEL_UNLOCK_STATUS = "LEVEL_UNLOCK_STATUS";
inline const std::string HINT_ITEM = "HINT_ITEM";
inline const std::string LAST_DAY_LOGIN = "LAST_DAY_LOGIN";
inline const std::string LOG_START_LEVEL = "LOG_START_LEVEL";
inline const std::string LOG_END_LEVEL = "LOG_END_LEVEL";
}  // namespace StringHelper

// Names of the remote-configuration keys.
namespace FirebaseConfig {
inline const std::string interstitial_cool_down = "interstitial_cool_down";
inline const std::string open_ads_cool_down = "open_ads_cool_down";
inline const std::string level_show_ads_break = "level_show_ads_break";
inline const std::string APP_OPEN_ADS_ENABLE = "appOpenAdsEnable";
inline const std::string show_no_internet = "show_no_internet";
inline const std::string ENABLE_ADMOB_BANNER = "enable_admob_banner";
inline const std::string MINIMUM_TIME_SHOW_COLLAPSE = "minimum_time_show_collapse";
inline const std::string COOLDOWN_ADMOB_REFRESH = "cooldown_admob_refresh";
inline const std::string RELOAD_BANNER_COLLAPSE_TIME = "reload_banner_collapse_time";
inline const std::string ENABLE_ADMOB_BANNER_COLLAP = "enable_admob_banner_collap";
inline const std::string ENABLE_SHORT_INTER = "enable_short_inter";
inline const std::string ENABLE_INTER_START = "enable_inter_start";
inline const std::string DELAY_SHOW_INITSTIALL = "delay_show_initi_ads_click";
}  // namespace FirebaseConfig

namespace LevelGameData {
inline const std::string LEVEL_SAVE = "Datas/DataLevelSave";
}
namespace ChapterGameData {
inline const std::string CHAPTER_SAVE = "Datas/ChapterDataSave";
}

}  // namespace plv
