// Advertisement SDKs as the game uses them: one interface for both the mediation SDK and the
// advertisement-network SDK, a simulated network (fill, delays and failures from the settings,
// a real full-screen overlay for rewarded videos) and a scriptable twin for tests.
//
// Every callback arrives on the main thread in a later frame, never inside the call that
// caused it. Keys and unit ids may be empty: the stand-ins accept any text and never log them.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng::sdk {

enum class AdFormat { Rewarded, Interstitial, Banner, MRec, AppOpen, RewardedInterstitial };
// The SDK's format text ("REWARDED", "INTER", "BANNER", "MREC", "APP_OPEN", "REWARDED_INTER").
std::string AdFormatName(AdFormat format);

struct AdError {
  int code = 0;
  std::string message;
};

// A paid impression: what the SDK reports for revenue.
struct AdRevenue {
  std::string networkName;  // the network that served it
  std::string adUnitId;
  std::string format;  // AdFormatName
  std::string placement;
  double revenue = 0;  // in `currency`
  int64_t micros = 0;  // the same amount in millionths
  std::string currency = "USD";
};

// The callbacks of one format; unset ones are skipped.
struct AdEvents {
  std::function<void(const std::string& unit)> loaded;
  std::function<void(const std::string& unit, const AdError& error)> loadFailed;
  std::function<void(const std::string& unit)> displayed;
  std::function<void(const std::string& unit, const AdError& error)> displayFailed;
  std::function<void(const std::string& unit)> clicked;
  std::function<void(const std::string& unit)> hidden;  // the full-screen ad closed
  std::function<void(const std::string& unit, const std::string& label, int amount)> reward;
  std::function<void(const std::string& unit, const AdRevenue& revenue)> revenuePaid;
};

class IAdSdk {
 public:
  virtual ~IAdSdk() = default;
  virtual void SetConsent(bool granted) = 0;
  virtual void SetVerboseLogging(bool on) = 0;
  virtual void SetCreativeDebugger(bool on) = 0;
  // Starts the SDK; `onReady` runs once it has initialised.
  virtual void Initialize(const std::string& sdkKey, std::function<void()> onReady) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SetEvents(AdFormat format, AdEvents events) = 0;
  // Loads one advertisement of a unit; a unit already loading or loaded ignores the call.
  // Banners are created hidden; `extras` are the request's extra parameters.
  virtual void Load(AdFormat format, const std::string& unit,
                    const std::map<std::string, std::string>& extras = {}) = 0;
  virtual bool IsReady(AdFormat format, const std::string& unit) const = 0;
  // Full-screen formats show (and are used up); banners and rectangles become visible.
  virtual void Show(AdFormat format, const std::string& unit, const std::string& placement) = 0;
  // Hides a banner or rectangle; unknown units are ignored.
  virtual void Hide(AdFormat format, const std::string& unit) = 0;
  // Forgets the unit's advertisement (it must be loaded again).
  virtual void Destroy(AdFormat format, const std::string& unit) = 0;
  // The application's foreground (true) and background (false) changes.
  virtual void SetAppStateListener(std::function<void(bool foreground)> listener) = 0;
};

// Bookkeeping shared by the simulated network and the twin.
class AdSdkBase : public IAdSdk {
 public:
  enum class UnitState { None, Loading, Ready, Showing };
  void SetConsent(bool granted) override { consent = granted; }
  void SetVerboseLogging(bool on) override { verbose = on; }
  void SetCreativeDebugger(bool on) override { creativeDebugger = on; }
  bool IsInitialized() const override { return initialized; }
  void SetEvents(AdFormat format, AdEvents events) override { this->events[format] = std::move(events); }
  bool IsReady(AdFormat format, const std::string& unit) const override;
  void Hide(AdFormat format, const std::string& unit) override;
  void Destroy(AdFormat format, const std::string& unit) override;
  void SetAppStateListener(std::function<void(bool foreground)> listener) override;

  UnitState State(AdFormat format, const std::string& unit) const;
  bool Consent() const { return consent; }
  bool Visible(AdFormat format, const std::string& unit) const;  // banners, rectangles

 protected:
  void SetState(AdFormat format, const std::string& unit, UnitState state);
  const AdEvents* Events(AdFormat format) const;
  void NotifyAppState(bool foreground);
  bool initialized = false;
  bool consent = false;
  bool verbose = false;
  bool creativeDebugger = false;
  std::map<AdFormat, AdEvents> events;
  std::map<std::pair<AdFormat, std::string>, UnitState> units;
  std::map<std::pair<AdFormat, std::string>, bool> visible;
  std::shared_ptr<std::function<void(bool)>> appState = std::make_shared<std::function<void(bool)>>();
};

// The scriptable twin: records every call and answers only when the test says so.
class ScriptedAdSdk : public AdSdkBase {
 public:
  std::vector<std::string> calls;  // "Initialize", "Load REWARDED unit", "Show REWARDED unit placement", ...

  void Initialize(const std::string& sdkKey, std::function<void()> onReady) override;
  void Load(AdFormat format, const std::string& unit,
            const std::map<std::string, std::string>& extras = {}) override;
  void Show(AdFormat format, const std::string& unit, const std::string& placement) override;
  void Hide(AdFormat format, const std::string& unit) override;

  // The test's side: each runs the SDK's callback now.
  void FinishInit();
  void FinishLoad(AdFormat format, const std::string& unit);
  void FailLoad(AdFormat format, const std::string& unit, int code);
  void SetReady(AdFormat format, const std::string& unit, bool ready);
  void Displayed(AdFormat format, const std::string& unit);
  void FailDisplay(AdFormat format, const std::string& unit, int code);
  void Click(AdFormat format, const std::string& unit);
  void Reward(AdFormat format, const std::string& unit);
  void Close(AdFormat format, const std::string& unit);
  void Pay(AdFormat format, const std::string& unit, const AdRevenue& revenue);
  void AppState(bool foreground) { NotifyAppState(foreground); }
  int Count(const std::string& prefix) const;  // calls starting with `prefix`
  std::map<std::string, std::string> lastExtras;

 private:
  std::function<void()> onReady;
};

class RewardedOverlay;

// The simulated network. Settings (a section of the SDK settings): "initDelay", per format an
// object named by AdFormatName with "fill" (0..1), "loadDelay" (s), "failCode"; "videoSeconds"
// (the rewarded count-down), "revenueMin"/"revenueMax" (USD per impression), "houseAds" (the
// pictures of the house ads).
class SimulatedAdSdk : public AdSdkBase {
 public:
  explicit SimulatedAdSdk(std::string section, std::string networkName);
  ~SimulatedAdSdk() override;
  void Initialize(const std::string& sdkKey, std::function<void()> onReady) override;
  void Load(AdFormat format, const std::string& unit,
            const std::map<std::string, std::string>& extras = {}) override;
  void Show(AdFormat format, const std::string& unit, const std::string& placement) override;

 private:
  void OverlayEvent(AdFormat format, const std::string& unit, const std::string& placement, int what);
  std::string section;
  std::string networkName;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace eng::sdk
