#include "platform/sdk/sdks.h"

#include <utility>

namespace eng::sdk::Sdks {

namespace {
template <class T>
std::shared_ptr<T>& Slot() {
  static auto* slot = new std::shared_ptr<T>();  // outlives every static user
  return *slot;
}
std::shared_ptr<IAdSdk>& MediationSlot() {
  static auto* slot = new std::shared_ptr<IAdSdk>();
  return *slot;
}
std::shared_ptr<IAdSdk>& NetworkSlot() {
  static auto* slot = new std::shared_ptr<IAdSdk>();
  return *slot;
}
}  // namespace

IAdSdk& Mediation() {
  auto& s = MediationSlot();
  if (!s) s = std::make_shared<SimulatedAdSdk>("mediation", "SimulatedExchange");
  return *s;
}
IAdSdk& Network() {
  auto& s = NetworkSlot();
  if (!s) s = std::make_shared<SimulatedAdSdk>("network", "SimulatedNetwork");
  return *s;
}
IConsentSdk& Consent() {
  auto& s = Slot<IConsentSdk>();
  if (!s) s = std::make_shared<SimulatedConsentSdk>();
  return *s;
}
IAnalyticsSdk& Analytics() {
  auto& s = Slot<IAnalyticsSdk>();
  if (!s) s = std::make_shared<JsonLinesAnalytics>();
  return *s;
}
IAttributionSdk& Attribution() {
  auto& s = Slot<IAttributionSdk>();
  if (!s) s = std::make_shared<JsonLinesAttribution>();
  return *s;
}
IRemoteConfigSdk& RemoteConfig() {
  auto& s = Slot<IRemoteConfigSdk>();
  if (!s) s = std::make_shared<RemoteConfigService>();
  return *s;
}
IReachability& Reachability() {
  auto& s = Slot<IReachability>();
  if (!s) s = std::make_shared<HostReachability>();
  return *s;
}

std::shared_ptr<IAdSdk> SetMediation(std::shared_ptr<IAdSdk> sdk) { return std::exchange(MediationSlot(), std::move(sdk)); }
std::shared_ptr<IAdSdk> SetNetwork(std::shared_ptr<IAdSdk> sdk) { return std::exchange(NetworkSlot(), std::move(sdk)); }
std::shared_ptr<IConsentSdk> SetConsent(std::shared_ptr<IConsentSdk> sdk) { return std::exchange(Slot<IConsentSdk>(), std::move(sdk)); }
std::shared_ptr<IAnalyticsSdk> SetAnalytics(std::shared_ptr<IAnalyticsSdk> sdk) { return std::exchange(Slot<IAnalyticsSdk>(), std::move(sdk)); }
std::shared_ptr<IAttributionSdk> SetAttribution(std::shared_ptr<IAttributionSdk> sdk) {
  return std::exchange(Slot<IAttributionSdk>(), std::move(sdk));
}
std::shared_ptr<IRemoteConfigSdk> SetRemoteConfig(std::shared_ptr<IRemoteConfigSdk> sdk) {
  return std::exchange(Slot<IRemoteConfigSdk>(), std::move(sdk));
}
std::shared_ptr<IReachability> SetReachability(std::shared_ptr<IReachability> sdk) {
  return std::exchange(Slot<IReachability>(), std::move(sdk));
}

void ResetAll() {
  MediationSlot().reset();
  NetworkSlot().reset();
  Slot<IConsentSdk>().reset();
  Slot<IAnalyticsSdk>().reset();
  Slot<IAttributionSdk>().reset();
  Slot<IRemoteConfigSdk>().reset();
  Slot<IReachability>().reset();
}

}  // namespace eng::sdk::Sdks
