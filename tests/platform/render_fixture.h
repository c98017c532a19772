// A headless engine with a tiny software frame, for rendering tests that read pixels back.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/window.h"

namespace eng::testing {

// Where the tests' own pictures live (tests/golden).
inline std::string GoldenDir() { return std::string(PLIVANE_SOURCE_ASSETS) + "/../tests/golden"; }

struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
  bool Near(int R, int G, int B, int tolerance = 6) const {
    return std::abs(r - R) <= tolerance && std::abs(g - G) <= tolerance && std::abs(b - B) <= tolerance;
  }
};
inline std::ostream& operator<<(std::ostream& os, const Pixel& p) {
  return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// A frame read back from the renderer; coordinates are screen pixels, y up.
struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  Pixel At(int x, int yUp) const {
    int row = height - 1 - yUp;
    size_t i = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

// A solid-colour texture made in memory (no file needed).
inline std::shared_ptr<Texture> SolidTexture(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, a));
  return Texture::FromSurface(s, "solid");
}
inline SpritePtr SolidSprite(int w, int h, uint8_t r, uint8_t g, uint8_t b, float ppu = 100) {
  return Sprite::FromTexture(SolidTexture(w, h, r, g, b), ppu);
}

class RenderTest : public ::testing::Test {
 protected:
  // A small frame: 200x200 pixels, camera size 1 => 100 pixels per world unit, origin at the centre.
  void Boot(int width = 200, int height = 200) {
    EngineOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    ASSERT_TRUE(Engine::Init(options));
    ASSERT_NE(Engine::GetRenderer(), nullptr);
    Random::Seed(1);
  }
  void SetUp() override { Boot(); }
  void TearDown() override {
    SortingLayers::Define({"Default"});
    Engine::Shutdown();
  }

  Camera* MakeCamera(float size = 1, eng::Color background = eng::Color::Black()) {
    GameObject* o = GameObject::Create("Main Camera");
    o->tag = "MainCamera";
    auto* c = o->AddComponent<Camera>();
    c->orthographicSize = size;
    c->backgroundColor = background;
    return c;
  }
  SpriteRenderer* MakeSprite(const std::string& name, SpritePtr sprite, Vec3 position, int order = 0) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(position);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    return r;
  }
  Frame Draw() {
    Renderer* r = Engine::GetRenderer();
    RenderSystem::RenderFrame(*r);
    Frame f;
    EXPECT_TRUE(r->ReadPixels(f.rgba, f.width, f.height));
    return f;
  }
};

}  // namespace eng::testing
