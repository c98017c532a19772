// The remote-configuration stand-in against a small HTTP server on 127.0.0.1 started by the
// test: values arrive; a 500 answer, a time-out and malformed JSON keep the values there were,
// with a clear log line; the active configuration is kept across a new service (a relaunch).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "platform/log.h"
#include "platform/os.h"
#include "platform/sdk/reachability.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/settings.h"
#include "support/http_test_server.h"

namespace {

using eng::sdk::RemoteConfigService;
using eng::sdk::TaskOutcome;

// Answers by path: /ok a configuration, /error HTTP 500, /bad broken JSON; /hang never.
struct ConfigServer : test::HttpTestServer {
  ConfigServer() {
    SetBody("/ok",
            R"({"enable_mrec": "false", "reload_banner_collapse_time": 40, "appOpenAdsEnable": true})");
    SetBody("/bad", "{\"enable_mrec\": ");
    SetAnswer("/error", "500 Internal Server Error", "oops");
  }
};

class RemoteConfigHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running side by side out of each other's stored
    // configuration.
    dir = std::filesystem::temp_directory_path() /
          ("plivane-rc-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A directory left by an earlier process with the same id would bring in old values, so it is
    // emptied first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    previousDir = eng::OS::DataDir();
    eng::OS::SetDataDir(dir.string());
  }
  // The order matters: the previous directory is put back before the settings are reloaded,
  // otherwise they would be read again from the directory about to be deleted.
  void TearDown() override {
    eng::OS::SetDataDir(previousDir);
    eng::sdk::ReloadSettings();
    std::filesystem::remove_all(dir);
  }
  // The stream is a temporary, so the file is flushed and closed at the end of that statement,
  // before ReloadSettings reads it. The url is inserted without escaping and must not contain
  // quotes or backslashes. The default time-out of 0.5 s is well under the 10 s that FetchAndWait
  // allows, so a hanging server gives Faulted and not Canceled.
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
    // Canceled stands for no answer within the bound. No test here expects it, so a stuck fetch
    // fails the comparison.
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return TaskOutcome::Canceled;
    std::promise<void> activated;
    // Activation follows a failed fetch too, so the failure tests also show that activating after
    // an error changes nothing. Its own outcome is ignored.
    service.Activate([&](TaskOutcome, bool) { activated.set_value(); });
    activated.get_future().wait_for(std::chrono::seconds(10));
    return future.get();
  }
  std::filesystem::path dir;
  std::string previousDir;
};

TEST_F(RemoteConfigHttp, ValuesArriveAndStayActiveAcrossARelaunch) {
  ConfigServer server;
  UseUrl(server.Url("/ok"));
  {
    RemoteConfigService service;
    EXPECT_EQ(FetchAndWait(service), TaskOutcome::Completed);
    // Values are read as text whatever their JSON type: the string "false", the number 40 and the
    // boolean true all come back as strings.
    EXPECT_EQ(service.Value("enable_mrec"), std::optional<std::string>("false"));
    EXPECT_EQ(service.Value("reload_banner_collapse_time"), std::optional<std::string>("40"));
    EXPECT_EQ(service.Value("appOpenAdsEnable"), std::optional<std::string>("true"));
    EXPECT_EQ(service.Info().lastFetchStatus, eng::sdk::LastFetchStatus::Success);
    service.Join();
  }
  // The address now leads to an error and the new service never fetches, so the value can only
  // come from what the first service stored.
  UseUrl(server.Url("/error"));
  RemoteConfigService relaunched;
  EXPECT_EQ(relaunched.Value("enable_mrec"), std::optional<std::string>("false"));
}

TEST_F(RemoteConfigHttp, FailuresKeepTheValuesWithAClearLine) {
  ConfigServer server;
  struct Case {
    const char* path;
    const char* line;
  };
  for (const Case& c :
       {Case{"/error", "the server answered HTTP 500"}, Case{"/bad", "the answer is not JSON"},
        // Never answered: the client gives up.
        Case{"/hang", "the request failed: Timeout"}}) {
    UseUrl(server.Url(c.path));
    // A new service for each path, in a directory where no fetch has succeeded, so having no keys
    // at all is the right result after the failure.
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
  ConfigServer server;
  // At most 2 fetches an hour. The /ok fetch is the first, the cached answer does not count, the
  // 500 is the second, and the next one goes over the limit.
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
  // The value from the first fetch outlives both the HTTP 500 and the throttled attempt.
  EXPECT_EQ(service.Value("enable_mrec"), std::optional<std::string>("false"));
  service.Join();
}

TEST_F(RemoteConfigHttp, DefaultsComeFromTheAssetsWithoutAUrl) {
  // SetUp has just switched to an empty directory without a settings file. Reloading drops
  // settings read earlier, so no address from another test remains.
  eng::sdk::ReloadSettings();
  RemoteConfigService service;
  EXPECT_EQ(FetchAndWait(service), TaskOutcome::Completed);
  EXPECT_EQ(service.Value("level_show_ads_break"), std::optional<std::string>("2"));
  service.Join();
}

TEST(SdkParsing, ConfigAnswersAndHosts) {
  std::string error;
  // An array is valid JSON but has no keys, so it is refused with a different message from text
  // that does not parse.
  EXPECT_FALSE(eng::sdk::ParseConfigJson("[1,2]", error));
  EXPECT_EQ(error, "the answer is not a JSON object");
  auto values = eng::sdk::ParseConfigJson(R"({"a": {"b": 1}, "c": null, "d": 1.5})", error);
  ASSERT_TRUE(values);
  // A nested object is kept as compact JSON text, null becomes an empty string, and a number keeps
  // its written form.
  EXPECT_EQ((*values)["a"], R"({"b":1})");
  EXPECT_EQ((*values)["c"], "");
  EXPECT_EQ((*values)["d"], "1.5");

  struct HostCase {
    const char* url;
    bool ok;
    const char* host;
    int port;
  };
  // Without a port the scheme decides: 443 for https and 80 for http. Brackets around an IPv6
  // address are removed. Another scheme, a port above 65535 and an empty host are refused.
  for (const HostCase& c : {HostCase{"https://config.example.org/v1?x=1", true, "config.example.org", 443},
                            {"http://127.0.0.1:8080/a", true, "127.0.0.1", 8080},
                            {"http://[::1]/", true, "::1", 80},
                            {"ftp://host/", false, "", 0},
                            {"http://host:99999/", false, "", 0},
                            {"http://", false, "", 0}}) {
    std::string host;
    int port = 0;
    EXPECT_EQ(eng::sdk::HostReachability::ParseHost(c.url, host, port), c.ok) << c.url;
    // Host and port are compared only for accepted addresses; the values in the refused rows are
    // just fillers.
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    }
  }
}

TEST(SdkReachability, ConnectsToALocalServerOnly) {
  ConfigServer server;
  EXPECT_TRUE(eng::sdk::HostReachability::CanConnect("127.0.0.1", server.port, 500));
}

}  // namespace
