// The remote-configuration stand-in against a small HTTP server on 127.0.0.1 started by the
// test: values arrive; a 500 answer, a time-out and malformed JSON keep the values there were,
// with a clear log line; the active configuration is kept across a new service (a relaunch).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "platform/log.h"
#include "platform/os.h"
#include "platform/sdk/reachability.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/settings.h"

namespace {

using eng::sdk::RemoteConfigService;
using eng::sdk::TaskOutcome;

// Answers by path: /ok a configuration, /error HTTP 500, /slow nothing for 2 s, /bad broken JSON.
class TinyServer {
 public:
  TinyServer() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    listen(fd, 8);
    thread = std::thread([this] { Serve(); });
  }
  ~TinyServer() {
    stop = true;
    shutdown(fd, SHUT_RDWR);
    close(fd);
    thread.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  int port = 0;

 private:
  void Serve() {
    // Bounded: a handful of requests, each answered or dropped within seconds.
    for (int served = 0; served < 32 && !stop; ++served) {
      int client = accept(fd, nullptr, nullptr);
      if (client < 0) return;
      char buf[2048];
      ssize_t n = recv(client, buf, sizeof buf - 1, 0);
      std::string request(buf, n > 0 ? static_cast<size_t>(n) : 0);
      // A reachability probe connects and hangs up without a request line.
      if (request.size() < 4) {
        close(client);
        continue;
      }
      std::string path = request.substr(4, request.find(' ', 4) - 4);
      std::string status = "200 OK", body;
      if (path == "/ok")
        body = R"({"enable_mrec": "false", "reload_banner_collapse_time": 40, "appOpenAdsEnable": true})";
      if (path == "/bad") body = "{\"enable_mrec\": ";
      if (path == "/error") status = "500 Internal Server Error", body = "oops";
      if (path == "/slow") {
        for (int i = 0; i < 20 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        close(client);
        continue;
      }
      std::string answer = "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      close(client);
    }
  }
  int fd = -1;
  std::atomic<bool> stop{false};
  std::thread thread;
};

class RemoteConfigHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("plivane-rc-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    previousDir = eng::OS::DataDir();
    eng::OS::SetDataDir(dir.string());
  }
  void TearDown() override {
    eng::OS::SetDataDir(previousDir);
    eng::sdk::ReloadSettings();
    std::filesystem::remove_all(dir);
  }
  void UseUrl(const std::string& url, double timeout = 0.5, int maxFetches = 20) {
    std::ofstream(dir / "ads_settings.json")
        << R"({"remoteConfig": {"url": ")" << url << R"(", "timeoutSeconds": )" << timeout
        << R"(, "maxFetchesPerHour": )" << maxFetches << "}}";
    eng::sdk::ReloadSettings();
  }
  // Runs one fetch and then an activation; answers the fetch's outcome. Bounded by 10 s.
  static TaskOutcome FetchAndWait(RemoteConfigService& service, double cache = 0) {
    std::promise<TaskOutcome> fetched;
    service.Fetch(cache, [&](TaskOutcome o, const std::string&) { fetched.set_value(o); });
    auto future = fetched.get_future();
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return TaskOutcome::Canceled;
    std::promise<void> activated;
    service.Activate([&](TaskOutcome, bool) { activated.set_value(); });
    activated.get_future().wait_for(std::chrono::seconds(10));
    return future.get();
  }
  std::filesystem::path dir;
  std::string previousDir;
};

TEST_F(RemoteConfigHttp, ValuesArriveAndStayActiveAcrossARelaunch) {
  TinyServer server;
  UseUrl(server.Url("/ok"));
  {
    RemoteConfigService service;
    EXPECT_EQ(FetchAndWait(service), TaskOutcome::Completed);
    EXPECT_EQ(service.Value("enable_mrec"), std::optional<std::string>("false"));
    EXPECT_EQ(service.Value("reload_banner_collapse_time"), std::optional<std::string>("40"));
    EXPECT_EQ(service.Value("appOpenAdsEnable"), std::optional<std::string>("true"));
    EXPECT_EQ(service.Info().lastFetchStatus, eng::sdk::LastFetchStatus::Success);
    service.Join();
  }
  UseUrl(server.Url("/error"));
  RemoteConfigService relaunched;
  EXPECT_EQ(relaunched.Value("enable_mrec"), std::optional<std::string>("false"));
}

TEST_F(RemoteConfigHttp, FailuresKeepTheValuesWithAClearLine) {
  TinyServer server;
  struct Case {
    const char* path;
    const char* line;
  };
  for (const Case& c :
       {Case{"/error", "the server answered HTTP 500"}, Case{"/bad", "the answer is not JSON"},
        // Last: the server sits on this one for a while.
        Case{"/slow", "the request failed: Timeout"}}) {
    UseUrl(server.Url(c.path));
    RemoteConfigService service;
    eng::LogCapture log;
    EXPECT_EQ(FetchAndWait(service), TaskOutcome::Faulted) << c.path;
    service.Join();
    EXPECT_TRUE(log.Contains(c.line)) << c.path;
    EXPECT_EQ(service.Info().lastFetchStatus, eng::sdk::LastFetchStatus::Failure);
    EXPECT_EQ(service.Info().lastFetchFailureReason, eng::sdk::FetchFailureReason::Error);
    EXPECT_TRUE(service.Keys().empty()) << c.path;
  }
}

TEST_F(RemoteConfigHttp, CacheAndThrottling) {
  TinyServer server;
  UseUrl(server.Url("/ok"), 0.5, 2);
  RemoteConfigService service;
  EXPECT_EQ(FetchAndWait(service, 0), TaskOutcome::Completed);
  // Inside the cache period the answer comes without reaching the server: not counted.
  UseUrl(server.Url("/error"), 0.5, 2);
  EXPECT_EQ(FetchAndWait(service, 3600), TaskOutcome::Completed);
  EXPECT_EQ(FetchAndWait(service, 0), TaskOutcome::Faulted);  // second real fetch: the 500
  EXPECT_EQ(FetchAndWait(service, 0), TaskOutcome::Faulted);  // third: throttled
  auto info = service.Info();
  EXPECT_EQ(info.lastFetchFailureReason, eng::sdk::FetchFailureReason::Throttled);
  EXPECT_TRUE(info.throttledEndTime.has_value());
  EXPECT_EQ(service.Value("enable_mrec"), std::optional<std::string>("false"));
  service.Join();
}

TEST_F(RemoteConfigHttp, DefaultsComeFromTheAssetsWithoutAUrl) {
  eng::sdk::ReloadSettings();
  RemoteConfigService service;
  EXPECT_EQ(FetchAndWait(service), TaskOutcome::Completed);
  EXPECT_EQ(service.Value("level_show_ads_break"), std::optional<std::string>("2"));
  service.Join();
}

TEST(SdkParsing, ConfigAnswersAndHosts) {
  std::string error;
  EXPECT_FALSE(eng::sdk::ParseConfigJson("[1,2]", error));
  EXPECT_EQ(error, "the answer is not a JSON object");
  auto values = eng::sdk::ParseConfigJson(R"({"a": {"b": 1}, "c": null, "d": 1.5})", error);
  ASSERT_TRUE(values);
  EXPECT_EQ((*values)["a"], R"({"b":1})");
  EXPECT_EQ((*values)["c"], "");
  EXPECT_EQ((*values)["d"], "1.5");

  struct HostCase {
    const char* url;
    bool ok;
    const char* host;
    int port;
  };
  for (const HostCase& c : {HostCase{"https://config.example.org/v1?x=1", true, "config.example.org", 443},
                            {"http://127.0.0.1:8080/a", true, "127.0.0.1", 8080},
                            {"http://[::1]/", true, "::1", 80},
                            {"ftp://host/", false, "", 0},
                            {"http://host:99999/", false, "", 0},
                            {"http://", false, "", 0}}) {
    std::string host;
    int port = 0;
    EXPECT_EQ(eng::sdk::HostReachability::ParseHost(c.url, host, port), c.ok) << c.url;
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    }
  }
}

TEST(SdkReachability, ConnectsToALocalServerOnly) {
  TinyServer server;
  EXPECT_TRUE(eng::sdk::HostReachability::CanConnect("127.0.0.1", server.port, 500));
}

}  // namespace
