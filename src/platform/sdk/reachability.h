// Internet reachability. The real check tries the configured remote-configuration host (a TCP
// connection to its port) on a worker thread once a second; a file source counts as online.
// The OS switch (eng::OS::SetInternetReachable) can force the device offline. The twin is a
// plain switch for tests.
#pragma once
#include <atomic>
#include <memory>
#include <string>

namespace eng::sdk {

class IReachability {
 public:
  virtual ~IReachability() = default;
  // Never blocks: answers the latest result.
  virtual bool Reachable() = 0;
};

class ScriptedReachability : public IReachability {
 public:
  std::atomic<bool> reachable{true};
  bool Reachable() override { return reachable.load(); }
};

class HostReachability : public IReachability {
 public:
  HostReachability();
  ~HostReachability() override;
  bool Reachable() override;
  // Splits "scheme://host:port/path" into host and port (80 or 443 by default); false for a
  // text that is not an http(s) URL.
  static bool ParseHost(const std::string& url, std::string& host, int& port);
  // One blocking check, bounded by `timeoutMs` (the worker's step).
  static bool CanConnect(const std::string& host, int port, int timeoutMs);

  struct Worker;

 private:
  std::shared_ptr<Worker> worker;
};

}  // namespace eng::sdk
