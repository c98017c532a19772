// The device's reachability: unknown until its first check has answered; a configured server
// that answers, refuses or has not answered yet; and no network at all (a network namespace of
// the test's own, only a downed loopback) is offline whatever the configuration source.
#include "platform/sdk/reachability.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/os.h"
#include "platform/sdk/settings.h"
#include "support/child_process.h"
#include "support/http_test_server.h"

namespace {

namespace fs = std::filesystem;
using eng::sdk::HostReachability;
using eng::sdk::Reach;

std::string Name(Reach r) {
  return r == Reach::Unknown ? "Unknown" : r == Reach::Reachable ? "Reachable" : "NotReachable";
}

// The first answer of a new check (bounded: the check gives up on a server within a second).
Reach FirstAnswer(HostReachability& reach) {
  for (int i = 0; i < 1000 && reach.State() == Reach::Unknown; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return reach.State();
}

class Reachability : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "plivane-reach-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir = pattern;
    previous = eng::OS::DataDir();
    eng::OS::SetDataDir(dir.string());
  }
  void TearDown() override {
    eng::OS::SetDataDir(previous);
    eng::sdk::ReloadSettings();
    fs::remove_all(dir);
  }
  // The remote configuration from `url` (empty: the file source).
  void UseUrl(const std::string& url) {
    std::ofstream(dir / "ads_settings.json") << R"({"remoteConfig": {"url": ")" << url << R"("}})";
    eng::sdk::ReloadSettings();
  }
  fs::path dir;
  std::string previous;
};

TEST_F(Reachability, AConfiguredServerAnswersOrNot) {
  test::HttpTestServer server;
  struct Case {
    std::string url;
    Reach answer;
  } cases[] = {{server.Url("/config"), Reach::Reachable},
               {"http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/config", Reach::NotReachable}};
  for (const Case& c : cases) {
    UseUrl(c.url);
    HostReachability reach;
    EXPECT_EQ(Name(FirstAnswer(reach)), Name(c.answer)) << c.url;
    // The OS switch forces the device offline whatever the check found.
    eng::OS::SetInternetReachable(false);
    EXPECT_EQ(Name(reach.State()), "NotReachable");
    eng::OS::SetInternetReachable(true);
  }
}

TEST_F(Reachability, UnknownUntilTheFirstCheckHasAnswered) {
  // A server whose queue of connections is full: new ones are neither taken nor refused, so the
  // first check takes its whole step to find the server not reachable.
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  ASSERT_EQ(listen(listener, 0), 0);
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    fillers.push_back(fd);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  UseUrl("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/config");
  {
    HostReachability reach;
    EXPECT_EQ(Name(reach.State()), "Unknown");
    EXPECT_TRUE(reach.Reachable()) << "an unknown state is not a known offline one";
    EXPECT_EQ(Name(FirstAnswer(reach)), "NotReachable");
  }
  for (int fd : fillers) close(fd);
  close(listener);
}

TEST_F(Reachability, NoNetworkAtAllIsOfflineWhateverTheSource) {
  std::string why;
  auto out = test::RunWithoutNetwork(
      [&] {
        std::string found = eng::sdk::HostReachability::HasUsableNetwork() ? "a network" : "no network";
        // The file source, and a server on this machine (its loopback is down too).
        for (const std::string& url : {std::string(), std::string("http://127.0.0.1:8080/config")}) {
          UseUrl(url);
          HostReachability reach;
          found += ", " + Name(FirstAnswer(reach));
        }
        return found;
      },
      why);
  if (!out) GTEST_SKIP() << why;
  EXPECT_EQ(*out, "no network, NotReachable, NotReachable");
}

}  // namespace
