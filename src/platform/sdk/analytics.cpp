/*
 * Turns analytics and attribution calls into small records that are kept in memory and, when a
 * file name is set, also appended to a file in the data dir. Both services inherit RecordSink and
 * funnel what they log through its Add, so order, locking and JSON shape are decided in one place.
 * An empty file name makes the same classes work from memory alone, without touching the disk.
 * Dependency checks follow another path: the answer goes back through a callback, either queued
 * with Later or held until AnswerCheck is called.
 */
#include "platform/sdk/analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/log.h"
#include "platform/os.h"
#include "platform/sdk/dispatch.h"

namespace eng::sdk {

std::string DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum. The switch has no default, so compilers that warn
  // about unhandled enumerators can point out a newly added status.
  return "UnavailableOther";
}

namespace {
std::string UtcNow() {
  auto now = std::chrono::system_clock::now();
  // The remainder keeps only the part below one second: 1700000000123 ms gives 123, printed as
  // ".123Z".
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[96];
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}
}  // namespace

RecordSink::RecordSink(std::string file) : fileName(std::move(file)) {}

void RecordSink::Add(Record record) {
  // Held through the file write as well, so lines in the file follow the same order as the records
  // in memory even when several threads add.
  std::lock_guard lock(mutex);
  if (!fileName.empty()) {
    nlohmann::ordered_json line;
    line["time"] = UtcNow();
    line["kind"] = record.kind;
    line["name"] = record.name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The ordered object keeps parameters in the order given. A repeated name keeps its first
    // position but takes the last value in the file, while the record in memory holds both
    // entries.
    for (const auto& p : record.parameters) {
      if (const auto* text = std::get_if<std::string>(&p.value))
        params[p.name] = *text;
      else
        params[p.name] = std::get<double>(p.value);
    }
    line["params"] = params;
    std::ofstream out(OS::DataDir() + "/" + fileName, std::ios::binary | std::ios::app);
    // Invalid UTF-8 in a name must not stop the game: replace it rather than throw.
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    // A file that cannot be opened costs only a warning; the record is still kept in memory below.
    if (!out) Log::Warning("SDK: could not append to " + fileName + " in the data dir");
  }
  // Moved last, because the file branch above still reads the record.
  records.push_back(std::move(record));
}

std::vector<Record> RecordSink::Records() const {
  // Returns a copy made under the lock, so the caller can walk through it while other threads add
  // records.
  std::lock_guard lock(mutex);
  return records;
}

std::vector<std::string> RecordSink::Names(const std::string& kind) const {
  std::lock_guard lock(mutex);
  std::vector<std::string> names;
  for (const auto& r : records)
    if (r.kind == kind) names.push_back(r.name);
  return names;
}

void RecordSink::Clear() {
  std::lock_guard lock(mutex);
  records.clear();
}

// ---- analytics ----

void JsonLinesAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  if (holdCheck) {
    pendingCheck = std::move(done);
    return;
  }
  // Copied now, so changing dependencyAnswer before the callback runs does not alter this check.
  // The lambda does not capture `this` and therefore does not depend on the object's lifetime.
  DependencyStatus answer = dependencyAnswer;
  Later(0, [answer, done = std::move(done)] {
    if (done) done(answer);
  });
}

void JsonLinesAnalytics::AnswerCheck(DependencyStatus status) {
  // Taken out and cleared before the call, so the callback may start another held check without
  // having it wiped afterwards. A second AnswerCheck with nothing held does nothing.
  auto done = std::move(pendingCheck);
  pendingCheck = nullptr;
  if (done) done(status);
}

void JsonLinesAnalytics::LogEvent(const std::string& name, const Parameters& parameters) {
  Add({"event", name, parameters});
}

void JsonLinesAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  Add({"user_property", name, {Parameter("value", value)}});
}

void JsonLinesAnalytics::SetMessagingHandlers(std::function<void(const std::string&)> onToken,
                                              std::function<void(const std::string&)> onMessage) {
  tokenHandler = std::move(onToken);
  messageHandler = std::move(onMessage);
}

// ---- attribution ----

void JsonLinesAttribution::Init(const std::string&, const std::string& appId, bool withConversionReceiver) {
  // The developer key is a secret of the build: never written anywhere.
  Add({"init",
       "init",
       {Parameter("app_id", appId),
        Parameter("conversion_receiver", withConversionReceiver ? "true" : "false")}});
}

void JsonLinesAttribution::StartAdRevenue(const std::vector<std::string>& kinds) {
  // Records how many kinds were passed, as text: two kinds give "2".
  Add({"start_ad_revenue", "start_ad_revenue", {Parameter("kinds", std::to_string(kinds.size()))}});
}

void JsonLinesAttribution::Start() {
  started = true;
  Add({"start", "start", {}});
}

std::string JsonLinesAttribution::DeviceId() {
  // Looked up in three steps: the value in memory, the stored file, then a new one. With no file
  // name the id lives only as long as the object.
  if (!deviceId.empty()) return deviceId;
  std::string path = OS::DataDir() + "/attribution_id";
  if (!FileName().empty()) {
    std::ifstream in(path);
    std::getline(in, deviceId);
  }
  // Covers a missing file, which leaves the string empty, as well as one of the wrong length. Only
  // the length is checked, not the characters.
  if (deviceId.size() != 32) {
    std::random_device device;
    std::mt19937_64 generator(device());
    std::ostringstream id;
    for (int i = 0; i < 2; ++i) {
      char buf[17];
      // Each 64-bit number becomes 16 zero-padded hex digits, so two rounds give the 32 characters
      // tested above; the buffer's 17th byte holds the terminator.
      std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(generator()));
      id << buf;
    }
    deviceId = id.str();
    if (!FileName().empty()) std::ofstream(path, std::ios::trunc) << deviceId << "\n";
  }
  return deviceId;
}

void JsonLinesAttribution::LogAdRevenue(const std::string& network, int code, double amount,
                                        const std::string& currency,
                                        const std::vector<std::pair<std::string, std::string>>& extras) {
  Parameters p{Parameter("monetization_network", network),
               Parameter("mediation_network", static_cast<double>(code)), Parameter("amount", amount),
               Parameter("currency", currency)};
  // Extras come after the fixed four. One that reuses a fixed name, such as "currency", replaces
  // that value in the file line.
  for (const auto& [k, v] : extras) p.emplace_back(k, v);
  Add({"ad_revenue", "ad_revenue", std::move(p)});
}

void JsonLinesAttribution::UpdateUninstallToken(const std::string&) {
  // The token itself is never written.
  Add({"uninstall_token", "uninstall_token", {}});
}

void JsonLinesAttribution::Log(const std::string& method, const std::string& message) {
  Add({"log", method, {Parameter("message", message)}});
}

}  // namespace eng::sdk
