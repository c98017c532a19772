// The UI's share of a frame. A full frame at 1080x1920 in the software renderer with 300
// sprites, 80 UI elements (panels, buttons, bars) and 40 texts; the same frame handed to a
// renderer that only counts (the CPU cost without rasterising); and shaping a text that is in
// the cache against one that is not. Run with
//   ./benchmarks --benchmark_filter=Ui --benchmark_repetitions=10
// and read the median lines.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/render.h"
#include "platform/text_shaper.h"
#include "platform/ui.h"

namespace {

using namespace eng;

// Builds a solid picture whose top eighth is fully transparent: at 128x128 the first 16 rows have
// alpha 0. SDL_FillRect writes pixels without blending, so the second fill replaces the opaque
// colour there instead of leaving it unchanged.
std::shared_ptr<Texture> Picture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  SDL_Rect edge{0, 0, w, h / 8};
  SDL_FillRect(s, &edge, SDL_MapRGBA(s->format, r, g, b, 0));
  return Texture::FromSurface(s, "bench");
}

// Stands in for the engine's renderer, so a frame still collects its sprites and UI and builds
// their geometry, but no pixel is drawn.
class CountingRenderer : public Renderer {
 public:
  Vec2 OutputSize() const override { return {1080, 1920}; }
  void Clear(eng::Color) override {}
  void DrawGeometry(Texture*, const Vertex* v, int vertexCount, const int*, int) override {
    vertices += vertexCount;
    // Reads a vertex so the geometry handed over is used; the check keeps an empty batch from
    // touching v[0].
    if (vertexCount) sink += v[0].position.x;
  }
  void SetClip(const Rect*) override {}
  void Present() override {}
  bool SaveScreenshot(const std::string&) override { return false; }
  long vertices = 0;
  float sink = 0;
};

// Mixed scripts, including right-to-left Arabic and the combining marks of Thai and Hindi, so
// shaping covers more than Latin. BuildFrame indexes this with i % 12, so the count and that
// divisor must change together.
const char* kLines[] = {"Level 12", "Play", "Settings", "مرحبا بك",   "ステージ", "레벨",
                        "Уровень",  "ด่าน",  "स्तर",      "Tiếng Việt", "¡Hola!",   "Größe"};

// Starts the engine and leaves it running with the scene loaded; each caller ends with
// Engine::Shutdown.
void BuildFrame(int sprites = 300) {
  Log::SetEnabled(false);
  EngineOptions options;
  options.headless = true;
  options.width = 1080;
  options.height = 1920;
  Engine::Init(options);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  // Half the view height in units: 1920 / (2 * 9.6) gives 100 pixels per unit.
  cam->AddComponent<Camera>()->orthographicSize = 9.6f;
  auto sticker = Sprite::FromTexture(Picture(128, 128, 200, 90, 60));
  for (int i = 0; i < sprites; ++i) {
    auto* r = GameObject::Create("Sticker")->AddComponent<SpriteRenderer>();
    r->sprite = sticker;
    r->sortingOrder = i;
    // Scatters the sprites without a random source, so each run gets the same layout. Centres stay
    // within -5 to 4.99 across and -9 to 8.99 up; sprite 30 lands at (-3.9, 6.9).
    r->transform()->SetPosition({static_cast<float>((i * 37) % 1000 - 500) / 100.f,
                                 static_cast<float>((i * 53) % 1800 - 900) / 100.f, 0});
  }
  GameObject* canvasObject = GameObject::Create("Canvas", nullptr, true);
  canvasObject->AddComponent<Canvas>();
  auto panel = Sprite::FromTexture(Picture(64, 64, 250, 245, 235));
  for (float& b : panel->border) b = 20;
  for (int i = 0; i < 80; ++i) {
    GameObject* o = GameObject::Create("Element", canvasObject->transform(), true);
    o->rectTransform()->sizeDelta = {240, 90};
    // Four columns 250 apart and 20 rows 90 apart: element 79 sits at (375, 810). Columns keep a
    // gap of 10, while rows touch.
    o->rectTransform()->anchoredPosition = {static_cast<float>((i % 4) * 250 - 375),
                                            static_cast<float>((i / 4) * 90 - 900)};
    auto* image = o->AddComponent<Image>();
    image->sprite = i % 2 ? panel : nullptr;
    // Even elements have no sprite and stay Simple; odd ones alternate, 1 and 5 Sliced, 3 and 7
    // Filled. That makes 40 plain, 20 sliced and 20 filled.
    image->type = i % 4 == 1 ? Image::Type::Sliced : i % 4 == 3 ? Image::Type::Filled : Image::Type::Simple;
    image->fillAmount = 0.6f;
    if (i % 5 == 0) o->AddComponent<Button>();
    if (i < 40) {
      GameObject* t = GameObject::Create("Label", o->transform(), true);
      t->rectTransform()->sizeDelta = {230, 80};
      auto* text = t->AddComponent<Text>();
      // The number makes all 40 strings differ although the lines repeat (element 0 reads "Level
      // 12 0", element 12 "Level 12 12"), so no label can reuse another's shaped text.
      text->text = kLines[i % 12] + std::string(" ") + std::to_string(i);
      text->fontSize = 36;
      text->color = {0.1f, 0.1f, 0.1f, 1};
    }
  }
  Engine::Step(1.0 / 60);  // shapes every text once
}

void BM_UiFullFrameSoftware(benchmark::State& state) {
  BuildFrame();
  for (auto _ : state) Engine::Step(1.0 / 60);
  Engine::Shutdown();
}
BENCHMARK(BM_UiFullFrameSoftware)->Unit(benchmark::kMillisecond);

void BM_UiFullFrameWithoutRasterising(benchmark::State& state) {
  BuildFrame();
  // Swapped in after BuildFrame, whose first step has already run with the engine's own renderer.
  // The engine takes ownership.
  Engine::SetRenderer(std::make_unique<CountingRenderer>());
  for (auto _ : state) Engine::Step(1.0 / 60);
  Engine::Shutdown();
}
BENCHMARK(BM_UiFullFrameWithoutRasterising)->Unit(benchmark::kMillisecond);

// The canvas alone (80 elements, 40 texts) in the software renderer: the UI's share.
void BM_UiCanvasOnlySoftware(benchmark::State& state) {
  // With no sprites, the camera, canvas, elements and labels are still built.
  BuildFrame(0);
  for (auto _ : state) Engine::Step(1.0 / 60);
  Engine::Shutdown();
}
BENCHMARK(BM_UiCanvasOnlySoftware)->Unit(benchmark::kMillisecond);

void BM_UiTextCached(benchmark::State& state) {
  TextRequest req;
  req.text = "Level 12 complete! مرحبا";
  req.pixelSize = 48;
  // Shapes the text once before timing and holds the result through the loop, so the timed calls
  // repeat an identical request.
  auto keep = TextShaper::Shape(req);
  for (auto _ : state) benchmark::DoNotOptimize(TextShaper::Shape(req));
}
BENCHMARK(BM_UiTextCached)->Unit(benchmark::kMicrosecond);

void BM_UiTextNew(benchmark::State& state) {
  TextRequest req;
  req.pixelSize = 48;
  long n = 0;
  for (auto _ : state) {
    // The rising number gives each pass of the loop a different string; building that string is
    // part of the measured time.
    req.text = "Level " + std::to_string(n++) + " complete! مرحبا";
    benchmark::DoNotOptimize(TextShaper::Shape(req));
  }
}
BENCHMARK(BM_UiTextNew)->Unit(benchmark::kMicrosecond);

// One earning button (a 520x160 sliced picture at full 1080x1920 scale) drawn by the software
// renderer: plain (arg 0, as between sweeps) and with the shine band over its middle (arg 1).
void BM_UiButtonShine(benchmark::State& state) {
  Log::SetEnabled(false);
  EngineOptions options;
  options.headless = true;
  options.width = 1080;
  options.height = 1920;
  Engine::Init(options);
  GameObject* canvasObject = GameObject::Create("Canvas", nullptr, true);
  // Called by hand because no Engine::Step runs in this benchmark before the image is drawn.
  canvasObject->AddComponent<Canvas>()->UpdateRootRect();
  GameObject* o = GameObject::Create("Button", canvasObject->transform(), true);
  o->rectTransform()->sizeDelta = {520, 160};
  auto* image = o->AddComponent<Image>();
  auto panel = Sprite::FromTexture(Picture(420, 150, 250, 190, 60));
  // Borders of 70 leave a middle of 280x10 in the 420x150 picture to stretch over the button.
  for (float& b : panel->border) b = 70;
  image->sprite = panel;
  image->type = Image::Type::Sliced;
  if (state.range(0)) {
    image->material = std::make_shared<Material>();
    image->material->shader = "UI/Shine";
    image->material->SetFloat("_ShineLocation", 0.5f);
  }
  Renderer& renderer = *Engine::GetRenderer();
  // Draws the image directly, so the time leaves out the rest of a frame's work.
  for (auto _ : state) image->DrawUI(renderer, 1);
  Engine::Shutdown();
}
BENCHMARK(BM_UiButtonShine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
