// The analytics service and the attribution service as the game uses them. The stand-ins
// write what they receive as JSON lines in the data dir ("analytics.jsonl",
// "attribution.jsonl": one record a line with its time, name and parameters in order) and send
// nothing anywhere. The recording twins keep the records in memory for tests.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng::sdk {

// An event parameter: a name and a text or a number.
struct Parameter {
  std::string name;
  std::variant<std::string, double> value;
  Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
};
using Parameters = std::vector<Parameter>;

// What the analytics service answers to its dependency check.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther
};
std::string DependencyStatusName(DependencyStatus status);

class IAnalyticsSdk {
 public:
  virtual ~IAnalyticsSdk() = default;
  // Answered on the main thread in a later frame.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void LogEvent(const std::string& name, const Parameters& parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  // Push messaging: the game subscribes to a registration token and to messages.
  virtual void SetMessagingHandlers(std::function<void(const std::string& token)> onToken,
                                    std::function<void(const std::string& message)> onMessage) = 0;
};

// One written record, as the file holds it (tests read either).
struct Record {
  std::string kind;  // "event", "user_property", "ad_revenue", "log", "start", ...
  std::string name;
  Parameters parameters;
};

// Shared by the file writers and the twins: keeps records, and optionally appends them to a file.
class RecordSink {
 public:
  explicit RecordSink(std::string fileName = "");
  void Add(Record record);
  std::vector<Record> Records() const;
  std::vector<std::string> Names(const std::string& kind = "event") const;
  void Clear();
  const std::string& FileName() const { return fileName; }

 private:
  mutable std::mutex mutex;
  std::string fileName;  // in the data dir; empty: memory only
  std::vector<Record> records;
};

class JsonLinesAnalytics : public IAnalyticsSdk, public RecordSink {
 public:
  explicit JsonLinesAnalytics(std::string fileName = "analytics.jsonl") : RecordSink(std::move(fileName)) {}
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void LogEvent(const std::string& name, const Parameters& parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetMessagingHandlers(std::function<void(const std::string&)> onToken,
                            std::function<void(const std::string&)> onMessage) override;
  // Tests: what the next dependency check answers (a twin is this class with no file).
  DependencyStatus dependencyAnswer = DependencyStatus::Available;
  // Answers at once to the test instead of in a later frame when false.
  bool answerLater = true;
  std::function<void(const std::string&)> tokenHandler, messageHandler;
  std::function<void(DependencyStatus)> pendingCheck;  // when answerLater is false and holdCheck
  bool holdCheck = false;                              // the test answers with AnswerCheck
  void AnswerCheck(DependencyStatus status);
};

class RecordingAnalytics : public JsonLinesAnalytics {
 public:
  RecordingAnalytics() : JsonLinesAnalytics("") {}
};

class IAttributionSdk {
 public:
  virtual ~IAttributionSdk() = default;
  virtual void SetDebug(bool on) = 0;
  virtual void SetAdRevenueDebug(bool on) = 0;
  virtual void Init(const std::string& devKey, const std::string& appId, bool withConversionReceiver) = 0;
  virtual void StartAdRevenue(const std::vector<std::string>& kinds) = 0;
  virtual void Start() = 0;
  virtual std::string DeviceId() = 0;
  virtual void LogAdRevenue(const std::string& monetizationNetwork, int mediationNetworkCode, double amount,
                            const std::string& currency,
                            const std::vector<std::pair<std::string, std::string>>& extras) = 0;
  virtual void UpdateUninstallToken(const std::string& token) = 0;
  virtual void Log(const std::string& method, const std::string& message) = 0;
};

class JsonLinesAttribution : public IAttributionSdk, public RecordSink {
 public:
  explicit JsonLinesAttribution(std::string fileName = "attribution.jsonl")
      : RecordSink(std::move(fileName)) {}
  void SetDebug(bool on) override { debug = on; }
  void SetAdRevenueDebug(bool on) override { adRevenueDebug = on; }
  void Init(const std::string& devKey, const std::string& appId, bool withConversionReceiver) override;
  void StartAdRevenue(const std::vector<std::string>& kinds) override;
  void Start() override;
  std::string DeviceId() override;
  void LogAdRevenue(const std::string& monetizationNetwork, int mediationNetworkCode, double amount,
                    const std::string& currency,
                    const std::vector<std::pair<std::string, std::string>>& extras) override;
  void UpdateUninstallToken(const std::string& token) override;
  void Log(const std::string& method, const std::string& message) override;
  bool debug = false, adRevenueDebug = false, started = false;

 private:
  std::string deviceId;
};

class RecordingAttribution : public JsonLinesAttribution {
 public:
  RecordingAttribution() : JsonLinesAttribution("") {}
};

}  // namespace eng::sdk
