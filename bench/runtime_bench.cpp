// The runtime core under load: one whole frame (Engine::Step, drawing off) of 1,000 objects
// with components and 300 running tweens; and loading and instantiating a template of 200
// objects, as a level of the game is.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/tween.h"

namespace {

using namespace eng;

// A little work each frame, as a piece or a HUD counter does.
struct Bobber : Component {
  float phase = 0;
  float speed = 1;
  float sink = 0;
  void Update() override {
    phase += speed * 0.016f;
    sink += std::sin(phase);
  }
  void LateUpdate() override { sink *= 0.5f; }
};

// Fields and a reference read from the template, as the game's components do.
struct BenchPiece : Component {
  int id = 0;
  float weight = 0;
  Vec3 home;
  std::string label;
  Ref<GameObject> target;
  void Deserialize(const Json& j, TemplateReader& r) override {
    r.Read(j, "id", id);
    r.Read(j, "weight", weight);
    r.Read(j, "home", home);
    r.Read(j, "label", label);
    r.ReadRef(j, "target", target);
  }
};
REGISTER_COMPONENT(BenchPiece);

struct Engine1000 {
  Engine1000() {
    Log::SetEnabled(false);
    EngineOptions options;
    options.headless = true;
    Engine::Init(options);
    Engine::SetRenderingEnabled(false);
    // 100 parents of 10 children: 1,000 objects with a component each, 300 of them tweened.
    int made = 0;
    for (int p = 0; p < 100; ++p) {
      auto* parent = GameObject::Create("Layer" + std::to_string(p));
      for (int c = 0; c < 10; ++c, ++made) {
        auto* o = GameObject::Create("Piece" + std::to_string(c), parent->transform());
        auto* b = o->AddComponent<Bobber>();
        b->speed = 1 + 0.01f * made;
        if (made % 10 < 3) {
          if (made % 2)
            Tweens::Move(o->transform(), {static_cast<float>(made % 7), 2, 0}, 1.3f)
                ->SetLoops(-1, LoopType::Yoyo);
          else
            Tweens::Scale(o->transform(), 1.2f, 0.7f)->SetEase(Ease::OutBack)->SetLoops(-1, LoopType::Yoyo);
        }
      }
    }
    for (int i = 0; i < 3; ++i) Engine::Step(1.0 / 60);  // everything started, every tween running
  }
  ~Engine1000() {
    Engine::Shutdown();
    Engine::SetRenderingEnabled(true);
    Log::SetEnabled(true);
  }
};

void BM_Frame1000ObjectsAnd300Tweens(benchmark::State& state) {
  Engine1000 world;
  for (auto _ : state) Engine::Step(1.0 / 60);
  state.counters["tweens"] = Tweens::ActiveCount();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000ObjectsAnd300Tweens)->Unit(benchmark::kMicrosecond);

// 20 layers of 9 pieces under one root, each piece referring to its layer's shadow: 201
// objects with 200 components and 180 references.
std::string LevelText() {
  std::string s = R"({"name": "Level", "children": [)";
  for (int l = 0; l < 20; ++l) {
    if (l) s += ",";
    s += R"({"name": "Layer)" + std::to_string(l) + R"(", "transform": {"position": [0, 0, )" +
         std::to_string(l) + R"(]}, "components": [{"type": "BenchPiece", "id": )" + std::to_string(l) +
         R"(}], "children": [)";
    for (int p = 0; p < 9; ++p) {
      if (p) s += ",";
      s += R"({"name": "Piece)" + std::to_string(p) + R"(", "transform": {"position": [)" +
           std::to_string(p) +
           R"(, 1, 0], "rotation": 15, "scale": [1, 1]}, "components": [{"type": "BenchPiece", "id": )" +
           std::to_string(p) +
           R"(, "weight": 0.5, "home": [1, 2, 0], "label": "piece", "target": {"ref": "Layer)" +
           std::to_string(l) + R"("}}]})";
    }
    s += "]}";
  }
  s += "]}";
  return s;
}

void BM_ParseAndInstantiate200Objects(benchmark::State& state) {
  Log::SetEnabled(false);
  EngineOptions options;
  options.headless = true;
  Engine::Init(options);
  const std::string text = LevelText();
  for (auto _ : state) {
    auto tmpl = ParseTemplate("Levels/Bench.prefab", text);
    auto* level = Instantiate(tmpl);
    benchmark::DoNotOptimize(level);
    state.PauseTiming();
    DestroyImmediate(level);
    state.ResumeTiming();
  }
  Engine::Shutdown();
  Log::SetEnabled(true);
  state.SetItemsProcessed(state.iterations() * 201);
}
BENCHMARK(BM_ParseAndInstantiate200Objects)->Unit(benchmark::kMicrosecond);

void BM_Instantiate200ObjectsFromACachedTemplate(benchmark::State& state) {
  Log::SetEnabled(false);
  EngineOptions options;
  options.headless = true;
  Engine::Init(options);
  auto tmpl = ParseTemplate("Levels/Bench.prefab", LevelText());
  for (auto _ : state) {
    auto* level = Instantiate(tmpl);
    benchmark::DoNotOptimize(level);
    state.PauseTiming();
    DestroyImmediate(level);
    state.ResumeTiming();
  }
  Engine::Shutdown();
  Log::SetEnabled(true);
  state.SetItemsProcessed(state.iterations() * 201);
}
BENCHMARK(BM_Instantiate200ObjectsFromACachedTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
