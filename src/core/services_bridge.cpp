#include "core/services_bridge.h"

#include <utility>

namespace plv::ServicesBridge {

namespace {
// Function-local statics: registration from other files' static initialisers is safe in any
// order.
std::shared_ptr<IAdsService>& AdsSlot() {
  static std::shared_ptr<IAdsService> slot;
  return slot;
}
std::shared_ptr<IConsentService>& ConsentSlot() {
  static std::shared_ptr<IConsentService> slot;
  return slot;
}
std::shared_ptr<IRemoteConfigService>& RemoteSlot() {
  static std::shared_ptr<IRemoteConfigService> slot;
  return slot;
}
std::shared_ptr<IService>& StarterSlot() {
  static std::shared_ptr<IService> slot;
  return slot;
}
template <class T, class Default>
T& Resolve(std::shared_ptr<T>& slot) {
  if (!slot) slot = std::make_shared<Default>();
  return *slot;
}
}  // namespace

IAdsService& Ads() { return Resolve<IAdsService, IAdsService>(AdsSlot()); }
IConsentService& Consent() { return Resolve<IConsentService, IConsentService>(ConsentSlot()); }
IRemoteConfigService& RemoteConfig() { return Resolve<IRemoteConfigService, IRemoteConfigService>(RemoteSlot()); }
IService& GameServices() { return Resolve<IService, NullGameServices>(StarterSlot()); }

std::shared_ptr<IAdsService> SetAds(std::shared_ptr<IAdsService> ads) { return std::exchange(AdsSlot(), std::move(ads)); }
std::shared_ptr<IConsentService> SetConsent(std::shared_ptr<IConsentService> consent) { return std::exchange(ConsentSlot(), std::move(consent)); }
std::shared_ptr<IRemoteConfigService> SetRemoteConfig(std::shared_ptr<IRemoteConfigService> remote) { return std::exchange(RemoteSlot(), std::move(remote)); }
std::shared_ptr<IService> SetGameServices(std::shared_ptr<IService> starter) { return std::exchange(StarterSlot(), std::move(starter)); }

}  // namespace plv::ServicesBridge
