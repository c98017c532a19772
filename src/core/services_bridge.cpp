/*
 * Keeps one port per online service and routes every accessor and setter through it. Each port is
 * made by the first call that needs it, whether that call installs an implementation or asks for
 * one, so neither has to come first.
 */
#include "core/services_bridge.h"

#include "platform/port.h"

namespace plv::ServicesBridge {

namespace {
// Never destroyed: registration from other files' static initialisers, and calls from
// destructors at exit, are safe in any order.
eng::Port<IAdsService>& AdsPort() {
  static auto* port = new eng::Port<IAdsService>();
  return *port;
}
eng::Port<IConsentService>& ConsentPort() {
  static auto* port = new eng::Port<IConsentService>();
  return *port;
}
eng::Port<IRemoteConfigService>& RemotePort() {
  static auto* port = new eng::Port<IRemoteConfigService>();
  return *port;
}
eng::Port<IService, NullGameServices>& StarterPort() {
  static auto* port = new eng::Port<IService, NullGameServices>();
  return *port;
}
}  // namespace

// Ask again at each use rather than keeping the reference, since a later Set may install another
// implementation.
IAdsService& Ads() { return AdsPort().Get(); }
IConsentService& Consent() { return ConsentPort().Get(); }
IRemoteConfigService& RemoteConfig() { return RemotePort().Get(); }
IService& GameServices() { return StarterPort().Get(); }

std::shared_ptr<IAdsService> SetAds(std::shared_ptr<IAdsService> ads) {
  return AdsPort().Set(std::move(ads));
}
std::shared_ptr<IConsentService> SetConsent(std::shared_ptr<IConsentService> consent) {
  return ConsentPort().Set(std::move(consent));
}
std::shared_ptr<IRemoteConfigService> SetRemoteConfig(std::shared_ptr<IRemoteConfigService> remote) {
  return RemotePort().Set(std::move(remote));
}
std::shared_ptr<IService> SetGameServices(std::shared_ptr<IService> starter) {
  return StarterPort().Set(std::move(starter));
}

}  // namespace plv::ServicesBridge
