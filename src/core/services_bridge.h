// Where the application core (and the screens) call the online services (advertisements,
// consent, remote configuration, the online-services starter), which are built in src/services.
//
// The core only knows these small interfaces. Each is a port (platform/port.h): unset, it
// answers its stand-in, the interface's own defaults: every show operation runs its
// continuation at once, consent answers true, remote switches answer the caller's default, and
// the starter does nothing. src/services/services_wiring.cpp installs the real ones from a
// static initialiser, before the start-up hook calls the starter's Init().
// Every call happens on the main thread; continuations may be run later (after an ad closes),
// but exactly once.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/singleton.h"

namespace plv {

// The advertisement controller as the core uses it.
class IAdsService {
 public:
  virtual ~IAdsService() = default;
  virtual void Init() {}
  virtual void ShowMRec() {}
  virtual void HideMRec() {}
  virtual void ShowInterstitialClick(const std::string& placement, std::function<void()> continuation) {
    (void)placement;
    if (continuation) continuation();
  }
  // Answers whether a short interstitial can show now (and asks for a load when none is ready).
  virtual bool CheckCanShowShortInter() { return false; }
  // Takes the collapsible banner down (it would cover a box that asks for a tap).
  virtual void DestroyBannerCollapse() {}
  // The app-open advertisement manager's show-if-available.
  virtual void ShowAppOpenIfAvailable(std::function<void()> continuation) {
    if (continuation) continuation();
  }
};

// The consent wrapper: calls back exactly once with the tracking flag.
class IConsentService {
 public:
  virtual ~IConsentService() = default;
  virtual void ShowConsentForm(std::function<void(bool flag)> onConsentValidated) {
    if (onConsentValidated) onConsentValidated(true);
  }
};

// Remote configuration as the core reads it.
class IRemoteConfigService {
 public:
  virtual ~IRemoteConfigService() = default;
  virtual bool GetBool(const std::string& key, bool defaultValue) {
    (void)key;
    return defaultValue;
  }
  // Rebuilds the set of known remote keys from the remote-configuration store.
  virtual void ReloadFirebaseKeys() {}
};

// The online-services starter (an IService started by the start-up hook).
class NullGameServices : public IService {
 public:
  void Init() override {}
};

namespace ServicesBridge {
IAdsService& Ads();
IConsentService& Consent();
IRemoteConfigService& RemoteConfig();
IService& GameServices();

std::shared_ptr<IAdsService> SetAds(std::shared_ptr<IAdsService> ads);
std::shared_ptr<IConsentService> SetConsent(std::shared_ptr<IConsentService> consent);
std::shared_ptr<IRemoteConfigService> SetRemoteConfig(std::shared_ptr<IRemoteConfigService> remote);
std::shared_ptr<IService> SetGameServices(std::shared_ptr<IService> starter);
}  // namespace ServicesBridge

}  // namespace plv
