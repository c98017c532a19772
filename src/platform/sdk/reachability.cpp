#include "platform/sdk/reachability.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/os.h"
#include "platform/sdk/settings.h"

namespace eng::sdk {

struct HostReachability::Worker {
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  std::atomic<bool> hostReachable{true};
  std::thread thread;
  std::string host;
  int port = 0;
};

bool HostReachability::ParseHost(const std::string& url, std::string& host, int& port) {
  std::string rest;
  if (url.rfind("http://", 0) == 0) {
    rest = url.substr(7);
    port = 80;
  } else if (url.rfind("https://", 0) == 0) {
    rest = url.substr(8);
    port = 443;
  } else {
    return false;
  }
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
  auto colon = rest.rfind(':');
  if (colon != std::string::npos && rest.find(']') == std::string::npos) {
    std::string digits = rest.substr(colon + 1);
    rest = rest.substr(0, colon);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(digits);
    if (port <= 0 || port > 65535) return false;
  }
  if (rest.size() > 2 && rest.front() == '[' && rest.back() == ']') rest = rest.substr(1, rest.size() - 2);
  host = rest;
  return !host.empty();
}

bool HostReachability::CanConnect(const std::string& host, int port, int timeoutMs) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return false;
  bool ok = false;
  for (addrinfo* a = found; a && !ok; a = a->ai_next) {
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int r = connect(fd, a->ai_addr, a->ai_addrlen);
    if (r == 0) {
      ok = true;
    } else if (errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, timeoutMs) == 1) {
        int err = 0;
        socklen_t len = sizeof err;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
        ok = err == 0;
      }
    }
    close(fd);
  }
  freeaddrinfo(found);
  return ok;
}

HostReachability::HostReachability() : worker(std::make_shared<Worker>()) {
  std::string url = SettingText(SettingsSection("remoteConfig"), "url", "");
  std::string host;
  int port = 0;
  if (url.empty() || !ParseHost(url, host, port)) return;  // a file source: always reachable
  worker->host = host;
  worker->port = port;
  worker->hostReachable = false;
  auto w = worker;
  worker->thread = std::thread([w] {
    std::unique_lock lock(w->mutex);
    while (!w->stop) {
      lock.unlock();
      bool ok = CanConnect(w->host, w->port, 900);
      lock.lock();
      w->hostReachable = ok;
      w->wake.wait_for(lock, std::chrono::seconds(1), [&] { return w->stop; });
    }
  });
}

HostReachability::~HostReachability() {
  {
    std::lock_guard lock(worker->mutex);
    worker->stop = true;
  }
  worker->wake.notify_all();
  if (worker->thread.joinable()) worker->thread.join();
}

bool HostReachability::Reachable() { return OS::InternetReachable() && worker->hostReachable.load(); }

}  // namespace eng::sdk
