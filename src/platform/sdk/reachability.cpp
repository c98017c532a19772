#include "platform/sdk/reachability.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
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
  std::atomic<Reach> state{Reach::Unknown};
  std::thread thread;
  std::string host;  // empty: check the network itself
  int port = 0;
  int stopFd = -1;  // an eventfd that cuts a connection attempt short when the worker stops
};

namespace {
// A connection attempt to one address that gives up at `timeoutMs`, or at once when `stopFd`
// (if any) is signalled.
bool ConnectOnce(const addrinfo& a, int timeoutMs, int stopFd) {
  int fd = socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
  if (fd < 0) return false;
  bool ok = false;
  if (connect(fd, a.ai_addr, a.ai_addrlen) == 0) {
    ok = true;
  } else if (errno == EINPROGRESS) {
    pollfd p[2] = {{fd, POLLOUT, 0}, {stopFd, POLLIN, 0}};
    if (poll(p, stopFd >= 0 ? 2 : 1, timeoutMs) >= 1 && (p[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
      int err = 0;
      socklen_t len = sizeof err;
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
      ok = err == 0;
    }
  }
  close(fd);
  return ok;
}

bool Connect(const std::string& host, int port, int timeoutMs, int stopFd) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return false;
  bool ok = false;
  for (addrinfo* a = found; a && !ok; a = a->ai_next) ok = ConnectOnce(*a, timeoutMs, stopFd);
  freeaddrinfo(found);
  return ok;
}

// Whether the kernel has a route to `address`: a datagram socket's connect only looks the
// route up, it sends nothing. The addresses asked about are documentation ones.
bool RouteTo(int family, const char* address) {
  int fd = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int r = -1;
  if (family == AF_INET) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9);
    inet_pton(AF_INET, address, &to.sin_addr);
    r = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
  } else {
    sockaddr_in6 to{};
    to.sin6_family = AF_INET6;
    to.sin6_port = htons(9);
    inet_pton(AF_INET6, address, &to.sin6_addr);
    r = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  close(fd);
  return r == 0;
}
}  // namespace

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
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    port = std::stoi(digits);
    if (port <= 0 || port > 65535) return false;
  }
  if (rest.size() > 2 && rest.front() == '[' && rest.back() == ']') rest = rest.substr(1, rest.size() - 2);
  host = rest;
  return !host.empty();
}

bool HostReachability::CanConnect(const std::string& host, int port, int timeoutMs) {
  return Connect(host, port, timeoutMs, -1);
}

bool HostReachability::HasUsableNetwork() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    if (!a->ifa_addr || (a->ifa_addr->sa_family != AF_INET && a->ifa_addr->sa_family != AF_INET6)) continue;
    unsigned flags = a->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up && (RouteTo(AF_INET, "198.51.100.1") || RouteTo(AF_INET6, "2001:db8::1"));
}

HostReachability::HostReachability() : worker(std::make_shared<Worker>()) {
  std::string url = SettingText(SettingsSection("remoteConfig"), "url", "");
  std::string host;
  int port = 0;
  // With a server configured, reaching it is what counts; otherwise the network itself.
  if (!url.empty() && ParseHost(url, host, port)) {
    worker->host = host;
    worker->port = port;
  }
  worker->stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  auto w = worker;
  worker->thread = std::thread([w] {
    std::unique_lock lock(w->mutex);
    while (!w->stop) {
      lock.unlock();
      bool ok = w->host.empty() ? HasUsableNetwork() : Connect(w->host, w->port, 900, w->stopFd);
      lock.lock();
      if (w->stop) break;
      w->state = ok ? Reach::Reachable : Reach::NotReachable;
      w->wake.wait_for(lock, std::chrono::seconds(1), [&] { return w->stop; });
    }
    // Under the lock: the destructor signals the descriptor under it too.
    if (w->stopFd >= 0) close(w->stopFd);
    w->stopFd = -1;
  });
}

HostReachability::~HostReachability() {
  {
    std::lock_guard lock(worker->mutex);
    worker->stop = true;
    if (worker->stopFd >= 0) {
      uint64_t one = 1;
      (void)!write(worker->stopFd, &one, sizeof one);
    }
  }
  worker->wake.notify_all();
  // The worker holds its own share of the state and ends at its next step; a name lookup in
  // flight must not hold whoever drops this (a quit, a test).
  if (worker->thread.joinable()) worker->thread.detach();
}

Reach HostReachability::State() {
  if (!OS::InternetReachable()) return Reach::NotReachable;
  return worker->state.load();
}

}  // namespace eng::sdk
