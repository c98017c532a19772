// Durability: a process that writes and saves in a loop is killed with SIGKILL at random moments;
// after every kill the store must open clean and hold exactly one Save()'s worth of values.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/log.h"
#include "platform/store.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr int kIntKeys = 40;

std::string IntKey(int i) { return "counter." + std::to_string(i); }

// The child: continues from what the store holds, and after each completed Save() reports the
// counter it saved through the pipe. It never returns into the test framework.
[[noreturn]] void WriterChild(const std::string& path, int reportFd) {
  Log::SetEnabled(false);
  auto store = OpenSqliteStore(path);
  int counter = store->GetInt(IntKey(0));
  for (;;) {
    ++counter;
    for (int k = 0; k < kIntKeys; ++k) store->SetInt(IntKey(k), counter);
    store->SetFloat("counter.float", static_cast<float>(counter) + 0.5f);
    // A string whose length changes, so rows move between pages.
    store->SetString("counter.text",
                     std::string(static_cast<size_t>(counter % 997), 'x') + std::to_string(counter));
    // Every third save deletes a key, every other third brings it back.
    if (counter % 3 == 0) {
      store->DeleteKey("counter.sometimes");
    } else {
      store->SetInt("counter.sometimes", counter);
    }
    store->Save();
    const ssize_t written = write(reportFd, &counter, sizeof counter);
    (void)written;
  }
}

// The counter one Save() left in every key, or -1 (with a failure) when the keys disagree.
int SavedCounter(KeyValueStore& store) {
  if (!store.HasKey(IntKey(0))) {  // no Save() completed yet: nothing at all
    for (const std::string& key : {IntKey(kIntKeys - 1), std::string("counter.float"),
                                   std::string("counter.text"), std::string("counter.sometimes")}) {
      EXPECT_FALSE(store.HasKey(key)) << key;
      if (store.HasKey(key)) return -1;
    }
    return 0;
  }
  const int counter = store.GetInt(IntKey(0), 0);
  for (int k = 1; k < kIntKeys; ++k) {
    EXPECT_EQ(store.GetInt(IntKey(k), -1), counter) << IntKey(k);
    if (store.GetInt(IntKey(k), -1) != counter) return -1;
  }
  EXPECT_EQ(store.GetFloat("counter.float"), static_cast<float>(counter) + 0.5f);
  EXPECT_EQ(store.GetString("counter.text"),
            std::string(static_cast<size_t>(counter % 997), 'x') + std::to_string(counter));
  EXPECT_EQ(store.HasKey("counter.sometimes"), counter % 3 != 0);
  if (counter % 3 != 0) {
    EXPECT_EQ(store.GetInt("counter.sometimes"), counter);
  }
  return counter;
}

TEST(StoreKillTest, SigkillAtRandomMomentsLeavesTheLastCompletedSave) {
  std::string pattern = (fs::temp_directory_path() / "plivane-kill-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const std::string path = (dir / "profile.db").string();

  // 250 kills take a few seconds: each child lives 0 to 30 ms.
  constexpr int kKills = 250;

  std::mt19937 random(20270101);
  int kills = 0, lastReported = 0, inFlightSeen = 0, killsBeforeAnySave = 0, totalSaves = 0;
  int expectedBase = 0;  // what the store held when this child started

  while (kills < kKills) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriterChild(path, fds[1]);
    }
    close(fds[1]);

    // Moments spread over the child's life: during open, in its first saves, deep in the loop.
    std::uniform_int_distribution<int> delayUs(0, kills % 4 == 0 ? 2000 : 30000);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own";
    ++kills;

    // Every report the child wrote is still in the pipe after its death.
    int reported = expectedBase, value = 0, count = 0;
    while (read(fds[0], &value, sizeof value) == sizeof value) {
      EXPECT_EQ(value, reported + 1) << "reports out of order";
      reported = value;
      ++count;
    }
    close(fds[0]);
    totalSaves += count;
    if (count == 0) ++killsBeforeAnySave;

    LogCapture log;
    int saved = -1;
    {
      auto store = OpenSqliteStore(path);
      saved = SavedCounter(*store);
    }
    ASSERT_TRUE(log.Lines().empty()) << "after kill " << kills << ": " << log.Lines()[0];
    // Either the last reported Save(), or the one that completed just before the kill
    // and whose report was not written yet. Never a mix (SavedCounter checked that), never older.
    ASSERT_TRUE(saved == reported || saved == reported + 1)
        << "after kill " << kills << ": store holds " << saved << ", last report " << reported;
    if (saved == reported + 1) ++inFlightSeen;
    lastReported = reported;
    expectedBase = saved;
  }

  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
        << "a kill made the store look corrupt: " << entry.path();
  }
  std::printf(
      "[ kill test ] %d SIGKILLs, %d completed saves, last counter %d; %d kills before the first save "
      "of a child, %d with a save completed but not yet reported\n",
      kills, totalSaves, lastReported, killsBeforeAnySave, inFlightSeen);
  RecordProperty("kills", kills);
  RecordProperty("saves", totalSaves);
  EXPECT_EQ(kills, kKills);
  // Some kills must land inside the save loop, not only in start-up. How many depends on how
  // busy the machine is, so only the fact is checked, not a rate.
  EXPECT_GT(totalSaves, 0);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace eng
