// Quitting while the remote configuration comes from a server that accepts and never answers:
// the profile is saved first, the transfers in flight are stopped (the server sees each client
// give up), and the quit does not wait for the fetch's time limit.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/os.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/sdks.h"
#include "platform/sdk/settings.h"
#include "platform/store.h"
#include "support/game_driver.h"
#include "support/http_test_server.h"

namespace {

namespace fs = std::filesystem;
using eng::sdk::TaskOutcome;

// Ends the test process when `body` has not returned within a generous time: the guard against a
// hang, never a measure of speed.
void WithinGuard(const char* what, const std::function<void()>& body) {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  std::thread watch([&] {
    std::unique_lock lock(mutex);
    if (!cv.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
      std::fprintf(stderr, "%s hung: it waited for the network\n", what);
      std::abort();
    }
  });
  body();
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  cv.notify_all();
  watch.join();
}

// The integer under `key` in the profile file as it is on disk now (-1: none).
int OnDisk(const std::string& profile, const std::string& key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(profile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

std::string MakeDataDir(const std::string& url) {
  std::string pattern = (fs::temp_directory_path() / "plivane-stall-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return "";
  // The longest time limit the stand-in allows: a quit that waited would wait two minutes.
  std::ofstream(fs::path(pattern) / "ads_settings.json")
      << R"({"remoteConfig": {"url": ")" << url << R"(", "timeoutSeconds": 120, "maxFetchesPerHour": 50}})";
  return pattern;
}

bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 1000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return condition();
}

TEST(StalledFetch, CancelStopsTheTransferAndTheServiceStaysUsable) {
  test::HttpTestServer server;
  server.SetBody("/ok", R"({"enable_mrec": "false"})");
  std::string dir = MakeDataDir(server.Url("/hang"));
  ASSERT_FALSE(dir.empty());
  std::string previous = eng::OS::DataDir();
  eng::OS::SetDataDir(dir);
  eng::sdk::ReloadSettings();
  {
    eng::sdk::RemoteConfigService service;
    std::promise<TaskOutcome> outcome;
    service.Fetch(0, [&](TaskOutcome o, const std::string&) { outcome.set_value(o); });
    ASSERT_TRUE(WaitFor([&] { return server.HungRequests() == 1; }));
    WithinGuard("CancelAndJoin", [&] { service.CancelAndJoin(); });
    EXPECT_EQ(outcome.get_future().get(), TaskOutcome::Canceled);
    EXPECT_TRUE(WaitFor([&] { return server.HangUps() == 1; })) << "the transfer was not stopped";
    EXPECT_TRUE(service.Keys().empty());

    // The next fetch (a new run in the same process) goes out as usual.
    std::ofstream(fs::path(dir) / "ads_settings.json")
        << R"({"remoteConfig": {"url": ")" << server.Url("/ok") << R"("}})";
    eng::sdk::ReloadSettings();
    std::promise<TaskOutcome> second;
    service.Fetch(0, [&](TaskOutcome o, const std::string&) { second.set_value(o); });
    auto future = second.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(future.get(), TaskOutcome::Completed);
    service.Join();
  }
  eng::OS::SetDataDir(previous);
  eng::sdk::ReloadSettings();
  fs::remove_all(dir);
}

TEST(StalledFetch, QuitSavesTheProfileFirstThenStopsTheFetch) {
  test::HttpTestServer server;
  std::string dir = MakeDataDir(server.Url("/hang"));
  ASSERT_FALSE(dir.empty());
  eng::sdk::Sdks::ResetAll();
  eng::sdk::ReloadSettings();
  const std::string profile = dir + "/profile.db";
  test::GameDriverOptions options;
  options.dataDir = dir;
  auto game = std::make_unique<test::GameDriver>(options);
  ASSERT_TRUE(game->Booted());
  // The start-up chain sends its fetches at the first online tick; both hang.
  // Frames go on while the workers connect (in real time, however busy the machine is).
  for (int i = 0; i < 2000 && server.HungRequests() < 2; ++i) {
    game->StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GE(server.HungRequests(), 2) << "the game's fetches did not reach the server";

  // A change not saved yet, and one more fetch whose end looks at the profile on disk.
  eng::Store::Get().SetInt("UNSAVED_AT_QUIT", 5);
  std::promise<std::pair<TaskOutcome, int>> seen;
  eng::sdk::Sdks::RemoteConfig().Fetch(0, [&](TaskOutcome o, const std::string&) {
    seen.set_value({o, OnDisk(profile, "UNSAVED_AT_QUIT")});
  });
  ASSERT_TRUE(WaitFor([&] { return server.HungRequests() >= 3; }));

  WithinGuard("the quit", [&] { game.reset(); });

  auto [outcome, onDiskWhenStopped] = seen.get_future().get();
  EXPECT_EQ(outcome, TaskOutcome::Canceled);
  EXPECT_EQ(onDiskWhenStopped, 5) << "the fetch was stopped before the profile was saved";
  EXPECT_EQ(OnDisk(profile, "UNSAVED_AT_QUIT"), 5);
  EXPECT_TRUE(WaitFor([&] { return server.HangUps() == server.HungRequests(); }))
      << server.HangUps() << " of " << server.HungRequests() << " hung transfers were stopped";
  eng::sdk::Sdks::ResetAll();
  eng::sdk::ReloadSettings();
  fs::remove_all(dir);
}

}  // namespace
