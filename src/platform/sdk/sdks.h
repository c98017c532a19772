// The SDKs the game talks to. Each slot is a port (platform/port.h): it starts with the stand-in
// (made on first use) and can be replaced, by a real SDK later or by a scriptable twin in tests;
// a setter answers the one it replaced and nullptr puts the stand-in back (made again on next use).
#pragma once
#include <memory>

#include "platform/sdk/ads.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/consent.h"
#include "platform/sdk/reachability.h"
#include "platform/sdk/remote_config.h"

namespace eng::sdk::Sdks {

IAdSdk& Mediation();
IAdSdk& Network();
IConsentSdk& Consent();
IAnalyticsSdk& Analytics();
IAttributionSdk& Attribution();
IRemoteConfigSdk& RemoteConfig();
IReachability& Reachability();

std::shared_ptr<IAdSdk> SetMediation(std::shared_ptr<IAdSdk> sdk);
std::shared_ptr<IAdSdk> SetNetwork(std::shared_ptr<IAdSdk> sdk);
std::shared_ptr<IConsentSdk> SetConsent(std::shared_ptr<IConsentSdk> sdk);
std::shared_ptr<IAnalyticsSdk> SetAnalytics(std::shared_ptr<IAnalyticsSdk> sdk);
std::shared_ptr<IAttributionSdk> SetAttribution(std::shared_ptr<IAttributionSdk> sdk);
std::shared_ptr<IRemoteConfigSdk> SetRemoteConfig(std::shared_ptr<IRemoteConfigSdk> sdk);
std::shared_ptr<IReachability> SetReachability(std::shared_ptr<IReachability> sdk);

// Drops every SDK, so the next use makes fresh stand-ins (a new data dir, a new boot).
void ResetAll();

}  // namespace eng::sdk::Sdks
