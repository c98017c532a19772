// Gameplay benchmarks (measure, never assert): loading the largest shipped level, and one
// frame of play of it with a piece held and two peel effects running, update only and with
// the full software-rendered frame at 1080x1920.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/game_config.h"
#include "core/level_data.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/hscroll_controller.h"
#include "gameplay/level.h"
#include "gameplay/sticker_effect.h"
#include "headless_game.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/template.h"

namespace {

// The shipped level with the most targets (ties: the larger file).
plv::LevelData LargestLevel() {
  auto db = plv::LevelDatabase::Load("Data/LevelDatabase.json");
  plv::LevelData best;
  for (const auto& e : db->listLevelData)
    if (e.totalSticker > best.totalSticker) best = e;
  return best;
}

using Engine = bench::HeadlessGame;

void BM_LoadLargestLevel(benchmark::State& state) {
  Engine engine(false);
  plv::LevelData level = LargestLevel();
  std::string key = plv::GamePlayController::LevelKey(level.id);
  for (auto _ : state) {
    eng::Resources::ClearCache();  // the template and every picture are read again
    auto tmpl = eng::LoadTemplate(key);
    eng::GameObject* root = eng::Instantiate(tmpl);
    benchmark::DoNotOptimize(root);
    auto* l = root->GetComponent<plv::Level>();
    benchmark::DoNotOptimize(l->Validate(&level));
    eng::DestroyImmediate(root);
  }
  state.SetLabel("Level_" + std::to_string(level.id) + ", " + std::to_string(level.totalSticker) +
                 " targets");
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

// The gameplay scene of the largest level, playing, with a piece held by finger 0.
struct Play {
  Engine engine;
  std::vector<eng::Ref<plv::ObjectTarget>> effectTargets;
  explicit Play(bool render) : engine(render) {
    auto* object = eng::GameObject::Create("Config");
    eng::DontDestroyOnLoad(object);
    auto* config = object->AddComponent<plv::GameConfig>();
    config->currentLevelData = LargestLevel();
    eng::SceneManager::LoadScene("GameplayScene");
    for (int i = 0; i < 600; ++i) {
      eng::Engine::Step(1.0 / 60);
      auto* gc = plv::GamePlayController::Instance();
      if (gc && gc->gameState == plv::StateGame::Playing) break;
    }
    auto* strip = plv::HScrollController::Current();
    plv::Piece* piece = strip->currentPieces[0].get();
    eng::Vec2 p = piece->transform()->position().xy();
    eng::Input::FeedDown(0, p);
    eng::Engine::Step(1.0 / 60);
    for (int i = 1; i <= 8; ++i) {
      eng::Input::FeedMove(0, p + eng::Vec2{0, 20.f * i});
      eng::Engine::Step(1.0 / 60);
    }
    eng::Input::FeedMove(0, {540, 900});
    for (int i = 0; i < 30; ++i) eng::Engine::Step(1.0 / 60);
    auto* level = plv::GamePlayController::Instance()->currentLevel.get();
    for (auto* t : level->AllTargets())
      if (effectTargets.size() < 2) effectTargets.emplace_back(t);
  }
  ~Play() { eng::Input::Reset(); }
  // Keeps two peel effects running.
  void TopUpEffects() {
    auto effects = eng::FindObjectsOfType<plv::StickerEffect>();
    auto tmpl = plv::GamePlayController::Instance()->stickerEffect;
    for (size_t i = effects.size(); i < 2; ++i) {
      plv::ObjectTarget* target = effectTargets[i].get();
      eng::GameObject* copy = eng::Instantiate(tmpl, target->transform()->position());
      copy->GetComponent<plv::StickerEffect>()->PlayEffect(target, 1, nullptr);
    }
  }
};

void BM_PlayFrameUpdate(benchmark::State& state) {
  Play play(false);
  for (auto _ : state) {
    play.TopUpEffects();
    eng::Engine::Step(1.0 / 60);
  }
  state.SetLabel("piece held, two peel effects, no drawing");
}
BENCHMARK(BM_PlayFrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_PlayFrameRendered(benchmark::State& state) {
  Play play(true);
  auto* renderer = eng::Engine::GetRenderer();
  for (auto _ : state) {
    play.TopUpEffects();
    eng::Engine::Step(1.0 / 60);
    // Headless steps draw only frames that are written out: draw this one in full.
    eng::RenderSystem::RenderFrame(*renderer);
  }
  state.SetLabel("1080x1920 software frame: update and draw");
}
BENCHMARK(BM_PlayFrameRendered)->Unit(benchmark::kMillisecond);

}  // namespace
