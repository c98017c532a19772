// Level loading as the player meets it (measure, never assert): the gameplay scene opened on a
// level with every picture read afresh, stepped frame by frame until play starts. Per level id:
// the main thread's CPU time over the whole load, its worst single frame, and the frames it took.
// The frame rate is what the player sees; the worker threads' CPU time over the same load
// (picture decoding) is shown beside it as worker_ms.
//
//   build/benchmarks --benchmark_filter=LevelLoad            all levels
//   build/benchmarks --benchmark_filter='LevelLoad/30$'      the largest
//   build/benchmarks --benchmark_filter=LevelRunMemory        memory over a sitting of 32 levels
#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>
#include <string>

#include "core/game_config.h"
#include "core/level_data.h"
#include "gameplay/gameplay_controller.h"
#include "headless_game.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/store.h"

namespace {

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }
double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }

void BM_LevelLoad(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  bench::HeadlessGame game(false);
  auto db = plv::LevelDatabase::Load("Data/LevelDatabase.json");
  auto level = db->FindById(id);
  if (!level) {
    state.SkipWithError("no such level");
    return;
  }
  auto* object = eng::GameObject::Create("Config");
  eng::DontDestroyOnLoad(object);
  object->AddComponent<plv::GameConfig>()->currentLevelData = level;
  double total = 0, worst = 0, frames = 0, workers = 0;
  for (auto _ : state) {
    eng::Resources::ClearCache();  // the template and every picture are read again
    const double processBefore = ProcessCpuMs(), mainBefore = ThreadCpuMs();
    eng::SceneManager::LoadScene("GameplayScene");
    double sum = 0, top = 0;
    int n = 0;
    for (; n < 600; ++n) {
      double before = ThreadCpuMs();
      eng::Engine::Step(1.0 / 60);
      double spent = ThreadCpuMs() - before;
      sum += spent;
      if (spent > top) top = spent;
      auto* gc = plv::GamePlayController::Instance();
      if (gc && (gc->gameState == plv::StateGame::Playing || !gc->refusal.empty())) break;
    }
    workers += (ProcessCpuMs() - processBefore) - (ThreadCpuMs() - mainBefore);
    total += sum;
    worst = std::max(worst, top);
    frames += n + 1;
    state.SetIterationTime(sum / 1e3);
    eng::SceneManager::LoadScene("BootScene");  // leave the level before the next round
    eng::Engine::Step(1.0 / 60);
  }
  double rounds = static_cast<double>(state.iterations());
  state.counters["main_ms"] = total / rounds;
  state.counters["worst_frame_ms"] = worst;
  state.counters["frames"] = frames / rounds;
  state.counters["worker_ms"] = workers / rounds;
}
BENCHMARK(BM_LevelLoad)->DenseRange(1, 32)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

// A long sitting: every level in turn, with an empty scene between them where the home screen
// would be. Resident memory after the last level, and the most seen in any one (drawing off:
// decoded pictures only).
void BM_LevelRunMemory(benchmark::State& state) {
  bench::HeadlessGame game(false);
  auto db = plv::LevelDatabase::Load("Data/LevelDatabase.json");
  auto* object = eng::GameObject::Create("Config");
  eng::DontDestroyOnLoad(object);
  auto* config = object->AddComponent<plv::GameConfig>();
  eng::SceneManager::RegisterScene("Between", [] {});  // an empty screen between two levels
  double most = 0, last = 0;
  for (auto _ : state) {
    for (int id = 1; id <= 32; ++id) {
      auto level = db->FindById(id);
      if (!level) continue;
      config->currentLevelData = level;
      eng::SceneManager::LoadScene("GameplayScene");
      for (int n = 0; n < 600; ++n) {
        eng::Engine::Step(1.0 / 60);
        if (eng::SceneManager::ActiveScene()->name() != "GameplayScene") continue;
        auto* gc = plv::GamePlayController::Instance();
        if (gc && (gc->gameState == plv::StateGame::Playing || !gc->refusal.empty())) break;
      }
      most = std::max(most, ResidentMb());
      eng::SceneManager::LoadScene("Between");
      eng::Engine::Step(1.0 / 60);
      last = ResidentMb();
    }
  }
  state.counters["rss_after_mb"] = last;
  state.counters["rss_most_mb"] = most;
}
BENCHMARK(BM_LevelRunMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
