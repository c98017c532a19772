// One frame's update of 300 running tweens: the busiest the game gets is a full strip of pieces
// sliding while the HUD pulses and the win sequence fades things in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace {

using namespace eng;

// The mix the game runs: transform moves and scales, sprite and canvas-group fades, plain
// value tweens with an update callback, and a few sequences; all loop forever so every
// iteration updates the same 300.
struct Scene300 {
  std::vector<std::shared_ptr<Transform>> transforms;
  std::vector<std::shared_ptr<SpriteRenderer>> sprites;
  std::vector<std::shared_ptr<CanvasGroup>> groups;
  std::vector<float> values = std::vector<float>(60);
  float sink = 0;

  Scene300() {
    for (int i = 0; i < 100; ++i) {
      auto t = std::make_shared<Transform>();
      transforms.push_back(t);
      if (i % 2 == 0)
        Tweens::Move(t.get(), {static_cast<float>(i), 3, 0}, 1.5f)->SetLoops(-1, LoopType::Yoyo);
      else
        Tweens::Scale(t.get(), 1.2f, 0.8f)->SetEase(Ease::OutBack)->SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 60; ++i) {
      auto s = std::make_shared<SpriteRenderer>();
      sprites.push_back(s);
      Tweens::Fade(s.get(), 0, 1.1f)->SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 40; ++i) {
      auto g = std::make_shared<CanvasGroup>();
      groups.push_back(g);
      Tweens::Fade(g.get(), 0, 0.9f)->SetEase(Ease::InOutSine)->SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 60; ++i) {
      float* v = &values[i];
      Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 10, 2)
          ->SetEase(Ease::OutElastic)
          ->OnUpdate([this, v] { sink += *v; })
          ->SetLoops(-1);
    }
    // 20 sequences of one move and a joined rotation each, looping: 300 tweens in all (and
    // the 20 sequences that drive 40 of them).
    for (int i = 0; i < 20; ++i) {
      auto t = std::make_shared<Transform>();
      transforms.push_back(t);
      auto seq = Tweens::Sequence();
      seq->Append(Tweens::LocalMoveY(t.get(), 2, 0.5f))
          ->Join(Tweens::LocalRotate(t.get(), 30, 0.5f))
          ->AppendInterval(0.2f)
          ->AppendCallback([this] { sink += 1; });
      seq->SetLoops(-1, LoopType::Yoyo);
    }
  }
  ~Scene300() {
    Tweens::KillAll();
    Tweens::Update(0, 0);
  }
};

void BM_Update300RunningTweens(benchmark::State& state) {
  Scene300 scene;
  Tweens::Update(1 / 60.f, 1 / 60.f);  // past the first frame: every tween has started
  for (auto _ : state) {
    Tweens::Update(1 / 60.f, 1 / 60.f);
    benchmark::DoNotOptimize(scene.sink);
  }
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_Update300RunningTweens)
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

// The cost of starting tweens: 300 made and started in one frame, then killed.
void BM_Create300Tweens(benchmark::State& state) {
  auto t = std::make_shared<Transform>();
  for (auto _ : state) {
    for (int i = 0; i < 300; ++i) Tweens::Move(t.get(), {1, 2, 0}, 1);
    Tweens::Update(1 / 60.f, 1 / 60.f);
    Tweens::KillAll();
    Tweens::Update(0, 0);
  }
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_Create300Tweens)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
