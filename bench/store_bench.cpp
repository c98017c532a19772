// Save() of 100 changed keys: what the game pays when it saves after a level.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/store.h"

namespace {

namespace fs = std::filesystem;

struct BenchDir {
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "plivane-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~BenchDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string path;
};

// A profile of realistic size (about 500 keys: per-level stars and times, settings), of which
// each iteration changes 100 and saves them in one transaction (synchronous=FULL: one fsync).
void BM_SaveHundredChangedKeys(benchmark::State& state) {
  BenchDir dir;
  auto store = eng::OpenSqliteStore((fs::path(dir.path) / "profile.db").string());
  for (int i = 0; i < 500; ++i) store->SetInt("Level_" + std::to_string(i) + "_Stars", 0);
  store->Save();
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("Level_" + std::to_string(i) + "_Stars");
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (const std::string& key : keys) store->SetInt(key, round);
    store->Save();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SaveHundredChangedKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same changes on the in-memory store: the part of the cost that is not SQLite or the disk.
void BM_SetHundredKeysInMemory(benchmark::State& state) {
  auto store = eng::CreateMemoryStore();
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("Level_" + std::to_string(i) + "_Stars");
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (const std::string& key : keys) store->SetInt(key, round);
    store->Save();
  }
}
BENCHMARK(BM_SetHundredKeysInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
