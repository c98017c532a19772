// Where the gameplay reports to the online services (analytics and rewarded advertisements). The core's bridge (core/services_bridge.h) has no
// analytics or rewarded calls, so the gameplay declares the few it makes here; the services
// developer registers the real ones. The stand-ins do nothing (a rewarded request answers
// "not rewarded" at once).
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace plv {

class IGameplayAnalytics {
 public:
  virtual ~IGameplayAnalytics() = default;
  virtual void LogStartLevel(int levelId) { (void)levelId; }              // "level_start"
  virtual void LogLevelEnd(int levelId, int playSeconds, bool success) {  // "level_end"
    (void)levelId, (void)playSeconds, (void)success;
  }
};

class IRewardedAds {
 public:
  virtual ~IRewardedAds() = default;
  // Shows a rewarded video for a placement ("get_more_hint", "get_more_time", "time_out", ...);
  // `done` runs exactly once on the main thread with whether the reward was earned.
  virtual void ShowRewarded(const std::string& placement, std::function<void(bool rewarded)> done) {
    (void)placement;
    if (done) done(false);
  }
};

namespace GameplayServices {
IGameplayAnalytics& Analytics();
IRewardedAds& Rewarded();
// Each setter answers the one it replaced; nullptr restores the stand-in.
std::shared_ptr<IGameplayAnalytics> SetAnalytics(std::shared_ptr<IGameplayAnalytics> analytics);
std::shared_ptr<IRewardedAds> SetRewarded(std::shared_ptr<IRewardedAds> rewarded);
}  // namespace GameplayServices

}  // namespace plv
