/*
 * Provides two consent SDKs: one that a test answers by hand, and one that plays the flow from
 * settings with delays and an in-game form. In the simulated flow an info update decides whether
 * consent is required, a load arms the form, and showing it records the choice, stores it and then
 * reports back. The constructor restores a stored choice, so a later run starts with consent
 * already obtained. Delayed work checks the shared `alive` flag before touching the object.
 */
#include "platform/sdk/consent.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"
#include "platform/os.h"
#include "platform/sdk/consent_form.h"
#include "platform/sdk/dispatch.h"
#include "platform/sdk/settings.h"

namespace eng::sdk {

// The simulated SDK writes this text to its file and compares it with "OBTAINED" on loading, so
// changing that word would make stored choices go unrecognised.
std::string ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "UNKNOWN";
    case ConsentStatus::NotRequired: return "NOT_REQUIRED";
    case ConsentStatus::Required: return "REQUIRED";
    case ConsentStatus::Obtained: return "OBTAINED";
  }
  return "UNKNOWN";
}

// ---- twin ----

void ScriptedConsentSdk::RequestInfoUpdate(bool tag, ConsentCallback done) {
  calls.push_back(std::string("RequestInfoUpdate underAge=") + (tag ? "true" : "false"));
  // One slot serves all four requests: a new request replaces a callback that is still waiting.
  pending = std::move(done);
}

void ScriptedConsentSdk::LoadForm(ConsentCallback done) {
  calls.push_back("LoadForm");
  pending = std::move(done);
}

void ScriptedConsentSdk::ShowForm(ConsentCallback done) {
  calls.push_back("ShowForm");
  pending = std::move(done);
}

void ScriptedConsentSdk::ShowPrivacyOptionsForm(ConsentCallback done) {
  calls.push_back("ShowPrivacyOptionsForm");
  pending = std::move(done);
}

bool ScriptedConsentSdk::Answer(std::optional<ConsentError> error) {
  // Emptied before the call, so the callback can issue the next request and have it stay pending.
  auto done = std::move(pending);
  pending = nullptr;
  if (!done) return false;
  done(std::move(error));
  return true;
}

bool ScriptedConsentSdk::Dismiss(bool accepted, std::optional<ConsentError> error) {
  // Declining also counts as Obtained; only `given` tells the two choices apart. With an error
  // both fields stay as they were.
  if (!error) {
    status = ConsentStatus::Obtained;
    given = accepted;
  }
  return Answer(std::move(error));
}

// ---- simulated ----

namespace {
std::string StatusFile() { return OS::DataDir() + "/consent.json"; }
}  // namespace

SimulatedConsentSdk::SimulatedConsentSdk() {
  std::ifstream in(StatusFile(), std::ios::binary);
  // No file means no stored choice: the status stays Unknown.
  if (!in) return;
  std::stringstream buffer;
  buffer << in.rdbuf();
  // The final false turns exceptions off, so broken JSON comes back as a discarded value, tested
  // next.
  auto stored = nlohmann::json::parse(buffer.str(), nullptr, false);
  if (stored.is_discarded() || !stored.is_object()) {
    Log::Warning("Consent: the stored consent file cannot be read; consent will be asked again");
    return;
  }
  // Only an obtained choice is restored; Required and NotRequired are worked out again by
  // RequestInfoUpdate.
  if (SettingText(stored, "status", "") == "OBTAINED") {
    status = ConsentStatus::Obtained;
    given = SettingBool(stored, "given", false);
  }
}

void SimulatedConsentSdk::Store() const {
  nlohmann::json out = {{"status", ConsentStatusName(status)}, {"given", given}};
  std::ofstream file(StatusFile(), std::ios::binary | std::ios::trunc);
  file << out.dump() << "\n";
  if (!file) Log::Warning("Consent: the consent choice could not be written to the data dir");
}

void SimulatedConsentSdk::RequestInfoUpdate(bool, ConsentCallback done) {
  auto settings = SettingsSection("consent");
  double delay = SettingNumber(settings, "delay", 0.3);
  Later(delay, [this, a = std::weak_ptr<bool>(alive), settings, done = std::move(done)] {
    // After destruction the weak pointer no longer locks, so the callback leaves without using
    // `this`, and `done` is not called.
    if (auto live = a.lock(); !live || !*live) return;
    std::string error = SettingText(settings, "updateError", "");
    if (!error.empty()) {
      if (done) done(ConsentError{1, error});
      return;
    }
    // An obtained choice survives the update. Otherwise "required" decides, and a missing setting
    // counts as true.
    if (status != ConsentStatus::Obtained)
      status = SettingBool(settings, "required", true) ? ConsentStatus::Required : ConsentStatus::NotRequired;
    if (done) done(std::nullopt);
  });
}

void SimulatedConsentSdk::LoadForm(ConsentCallback done) {
  auto settings = SettingsSection("consent");
  Later(SettingNumber(settings, "delay", 0.3),
        [this, a = std::weak_ptr<bool>(alive), settings, done = std::move(done)] {
          if (auto live = a.lock(); !live || !*live) return;
          std::string error = SettingText(settings, "formError", "");
          // A failed load also disarms a form loaded earlier.
          formLoaded = error.empty();
          if (done) done(error.empty() ? std::nullopt : std::optional<ConsentError>(ConsentError{2, error}));
        });
}

void SimulatedConsentSdk::ShowForm(ConsentCallback done) {
  if (!formLoaded || ConsentForm::Current()) {
    Later(0, [done = std::move(done)] {
      if (done) done(ConsentError{3, "The consent form is not loaded"});
    });
    return;
  }
  // Each load allows one showing; another ShowForm needs a new LoadForm.
  formLoaded = false;
  ConsentForm::Open([this, a = std::weak_ptr<bool>(alive), done = std::move(done)](bool accepted) {
    if (auto live = a.lock(); !live || !*live) return;
    status = ConsentStatus::Obtained;
    given = accepted;
    // Stored before `done` is queued, so the caller is told only after the write has been
    // attempted.
    Store();
    Later(0, [done] {
      if (done) done(std::nullopt);
    });
  });
}

bool SimulatedConsentSdk::PrivacyOptionsRequired() const {
  return SettingBool(SettingsSection("consent"), "privacyOptionsRequired", false);
}

void SimulatedConsentSdk::ShowPrivacyOptionsForm(ConsentCallback done) {
  // Arms the form directly, so this path passes ShowForm's check without a LoadForm call; a form
  // already open still yields error 3.
  formLoaded = true;
  ShowForm(std::move(done));
}

}  // namespace eng::sdk
