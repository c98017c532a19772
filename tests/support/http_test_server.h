// A small HTTP/1.1 server on 127.0.0.1 for the tests of the online stand-ins: it answers the
// bodies (and statuses) set for paths (404 for others), and never answers "/hang", where it waits until the
// client gives up and counts that. Each connection has its own thread, so a hung request does
// not hold the others.
//
//   test::HttpTestServer server;
//   server.SetBody("/config", R"({"enable_mrec": "false"})");
//   UseUrl(server.Url("/config"));
//   ...
//   EXPECT_EQ(server.HangUps(), 1);
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test {

// A port on 127.0.0.1 where nothing listens (taken from the system, then let go).
inline int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

class HttpTestServer {
 public:
  HttpTestServer() {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    listen(fd, 16);
    acceptor = std::thread([this] { Accept(); });
  }
  ~HttpTestServer() {
    stop = true;
    acceptor.join();
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex);
      threads.swap(connections);
    }
    for (auto& t : threads) t.join();
    close(fd);
  }
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  void SetBody(const std::string& path, const std::string& body) { SetAnswer(path, "200 OK", body); }
  // status: the status line's code and text, "500 Internal Server Error" say.
  void SetAnswer(const std::string& path, const std::string& status, const std::string& body) {
    std::lock_guard lock(mutex);
    answers[path] = {status, body};
  }
  // Runs on a server thread when a client gives up a "/hang" request.
  void OnHangUp(std::function<void()> callback) {
    std::lock_guard lock(mutex);
    onHangUp = std::move(callback);
  }
  int Requests() const { return requests.load(); }  // request lines received
  int HungRequests() const { return hung.load(); }  // "/hang" requests being held now or before
  int HangUps() const { return hangUps.load(); }    // of those, the ones the client gave up
  int Probes() const { return probes.load(); }      // connections closed without a request

  int port = 0;

 private:
  void Accept() {
    while (!stop) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) != 1) continue;
      int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      std::lock_guard lock(mutex);
      connections.emplace_back([this, client] { Serve(client); });
    }
  }
  // Waits up to `ms` for the client to send or hang up; false once the server stops.
  bool Wait(int client, int ms) {
    for (int waited = 0; !stop; waited += 20) {
      pollfd p{client, POLLIN, 0};
      if (poll(&p, 1, 20) == 1) return true;
      if (waited >= ms) return false;
    }
    return false;
  }
  void Serve(int client) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && Wait(client, 2000)) {
      ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    if (request.size() < 4) {
      // A reachability probe connects and hangs up without a request line.
      ++probes;
      close(client);
      return;
    }
    ++requests;
    size_t start = request.find(' ') + 1;
    std::string path = request.substr(start, request.find(' ', start) - start);
    if (path == "/hang") {
      ++hung;
      // Never answer: wait for the client to go away (or the server to stop).
      while (Wait(client, 1 << 30)) {
        if (recv(client, buffer, sizeof buffer, 0) <= 0) {
          ++hangUps;
          std::function<void()> callback;
          {
            std::lock_guard lock(mutex);
            callback = onHangUp;
          }
          if (callback) callback();
          break;
        }
      }
      close(client);
      return;
    }
    std::string status = "200 OK", body;
    {
      std::lock_guard lock(mutex);
      auto it = answers.find(path);
      if (it == answers.end()) {
        status = "404 Not Found";
      } else {
        status = it->second.first;
        body = it->second.second;
      }
    }
    std::string answer = "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
                         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    close(client);
  }

  int fd = -1;
  std::atomic<bool> stop{false};
  std::atomic<int> requests{0}, hung{0}, hangUps{0}, probes{0};
  std::thread acceptor;
  std::mutex mutex;
  std::vector<std::thread> connections;
  std::map<std::string, std::pair<std::string, std::string>> answers;  // status, body
  std::function<void()> onHangUp;
};

}  // namespace test
