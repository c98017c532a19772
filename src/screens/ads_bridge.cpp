#include "screens/ads_bridge.h"

#include "core/config.h"
#include "core/game_config.h"
#include "core/use_profile.h"
#include "platform/log.h"
#include "platform/os.h"

namespace plv {

bool IRewardedVideo::ShowVideoReward(std::function<void()>, std::function<void()> actionNotLoadedVideo,
                                     std::function<void()>, const std::string& placement, const std::string&) {
  eng::Log::Info("ScreensAds: no rewarded video loaded for \"" + placement + "\"");
  if (actionNotLoadedVideo) actionNotLoadedVideo();
  return false;
}

namespace ScreensAds {
namespace {
std::shared_ptr<IRewardedVideo>& Current() {
  static auto* current = new std::shared_ptr<IRewardedVideo>(std::make_shared<IRewardedVideo>());
  return *current;
}
}  // namespace

IRewardedVideo& Get() { return *Current(); }

std::shared_ptr<IRewardedVideo> Set(std::shared_ptr<IRewardedVideo> ads) {
  auto previous = Current();
  Current() = ads ? std::move(ads) : std::make_shared<IRewardedVideo>();
  return previous;
}

std::string CurrentLevelText() {
  auto* config = GameConfig::Instance();
  if (config && config->currentLevelData) return std::to_string(config->currentLevelData->id);
  return "0";
}

void RequestRewarded(const std::string& placement, std::function<void()> actionReward,
                     std::function<void()> actionNotLoadedVideo) {
  if (UseProfile::IsCheat()) {
    if (actionReward) actionReward();
    return;
  }
  // Keep the current stand-in alive through the call, in case a callback installs another.
  auto ads = Current();
  ads->ShowVideoReward(std::move(actionReward), std::move(actionNotLoadedVideo), nullptr, placement,
                       CurrentLevelText());
}
}  // namespace ScreensAds

bool OpenGameLink(const std::string& url, const std::string& what) {
  if (!Config::IsLinkSet(url)) {
    eng::Log::Warning("Links: the " + what + " link is not set in this build");
    return false;
  }
  if (!eng::OS::OpenURL(url)) {
    eng::Log::Warning("Links: the " + what + " link could not be opened");
    return false;
  }
  return true;
}

}  // namespace plv
