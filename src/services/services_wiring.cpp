// The one place that wires every port (platform/port.h) of the lower game folders: the online
// services behind the core's, the gameplay's and the screens' ports, and the screens' pop-ups
// behind the gameplay's. It runs as a static initialiser, so every caller reaches the real ones
// from the first frame on (and tests, which link the same archive, start wired the same way).
// The controllers themselves are components of the first scene; until they exist (or after
// they are gone) each call behaves as the port's stand-in: continuations run at once and
// rewarded requests answer "no video".
#include <memory>

#include "core/services_bridge.h"
#include "gameplay/popups_bridge.h"
#include "gameplay/services_bridge.h"
#include "platform/log.h"
#include "screens/ads_bridge.h"
#include "screens/gameplay_popups.h"
#include "services/ads_controller.h"
#include "services/analytics_controller.h"
#include "services/game_services.h"
#include "services/remote_config_controller.h"

namespace plv {

namespace {

class AdsService : public IAdsService {
 public:
  void Init() override {
    if (auto* ads = AdsController::Instance())
      ads->Init();
    else
      eng::Log::Warning("Ads: the first scene has no advertisement controller; advertisements stay off");
  }
  void ShowMRec() override {
    if (auto* ads = AdsController::Instance()) ads->ShowMRec();
  }
  void HideMRec() override {
    if (auto* ads = AdsController::Instance()) ads->HideMRec();
  }
  void ShowInterstitialClick(const std::string& placement, std::function<void()> continuation) override {
    if (auto* ads = AdsController::Instance())
      ads->ShowInterstitialClick(false, placement, std::move(continuation), nullptr, "", false, true);
    else if (continuation)
      continuation();
  }
  bool CheckCanShowShortInter() override {
    auto* ads = AdsController::Instance();
    return ads ? ads->CheckCanShowShortInter() : false;
  }
  void DestroyBannerCollapse() override {
    if (auto* ads = AdsController::Instance()) ads->DestroyBannerCollapse();
  }
  void ShowAppOpenIfAvailable(std::function<void()> continuation) override {
    AppOpenAdManager::Instance().ShowAdIfAvailable(std::move(continuation));
  }
};

class ConsentService : public IConsentService {
 public:
  void ShowConsentForm(std::function<void(bool)> onConsentValidated) override {
    OrvaneUMP::ShowConsentForm(std::move(onConsentValidated));
  }
};

class RemoteConfigService : public IRemoteConfigService {
 public:
  bool GetBool(const std::string& key, bool defaultValue) override {
    return RemoteConfigController::GetBoolConfig(key, defaultValue);
  }
  void ReloadFirebaseKeys() override { RemoteConfigController::ReloadFirebaseKeys(); }
};

class GameplayAnalytics : public IGameplayAnalytics {
 public:
  void LogStartLevel(int levelId) override { AnalyticsController::LogStartLevel(levelId); }
  void LogLevelEnd(int levelId, int playSeconds, bool success) override {
    AnalyticsController::LogLevelEnd(levelId, playSeconds, success);
  }
};

bool NoVideo(const std::function<void()>& notLoaded) {
  if (notLoaded) notLoaded();
  return false;
}

class ScreensRewarded : public IRewardedVideo {
 public:
  bool ShowVideoReward(std::function<void()> actionReward, std::function<void()> actionNotLoadedVideo,
                       std::function<void()> actionClose, const std::string& placement,
                       const std::string& level) override {
    auto* ads = AdsController::Instance();
    if (!ads) return NoVideo(actionNotLoadedVideo);
    return ads->ShowVideoReward(std::move(actionReward), std::move(actionNotLoadedVideo),
                                std::move(actionClose), placement, level.empty() ? "0" : level);
  }
};

std::shared_ptr<GameServices>& Starter() {
  static auto* starter = new std::shared_ptr<GameServices>(std::make_shared<GameServices>());
  return *starter;
}

const bool s_registered = [] {
  ServicesBridge::SetAds(std::make_shared<AdsService>());
  ServicesBridge::SetConsent(std::make_shared<ConsentService>());
  ServicesBridge::SetRemoteConfig(std::make_shared<RemoteConfigService>());
  ServicesBridge::SetGameServices(Starter());
  GameplayServices::SetAnalytics(std::make_shared<GameplayAnalytics>());
  PopupsBridge::Set(MakeGameplayPopups());
  ScreensAds::Set(std::make_shared<ScreensRewarded>());
  return true;
}();

}  // namespace

GameServices& GameServices::Instance() { return *Starter(); }

}  // namespace plv
