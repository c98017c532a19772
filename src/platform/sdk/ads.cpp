/*
 * Tracks ad units and reports what happens to them through callbacks registered per format. The
 * base class holds the unit states, the visible flags and the app-state listener for both SDKs.
 * ScriptedAdSdk logs the calls it gets and reports an outcome only when told to, while
 * SimulatedAdSdk plays a network itself, with delays and odds from the settings and AdOverlay for
 * full-screen ads. A full-screen unit goes from None through Loading, Ready and Showing back to
 * None, and a failed load also ends in None. Simulated outcomes arrive through Later, and each
 * delayed call first checks that the SDK is still alive.
 */
#include "platform/sdk/ads.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sdk/ad_overlay.h"
#include "platform/sdk/dispatch.h"
#include "platform/sdk/settings.h"

namespace eng::sdk {

// The names are more than labels: SimulatedAdSdk::Load looks up the per-format settings by them,
// ScriptedAdSdk writes them into its call log, and they end up in AdRevenue::format.
std::string AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Banner: return "BANNER";
    case AdFormat::MRec: return "MREC";
    case AdFormat::AppOpen: return "APP_OPEN";
    case AdFormat::RewardedInterstitial: return "REWARDED_INTER";
  }
  return "UNKNOWN";
}

namespace {
// Full-screen formats must be Ready before Show moves them to Showing; banners and MRecs only get
// their visible flag set, whatever their load state.
bool IsFullScreen(AdFormat f) { return f != AdFormat::Banner && f != AdFormat::MRec; }
}  // namespace

// ---- shared bookkeeping ----

AdSdkBase::UnitState AdSdkBase::State(AdFormat format, const std::string& unit) const {
  // A unit without an entry counts as None, so Destroy resets a unit simply by erasing it.
  auto it = units.find({format, unit});
  return it == units.end() ? UnitState::None : it->second;
}

bool AdSdkBase::IsReady(AdFormat format, const std::string& unit) const {
  return initialized && State(format, unit) == UnitState::Ready;
}

void AdSdkBase::SetState(AdFormat format, const std::string& unit, UnitState state) {
  units[{format, unit}] = state;
}

const AdEvents* AdSdkBase::Events(AdFormat format) const {
  auto it = events.find(format);
  return it == events.end() ? nullptr : &it->second;
}

void AdSdkBase::Hide(AdFormat format, const std::string& unit) {
  auto it = visible.find({format, unit});
  if (it != visible.end()) it->second = false;
}

bool AdSdkBase::Visible(AdFormat format, const std::string& unit) const {
  auto it = visible.find({format, unit});
  return it != visible.end() && it->second;
}

void AdSdkBase::Destroy(AdFormat format, const std::string& unit) {
  units.erase({format, unit});
  visible.erase({format, unit});
}

void AdSdkBase::SetAppStateListener(std::function<void(bool)> listener) { *appState = std::move(listener); }

void AdSdkBase::NotifyAppState(bool foreground) {
  // Calls a copy, so a listener may replace or clear itself while it runs.
  auto listener = *appState;
  if (listener) listener(foreground);
}

// ---- the scriptable twin ----

void ScriptedAdSdk::Initialize(const std::string&, std::function<void()> ready) {
  calls.push_back("Initialize");
  onReady = std::move(ready);
}

void ScriptedAdSdk::FinishInit() {
  initialized = true;
  // onReady is emptied before the call, so a second FinishInit does not announce readiness again.
  if (auto ready = std::exchange(onReady, nullptr)) ready();
}

void ScriptedAdSdk::Load(AdFormat format, const std::string& unit,
                         const std::map<std::string, std::string>& extras) {
  calls.push_back("Load " + AdFormatName(format) + " " + unit);
  lastExtras = extras;
  // A repeated Load is logged but leaves a Loading, Ready or Showing unit as it was. No event
  // fires until FinishLoad or FailLoad is called.
  if (State(format, unit) == UnitState::None) SetState(format, unit, UnitState::Loading);
}

void ScriptedAdSdk::Show(AdFormat format, const std::string& unit, const std::string& placement) {
  calls.push_back("Show " + AdFormatName(format) + " " + unit + " " + placement);
  if (IsFullScreen(format)) {
    if (State(format, unit) == UnitState::Ready) SetState(format, unit, UnitState::Showing);
  } else {
    visible[{format, unit}] = true;
  }
}

void ScriptedAdSdk::Hide(AdFormat format, const std::string& unit) {
  calls.push_back("Hide " + AdFormatName(format) + " " + unit);
  AdSdkBase::Hide(format, unit);
}

void ScriptedAdSdk::FinishLoad(AdFormat format, const std::string& unit) {
  SetState(format, unit, UnitState::Ready);
  if (auto* e = Events(format); e && e->loaded) e->loaded(unit);
}

void ScriptedAdSdk::FailLoad(AdFormat format, const std::string& unit, int code) {
  SetState(format, unit, UnitState::None);
  if (auto* e = Events(format); e && e->loadFailed) e->loadFailed(unit, {code, "scripted failure"});
}

void ScriptedAdSdk::SetReady(AdFormat format, const std::string& unit, bool ready) {
  SetState(format, unit, ready ? UnitState::Ready : UnitState::None);
}

void ScriptedAdSdk::Displayed(AdFormat format, const std::string& unit) {
  if (auto* e = Events(format); e && e->displayed) e->displayed(unit);
}

void ScriptedAdSdk::FailDisplay(AdFormat format, const std::string& unit, int code) {
  SetState(format, unit, UnitState::None);
  if (auto* e = Events(format); e && e->displayFailed)
    e->displayFailed(unit, {code, "scripted display failure"});
}

void ScriptedAdSdk::Click(AdFormat format, const std::string& unit) {
  if (auto* e = Events(format); e && e->clicked) e->clicked(unit);
}

void ScriptedAdSdk::Reward(AdFormat format, const std::string& unit) {
  if (auto* e = Events(format); e && e->reward) e->reward(unit, "reward", 1);
}

void ScriptedAdSdk::Close(AdFormat format, const std::string& unit) {
  // Back to None before hidden fires, so the handler can Load the unit again at once.
  SetState(format, unit, UnitState::None);
  if (auto* e = Events(format); e && e->hidden) e->hidden(unit);
}

void ScriptedAdSdk::Pay(AdFormat format, const std::string& unit, const AdRevenue& revenue) {
  if (auto* e = Events(format); e && e->revenuePaid) e->revenuePaid(unit, revenue);
}

int ScriptedAdSdk::Count(const std::string& prefix) const {
  // Matches at the start of an entry only. "Load REWARDED" also counts "Load REWARDED_INTER x"; a
  // trailing space in the prefix keeps the two apart.
  return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                        [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

// ---- the simulated network ----

SimulatedAdSdk::SimulatedAdSdk(std::string sectionName, std::string name)
    : section(std::move(sectionName)), networkName(std::move(name)) {
  // The engine keeps its pause listeners for the process; this one answers only while the SDK
  // lives, through the shared slot.
  std::weak_ptr<std::function<void(bool)>> slot = appState;
  Engine::AddPauseListener([slot](bool paused) {
    if (auto listener = slot.lock())
      if (*listener) (*listener)(!paused);
  });
}

// Delayed calls and overlay callbacks capture this object and may still be waiting; they test the
// flag before touching it.
SimulatedAdSdk::~SimulatedAdSdk() { *alive = false; }

void SimulatedAdSdk::Initialize(const std::string&, std::function<void()> onReady) {
  double delay = SettingNumber(SettingsSection(section), "initDelay", 0.5);
  std::weak_ptr<bool> alive_ = alive;
  Later(delay, [this, alive_, onReady = std::move(onReady)] {
    if (auto a = alive_.lock(); !a || !*a) return;
    initialized = true;
    if (onReady) onReady();
  });
}

void SimulatedAdSdk::Load(AdFormat format, const std::string& unit,
                          const std::map<std::string, std::string>&) {
  // Only a unit in None starts loading, so repeated calls queue no second result and cannot
  // disturb an ad that is ready or on screen.
  if (State(format, unit) != UnitState::None) return;
  SetState(format, unit, UnitState::Loading);
  auto settings = SettingsSection(section);
  auto formatSettings = settings.value(AdFormatName(format), nlohmann::json::object());
  // The default above applies only when the key is absent. An entry of another type, such as a
  // number, is replaced here so that the lookups below get an object.
  if (!formatSettings.is_object()) formatSettings = nlohmann::json::object();
  double fill = std::clamp(SettingNumber(formatSettings, "fill", 1.0), 0.0, 1.0);
  double delay = SettingNumber(formatSettings, "loadDelay", 1.0);
  int failCode = static_cast<int>(SettingNumber(formatSettings, "failCode", 204));
  // The outcome is drawn now and reported after the delay. With fill 0.7 a draw of 0.65 fills and
  // one of 0.8 does not. The second test makes fill 1 certain even for a draw of exactly 1.
  // Because the draw stands first, each load that starts uses one random number whatever the fill.
  bool filled = Random::Range(0.0f, 1.0f) < fill || fill >= 1.0;
  std::weak_ptr<bool> alive_ = alive;
  Later(delay, [this, alive_, format, unit, filled, failCode] {
    if (auto a = alive_.lock(); !a || !*a) return;
    if (State(format, unit) != UnitState::Loading) return;  // destroyed meanwhile
    // The state changes before the events fire: a loaded handler sees the unit Ready, and a
    // loadFailed handler can call Load again straight away.
    SetState(format, unit, filled ? UnitState::Ready : UnitState::None);
    const AdEvents* e = Events(format);
    if (!e) return;
    if (filled && e->loaded) e->loaded(unit);
    if (!filled && e->loadFailed) e->loadFailed(unit, {failCode, "No fill"});
  });
}

void SimulatedAdSdk::Show(AdFormat format, const std::string& unit, const std::string& placement) {
  if (!IsFullScreen(format)) {
    visible[{format, unit}] = true;
    return;
  }
  std::weak_ptr<bool> alive_ = alive;
  // A refusal leaves the state alone, so a Ready unit turned away because another ad is up can
  // still be shown later.
  if (State(format, unit) != UnitState::Ready || AdOverlay::Current()) {
    Later(0, [this, alive_, format, unit] {
      if (auto a = alive_.lock(); !a || !*a) return;
      if (auto* e = Events(format); e && e->displayFailed)
        e->displayFailed(unit, {-23, "Ad not ready to show"});
    });
    return;
  }
  SetState(format, unit, UnitState::Showing);
  auto settings = SettingsSection(section);
  AdOverlayOptions options;
  options.rewarded = format == AdFormat::Rewarded;
  options.seconds = SettingNumber(settings, "videoSeconds", 5);
  auto pictures = settings.value("houseAds", nlohmann::json::array());
  if (pictures.is_array() && !pictures.empty()) {
    int pick = Random::Range(0, static_cast<int>(pictures.size()));
    if (pictures[pick].is_string()) options.picture = pictures[pick].get<std::string>();
  }
  AdOverlayCallbacks callbacks;
  callbacks.clicked = [this, alive_, format, unit, placement] {
    if (auto a = alive_.lock(); a && *a) OverlayEvent(format, unit, placement, 1);
  };
  callbacks.rewarded = [this, alive_, format, unit, placement] {
    if (auto a = alive_.lock(); a && *a) OverlayEvent(format, unit, placement, 2);
  };
  callbacks.closed = [this, alive_, format, unit, placement] {
    if (auto a = alive_.lock(); a && *a) OverlayEvent(format, unit, placement, 3);
  };
  AdOverlay::Open(options, std::move(callbacks));

  // Displayed and paid as the picture comes up, in the next frame.
  double minRevenue = SettingNumber(settings, "revenueMin", 0.004);
  // Keeps the range from inverting: with a minimum of 0.05 and a maximum of 0.03 both ends become
  // 0.05. With the defaults, a draw of 0.5 gives 0.004 + 0.026 * 0.5 = 0.017.
  double maxRevenue = std::max(minRevenue, SettingNumber(settings, "revenueMax", 0.03));
  double revenue = minRevenue + (maxRevenue - minRevenue) * Random::Range(0.0f, 1.0f);
  Later(0, [this, alive_, format, unit, placement, revenue] {
    if (auto a = alive_.lock(); !a || !*a) return;
    const AdEvents* e = Events(format);
    if (!e) return;
    if (e->displayed) e->displayed(unit);
    AdRevenue paid;
    paid.networkName = networkName;
    paid.adUnitId = unit;
    paid.format = AdFormatName(format);
    paid.placement = placement;
    // Rounded to whole micros first, and revenue is then derived from them so that the two fields
    // agree: 0.0173456789 becomes 17346 micros and 0.017346.
    paid.micros = static_cast<int64_t>(std::llround(revenue * 1'000'000));
    paid.revenue = static_cast<double>(paid.micros) / 1'000'000.0;
    if (e->revenuePaid) e->revenuePaid(unit, paid);
  });
}

// The last argument is 1 for a click, 2 for an earned reward and 3 for the close.
void SimulatedAdSdk::OverlayEvent(AdFormat format, const std::string& unit, const std::string&, int what) {
  // The overlay reports inside its own frame; the game hears of it in the next one.
  std::weak_ptr<bool> alive_ = alive;
  Later(0, [this, alive_, format, unit, what] {
    if (auto a = alive_.lock(); !a || !*a) return;
    const AdEvents* e = Events(format);
    // Done before the check for handlers, so a closed unit becomes loadable even when its format
    // has none, and before hidden, whose handler may load the next ad.
    if (what == 3) SetState(format, unit, UnitState::None);
    if (!e) return;
    if (what == 1 && e->clicked) e->clicked(unit);
    if (what == 2 && e->reward) e->reward(unit, "reward", 1);
    if (what == 3 && e->hidden) e->hidden(unit);
  });
}

}  // namespace eng::sdk
