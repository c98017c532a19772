#include "gameplay/services_bridge.h"

namespace plv::GameplayServices {

namespace {
std::shared_ptr<IGameplayAnalytics>& AnalyticsSlot() {
  static std::shared_ptr<IGameplayAnalytics> slot = std::make_shared<IGameplayAnalytics>();
  return slot;
}
std::shared_ptr<IRewardedAds>& RewardedSlot() {
  static std::shared_ptr<IRewardedAds> slot = std::make_shared<IRewardedAds>();
  return slot;
}
}  // namespace

IGameplayAnalytics& Analytics() { return *AnalyticsSlot(); }
IRewardedAds& Rewarded() { return *RewardedSlot(); }

std::shared_ptr<IGameplayAnalytics> SetAnalytics(std::shared_ptr<IGameplayAnalytics> analytics) {
  auto previous = AnalyticsSlot();
  AnalyticsSlot() = analytics ? std::move(analytics) : std::make_shared<IGameplayAnalytics>();
  return previous;
}

std::shared_ptr<IRewardedAds> SetRewarded(std::shared_ptr<IRewardedAds> rewarded) {
  auto previous = RewardedSlot();
  RewardedSlot() = rewarded ? std::move(rewarded) : std::make_shared<IRewardedAds>();
  return previous;
}

}  // namespace plv::GameplayServices
