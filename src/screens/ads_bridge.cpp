/*
 * Passes a screen's request for a rewarded video to the IRewardedVideo held in one process-wide
 * port, and opens the build's links. RequestRewarded answers the cheat case itself; otherwise it
 * takes a shared handle from the port and hands over both callbacks with the current level's text.
 * The base class's own ShowVideoReward is the answer when nothing can be shown.
 */
#include "screens/ads_bridge.h"

#include "core/config.h"
#include "core/game_config.h"
#include "core/use_profile.h"
#include "platform/log.h"
#include "platform/os.h"
#include "platform/port.h"

namespace plv {

bool IRewardedVideo::ShowVideoReward(std::function<void()>, std::function<void()> actionNotLoadedVideo,
                                     std::function<void()>, const std::string& placement,
                                     const std::string&) {
  eng::Log::Info("ScreensAds: no rewarded video loaded for \"" + placement + "\"");
  // The callback runs before this returns, so the caller hears of the refusal while still inside
  // its request; the reward callback is dropped unrun.
  if (actionNotLoadedVideo) actionNotLoadedVideo();
  return false;
}

namespace ScreensAds {
namespace {
eng::Port<IRewardedVideo>& RewardedPort() {
  // Created on first use and never deleted, so the port stays usable while other static objects
  // are destroyed at exit.
  static auto* port = new eng::Port<IRewardedVideo>();
  return *port;
}
}  // namespace

IRewardedVideo& Get() { return RewardedPort().Get(); }

std::shared_ptr<IRewardedVideo> Set(std::shared_ptr<IRewardedVideo> ads) {
  return RewardedPort().Set(std::move(ads));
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
  auto ads = RewardedPort().Share();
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
