// Fuzzes the remote-configuration reader: a JSON answer of the configuration source parsed
// into values, and every value read the ways the game reads one (flag, number, whole number,
// "True"/"False", JSON text).
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/log.h"
#include "platform/sdk/remote_config.h"
#include "services/remote_config_controller.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetSink([](eng::LogLevel, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto values = eng::sdk::ParseConfigJson(text, error);
  if (!values) return 0;
  for (const auto& [key, value] : *values) {
    std::string why;
    (void)plv::RemoteValues::ParseServiceBool(value);
    (void)plv::RemoteValues::ParseInvariantFloat(value);
    (void)plv::RemoteValues::ParseInt(value, why);
    (void)plv::RemoteValues::ParseBoolText(value);
    (void)nlohmann::json::parse(value, nullptr, false);
  }
  return 0;
}
