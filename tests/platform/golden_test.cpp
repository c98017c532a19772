// Golden images of small software-rendered frames: sorting, masks (the peel effect), nine-slicing,
// rotation and particles together. A frame may differ from its golden by a little (rounding in
// the rasteriser) but not by a misplaced sprite.
//
// To accept a deliberate change: PLIVANE_UPDATE_GOLDEN=1 ./tests --gtest_filter='Golden*'
// writes the goldens anew into tests/golden; look at them before committing.
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "render_fixture.h"

namespace eng::testing {
namespace {

class Golden : public RenderTest {
 protected:
  void SetUp() override { Boot(160, 160); }

  // Compares with tests/golden/<name>.png: channels may differ by `tolerance`, and at most
  // `maxOffPixels` pixels may differ by more.
  void Expect(const std::string& name, const Frame& f, int tolerance = 8, int maxOffPixels = 40) {
    std::string golden = GoldenDir() + "/" + name + ".png";
    auto write = [&](const std::string& path) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(f.rgba.data()), f.width,
                                                          f.height, 32, f.width * 4, SDL_PIXELFORMAT_RGBA32);
      IMG_SavePNG(s, path.c_str());
      SDL_FreeSurface(s);
    };
    if (std::getenv("PLIVANE_UPDATE_GOLDEN")) {
      write(golden);
      GTEST_SKIP() << "wrote " << golden;
    }
    SDL_Surface* loaded = IMG_Load(golden.c_str());
    ASSERT_NE(loaded, nullptr) << "no golden " << golden << " (PLIVANE_UPDATE_GOLDEN=1 writes it)";
    SDL_Surface* g = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(g->w, f.width);
    ASSERT_EQ(g->h, f.height);
    int off = 0, worst = 0;
    for (int y = 0; y < f.height; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(g->pixels) + y * g->pitch;
      for (int x = 0; x < f.width; ++x)
        for (int c = 0; c < 3; ++c) {
          int d = std::abs(row[x * 4 + c] - f.rgba[(static_cast<size_t>(y) * f.width + x) * 4 + c]);
          worst = std::max(worst, d);
          if (d > tolerance) {
            ++off;
            break;
          }
        }
    }
    SDL_FreeSurface(g);
    if (off > maxOffPixels) {
      auto actual = std::filesystem::temp_directory_path() / (name + ".actual.png");
      write(actual.string());
      ADD_FAILURE() << name << ": " << off << " pixels off (worst channel difference " << worst
                    << "); this frame is at " << actual.string();
    }
  }
};

TEST_F(Golden, SortingLayersOrdersAndDepth) {
  SortingLayers::Define({"Background", "Default", "Pieces"});
  MakeCamera(0.8f, {0.1f, 0.1f, 0.15f, 1});  // 100 pixels per unit
  auto* back = MakeSprite("Back", SolidSprite(120, 120, 60, 90, 160), {0, 0, 0}, 50);
  back->sortingLayerName = "Background";
  MakeSprite("Red", SolidSprite(60, 60, 220, 40, 40), {-0.25f, 0.2f, 0}, 1);
  MakeSprite("Green", SolidSprite(60, 60, 40, 200, 80), {0, 0, 0}, 2);
  auto* blue = MakeSprite("Blue", SolidSprite(60, 60, 40, 80, 230), {0.25f, -0.2f, 5}, 2);  // behind green
  blue->color = {1, 1, 1, 0.8f};
  auto* top = MakeSprite("Top", SolidSprite(30, 30, 250, 220, 50), {0.3f, 0.3f, 0}, -100);
  top->sortingLayerName = "Pieces";
  auto* turned = MakeSprite("Turned", SolidSprite(40, 20, 250, 250, 250), {-0.35f, -0.4f, 0}, 3);
  turned->transform()->SetLocalRotation(30);
  Expect("sorting", Draw());
}

TEST_F(Golden, PeelMaskAndNineSlice) {
  MakeCamera(0.8f, {0.95f, 0.93f, 0.88f, 1});
  // A bordered panel sliced to a wide size.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 24, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 90, 60, 40, 255));
  SDL_Rect inner{6, 6, 12, 12};
  SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 250, 230, 190, 255));
  auto panel = Sprite::FromTexture(Texture::FromSurface(s, "panel"));
  for (float& b : panel->border) b = 6;
  auto* p = MakeSprite("Panel", panel, {0, -0.5f, 0}, 0);
  p->size = {1.4f, 0.4f};
  // The peel: the sticker shows outside the mask, its back inside, under one turned parent.
  GameObject* piece = GameObject::Create("Piece");
  piece->transform()->SetPosition({0, 0.2f, 0});
  piece->transform()->SetLocalRotation(15);
  auto sticker = Texture::LoadFile(GoldenDir() + "/quadrants.png");
  auto* front = MakeSprite("Sticker", Sprite::FromTexture(sticker, 40), {0, 0, 0}, 10);  // 1x1 units
  front->transform()->SetParent(piece->transform(), false);
  front->maskInteraction = MaskInteraction::VisibleOutsideMask;
  auto* backSide = MakeSprite("Back", SolidSprite(100, 100, 200, 200, 200), {0, 0, 0}, 11);
  backSide->transform()->SetParent(piece->transform(), false);
  backSide->maskInteraction = MaskInteraction::VisibleInsideMask;
  GameObject* m = GameObject::Create("Peel", piece->transform());
  m->transform()->SetLocalPosition({0.35f, 0, 0});
  auto* mask = m->AddComponent<RectMask>();
  mask->size = {0.3f, 1};
  // Another effect's renderer, masked in another group: the peel leaves it alone.
  auto* other = MakeSprite("Other", SolidSprite(30, 30, 30, 140, 60), {0.6f, 0.6f, 0}, 12);
  other->maskInteraction = MaskInteraction::VisibleOutsideMask;
  other->maskGroup = 7;
  Expect("peel_nineslice", Draw());
}

TEST_F(Golden, ParticlesFromASeed) {
  MakeCamera(0.8f, {0, 0, 0, 1});
  GameObject* o = GameObject::Create("Confetti");
  o->SetActive(false);
  auto* e = o->AddComponent<ParticleEmitter>();
  e->burstCount = 30;
  e->speed = {0.5f, 1.5f};
  e->size = {0.05f, 0.12f};
  e->lifetime = {2, 2};
  e->gravity = 1;
  e->randomColors = {{1, 0.3f, 0.3f, 1}, {0.3f, 1, 0.4f, 1}, {0.4f, 0.5f, 1, 1}};
  e->sprite = SolidSprite(8, 8, 255, 255, 255);
  Random::Seed(7);
  o->SetActive(true);
  for (int i = 0; i < 20; ++i) Engine::Step(1.0 / 60);
  Expect("particles", Draw());
}

}  // namespace
}  // namespace eng::testing
