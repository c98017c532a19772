/*
 * Merges the default settings with the local file once, keeps the result in g_settings under
 * g_mutex, and hands out copies of its sections. The Setting readers then take single fields from
 * such a copy without the lock.
 */
#include "platform/sdk/settings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/os.h"

namespace eng::sdk {

namespace {
std::mutex g_mutex;
// Empty means not loaded yet; a load that found nothing leaves an empty object instead, so it is
// not repeated.
std::optional<nlohmann::json> g_settings;

// With exceptions switched off in the parser, bad text comes back as a discarded value.
std::optional<nlohmann::json> Parse(const std::string& text, const std::string& where) {
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Warning("SDK settings: " + where + " is not a JSON object; it is ignored");
    return std::nullopt;
  }
  return parsed;
}

// The merge goes one level deep: if the defaults give a section fields a and b and the local file
// gives it only a, b is gone and its reader's fallback applies.
nlohmann::json Load() {
  nlohmann::json result = nlohmann::json::object();
  if (auto text = Resources::LoadText("Data/ads_settings.json"))
    if (auto parsed = Parse(*text, "Data/ads_settings.json")) result = *parsed;
  std::string local = OS::DataDir() + "/ads_settings.json";
  std::error_code ec;
  if (std::filesystem::exists(local, ec)) {
    std::ifstream in(local, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Sections of the local file replace those of the defaults, one by one.
    if (auto parsed = Parse(buffer.str(), local))
      for (auto& [key, value] : parsed->items()) result[key] = value;
  }
  return result;
}
}  // namespace

nlohmann::json SettingsSection(const std::string& section) {
  std::lock_guard lock(g_mutex);
  if (!g_settings) g_settings = Load();
  auto it = g_settings->find(section);
  if (it == g_settings->end() || !it->is_object()) return nlohmann::json::object();
  return *it;
}

void ReloadSettings() {
  std::lock_guard lock(g_mutex);
  g_settings.reset();
}

// Integers count as numbers too.
double SettingNumber(const nlohmann::json& object, const std::string& key, double fallback) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return fallback;
  double value = it->get<double>();
  return std::isfinite(value) ? value : fallback;
}

// Only true and false count; a 0 or 1 gives the fallback.
bool SettingBool(const nlohmann::json& object, const std::string& key, bool fallback) {
  auto it = object.find(key);
  return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string SettingText(const nlohmann::json& object, const std::string& key, const std::string& fallback) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace eng::sdk
