// The advertisement controller: rewarded videos (the only advertisements the player sees) and
// the other formats, which are loaded, retried and reported but never shown here, so every show
// call runs its continuation at once.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/date_time.h"
#include "platform/object.h"
#include "platform/sdk/ads.h"

namespace plv {

// Seconds on a monotonic clock; tests step it.
namespace AdsClock {
double Now();
void SetForTests(std::function<double()> clock);  // nullptr: the steady clock
}  // namespace AdsClock

class AppOpenAdManager {
 public:
  static bool IsShowFirstTime;
  static AppOpenAdManager& Instance();
  static void ResetForTests();

  std::string AD_UNIT_ID;
  bool ad = false;  // an app-open advertisement is held
  bool isShowingAd = false;
  std::optional<double> loadTime;  // when `ad` finished loading
  double cooldownTime;             // end of the app-open cool-down

  AppOpenAdManager();
  bool IsAdAvailable() const;
  void LoadAd(std::function<void()> actionLoadDone);
  void ResetCoolDownTime();
  void ShowAdIfAvailable(std::function<void()> action);

 private:
  std::function<void()> pendingLoadDone;
};

class AdsController : public eng::Component {
 public:
  static AdsController* Instance();
  static bool isAdmobInitDone;
  static bool isMaxInitDone;

  // Build settings (empty ones stand for a default unit of the stand-ins).
  std::string MaxSdkKey, RewardedAdUnitId, InterstitialAdUnitId, BanerAdUnitId, MRecAdUnitId;
  std::string _adUnitIdHigh, _adUnitIdMedium, _adUnitIdLow, _adUnitIdInter;
  std::string BANNER_ADMOB_ID, BANNER_ADMOB_COLLAP;

  bool rewardedInterstitialAd = false;  // a network rewarded interstitial is held
  bool isShowingAds = false;
  bool _isInited = false;
  eng::RoutineHandle reloadBannerCoru;
  std::function<void()> actionInterstitialClose, actionShortInterstitialClose;
  bool _isLoading = false;
  std::function<void()> _actionClose, _actionRewardVideo, _actionNotLoadedVideo;
  std::optional<std::string> actionWatchVideo;  // the latest online rewarded request
  bool enableMrec = false;
  eng::Ref<eng::GameObject> blackImage;
  bool isLoadedMrec = false, isShowMrec = false;
  bool _isReloadBannerCollapse = false, _isLoadedCollapse = false, _isShowingCollapse = false,
       _isShowAdmobCollapse = false;
  float _timeReloadBannerCollapse = 0, _timerReloadBannerCollapse = 0;
  std::optional<double> _lastRefreshCollapseBanner;
  std::map<std::string, std::string> _bannerCollapseLoadRequest;
  bool _bannerViewCollapse = false;  // the collapsible banner exists
  bool _isShowAdmobBanner = false, _isTryLoadAdmobBanner = false;
  double _cooldownAdmobBannerTimer = 0;
  bool _bannerView = false;  // the adaptive banner exists
  std::map<std::string, std::string> _bannerHomeLoadRequest;
  float countdownAdsclick = 0;
  bool _interstitialAd = false;  // a network interstitial is held
  bool isVideoDone = false, isLoadedBannerAdmob = false, isLoadedBannerMax = false;
  float timerCooldownDestroyCollap = 0;
  // The last foreground return that asked for an app-open advertisement; the earliest
  // date-time until then, so the first return always counts as long enough ago.
  DateTime oldTime = DateTime::MinValue();
  std::function<void()> actionRewardInter, actionCloseRewardInter;
  bool isRewardInter = false;

  AdsController();

  void Init();

  // Rewarded videos.
  bool ShowVideoReward(std::function<void()> actionReward, std::function<void()> actionNotLoadedVideo,
                       std::function<void()> actionClose, const std::string& actionType,
                       const std::string& level);
  bool IsLoadedVideoReward();
  void InitializeRewardedAds();
  void InitRewardVideo() { InitializeRewardedAds(); }
  void LoadRewardedAd();
  void OnRewardedAdLoadedEvent(const std::string&) {}
  void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
  void OnRewardedAdClickedEvent(const std::string& adUnitId);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId);
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const eng::sdk::AdRevenue& impressionData);

  // The other formats.
  bool ShowInterstitialClick(bool isShowImmediatly, const std::string& actionWatchLog,
                             std::function<void()> actionIniterClose,
                             std::function<void()> actionIniterShow = nullptr, const std::string& level = "",
                             bool isInGame = false, bool showSuggestNoAds = false);
  bool ShowInterstitial(bool isShowImmediately, const std::string& actionWatchLog,
                        std::function<void()> actionIniterClose,
                        std::function<void()> actionIniterShow = nullptr, const std::string& level = "",
                        bool isShowBreakAds = false);
  bool ShowInterstitialAd(bool isShowImmediatly, std::function<void()> actionIniterClose);
  bool CheckCanShowShortInter();
  void ShowMRec();
  void HideMRec();
  void ShowBanner();
  void DestroyBanner();
  void DestroyBannerCollapse();
  void ResetCoolDownTime();
  bool EnableMrec();
  bool IsAvaiableAdsMrec() const { return isLoadedMrec; }
  bool IsShowMrec();
  void InitializeMRecAds() {}
  void ShowBannerCollapse() {}
  bool IsCooldownAdmobBanner() const { return _isCooldownAdmobBanner; }
  void SetIsCooldownAdmobBanner(bool value);
  bool IsLoadedInterstitial();
  void RequestInterstitial();
  void InitInterstitial();
  void LoadInterstitialAd();
  void InitializeBannerMax();
  void LoadBannerAdmob();
  void LoadBannerCollapse();
  void InitBannerAdmob();
  void RefreshAdmobBanner();
  void RefreshBannerCollapse();
  void LoadRewardedInterstitialAd();
  void InitRegister();
  void OnAdContentclose();
  void CloseAdReward();
  void RefeshCloseAds() { isShowingAds = false; }
  void OnAppStateChanged(bool foreground);

  // The collapsible banner never reloads faster than this, whatever the remote value says.
  static constexpr float kMinReloadBannerCollapse = 15;
  // Tests: the SDK-ready flags back to false.
  static void ResetForTests();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnMaxReady();
  void OnAdmobReady();
  float ReloadPeriod();
  bool _isCooldownAdmobBanner = false;
  bool requestedReward = false;
};

}  // namespace plv
