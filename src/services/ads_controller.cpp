/*
 * Drives two advertising SDK layers: Mediation (MAX) and Network (AdMob). Init() passes the
 * consent flag to both and starts them; each ready callback then registers event handlers and
 * sends the first loads. From there the SDK events drive the work: they set the "held" and
 * "loading" flags, schedule retries, report revenue and run the continuations that
 * ShowVideoReward() stored. Rewarded videos are the one format passed to an SDK show call.
 * Update() runs the timers of the collapsible banner, and AppOpenAdManager keeps the app-open
 * state in a separate singleton that shares AdsClock.
 */
#include "services/ads_controller.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/game_config.h"
#include "core/helper.h"
#include "core/time_manager.h"
#include "core/use_profile.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sdk/sdks.h"
#include "platform/template.h"
#include "platform/time.h"
#include "services/analytics_controller.h"
#include "services/game_services.h"
#include "services/remote_config_controller.h"
#include "services/sdk_keys.h"

namespace plv {

REGISTER_COMPONENT(AdsController);

using eng::sdk::AdFormat;
using eng::sdk::Sdks::Mediation;
using eng::sdk::Sdks::Network;

namespace AdsClock {
namespace {
// The function-local static is built on first use, so the clock can be read during static
// initialisation too. An empty function means that no test clock is set.
std::function<double()>& Clock() {
  static std::function<double()> clock;
  return clock;
}
}  // namespace
// Readings of the steady clock ignore changes to the system time, but they count from an arbitrary
// start. Compare them only with other Now() values, never with a calendar date, and do not store
// them across runs.
double Now() {
  if (Clock()) return Clock()();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
void SetForTests(std::function<double()> clock) { Clock() = std::move(clock); }
}  // namespace AdsClock

namespace {
// An empty build setting still needs a distinct unit, so two formats never share one.
std::string Unit(const char* setting, const char* fallback) { return *setting ? setting : fallback; }
eng::Ref<AdsController> s_instance;
}  // namespace

// ---- app-open advertisements ----

bool AppOpenAdManager::IsShowFirstTime = false;

namespace {
std::unique_ptr<AppOpenAdManager>& AppOpenSlot() {
  static std::unique_ptr<AppOpenAdManager> slot;
  return slot;
}
}  // namespace

AppOpenAdManager& AppOpenAdManager::Instance() {
  if (!AppOpenSlot()) AppOpenSlot() = std::make_unique<AppOpenAdManager>();
  return *AppOpenSlot();
}

// The next Instance() call builds a new manager, with no advertisement held and a cool-down that
// is already over.
void AppOpenAdManager::ResetForTests() {
  AppOpenSlot().reset();
  IsShowFirstTime = false;
}

// The cool-down end starts 300 seconds in the past, so a new manager is not cooling down until
// ResetCoolDownTime() is called.
AppOpenAdManager::AppOpenAdManager()
    : AD_UNIT_ID(Unit(PLV_NETWORK_APP_OPEN_UNIT, "app-open")), cooldownTime(AdsClock::Now() - 300) {}

// A held advertisement counts for four hours after its load, which is 14400 seconds: one loaded at
// 1000 is available at 15399 and no longer at 15400. loadTime is tested for presence, not for its
// value, so a load time of 0 is valid.
bool AppOpenAdManager::IsAdAvailable() const {
  return ad && loadTime && AdsClock::Now() - *loadTime < 4 * 3600.0;
}

void AppOpenAdManager::LoadAd(std::function<void()> actionLoadDone) {
  pendingLoadDone = std::move(actionLoadDone);
  eng::sdk::AdEvents events;
  events.loaded = [](const std::string&) {
    // The manager is looked up when the event arrives and not captured, so an event that comes
    // after ResetForTests() reaches the current manager instead of a deleted one.
    auto& self = Instance();
    self.ad = true;
    eng::Log::Info("App open ad loaded");
    self.loadTime = AdsClock::Now();
    // The continuation is taken out of the member before it runs, so it runs once, and a LoadAd()
    // call made from inside it can store a new one without losing it.
    if (auto done = std::exchange(self.pendingLoadDone, nullptr)) done();
  };
  events.loadFailed = [](const std::string&, const eng::sdk::AdError& error) {
    eng::Log::Info("Failed to load the ad. (reason: " + error.message + ")");
  };
  events.revenuePaid = [](const std::string&, const eng::sdk::AdRevenue& r) {
    // Revenue arrives in millionths of the currency unit: 1500000 micros become 1.5.
    float value = static_cast<float>(r.micros) / 1000000.0f;
    AnalyticsController::LogAdsRevenue("admob", "app_open", "app_open", value, r.currency,
                                       MediationType::Admob, true);
  };
  Network().SetEvents(AdFormat::AppOpen, events);
  Network().Load(AdFormat::AppOpen, AD_UNIT_ID);
}

void AppOpenAdManager::ResetCoolDownTime() {
  // Without a GameConfig instance the cool-down falls back to 30 seconds, so this also works
  // before the configuration exists.
  int seconds = GameConfig::Instance() ? GameConfig::Instance()->coolDownOpenAds : 30;
  cooldownTime = AdsClock::Now() + seconds;
}

// The continuation runs at once whether or not an advertisement is held, so a caller may put its
// next step in it. A null action is accepted.
void AppOpenAdManager::ShowAdIfAvailable(std::function<void()> action) {
  eng::Log::Info("Pre Open ads");
  if (action) action();
}

// ---- the controller ----

bool AdsController::isAdmobInitDone = false;
// Both ready flags are static, so they outlive a single controller and keep their values when the
// component is destroyed. ResetForTests() sets them back.
bool AdsController::isMaxInitDone = false;

AdsController* AdsController::Instance() { return s_instance.get(); }

void AdsController::ResetForTests() {
  isAdmobInitDone = false;
  isMaxInitDone = false;
}

// Each unit id goes through Unit() and so gets a fallback of its own, while MaxSdkKey is taken
// exactly as the build setting gives it.
AdsController::AdsController()
    : MaxSdkKey(PLV_MEDIATION_SDK_KEY),
      RewardedAdUnitId(Unit(PLV_REWARDED_AD_UNIT, "rewarded")),
      InterstitialAdUnitId(Unit(PLV_INTERSTITIAL_AD_UNIT, "interstitial")),
      BanerAdUnitId(Unit(PLV_BANNER_AD_UNIT, "banner")),
      MRecAdUnitId(Unit(PLV_MREC_AD_UNIT, "mrec")),
      _adUnitIdHigh(Unit(PLV_NETWORK_HIGH_UNIT, "network-high")),
      _adUnitIdMedium(Unit(PLV_NETWORK_MEDIUM_UNIT, "network-medium")),
      _adUnitIdLow(Unit(PLV_NETWORK_REWARDED_INTER_UNIT, "network-rewarded-inter")),
      _adUnitIdInter(Unit(PLV_NETWORK_INTER_UNIT, "network-inter")),
      BANNER_ADMOB_ID(Unit(PLV_NETWORK_BANNER_UNIT, "network-banner")),
      BANNER_ADMOB_COLLAP(Unit(PLV_NETWORK_COLLAPSIBLE_UNIT, "network-collapsible")) {}

void AdsController::Awake() {
  // The first controller to wake becomes the instance, and later ones do not replace it.
  // OnDestroy() clears the reference only when it points to the object being destroyed.
  if (!s_instance) s_instance.Reset(this);
}

void AdsController::OnDestroy() {
  if (s_instance.get() == this) s_instance.Reset();
  // Empty event sets drop the handlers that were bound to this object. The app-open handlers stay
  // registered, since they go through AppOpenAdManager::Instance() and hold nothing of this
  // component.
  Mediation().SetEvents(AdFormat::Rewarded, {});
  Mediation().SetEvents(AdFormat::Interstitial, {});
  Mediation().SetEvents(AdFormat::Banner, {});
  Network().SetEvents(AdFormat::Interstitial, {});
  Network().SetEvents(AdFormat::Banner, {});
  Network().SetEvents(AdFormat::RewardedInterstitial, {});
  Network().SetAppStateListener(nullptr);
}

void AdsController::Init() {
  ResetCoolDownTime();
  countdownAdsclick = 0;
  // Consent is set before Initialize() on both SDKs, so that it is already in place when they
  // start up and when the first loads go out from the ready callbacks.
  Mediation().SetConsent(UseProfile::IsTrackedPremission());
  Mediation().SetVerboseLogging(false);
  Mediation().Initialize(MaxSdkKey, eng::Bind(this, &AdsController::OnMaxReady));
  _isInited = true;
  eng::Log::Info("===== Init Admob ====");
  Network().SetConsent(UseProfile::IsTrackedPremission());
  Network().Initialize("", eng::Bind(this, &AdsController::OnAdmobReady));
}

void AdsController::OnMaxReady() {
  eng::Log::Info("MAX SDK Initialized");
  InitInterstitial();
  InitializeRewardedAds();
  isMaxInitDone = true;
  InitializeBannerMax();
  Mediation().SetCreativeDebugger(false);
  // The remote value is read once here and kept in enableMrec; EnableMrec() and HideMRec() read it
  // again on each call and can see a newer value.
  enableMrec = RemoteConfigController::GetBoolConfig("enable_mrec", true);
  if (enableMrec) InitializeMRecAds();
}

void AdsController::OnAdmobReady() {
  eng::Log::Info("===== Init Admob Done ====");
  // isAdmobInitDone is still false at this point, so LoadInterstitialAd() gets past its own check
  // only because Network() reports itself initialised.
  LoadInterstitialAd();
  AppOpenAdManager::Instance().LoadAd(nullptr);
  LoadBannerAdmob();
  LoadBannerCollapse();
  Network().SetAppStateListener(eng::Bind(this, &AdsController::OnAppStateChanged));
  isAdmobInitDone = true;
  LoadRewardedInterstitialAd();
}

// ---- rewarded videos ----

bool AdsController::ShowVideoReward(std::function<void()> actionReward,
                                    std::function<void()> actionNotLoadedVideo,
                                    std::function<void()> actionClose, const std::string& actionType,
                                    const std::string& level) {
  // In cheat mode the reward is granted at once, with no advertisement, no analytics and no call
  // to actionClose.
  if (UseProfile::IsCheat()) {
    if (actionReward) actionReward();
    return true;
  }
  if (!GameServices::IntenetAvaiable()) {
    if (actionNotLoadedVideo) actionNotLoadedVideo();
    AnalyticsController::LogWatchVideo(actionType, true, false, level);
    return false;
  }
  // Recorded only once the player is known to be online. The later click, reward and load-failure
  // events report this name, so it must be set before the show.
  actionWatchVideo = actionType;
  AnalyticsController::LogRequestVideoReward(actionType);
  if (IsLoadedVideoReward()) {
    isShowingAds = true;
    ResetCoolDownTime();
    countdownAdsclick = 0;
    // The continuations are stored before Show(), so they are in place however early the SDK
    // events arrive. A return value of true means that the show was requested; the reward itself
    // comes later, through OnRewardedAdReceivedRewardEvent().
    _actionNotLoadedVideo = std::move(actionNotLoadedVideo);
    _actionClose = std::move(actionClose);
    _actionRewardVideo = std::move(actionReward);
    Mediation().Show(AdFormat::Rewarded, RewardedAdUnitId, actionType);
    AnalyticsController::LogWatchVideo(actionType, true, true, level);
    AnalyticsController::LogVideoRewardShow(*actionWatchVideo);
    return true;
  }
  // No video: even with an interstitial ready nothing would be shown or granted, so the player
  // is told there is no ad rather than left with a button that does nothing.
  if (actionNotLoadedVideo) actionNotLoadedVideo();
  AnalyticsController::LogWatchVideo(actionType, false, true, level);
  return false;
}

bool AdsController::IsLoadedVideoReward() {
  // No SDK call before the SDK says it is ready.
  bool ready = Mediation().IsInitialized() && Mediation().IsReady(AdFormat::Rewarded, RewardedAdUnitId);
  // This check has a side effect: when no rewarded video is ready it asks for an interstitial.
  // Rewarded loads are not started here; they are sent by InitializeRewardedAds() and by the
  // failure and dismissal handlers.
  if (!ready) RequestInterstitial();
  return ready;
}

void AdsController::InitializeRewardedAds() {
  eng::sdk::AdEvents e;
  e.loaded = eng::Bind(this, &AdsController::OnRewardedAdLoadedEvent);
  // The SDK passes a whole error object, while the handlers take just its code, so small adapters
  // stand between them here and for displayFailed and reward.
  e.loadFailed =
      eng::Bind(this, [](AdsController& c, const std::string& unit, const eng::sdk::AdError& error) {
        c.OnRewardedAdFailedEvent(unit, error.code);
      });
  e.displayFailed =
      eng::Bind(this, [](AdsController& c, const std::string& unit, const eng::sdk::AdError& error) {
        c.OnRewardedAdFailedToDisplayEvent(unit, error.code);
      });
  e.displayed = eng::Bind(this, &AdsController::OnRewardedAdDisplayedEvent);
  e.clicked = eng::Bind(this, &AdsController::OnRewardedAdClickedEvent);
  e.hidden = eng::Bind(this, &AdsController::OnRewardedAdDismissedEvent);
  e.reward = eng::Bind(this, [](AdsController& c, const std::string& unit, const std::string&, int) {
    c.OnRewardedAdReceivedRewardEvent(unit);
  });
  e.revenuePaid = eng::Bind(this, &AdsController::OnAdRevenuePaidEvent);
  // The handlers are registered before the first load, so that its result cannot arrive unheard.
  Mediation().SetEvents(AdFormat::Rewarded, e);
  LoadRewardedAd();
}

void AdsController::LoadRewardedAd() { Mediation().Load(AdFormat::Rewarded, RewardedAdUnitId); }

void AdsController::OnRewardedAdFailedEvent(const std::string&, int errorCode) {
  eng::Log::Info("Rewarded ad failed to load with error code: " + std::to_string(errorCode));
  // Every failed load schedules another one with the same delay of 15, with no limit on attempts,
  // so loading recovers by itself once the connection is back.
  Invoke("LoadRewardedAd", eng::Bind(this, &AdsController::LoadRewardedAd), 15);
  AnalyticsController::LogVideoRewardLoadFail(actionWatchVideo, std::to_string(errorCode));
}

void AdsController::OnRewardedAdFailedToDisplayEvent(const std::string&, int errorCode) {
  eng::Log::Info("Rewarded ad failed to display with error code: " + std::to_string(errorCode));
  isVideoDone = false;
  // Nothing came on screen: the request is over, so nothing is left pending or showing.
  isShowingAds = false;
  _actionRewardVideo = nullptr;
  _actionClose = nullptr;
  _actionNotLoadedVideo = nullptr;
  LoadRewardedAd();
}

void AdsController::OnRewardedAdDisplayedEvent(const std::string&) {
  // The logged value belongs to the previous video, because the flag is cleared only on the next
  // line.
  eng::Log::Info(std::string("Rewarded ad displayed ") + (isVideoDone ? "True" : "False"));
  isVideoDone = false;
}

void AdsController::OnRewardedAdClickedEvent(const std::string&) {
  eng::Log::Info("Rewarded ad clicked");
  isVideoDone = true;
  AnalyticsController::LogClickToVideoReward(actionWatchVideo.value_or(""));
}

void AdsController::OnRewardedAdDismissedEvent(const std::string&) {
  eng::Log::Info("Rewarded ad dismissed");
  // The ad is off the screen whether or not it was watched to the end.
  isShowingAds = false;
  // All three continuations are taken out or cleared before close() runs. If close() starts
  // another rewarded request, the continuations stored by that request survive; clearing them
  // afterwards would wipe them. A reward is paid only if its event comes before this one.
  auto close = std::exchange(_actionClose, nullptr);
  _actionRewardVideo = nullptr;
  _actionNotLoadedVideo = nullptr;
  if (close) close();
  LoadRewardedAd();
}

void AdsController::OnRewardedAdReceivedRewardEvent(const std::string&) {
  eng::Log::Info("Rewarded ad received reward");
  isShowingAds = false;
  isVideoDone = true;
  // Taking the reward out of the member first means it is granted once per request: a second
  // reward event finds an empty function and grants nothing.
  if (auto reward = std::exchange(_actionRewardVideo, nullptr)) reward();
  ResetCoolDownTime();
  countdownAdsclick = 0;
  AnalyticsController::LogVideoRewardShowDone(actionWatchVideo.value_or(""));
}

// Shared by the MAX rewarded, interstitial and banner handlers. Here the revenue is already in
// whole currency units, so it is not divided by a million as the AdMob amounts are.
void AdsController::OnAdRevenuePaidEvent(const std::string&, const eng::sdk::AdRevenue& r) {
  AnalyticsController::LogAdsRevenue(r.networkName, r.adUnitId, r.format, r.revenue, "USD",
                                     MediationType::Max, false);
}

// ---- show and hide operations of the other formats ----

bool AdsController::ShowInterstitialClick(bool, const std::string&, std::function<void()> actionIniterClose,
                                          std::function<void()>, const std::string&, bool, bool) {
  // The black cover is up only while the continuation runs. The false result tells the caller that
  // no interstitial was shown.
  if (auto* black = blackImage.get()) black->SetActive(true);
  if (actionIniterClose) actionIniterClose();
  // The reference is read again instead of reusing the earlier pointer, because the continuation
  // may have changed or removed the cover.
  if (auto* black = blackImage.get()) black->SetActive(false);
  return false;
}

// Same sequence as ShowInterstitialClick(): the cover goes up, the continuation runs, the cover
// comes down, and the result is false.
bool AdsController::ShowInterstitial(bool, const std::string&, std::function<void()> actionIniterClose,
                                     std::function<void()>, const std::string&, bool) {
  if (auto* black = blackImage.get()) black->SetActive(true);
  if (actionIniterClose) actionIniterClose();
  if (auto* black = blackImage.get()) black->SetActive(false);
  return false;
}

bool AdsController::ShowInterstitialAd(bool, std::function<void()> actionIniterClose) {
  // The remote value only goes into the log; the continuation runs and the result is false either
  // way.
  bool enabled = RemoteConfigController::GetBoolConfig("enable_short_inter", false);
  eng::Log::Info(std::string("Check Enable Short Inter:") + (enabled ? "True" : "False"));
  if (actionIniterClose) actionIniterClose();
  return false;
}

bool AdsController::CheckCanShowShortInter() {
  // The answer is false in every case; the useful effect is the reload. It happens when no load
  // has been reported, or when the SDK no longer has the held advertisement ready.
  // LoadInterstitialAd() makes its own check that the SDK has started.
  if (!_interstitialAd || !(isAdmobInitDone && Network().IsReady(AdFormat::Interstitial, _adUnitIdInter)))
    LoadInterstitialAd();
  return false;
}

void AdsController::ShowMRec() {
  eng::Log::Info(std::string("MREC=============call show mrec") +
                 (RemoteConfigController::GetBoolConfig("enable_mrec", true) ? "True" : "False"));
}

void AdsController::HideMRec() {
  if (!RemoteConfigController::GetBoolConfig("enable_mrec", true)) return;
  // The flag is cleared even if the SDK has not started yet; only the Hide() call needs an
  // initialised SDK.
  isShowMrec = false;
  if (Mediation().IsInitialized()) Mediation().Hide(AdFormat::MRec, MRecAdUnitId);
}

void AdsController::ShowBanner() { eng::Log::Info("Call Show banner"); }

// The banners are hidden and not destroyed. _bannerView and _bannerViewCollapse keep their values,
// so the refresh methods can still reload both network banners.
void AdsController::DestroyBanner() {
  eng::Log::Info("destroy banner");
  if (Mediation().IsInitialized()) Mediation().Hide(AdFormat::Banner, BanerAdUnitId);
  if (_bannerView) Network().Hide(AdFormat::Banner, BANNER_ADMOB_ID);
  if (_bannerViewCollapse) Network().Hide(AdFormat::Banner, BANNER_ADMOB_COLLAP);
}

// Clearing _isShowingCollapse stops the display timer in Update(), and the timer goes back to 0
// for the next showing. The final refresh destroys the old collapsible banner and loads a new one,
// hidden.
void AdsController::DestroyBannerCollapse() {
  eng::Log::Info("destroy banner admob collap========");
  _isLoadedCollapse = false;
  _isShowingCollapse = false;
  timerCooldownDestroyCollap = 0;
  if (_bannerViewCollapse) Network().Hide(AdFormat::Banner, BANNER_ADMOB_COLLAP);
  ShowBanner();
  SetIsCooldownAdmobBanner(true);
  RefreshBannerCollapse();
}

void AdsController::ResetCoolDownTime() {
  countdownAdsclick = 0;
  AppOpenAdManager::Instance().ResetCoolDownTime();
}

bool AdsController::EnableMrec() { return RemoteConfigController::GetBoolConfig("enable_mrec", true); }

bool AdsController::IsShowMrec() { return EnableMrec() && isLoadedMrec; }

// Whatever value is passed, the timer is raised to at least the remote minimum and never lowered.
// With the default of 5, a timer of 2 becomes 5 and a timer of 30 stays 30.
void AdsController::SetIsCooldownAdmobBanner(bool value) {
  _isCooldownAdmobBanner = value;
  _cooldownAdmobBannerTimer =
      std::max(_cooldownAdmobBannerTimer,
               static_cast<double>(RemoteConfigController::GetFloatConfig("minimum_time_show_collapse", 5)));
}

// ---- loads ----

bool AdsController::IsLoadedInterstitial() {
  return Mediation().IsInitialized() && Mediation().IsReady(AdFormat::Interstitial, InterstitialAdUnitId);
}

void AdsController::RequestInterstitial() {
  // _isLoading covers a load in progress and also a loaded interstitial that has not been used, so
  // repeated calls do not send a second request.
  if (_isLoading || !Mediation().IsInitialized()) return;
  Mediation().Load(AdFormat::Interstitial, InterstitialAdUnitId);
  AnalyticsController::LogInterLoad();
  _isLoading = true;
}

void AdsController::InitInterstitial() {
  eng::sdk::AdEvents e;
  // The flag stays true after a successful load on purpose of the check in RequestInterstitial():
  // it blocks new loads until the held interstitial is hidden or a load fails.
  e.loaded = eng::Bind(this, [](AdsController& c, const std::string&) { c._isLoading = true; });
  e.loadFailed = eng::Bind(this, [](AdsController& c, const std::string&, const eng::sdk::AdError&) {
    if (auto close = std::exchange(c.actionInterstitialClose, nullptr)) close();
    c._isLoading = false;
    // _isLoading has to be false before this retry fires, or RequestInterstitial() would return
    // without loading.
    c.Invoke("RequestInterstitial", eng::Bind(&c, &AdsController::RequestInterstitial), 3);
  });
  e.hidden = eng::Bind(this, [](AdsController& c, const std::string&) {
    // Only a shown interstitial closes: load the next one.
    c._isLoading = false;
    if (auto close = std::exchange(c.actionInterstitialClose, nullptr)) close();
    c.RequestInterstitial();
  });
  e.revenuePaid = eng::Bind(this, &AdsController::OnAdRevenuePaidEvent);
  Mediation().SetEvents(AdFormat::Interstitial, e);
  RequestInterstitial();
}

void AdsController::LoadInterstitialAd() {
  // Either sign of readiness is enough: the flag set by OnAdmobReady(), or the SDK's own answer
  // while that callback is still running.
  if (!isAdmobInitDone && !Network().IsInitialized()) return;
  if (_interstitialAd) {
    // The held interstitial is released before a new one is requested, and the flag stays false
    // until the loaded event sets it again.
    Network().Destroy(AdFormat::Interstitial, _adUnitIdInter);
    _interstitialAd = false;
  }
  eng::Log::Info("Loading the interstitial ad.");
  AnalyticsController::LogInterLoad();
  eng::sdk::AdEvents e;
  e.loaded = eng::Bind(this, [](AdsController& c, const std::string& unit) {
    eng::Log::Info("Interstitial ad loaded with response : " + unit);
    c._interstitialAd = true;
  });
  e.loadFailed = [](const std::string&, const eng::sdk::AdError& error) {
    eng::Log::Error("interstitial ad failed to load an ad with error : " + error.message);
  };
  e.revenuePaid = [](const std::string&, const eng::sdk::AdRevenue& r) {
    eng::Log::Info("Interstitial ad paid " + std::to_string(r.micros) + " " + r.currency + ".");
    float value = static_cast<float>(r.micros) * 0.000001f;
    AnalyticsController::LogAdsRevenue("admob", "inter", "inter", value, r.currency, MediationType::Admob,
                                       true);
  };
  Network().SetEvents(AdFormat::Interstitial, e);
  Network().Load(AdFormat::Interstitial, _adUnitIdInter);
}

void AdsController::InitializeBannerMax() {
  eng::sdk::AdEvents e;
  e.loaded = eng::Bind(this, [](AdsController& c, const std::string&) {
    // A successful load cancels the delayed ShowBanner() call left by an earlier failure, and the
    // handle is emptied so it no longer refers to a stopped routine.
    if (c.reloadBannerCoru.Running()) c.StopRoutine(c.reloadBannerCoru);
    c.reloadBannerCoru = {};
    eng::Log::Info("Request success");
    eng::Log::Info("Loaded banner max");
    c.isLoadedBannerMax = true;
    c.ShowBanner();
  });
  e.loadFailed = eng::Bind(this, [](AdsController& c, const std::string&, const eng::sdk::AdError&) {
    if (c.reloadBannerCoru.Running()) c.StopRoutine(c.reloadBannerCoru);
    c.reloadBannerCoru = {};
    c.isLoadedBannerMax = false;
    eng::Log::Info("Load Failed Banner Max");
    // Any earlier routine was stopped above, so at most one delayed call is waiting, even after
    // several failures in a row.
    c.reloadBannerCoru = c.StartRoutine(Helper::StartAction(eng::Bind(&c, &AdsController::ShowBanner), 0.3f));
  });
  e.clicked = [](const std::string&) { eng::Log::Info("Click Baner !!!"); };
  e.revenuePaid = eng::Bind(this, &AdsController::OnAdRevenuePaidEvent);
  Mediation().SetEvents(AdFormat::Banner, e);
  // Bottom centre, transparent background, adaptive: created hidden, never asked to show.
  Mediation().Load(AdFormat::Banner, BanerAdUnitId,
                   {{"adaptive_banner", "true"}, {"position", "bottom_center"}, {"background", "#00000000"}});
  ShowBanner();
}

namespace {
// One set of banner callbacks serves both network banners; each unit answers its own.
void SetNetworkBannerEvents(eng::Ref<AdsController> self) {
  eng::sdk::AdEvents e;
  e.loaded = eng::Bind(self.get(), [](AdsController& c, const std::string& unit) {
    if (unit == c.BANNER_ADMOB_COLLAP) {
      c._isReloadBannerCollapse = false;
      c._isLoadedCollapse = true;
      eng::Log::Info("load admob banner collap  success=====");
      return;
    }
    eng::Log::Info("load admob banner success=====");
    c._isTryLoadAdmobBanner = false;
    c._isShowAdmobBanner = RemoteConfigController::GetBoolConfig("enable_admob_banner", true);
    // Assigned directly, so this can also shorten a longer wait, unlike
    // SetIsCooldownAdmobBanner(), which only raises the timer.
    c._cooldownAdmobBannerTimer = RemoteConfigController::GetFloatConfig("cooldown_admob_refresh", 30);
    c.isLoadedBannerAdmob = true;
    c.ShowBanner();
  });
  e.loadFailed =
      eng::Bind(self.get(), [](AdsController& c, const std::string& unit, const eng::sdk::AdError&) {
        if (unit == c.BANNER_ADMOB_COLLAP) {
          eng::Log::Info("load admob banner collapse fail=====");
          c._isReloadBannerCollapse = true;
          c._isLoadedCollapse = false;
          // The retry timer starts at 30 instead of 0, which brings the retry forward. With the
          // default period of 75, Update() reloads after 45 more seconds; with a remote period of
          // 20, the timer is already past it and the next Update() reloads.
          c._timerReloadBannerCollapse = 30;
          c._timeReloadBannerCollapse =
              std::max(AdsController::kMinReloadBannerCollapse,
                       RemoteConfigController::GetFloatConfig("reload_banner_collapse_time", 75));
          c.ShowBanner();
          return;
        }
        eng::Log::Info("load admob banner fail=====");
        c.isLoadedBannerAdmob = false;
        c._isTryLoadAdmobBanner = true;
        c._cooldownAdmobBannerTimer = 15;
        c.ShowBanner();
      });
  e.revenuePaid =
      eng::Bind(self.get(), [](AdsController& c, const std::string& unit, const eng::sdk::AdRevenue& r) {
        bool collapse = unit == c.BANNER_ADMOB_COLLAP;
        double value = static_cast<double>(r.micros) / 1000000.0;
        // An exception from the analytics call ends here and does not travel back into the SDK's
        // callback; only that revenue report is lost.
        try {
          AnalyticsController::LogAdsRevenue("admob", collapse ? "collapsible" : "banner",
                                             collapse ? "collapsible" : "banner", value, r.currency,
                                             MediationType::Admob, true);
        } catch (...) {
        }
      });
  eng::sdk::Sdks::Network().SetEvents(AdFormat::Banner, e);
}
}  // namespace

void AdsController::LoadBannerAdmob() {
  if (_bannerView) Network().Destroy(AdFormat::Banner, BANNER_ADMOB_ID);
  SetNetworkBannerEvents(eng::Ref<AdsController>(this));
  // The request is kept in a member because RefreshAdmobBanner() sends the same one again.
  _bannerHomeLoadRequest = {{"size", "anchored_adaptive_full_width"}, {"position", "bottom"}};
  _bannerView = true;
  _lastRefreshCollapseBanner = AdsClock::Now();
  SetIsCooldownAdmobBanner(true);
  _isTryLoadAdmobBanner = true;
  Network().Load(AdFormat::Banner, BANNER_ADMOB_ID, _bannerHomeLoadRequest);
  // Hidden straight after the load request, so the banner does not appear by itself when the load
  // completes.
  Network().Hide(AdFormat::Banner, BANNER_ADMOB_ID);
}

void AdsController::LoadBannerCollapse() {
  eng::Log::Info("load banner collap=========");
  if (_bannerViewCollapse) Network().Destroy(AdFormat::Banner, BANNER_ADMOB_COLLAP);
  SetNetworkBannerEvents(eng::Ref<AdsController>(this));
  _bannerViewCollapse = true;
  _bannerCollapseLoadRequest = {
      {"size", "anchored_adaptive_full_width"}, {"position", "bottom"}, {"collapsible", "bottom"}};
  Network().Load(AdFormat::Banner, BANNER_ADMOB_COLLAP, _bannerCollapseLoadRequest);
  Network().Hide(AdFormat::Banner, BANNER_ADMOB_COLLAP);
  // A new load starts with the retry timer off; only a failed load switches it on again.
  _timerReloadBannerCollapse = 0;
  _isReloadBannerCollapse = false;
  _timeReloadBannerCollapse = ReloadPeriod();
  _isShowAdmobCollapse = RemoteConfigController::GetBoolConfig("enable_admob_banner_collap", true);
}

// The remote value is held to the lower limit: 5 gives 15, while the default of 75 stays 75.
float AdsController::ReloadPeriod() {
  return std::max(kMinReloadBannerCollapse,
                  RemoteConfigController::GetFloatConfig("reload_banner_collapse_time", 75));
}

void AdsController::InitBannerAdmob() {
  LoadBannerAdmob();
  LoadBannerCollapse();
}

// Reuses the stored request and the handlers that LoadBannerAdmob() installed. If that method has
// not run, _bannerView is false and nothing is loaded.
void AdsController::RefreshAdmobBanner() {
  eng::Log::Info("refresh banner admob======");
  _isTryLoadAdmobBanner = true;
  if (_bannerView) {
    Network().Destroy(AdFormat::Banner, BANNER_ADMOB_ID);
    Network().Load(AdFormat::Banner, BANNER_ADMOB_ID, _bannerHomeLoadRequest);
    Network().Hide(AdFormat::Banner, BANNER_ADMOB_ID);
  }
}

// Does not touch the retry timer or its flag; Update() resets the timer after calling this, and
// the load events set the flag.
void AdsController::RefreshBannerCollapse() {
  eng::Log::Info("refresh collapse banner ==========");
  if (_bannerViewCollapse) {
    Network().Destroy(AdFormat::Banner, BANNER_ADMOB_COLLAP);
    Network().Load(AdFormat::Banner, BANNER_ADMOB_COLLAP, _bannerCollapseLoadRequest);
    Network().Hide(AdFormat::Banner, BANNER_ADMOB_COLLAP);
  }
}

// Uses _adUnitIdLow. A failed load is only logged and not retried here; the next load comes from
// OnAdContentclose().
void AdsController::LoadRewardedInterstitialAd() {
  if (rewardedInterstitialAd) {
    Network().Destroy(AdFormat::RewardedInterstitial, _adUnitIdLow);
    rewardedInterstitialAd = false;
  }
  eng::Log::Info("Loading the rewarded interstitial ad.");
  eng::sdk::AdEvents e;
  e.loaded = eng::Bind(this, [](AdsController& c, const std::string& unit) {
    eng::Log::Info("Rewarded interstitial ad loaded with response : " + unit);
    c.rewardedInterstitialAd = true;
    // Once the advertisement is held, the load handlers give way to those for closing and revenue.
    // The next LoadRewardedInterstitialAd() call installs the load handlers again.
    c.InitRegister();
  });
  e.loadFailed = [](const std::string&, const eng::sdk::AdError& error) {
    eng::Log::Error("rewarded interstitial ad failed to load an ad with error : " + error.message);
  };
  Network().SetEvents(AdFormat::RewardedInterstitial, e);
  Network().Load(AdFormat::RewardedInterstitial, _adUnitIdLow);
}

void AdsController::InitRegister() {
  eng::sdk::AdEvents e;
  e.hidden = eng::Bind(this, [](AdsController& c, const std::string&) { c.OnAdContentclose(); });
  e.revenuePaid = [](const std::string&, const eng::sdk::AdRevenue& r) {
    AnalyticsController::LogAdsRevenue("admob", "reward_inter", "reward_inter",
                                       static_cast<double>(r.micros) / 1000000.0, "USD", MediationType::Admob,
                                       false);
  };
  Network().SetEvents(AdFormat::RewardedInterstitial, e);
}

void AdsController::OnAdContentclose() {
  eng::Log::Info("=======close");
  // The reward check is put off by 0.1, so actionCloseRewardInter runs first and the reward
  // follows it.
  Invoke("CloseAdReward", eng::Bind(this, &AdsController::CloseAdReward), 0.1f);
  if (actionCloseRewardInter) actionCloseRewardInter();
  LoadRewardedInterstitialAd();
}

void AdsController::CloseAdReward() {
  if (isRewardInter && actionRewardInter) {
    // Moved out before it is called, so the reward is granted once. isRewardInter is cleared below
    // even when there was nothing to grant.
    auto reward = std::exchange(actionRewardInter, nullptr);
    reward();
  }
  isRewardInter = false;
}

void AdsController::OnAppStateChanged(bool foreground) {
  // Only a return to the foreground counts, and only after OnAdmobReady() has finished its first
  // loads.
  if (!isAdmobInitDone || !foreground) return;
  auto* scene = eng::SceneManager::ActiveScene();
  if (scene && scene->name() == "Loading") return;
  DateTime now = TimeManager::GetCurrentRealTime();
  // oldTime moves only when a request is made. With the last request at 0, a return at 20 is
  // ignored, and one at 40 passes, because it is measured from 0 and not from 20. A return while a
  // rewarded video is showing leaves oldTime as it was.
  if (TimeManager::CaculateTime(oldTime, now) <= 30 || isShowingAds) return;
  AppOpenAdManager::Instance().ShowAdIfAvailable(nullptr);
  oldTime = now;
}

void AdsController::Update() {
  float dt = eng::Time::deltaTime();
  // The flag stays true after a refresh until a load succeeds, so the timer counts again from 0
  // and a request that gets no answer is repeated after a full period.
  if (_isReloadBannerCollapse) {
    _timerReloadBannerCollapse += dt;
    if (_timerReloadBannerCollapse >= _timeReloadBannerCollapse) {
      RefreshBannerCollapse();
      _timerReloadBannerCollapse = 0;
    }
  }
  if (_isShowingCollapse) {
    SetIsCooldownAdmobBanner(false);
    timerCooldownDestroyCollap += dt;
    // DestroyBannerCollapse() clears both the flag and the timer, so this fires once per showing.
    // It also turns the cool-down flag back on, after the call above turned it off.
    if (timerCooldownDestroyCollap > 30) DestroyBannerCollapse();
  }
  // Counts upwards despite its name: it holds the seconds since ResetCoolDownTime() last set it to
  // 0.
  countdownAdsclick += dt;
}

}  // namespace plv
