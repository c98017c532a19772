// Internet reachability, as the device sees it. It is unknown until the first check has
// answered; the game waits for that answer where it decides something on it (consent, the
// start of the online services).
//
// The real check runs on a worker thread, at once and then once a second. The device is not
// reachable without a usable network: no interface up (other than loopback) with an address,
// or no route out. When a remote-configuration URL is set, the check is a TCP connection to
// its host instead (a server on this machine counts). The OS switch
// (eng::OS::SetInternetReachable) can force the device offline. The twin is a plain switch for
// tests.
#pragma once
#include <atomic>
#include <memory>
#include <string>

namespace eng::sdk {

enum class Reach { Unknown, NotReachable, Reachable };

class IReachability {
 public:
  virtual ~IReachability() = default;
  // Never blocks: answers the latest result.
  virtual Reach State() = 0;
  // True unless the device is known to be offline (an unknown state counts as reachable,
  // as the platform's own reading does).
  bool Reachable() { return State() != Reach::NotReachable; }
};

class ScriptedReachability : public IReachability {
 public:
  std::atomic<bool> known{true};  // false: no answer yet
  std::atomic<bool> reachable{true};
  Reach State() override {
    if (!known.load()) return Reach::Unknown;
    return reachable.load() ? Reach::Reachable : Reach::NotReachable;
  }
};

class HostReachability : public IReachability {
 public:
  // Reads the remote-configuration URL from the settings and starts the worker.
  HostReachability();
  ~HostReachability() override;
  Reach State() override;
  // Splits "scheme://host:port/path" into host and port (80 or 443 by default); false for a
  // text that is not an http(s) URL.
  static bool ParseHost(const std::string& url, std::string& host, int& port);
  // One blocking check, bounded by `timeoutMs` (the worker's step).
  static bool CanConnect(const std::string& host, int port, int timeoutMs);
  // Whether this machine has a usable network: an interface up (not loopback) with an
  // address, and a route out for IPv4 or IPv6. Sends nothing.
  static bool HasUsableNetwork();

  struct Worker;

 private:
  std::shared_ptr<Worker> worker;
};

}  // namespace eng::sdk
