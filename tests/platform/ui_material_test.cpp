// Materials on UI images, as drawn: the shine band over a picture and the scrolled texture,
// read back from the software surface and from a hardware window's renderer.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/render.h"
#include "platform/template.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace eng {
namespace {

enum class Backend { Headless, Window };
void PrintTo(Backend b, std::ostream* os) { *os << (b == Backend::Headless ? "Headless" : "Window"); }

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Lightness() const { return r + g + b; }
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A picture made in memory, one colour a column band: `columns` gives each quarter's RGBA.
std::shared_ptr<Texture> Quarters(const uint8_t (&columns)[4][4], int size = 64) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      const uint8_t* c = columns[x * 4 / size];
      for (int k = 0; k < 4; ++k) p[k] = c[k];
    }
  return Texture::FromSurface(s, "test:quarters");
}

// Counts and keeps what an element hands the renderer, drawing nothing.
class RecordingRenderer : public Renderer {
 public:
  struct Call {
    Texture* texture;
    std::vector<Vertex> vertices;
  };
  std::vector<Call> calls;
  Vec2 OutputSize() const override { return {200, 100}; }
  void Clear(eng::Color) override {}
  void DrawGeometry(Texture* texture, const Vertex* v, int n, const int*, int) override {
    calls.push_back({texture, std::vector<Vertex>(v, v + n)});
  }
  void SetClip(const Rect*) override {}
  void Present() override {}
  bool SaveScreenshot(const std::string&) override { return false; }
};

class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot(Backend::Headless); }
  void TearDown() override {
    if (windowOpen) Window::Close();
    Engine::Shutdown();
    if (windowOpen) {
      if (savedDriver.empty())
        unsetenv("SDL_VIDEODRIVER");
      else
        setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    }
  }
  void Boot(Backend backend) {
    EngineOptions options;
    options.headless = true;
    options.width = 200;
    options.height = 100;
    ASSERT_TRUE(Engine::Init(options));
    if (backend == Backend::Window) {
      const char* was = std::getenv("SDL_VIDEODRIVER");
      savedDriver = was ? was : "";
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      windowOpen = true;
      auto renderer = Window::Open("test", 200, 100);
      if (!renderer) GTEST_SKIP() << "SDL has no offscreen video driver here";
      Engine::SetRenderer(std::move(renderer));
    }
    GameObject* o = GameObject::Create("Canvas", nullptr, true);
    canvas = o->AddComponent<Canvas>();
    canvas->referenceResolution = {200, 100};  // one canvas unit a pixel
    canvas->UpdateRootRect();
    image = GameObject::Create("Image", o->transform(), true)->AddComponent<Image>();
    image->rectTransform()->Stretch();
  }
  // Colour at a place on the screen given as fractions of its width and height (y up).
  Rgb At(float fx, float fy) {
    if (pixels.empty()) Draw();
    int x = static_cast<int>(fx * static_cast<float>(width)),
        y = height - 1 - static_cast<int>(fy * static_cast<float>(height));
    const uint8_t* p =
        &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  void Draw() {
    Renderer* r = Engine::GetRenderer();
    ASSERT_NE(r, nullptr);
    RenderSystem::RenderFrame(*r);
    ASSERT_TRUE(r->ReadPixels(pixels, width, height));
  }
  static std::shared_ptr<Material> Shine(float location) {
    auto m = std::make_shared<Material>();
    m->shader = "UI/Shine";
    m->SetFloat("_ShineLocation", location);
    return m;
  }
  // A grey button picture whose left quarter is clear: the shine may only light the grey.
  // Read from a file, as the game's are: the renderer lets its decoded pixels go once drawn.
  void GreyPictureWithClearEdge(bool fromFile = false) {
    static const uint8_t cols[4][4] = {
        {200, 0, 0, 0}, {80, 80, 80, 255}, {80, 80, 80, 255}, {80, 80, 80, 255}};
    auto picture = Quarters(cols);
    if (fromFile) {
      // One file per test process: the suite's cases run side by side.
      const std::string file = testing::TempDir() + "/shine-grey-" + std::to_string(getpid()) + ".png";
      ASSERT_EQ(IMG_SavePNG(picture->surface, file.c_str()), 0) << IMG_GetError();
      picture = Texture::LoadFile(file);  // kept: the shine reads it again once drawn
      ASSERT_NE(picture, nullptr);
    }
    image->sprite = Sprite::FromTexture(picture);
  }

  Canvas* canvas = nullptr;
  Image* image = nullptr;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  bool windowOpen = false;
  std::string savedDriver;
};

// ---- the shine, on both back ends ----

class ShineOnBackend : public MaterialTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override { Boot(GetParam()); }
};

TEST_P(ShineOnBackend, TheBandLightsThePictureWhereItIsAndNowhereElse) {
  GreyPictureWithClearEdge();
  Rgb plainMiddle = At(0.5f, 0.5f), plainLeft = At(0.3f, 0.5f), clearEdge = At(0.12f, 0.5f);
  // Half way: the band's peak crosses the middle at mid-height (the band leans right).
  image->material = Shine(0.5f);
  Draw();
  EXPECT_GT(At(0.5f, 0.5f).Lightness(), plainMiddle.Lightness() + 150) << At(0.5f, 0.5f);
  EXPECT_EQ(At(0.3f, 0.5f).Lightness(), plainLeft.Lightness()) << "left of the band";
  // Lean: higher up the band has moved right.
  EXPECT_GT(At(0.6f, 0.9f).Lightness(), At(0.4f, 0.9f).Lightness() + 60);
  // Early in the sweep the band lies over the clear edge: nothing shows there.
  image->material = Shine(0.27f);
  Draw();
  EXPECT_EQ(At(0.12f, 0.5f).Lightness(), clearEdge.Lightness()) << At(0.12f, 0.5f);
  EXPECT_GT(At(0.27f, 0.5f).Lightness(), plainLeft.Lightness()) << "the band's trailing edge on the grey";
}

TEST_P(ShineOnBackend, APictureAlreadyDrawnStillKeepsTheBandOffItsClearEdge) {
  GreyPictureWithClearEdge(/*fromFile=*/true);
  Rgb clearEdge = At(0.12f, 0.5f), plainLeft = At(0.3f, 0.5f);
  image->material = Shine(0.27f);
  Draw();
  EXPECT_EQ(At(0.12f, 0.5f).Lightness(), clearEdge.Lightness()) << At(0.12f, 0.5f);
  EXPECT_GT(At(0.27f, 0.5f).Lightness(), plainLeft.Lightness()) << "the band's trailing edge on the grey";
}

TEST_P(ShineOnBackend, ATextureOffsetWrapsThePictureAround) {
  static const uint8_t cols[4][4] = {
      {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 255, 0, 255}};
  image->sprite = Sprite::FromTexture(Quarters(cols));
  image->material = std::make_shared<Material>();
  image->material->mainTextureOffset = {0.25f, 0};  // every column shows its right neighbour
  Draw();
  const float samples[4] = {0.125f, 0.375f, 0.625f, 0.875f};
  const int shown[4] = {1, 2, 3, 0};
  for (int i = 0; i < 4; ++i) {
    Rgb c = At(samples[i], 0.5f);
    const uint8_t* want = cols[shown[i]];
    EXPECT_NEAR(c.r, want[0], 8) << "column " << i << " " << c;
    EXPECT_NEAR(c.g, want[1], 8) << "column " << i << " " << c;
    EXPECT_NEAR(c.b, want[2], 8) << "column " << i << " " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(BothRenderers, ShineOnBackend, ::testing::Values(Backend::Headless, Backend::Window),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           return info.param == Backend::Headless ? std::string("Headless")
                                                                  : std::string("Window");
                         });

// ---- what an image hands the renderer ----

struct SweepCase {
  const char* what;
  float location;
  int draws;
};
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.what; }

class ShineDraws : public MaterialTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(ShineDraws, ASecondDrawOnlyWhileTheBandIsOverTheImage) {
  GreyPictureWithClearEdge();
  image->type = Image::Type::Sliced;
  for (float& b : image->sprite->border) b = 16;
  image->material = Shine(GetParam().location);
  RecordingRenderer recorder;
  image->DrawUI(recorder, 1);
  ASSERT_EQ(static_cast<int>(recorder.calls.size()), GetParam().draws);
  if (GetParam().draws < 2) return;
  // The band is drawn with the picture's shape in white, in colours that fade at its edges.
  const auto& band = recorder.calls[1];
  ASSERT_NE(band.texture, nullptr);
  EXPECT_NE(band.texture, image->sprite->texture.get());
  const uint8_t* texel =
      static_cast<const uint8_t*>(band.texture->surface->pixels) + 40 * 4;  // first row, grey part
  EXPECT_EQ(texel[0], 255);
  EXPECT_EQ(texel[3], 255);
  float least = 1, most = 0;
  for (const auto& v : band.vertices) {
    least = std::min(least, v.color.a);
    most = std::max(most, v.color.a);
  }
  EXPECT_NEAR(least, 0, 1e-4);
  EXPECT_GT(most, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Sweep, ShineDraws,
                         ::testing::Values(SweepCase{"before", 0, 1}, SweepCase{"entering", 0.05f, 2},
                                           SweepCase{"middle", 0.5f, 2}, SweepCase{"leaving", 0.95f, 2},
                                           SweepCase{"after", 1, 1}),
                         [](const ::testing::TestParamInfo<SweepCase>& info) {
                           return std::string(info.param.what);
                         });

TEST_F(MaterialTest, TiledPictureScrollsByAPartOfATile) {
  // A 64-unit tile over a 200-unit-wide image; half a tile of offset starts the row mid-tile.
  static const uint8_t cols[4][4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}};
  image->sprite = Sprite::FromTexture(Quarters(cols));
  image->type = Image::Type::Tiled;
  image->material = std::make_shared<Material>();
  image->material->mainTextureOffset = {0.5f, 0};
  RecordingRenderer recorder;
  image->DrawUI(recorder, 1);
  ASSERT_EQ(recorder.calls.size(), 1u);
  const auto& v = recorder.calls[0].vertices;
  // The first quad starts at the image's left edge, sampling from the tile's middle.
  float leftmost = 1e9f, uThere = -1;
  for (const auto& p : v)
    if (p.position.x < leftmost - 1e-3f) leftmost = p.position.x, uThere = p.uv.x;
  EXPECT_NEAR(leftmost, 0, 1e-3);
  EXPECT_NEAR(uThere, 0.5f, 1e-3);
  for (const auto& p : v) {
    EXPECT_GE(p.uv.x, -1e-4f);
    EXPECT_LE(p.uv.x, 1 + 1e-4f);
  }
  Draw();
  EXPECT_GT(At(5 / 200.f, 0.5f).b, 200) << "starts in the blue half";
  EXPECT_GT(At(40 / 200.f, 0.5f).r, 200) << "then the next tile's red half";
}

// ---- materials from templates ----

TEST_F(MaterialTest, TemplateMaterialsAreReadSharedOrRefusedPlainly) {
  std::string dir = ::testing::TempDir() + "/plivane-materials";
  std::filesystem::create_directories(dir + "/M");
  {
    std::ofstream(dir + "/M/Shine.mat") << R"({"shader": "UI/Shine", "floats": {"_ShineWidth": 0.4}})";
    std::ofstream(dir + "/M/Broken.mat") << R"({"shader": 3})";
  }
  std::string oldRoot = Resources::Root();
  Resources::SetRoot(dir);
  std::string error;
  auto a = Material::FromField(Json("M/Shine.mat"), error);
  auto b = Material::FromField(Json("M/Shine.mat"), error);
  ASSERT_TRUE(a) << error;
  EXPECT_EQ(a, b) << "a material file is one shared asset";
  EXPECT_EQ(a->shader, "UI/Shine");
  EXPECT_FLOAT_EQ(a->GetFloat("_ShineWidth"), 0.4f);
  EXPECT_FALSE(Material::FromField(Json("M/Broken.mat"), error));
  EXPECT_NE(error.find("Broken.mat"), std::string::npos) << error;
  EXPECT_FALSE(Material::FromField(Json("M/Missing.mat"), error));
  EXPECT_FALSE(Material::FromField(Json::parse(R"({"offset": [1]})"), error));
  auto inline_ = Material::FromField(Json::parse(R"({"offset": [0.5, 0.25]})"), error);
  ASSERT_TRUE(inline_) << error;
  EXPECT_FLOAT_EQ(inline_->mainTextureOffset.y, 0.25f);
  Resources::SetRoot(oldRoot);
  Resources::ClearMaterialCache();
}

}  // namespace
}  // namespace eng
