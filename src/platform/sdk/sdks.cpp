#include "platform/sdk/sdks.h"

#include <utility>

#include "platform/port.h"

namespace eng::sdk::Sdks {

namespace {
struct MediationStandIn : SimulatedAdSdk {
  MediationStandIn() : SimulatedAdSdk("mediation", "SimulatedExchange") {}
};
struct NetworkStandIn : SimulatedAdSdk {
  NetworkStandIn() : SimulatedAdSdk("network", "SimulatedNetwork") {}
};

// Never destroyed: it outlives every static user.
template <class T, class StandIn>
Port<T, StandIn>& SlotOf() {
  static auto* port = new Port<T, StandIn>();
  return *port;
}
auto& MediationSlot() { return SlotOf<IAdSdk, MediationStandIn>(); }
auto& NetworkSlot() { return SlotOf<IAdSdk, NetworkStandIn>(); }
auto& ConsentSlot() { return SlotOf<IConsentSdk, SimulatedConsentSdk>(); }
auto& AnalyticsSlot() { return SlotOf<IAnalyticsSdk, JsonLinesAnalytics>(); }
auto& AttributionSlot() { return SlotOf<IAttributionSdk, JsonLinesAttribution>(); }
auto& RemoteConfigSlot() { return SlotOf<IRemoteConfigSdk, RemoteConfigService>(); }
auto& ReachabilitySlot() { return SlotOf<IReachability, HostReachability>(); }
}  // namespace

// The getters hand out plain references, which own nothing: one kept across a setter call or
// ResetAll does not keep its SDK alive.
IAdSdk& Mediation() { return MediationSlot().Get(); }
IAdSdk& Network() { return NetworkSlot().Get(); }
IConsentSdk& Consent() { return ConsentSlot().Get(); }
IAnalyticsSdk& Analytics() { return AnalyticsSlot().Get(); }
IAttributionSdk& Attribution() { return AttributionSlot().Get(); }
IRemoteConfigSdk& RemoteConfig() { return RemoteConfigSlot().Get(); }
IReachability& Reachability() { return ReachabilitySlot().Get(); }

std::shared_ptr<IAdSdk> SetMediation(std::shared_ptr<IAdSdk> sdk) {
  return MediationSlot().Set(std::move(sdk));
}
std::shared_ptr<IAdSdk> SetNetwork(std::shared_ptr<IAdSdk> sdk) { return NetworkSlot().Set(std::move(sdk)); }
std::shared_ptr<IConsentSdk> SetConsent(std::shared_ptr<IConsentSdk> sdk) {
  return ConsentSlot().Set(std::move(sdk));
}
std::shared_ptr<IAnalyticsSdk> SetAnalytics(std::shared_ptr<IAnalyticsSdk> sdk) {
  return AnalyticsSlot().Set(std::move(sdk));
}
std::shared_ptr<IAttributionSdk> SetAttribution(std::shared_ptr<IAttributionSdk> sdk) {
  return AttributionSlot().Set(std::move(sdk));
}
std::shared_ptr<IRemoteConfigSdk> SetRemoteConfig(std::shared_ptr<IRemoteConfigSdk> sdk) {
  return RemoteConfigSlot().Set(std::move(sdk));
}
std::shared_ptr<IReachability> SetReachability(std::shared_ptr<IReachability> sdk) {
  return ReachabilitySlot().Set(std::move(sdk));
}

// A slot added above needs its line here too, or its SDK would survive the reset.
void ResetAll() {
  MediationSlot().Set(nullptr);
  NetworkSlot().Set(nullptr);
  ConsentSlot().Set(nullptr);
  AnalyticsSlot().Set(nullptr);
  AttributionSlot().Set(nullptr);
  RemoteConfigSlot().Set(nullptr);
  ReachabilitySlot().Set(nullptr);
}

}  // namespace eng::sdk::Sdks
