// The real game with its own reachability check and the remote configuration from a URL on the
// local test server: with consent required, the form shows on a first start when the server is
// reachable (and is not asked again after it was answered); when it is not reachable nothing is
// asked and the online services do not start. With no network at all (a network namespace of
// the test's own) the default file source is offline too.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "core/config.h"
#include "platform/sdk/consent_form.h"
#include "platform/store.h"
#include "support/child_process.h"
#include "support/game_driver.h"
#include "support/http_test_server.h"

namespace {

namespace fs = std::filesystem;

std::string MakeDataDir(const std::string& url) {
  std::string pattern = (fs::temp_directory_path() / "plivane-online-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return "";
  std::ofstream(fs::path(pattern) / "ads_settings.json")
      << R"({"consent": {"required": true, "delay": 0.1}, "remoteConfig": {"url": ")" << url << R"("}})";
  return pattern;
}

// Steps frames, in real time as well (the reachability check runs on its own thread), until
// `condition` holds or about `seconds` of game time have passed.
bool PlayUntil(test::GameDriver& game, const std::function<bool()>& condition, double seconds) {
  for (int frame = 0; frame < seconds * 60 && !condition(); ++frame) {
    game.StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return condition();
}

// What the analytics stand-in has written: the services' events and user properties appear
// only once the online services have started.
std::string Analytics(const fs::path& dir) {
  std::ifstream in(dir / "analytics.jsonl", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
bool ServicesStarted(const fs::path& dir) {
  std::string text = Analytics(dir);
  return text.find("\"level_start\"") != std::string::npos ||
         text.find("\"retent_type\"") != std::string::npos;
}

bool Answered() { return eng::Store::Get().HasKey(plv::StringHelper::IS_TRACKED_PREMISSION); }

class OnlineStartup : public ::testing::Test {
 protected:
  void TearDown() override {
    game.reset();
    if (!dir.empty()) fs::remove_all(dir);
  }
  void Boot(const std::string& url) {
    dir = MakeDataDir(url);
    ASSERT_FALSE(dir.empty());
    test::GameDriverOptions options;
    options.dataDir = dir;
    options.realReachability = true;
    game = std::make_unique<test::GameDriver>(options);
    ASSERT_TRUE(game->Booted());
  }
  std::string dir;
  std::unique_ptr<test::GameDriver> game;
};

TEST_F(OnlineStartup, AReachableServerGetsTheConsentFormAskedOnce) {
  test::HttpTestServer server;
  server.SetBody("/config", R"({"interstitial_cool_down": "45"})");
  Boot(server.Url("/config"));
  ASSERT_TRUE(PlayUntil(
      *game, [] { return eng::sdk::ConsentForm::Current() != nullptr; }, 10))
      << "no consent form on a first start";
  EXPECT_FALSE(Answered()) << "the answer came before the form";
  eng::sdk::ConsentForm::Current()->Choose(true);
  ASSERT_TRUE(PlayUntil(*game, Answered, 5));
  EXPECT_EQ(eng::Store::Get().GetInt(plv::StringHelper::IS_TRACKED_PREMISSION), 1);
  EXPECT_EQ(eng::Store::Get().GetInt("is_choose_cmp"), 1);
  EXPECT_TRUE(fs::exists(fs::path(dir) / "consent.json"));
  EXPECT_TRUE(PlayUntil(
      *game, [&] { return server.Requests() > 0 && ServicesStarted(dir); }, 10))
      << "the online services did not start";

  // The second start keeps the choice without asking again.
  ASSERT_TRUE(game->Relaunch());
  EXPECT_FALSE(PlayUntil(
      *game, [] { return eng::sdk::ConsentForm::Current() != nullptr; }, 5));
  EXPECT_EQ(eng::Store::Get().GetInt(plv::StringHelper::IS_TRACKED_PREMISSION), 1);
}

TEST_F(OnlineStartup, AnUnreachableServerAsksNothingAndStartsNothing) {
  Boot("http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/config");
  ASSERT_TRUE(PlayUntil(*game, Answered, 10));
  EXPECT_FALSE(PlayUntil(
      *game, [] { return eng::sdk::ConsentForm::Current() != nullptr; }, 3));
  EXPECT_EQ(eng::Store::Get().GetInt(plv::StringHelper::IS_TRACKED_PREMISSION, -1), 0);
  EXPECT_EQ(eng::Store::Get().GetInt("is_choose_cmp"), 0);
  EXPECT_FALSE(fs::exists(fs::path(dir) / "consent.json"));
  EXPECT_FALSE(ServicesStarted(dir)) << "the online services started:\n" << Analytics(dir);
}

// The game binary in a network namespace with the default file source: nothing is asked (the
// answer, false, is stored at once), and no analytics are written.
TEST(OnlineStartupWithoutNetwork, TheFileSourceDoesNotMakeItOnline) {
  std::string pattern = (fs::temp_directory_path() / "plivane-nonet-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(pattern.data()));
  const fs::path dir = pattern;
  std::ofstream(dir / "ads_settings.json") << R"({"consent": {"required": true}})";
  std::string why;
  auto out = test::RunWithoutNetwork(
      [&] {
        std::string command = std::string(PLIVANE_BINARY) + " --headless --seed 1 --frames 600 --data-dir " +
                              dir.string() + " 2>&1";
        std::string text;
        if (FILE* p = popen(command.c_str(), "r")) {
          char buffer[4096];
          for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
          pclose(p);
        }
        return text;
      },
      why);
  if (!out) {
    fs::remove_all(dir);
    GTEST_SKIP() << why;
  }
  EXPECT_NE(out->find("stopped in scene GameplayScene"), std::string::npos) << *out;
  {
    auto profile = eng::OpenSqliteStore((dir / "profile.db").string());
    EXPECT_TRUE(profile->HasKey(plv::StringHelper::IS_TRACKED_PREMISSION))
        << "the consent form waits for an answer:\n"
        << *out;
    EXPECT_EQ(profile->GetInt(plv::StringHelper::IS_TRACKED_PREMISSION, -1), 0);
  }
  EXPECT_FALSE(fs::exists(dir / "consent.json"));
  EXPECT_FALSE(ServicesStarted(dir)) << "the online services started offline:\n" << Analytics(dir);
  fs::remove_all(dir);
}

}  // namespace
