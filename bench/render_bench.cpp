// One full frame at 1080x1920 in the software renderer: a full-screen background and 300
// sticker-sized sprites (64 to 240 pixels, a few masked), as a busy level looks; the argument is
// how many of them are turned (upright sprites blit, turned ones cost about five times more).
// Then the same frame with a renderer that only counts what it is handed: the CPU cost of
// collecting, sorting and building geometry without rasterising. Run with
//   ./benchmarks --benchmark_filter=Frame --benchmark_repetitions=10
// and read the median lines.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/render.h"

namespace {

using namespace eng;

std::shared_ptr<Texture> Picture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  // A transparent margin like a sticker's, so blending is real work.
  SDL_Rect edge{0, 0, w, h / 8};
  SDL_FillRect(s, &edge, SDL_MapRGBA(s->format, r, g, b, 0));
  return Texture::FromSurface(s, "bench");
}

// Counts instead of drawing.
class CountingRenderer : public Renderer {
 public:
  Vec2 OutputSize() const override { return {1080, 1920}; }
  void Clear(eng::Color) override {}
  void DrawGeometry(Texture*, const Vertex* v, int vertexCount, const int*, int) override {
    vertices += vertexCount;
    if (vertexCount) sink += v[0].position.x;
  }
  void SetClip(const Rect*) override {}
  void Present() override {}
  bool SaveScreenshot(const std::string&) override { return false; }
  long vertices = 0;
  float sink = 0;
};

struct Scene {
  explicit Scene(int turned) {
    Log::SetEnabled(false);
    EngineOptions options;
    options.headless = true;
    options.width = 1080;
    options.height = 1920;
    Engine::Init(options);
    Random::Seed(3);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 9.6f;  // 100 pixels per unit
    auto* bg = GameObject::Create("Background")->AddComponent<SpriteRenderer>();
    bg->sprite = Sprite::FromTexture(Picture(1080, 1920, 240, 230, 210));
    bg->sortingOrder = -100;
    std::vector<SpritePtr> stickers;
    for (int i = 0; i < 12; ++i) {
      int size = 64 + 16 * i;
      stickers.push_back(
          Sprite::FromTexture(Picture(size, size, static_cast<uint8_t>(40 + 17 * i), 120, 200)));
    }
    GameObject* maskObject = GameObject::Create("Peel");
    maskObject->AddComponent<RectMask>()->size = {1, 20};
    for (int i = 0; i < 300; ++i) {
      auto* r = GameObject::Create("Piece " + std::to_string(i))->AddComponent<SpriteRenderer>();
      r->sprite = stickers[static_cast<size_t>(i) % stickers.size()];
      r->sortingOrder = Random::Range(0, 40);
      r->transform()->SetPosition({Random::Range(-5.f, 5.f), Random::Range(-9.f, 9.f), 0});
      if (i < turned) r->transform()->SetLocalRotation(Random::Range(-30.f, 30.f));
      if (i % 25 == 0) r->maskInteraction = MaskInteraction::VisibleOutsideMask;
    }
  }
  ~Scene() {
    Engine::Shutdown();
    Log::SetEnabled(true);
  }
};

void BM_FullFrameSoftware1080x1920_300Sprites(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  Renderer& renderer = *Engine::GetRenderer();
  RenderSystem::RenderFrame(renderer);  // uploads every texture once, outside the timing
  for (auto _ : state) RenderSystem::RenderFrame(renderer);
  state.counters["sprites"] = RenderSystem::LastFrameStats().sprites;
  state.counters["drawCalls"] = RenderSystem::LastFrameStats().drawCalls;
}
BENCHMARK(BM_FullFrameSoftware1080x1920_300Sprites)
    ->ArgName("turned")
    ->Arg(0)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FrameCpuWithoutRasterising_300Sprites(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  CountingRenderer counter;
  for (auto _ : state) RenderSystem::RenderFrame(counter);
  benchmark::DoNotOptimize(counter.sink);
  state.counters["sprites"] = RenderSystem::LastFrameStats().sprites;
}
BENCHMARK(BM_FrameCpuWithoutRasterising_300Sprites)
    ->ArgName("turned")
    ->Arg(0)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Camera::main() looks through the loaded objects each call; the game asks for it from input
// handlers, so its price with a level's worth of objects matters.
void BM_CameraMainAmong1000Objects(benchmark::State& state) {
  Scene scene(0);
  for (int i = 0; i < 700; ++i) GameObject::Create("Filler " + std::to_string(i));
  for (auto _ : state) benchmark::DoNotOptimize(Camera::main());
}
BENCHMARK(BM_CameraMainAmong1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
