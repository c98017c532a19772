// The user-consent SDK: whether consent must be asked, its form, and the privacy-options form.
// The simulated one keeps its status in the data dir ("consent.json") and shows an in-game
// form with accept and decline; its settings section "consent" says whether consent is
// required ("required"), and may script an update error ("updateError") or a form load error
// ("formError") and delays ("delay"). The twin answers only when the test says so.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng::sdk {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
std::string ConsentStatusName(ConsentStatus status);  // "UNKNOWN", "NOT_REQUIRED", "REQUIRED", "OBTAINED"

struct ConsentError {
  int code = 0;
  std::string message;
};
using ConsentCallback = std::function<void(std::optional<ConsentError> error)>;

class IConsentSdk {
 public:
  virtual ~IConsentSdk() = default;
  virtual void RequestInfoUpdate(bool tagUnderAgeOfConsent, ConsentCallback done) = 0;
  virtual ConsentStatus Status() const = 0;
  virtual void LoadForm(ConsentCallback done) = 0;
  // Shows the loaded form; `done` runs when the player has dismissed it.
  virtual void ShowForm(ConsentCallback done) = 0;
  // Whether the player agreed in the form (false before any choice, or after declining).
  virtual bool ConsentGiven() const = 0;
  virtual bool PrivacyOptionsRequired() const = 0;
  virtual void ShowPrivacyOptionsForm(ConsentCallback done) = 0;
};

class ScriptedConsentSdk : public IConsentSdk {
 public:
  ConsentStatus status = ConsentStatus::Unknown;
  bool given = false;
  bool privacyOptionsRequired = false;
  std::vector<std::string> calls;

  void RequestInfoUpdate(bool tagUnderAgeOfConsent, ConsentCallback done) override;
  ConsentStatus Status() const override { return status; }
  void LoadForm(ConsentCallback done) override;
  void ShowForm(ConsentCallback done) override;
  bool ConsentGiven() const override { return given; }
  bool PrivacyOptionsRequired() const override { return privacyOptionsRequired; }
  void ShowPrivacyOptionsForm(ConsentCallback done) override;

  // The test's side: answer the waiting call (an error, or none).
  bool Answer(std::optional<ConsentError> error = std::nullopt);
  // Dismisses the shown form with the player's choice.
  bool Dismiss(bool accepted, std::optional<ConsentError> error = std::nullopt);
  bool Waiting() const { return static_cast<bool>(pending); }

 private:
  ConsentCallback pending;
};

class SimulatedConsentSdk : public IConsentSdk {
 public:
  SimulatedConsentSdk();
  ~SimulatedConsentSdk() override { *alive = false; }
  void RequestInfoUpdate(bool tagUnderAgeOfConsent, ConsentCallback done) override;
  ConsentStatus Status() const override { return status; }
  void LoadForm(ConsentCallback done) override;
  void ShowForm(ConsentCallback done) override;
  bool ConsentGiven() const override { return given; }
  bool PrivacyOptionsRequired() const override;
  void ShowPrivacyOptionsForm(ConsentCallback done) override;

 private:
  void Store() const;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  ConsentStatus status = ConsentStatus::Unknown;
  bool given = false;
  bool formLoaded = false;
};

}  // namespace eng::sdk
