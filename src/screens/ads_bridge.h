// Where the screens ask the online services for a rewarded video. The core's advertisement
// interface (core/services_bridge.h) has the interstitial and MREC calls but no rewarded one,
// so the screens declare it here, as a port (platform/port.h) whose stand-in answers "no video
// loaded"; src/services/services_wiring.cpp installs the advertisement controller.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace plv {

class IRewardedVideo {
 public:
  virtual ~IRewardedVideo() = default;
  // Shows a rewarded video for `placement`. `actionReward` runs when the player earned the
  // reward (before the video closes), `actionNotLoadedVideo` when no video can be shown,
  // `actionClose` (may be empty) when the video closes. `level` is the current level's id as
  // text ("0" when there is none). Answers whether a video is showing. Main thread only.
  virtual bool ShowVideoReward(std::function<void()> actionReward, std::function<void()> actionNotLoadedVideo,
                               std::function<void()> actionClose, const std::string& placement,
                               const std::string& level);
};

namespace ScreensAds {
IRewardedVideo& Get();
std::shared_ptr<IRewardedVideo> Set(std::shared_ptr<IRewardedVideo> ads);

// What every screen calls: with the debug flag on, the reward is granted at once without an
// advertisement; otherwise the request goes to the registered controller with the current
// level's id as its level text.
void RequestRewarded(const std::string& placement, std::function<void()> actionReward,
                     std::function<void()> actionNotLoadedVideo);
// The level text of rewarded requests: the current level's id, or "0" with no current level
// (a player back on the home screen has none until a level is chosen).
std::string CurrentLevelText();
}  // namespace ScreensAds

// Opens one of the build's own links (policy, terms, store page). An empty link or one the
// system refuses is logged; the caller goes on either way.
bool OpenGameLink(const std::string& url, const std::string& what);

}  // namespace plv
