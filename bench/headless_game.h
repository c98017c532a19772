// For the game's benchmarks: a headless engine at the game's reference size (1080x1920) on an
// in-memory store, shut down when it goes.
#pragma once
#include "platform/engine.h"
#include "platform/store.h"

namespace bench {

struct HeadlessGame {
  explicit HeadlessGame(bool render) {
    eng::Store::Install(eng::CreateMemoryStore());
    eng::EngineOptions o;
    o.headless = true;
    o.width = 1080;
    o.height = 1920;
    eng::Engine::Init(o);
    eng::Engine::SetScreenSize({1080, 1920});
    eng::Engine::SetRenderingEnabled(render);
  }
  ~HeadlessGame() { eng::Engine::Shutdown(); }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;
};

}  // namespace bench
