// Settings of the SDK stand-ins (fill, delays, failures, consent, the remote-configuration
// source): "ads_settings.json" in the data dir when present, else the defaults in the assets
// ("Data/ads_settings.json"). A file that cannot be read is reported and the defaults serve.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace eng::sdk {

// One section of the settings ("mediation", "network", "consent", "remoteConfig", ...); an
// empty object when it is missing.
nlohmann::json SettingsSection(const std::string& section);
// Forgets the loaded file, so the next read loads again (tests, a changed data dir).
void ReloadSettings();

// Reads a field with a fallback for a missing key or one of the wrong type.
double SettingNumber(const nlohmann::json& object, const std::string& key, double fallback);
bool SettingBool(const nlohmann::json& object, const std::string& key, bool fallback);
std::string SettingText(const nlohmann::json& object, const std::string& key, const std::string& fallback);

}  // namespace eng::sdk
