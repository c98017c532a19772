/*
 * Keeps the gameplay's analytics in one port, built on first use and never deleted, so calls made
 * during exit still find it.
 */
#include "gameplay/services_bridge.h"

#include "platform/port.h"

namespace plv::GameplayServices {

namespace {
eng::Port<IGameplayAnalytics>& AnalyticsPort() {
  static auto* port = new eng::Port<IGameplayAnalytics>();
  return *port;
}
}  // namespace

IGameplayAnalytics& Analytics() { return AnalyticsPort().Get(); }

std::shared_ptr<IGameplayAnalytics> SetAnalytics(std::shared_ptr<IGameplayAnalytics> analytics) {
  return AnalyticsPort().Set(std::move(analytics));
}

}  // namespace plv::GameplayServices
