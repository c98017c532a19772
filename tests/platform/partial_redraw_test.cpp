// On a surface that keeps its pixels, a frame redraws only where it differs from the one before;
// what it leaves on the surface must be, byte for byte, what drawing the whole frame gives.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

#include "platform/frame_list.h"
#include "render_fixture.h"
#include "ui_test_world.h"

namespace eng::test {
namespace {

using V = Renderer::Vertex;

// Passes everything on to a headless surface that a resize replaces (as a window's surface is
// made anew by SDL, with no drawing call of ours in between).
class Resizable : public Renderer {
 public:
  Resizable(int w, int h) : inner(CreateHeadlessRenderer(w, h)) {}
  void Resize(int w, int h) { inner = CreateHeadlessRenderer(w, h); }
  Vec2 OutputSize() const override { return inner->OutputSize(); }
  void Clear(eng::Color c) override {
    ++serial;
    inner->Clear(c);
  }
  void ClearRect(eng::Color c, const Rect& r) override {
    ++serial;
    inner->ClearRect(c, r);
  }
  void DrawGeometry(Texture* t, const V* v, int n, const int* idx, int count) override {
    ++serial;
    inner->DrawGeometry(t, v, n, idx, count);
  }
  void SetClip(const Rect* clip) override { inner->SetClip(clip); }
  void Present() override {}
  bool SaveScreenshot(const std::string& path) override { return inner->SaveScreenshot(path); }
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override {
    return inner->ReadPixels(rgba, w, h);
  }
  bool KeepsPixels() const override { return inner->KeepsPixels(); }
  uint64_t DrawSerial() const override { return serial; }
  bool ClipExact(Texture* t, const V* v, int n, const int* idx, int count) override {
    return inner->ClipExact(t, v, n, idx, count);
  }
  void EndFrame() override { inner->EndFrame(); }
  std::unique_ptr<Renderer> inner;
  uint64_t serial = 0;
};

// Where two frames' bytes first differ, or "" when they are the same.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width) {
  if (a.size() != b.size()) return "sizes differ";
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      return "byte " + std::to_string(i) + " (pixel " + std::to_string(i / 4 % width) + ", " +
             std::to_string(i / 4 / width) + " from the top): " + std::to_string(a[i]) + " against " +
             std::to_string(b[i]);
  return "";
}

// A picture with a different colour and alpha in every texel, so a sample taken one texel off shows.
std::shared_ptr<Texture> PatternTexture(int w, int h, bool opaque) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  auto* p = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = p + y * s->pitch + x * 4;
      px[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      px[1] = static_cast<uint8_t>(y * 255 / (h - 1));
      px[2] = static_cast<uint8_t>((x * 7 + y * 13) * 5);
      px[3] = opaque ? 255 : static_cast<uint8_t>(90 + (x * 11 + y * 3) % 160);
    }
  return Texture::FromSurface(s, "pattern");
}

// ---- the frame list over a table of changes ----

// A quad in screen pixels (y up) showing the texture's part from (u0, v0) to (u1, v1).
struct Quad {
  Texture* texture = nullptr;
  Rect at;
  eng::Color color = eng::Color::White();
  std::optional<Rect> clip;
  Rect uv{0, 0, 1, 1};
  float turn = 0;  // degrees about the centre
  bool flipX = false;
};

Quad Q(Texture* texture, Rect at, eng::Color color = eng::Color::White(),
       std::optional<Rect> clip = std::nullopt, Rect uv = {0, 0, 1, 1}, float turn = 0, bool flipX = false) {
  Quad q;
  q.texture = texture;
  q.at = at;
  q.color = color;
  q.clip = clip;
  q.uv = uv;
  q.turn = turn;
  q.flipX = flipX;
  return q;
}

std::shared_ptr<Texture> g_back, g_sprite, g_other, g_small;

void Issue(Renderer& r, const std::vector<Quad>& quads,
           std::optional<eng::Color> clear = eng::Color{0.1f, 0.2f, 0.3f, 1}) {
  static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
  r.SetClip(nullptr);
  if (clear) r.Clear(*clear);
  for (const Quad& q : quads) {
    r.SetClip(q.clip ? &*q.clip : nullptr);
    float u0 = q.uv.x, u1 = q.uv.xMax(), v0 = q.uv.y, v1 = q.uv.yMax();
    if (q.flipX) std::swap(u0, u1);
    Vec2 c = q.at.Center();
    float cs = std::cos(q.turn * Mathf::Deg2Rad), sn = std::sin(q.turn * Mathf::Deg2Rad);
    auto at = [&](float x, float y) {
      float dx = x - c.x, dy = y - c.y;
      return Vec2{c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs};
    };
    V v[4] = {{at(q.at.x, q.at.y), q.color, {u0, v1}},
              {at(q.at.xMax(), q.at.y), q.color, {u1, v1}},
              {at(q.at.xMax(), q.at.yMax()), q.color, {u1, v0}},
              {at(q.at.x, q.at.yMax()), q.color, {u0, v0}}};
    r.DrawGeometry(q.texture, v, 4, kIdx, 6);
  }
  r.SetClip(nullptr);
}

struct RedrawCase {
  const char* name;
  std::function<std::vector<Quad>()> before, after;
  bool partial = true;  // whether the second frame should redraw less than the whole screen
  Vec2 resizeTo{};      // the surface is made anew at this size before the second frame
};
void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.name; }

// The scene most cases change one thing in: a stretched opaque backdrop over the whole screen,
// stretched see-through sprites, a turned one, a flipped one, and one inside a clip.
std::vector<Quad> Scene() {
  return {Q(g_back.get(), {0, 0, 160, 160}),
          Q(g_sprite.get(), {10, 10, 50, 40}),
          Q(g_sprite.get(), {70, 20, 40, 60}, {1, 0.8f, 0.6f, 0.7f}),
          Q(g_other.get(), {30, 90, 44, 30}, eng::Color::White(), std::nullopt, {0, 0, 1, 1}, 30),
          Q(g_other.get(), {100, 100, 36, 50}, eng::Color::White(), std::nullopt, {0, 0, 1, 1}, 0, true),
          Q(g_sprite.get(), {40, 40, 90, 30}, {1, 1, 1, 0.9f}, Rect{50, 30, 60, 45})};
}
std::vector<Quad> With(std::function<void(std::vector<Quad>&)> change) {
  auto s = Scene();
  change(s);
  return s;
}

class PartialRedraw : public ::testing::TestWithParam<RedrawCase> {
 protected:
  static void SetUpTestSuite() {
    g_back = PatternTexture(40, 40, true);
    g_sprite = PatternTexture(16, 12, false);
    g_other = PatternTexture(10, 14, false);
    g_small = PatternTexture(4, 4, false);
  }
  static void TearDownTestSuite() { g_back = g_sprite = g_other = g_small = nullptr; }
};

TEST_P(PartialRedraw, LeavesTheBytesOfAWholeRedraw) {
  const RedrawCase& c = GetParam();
  Resizable target(160, 160);
  ASSERT_TRUE(target.KeepsPixels());
  detail::FrameList before, after, whole;
  before.Begin(target);
  Issue(before, c.before());
  before.DrawOnto(target);
  if (c.resizeTo.x > 0) target.Resize(static_cast<int>(c.resizeTo.x), static_cast<int>(c.resizeTo.y));
  after.Begin(target);
  Issue(after, c.after());
  after.DrawOnto(target, &before);
  const Vec2 size = target.OutputSize();
  if (c.partial) {
    EXPECT_LT(after.RedrawnPixels(), static_cast<long long>(size.x * size.y))
        << "the whole screen was redrawn";
  }
  std::vector<uint8_t> partial, full;
  int w = 0, h = 0;
  ASSERT_TRUE(target.ReadPixels(partial, w, h));

  Resizable fresh(w, h);
  whole.Begin(fresh);
  Issue(whole, c.after());
  whole.DrawOnto(fresh);
  ASSERT_TRUE(fresh.ReadPixels(full, w, h));
  EXPECT_EQ(FirstDifference(partial, full, w), "");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PartialRedraw,
    ::testing::Values(
        RedrawCase{"StretchedSpriteMoved", Scene, [] { return With([](auto& s) { s[1].at.x += 7; }); }},
        RedrawCase{"SpriteWent", Scene, [] { return With([](auto& s) { s.erase(s.begin() + 2); }); }},
        RedrawCase{"SpriteCame", Scene,
                   [] { return With([](auto& s) {
                          s.push_back(Q(g_small.get(), {60, 60, 20, 20}));
                        }); }},
        RedrawCase{"TintChanged", Scene,
                   [] { return With([](auto& s) {
                          s[2].color = {0.5f, 1, 1, 0.4f};
                        }); }},
        // A text changed: another picture in the same place.
        RedrawCase{"PictureSwapped", Scene,
                   [] { return With([](auto& s) { s[2].texture = g_other.get(); }); }},
        RedrawCase{"TurnedSpriteTurnedFurther", Scene, [] { return With([](auto& s) { s[3].turn = 33; }); }},
        RedrawCase{"FlippedSpriteMoved", Scene, [] { return With([](auto& s) { s[4].at.y -= 6; }); }},
        RedrawCase{"ClippedSpriteMoved", Scene, [] { return With([](auto& s) { s[5].at.x += 5; }); }},
        RedrawCase{"ClipMoved", Scene, [] { return With([](auto& s) { s[5].clip->y += 4; }); }},
        // Several small pictures in one call, as a particle system draws them.
        RedrawCase{"ParticlesMoved",
                   [] {
                     return With([](auto& s) {
                       for (int i = 0; i < 6; ++i) s.push_back(Q(g_small.get(), {20.f + i * 9, 120, 6, 6}));
                     });
                   },
                   [] {
                     return With([](auto& s) {
                       for (int i = 0; i < 6; ++i)
                         s.push_back(Q(g_small.get(), {20.f + i * 9, 123.f + i, 6, 6}));
                     });
                   }},
        // Two changes whose damage overlaps, with an unchanged sprite between them in the order.
        RedrawCase{"OverlappingChanges", Scene,
                   [] {
                     return With([](auto& s) {
                       s[1].at.x += 20;
                       s[2].at.x -= 15;
                     });
                   }},
        // The same draws in another order: the overlap shows the other one on top.
        RedrawCase{"OrderSwapped", [] { return With([](auto& s) { s[2].at.x = 40; }); },
                   [] {
                     return With([](auto& s) {
                       s[2].at.x = 40;
                       std::swap(s[1], s[2]);
                     });
                   }},
        // No picture over the whole screen: the clear shows where the sprite was.
        RedrawCase{"SpriteMovedOverTheClear", [] { return With([](auto& s) { s.erase(s.begin()); }); },
                   [] {
                     return With([](auto& s) {
                       s.erase(s.begin());
                       s[0].at.y += 9;
                     });
                   }},
        // Two texels blown up over a wide quad stay triangles here, which SDL turns back into a
        // stretch of its own that a clip would shift: the redraw must not cut through it.
        RedrawCase{"ThinSliceUnderAChange",
                   [] {
                     return With([](auto& s) {
                       s.push_back(Q(g_sprite.get(), {20, 60, 110, 24}, eng::Color::White(), std::nullopt,
                                     {0.31f, 0.2f, 0.12f, 0.5f}));
                     });
                   },
                   [] {
                     return With([](auto& s) {
                       s.push_back(Q(g_sprite.get(), {20, 60, 110, 24}, eng::Color::White(), std::nullopt,
                                     {0.31f, 0.2f, 0.12f, 0.5f}));
                       s.push_back(Q(g_small.get(), {60, 66, 8, 8}));
                     });
                   }},
        RedrawCase{"SurfaceResized", Scene, Scene, false, {160, 130}}),
    [](const ::testing::TestParamInfo<RedrawCase>& info) { return std::string(info.param.name); });

// The clear colour is part of the frame: the second frame above clears to another one.
TEST(PartialRedrawGround, AFrameOnAnotherClearIsDrawnWhole) {
  Resizable target(60, 60);
  auto sprite = PatternTexture(8, 8, false);
  detail::FrameList before, after;
  before.Begin(target);
  Issue(before, {Q(sprite.get(), {10, 10, 20, 20})});
  before.DrawOnto(target);
  after.Begin(target);
  Issue(after, {Q(sprite.get(), {10, 10, 20, 20})}, eng::Color{0.9f, 0.1f, 0.1f, 1});
  after.DrawOnto(target, &before);
  testing::Frame f;
  ASSERT_TRUE(target.ReadPixels(f.rgba, f.width, f.height));
  EXPECT_TRUE(f.At(50, 50).Near(230, 26, 26)) << f.At(50, 50);
}

// A frame that draws over what was there (no clear, nothing opaque over the whole screen) owes
// its pixels to the frame before: it is drawn whole, over it.
TEST(PartialRedrawGround, AFrameWithoutGroundIsDrawnWhole) {
  Resizable target(60, 60);
  auto sprite = PatternTexture(8, 8, false);
  detail::FrameList before, after;
  before.Begin(target);
  Issue(before, {Q(sprite.get(), {10, 10, 20, 20})}, std::nullopt);
  before.DrawOnto(target);
  after.Begin(target);
  Issue(after, {Q(sprite.get(), {10, 10, 20, 20}), Q(sprite.get(), {35, 35, 10, 10})}, std::nullopt);
  after.DrawOnto(target, &before);
  EXPECT_EQ(after.RedrawnPixels(), 60 * 60);
}

// ---- the game's own frames: sprites, text, particles and a masked scroll view ----

struct World {
  SpriteRenderer* sprite = nullptr;
  Text* label = nullptr;
  ParticleEmitter* particles = nullptr;
  Image* masked = nullptr;
};
struct SceneChange {
  const char* name;
  std::function<void(World&)> change;
};
void PrintTo(const SceneChange& c, std::ostream* os) { *os << c.name; }

class GameFrames : public UiWorld, public ::testing::WithParamInterface<SceneChange> {
 protected:
  void SetUp() override {
    draws = true;
    Boot(200, 200);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 1;
    camera->backgroundColor = {0.2f, 0.3f, 0.25f, 1};
    GameObject* back = GameObject::Create("Backdrop");
    back->AddComponent<SpriteRenderer>()->sprite = Sprite::FromTexture(PatternTexture(50, 50, true), 25);
    GameObject* s = GameObject::Create("Sprite");
    w.sprite = s->AddComponent<SpriteRenderer>();
    w.sprite->sprite = Sprite::FromTexture(PatternTexture(16, 16, false), 30);
    w.sprite->color = {1, 1, 1, 0.8f};
    GameObject* p = GameObject::Create("Particles");
    w.particles = p->AddComponent<ParticleEmitter>();
    w.particles->playOnAwake = false;
    w.particles->sprite = Sprite::FromTexture(PatternTexture(6, 6, false), 100);
    w.particles->lifetime = {5, 5};
    w.particles->Stop(true);

    Canvas* canvas = MakeCanvas("Canvas");
    w.label = MakeRect("Label", canvas->transform(), {0, -60}, {180, 60})->AddComponent<Text>();
    w.label->text = "12";
    w.label->fontSize = 30;
    GameObject* view = MakeRect("View", canvas->transform(), {40, 40}, {60, 50});
    view->AddComponent<RectMask2D>();
    w.masked = MakeImage("Masked", view->transform(), {10, 0}, {80, 30});
    w.masked->color = {0.9f, 0.6f, 0.2f, 0.8f};
    Frame(3);
  }
  World w;
};

TEST_P(GameFrames, ARedrawOfWhatChangedEqualsTheWholeFrame) {
  GetParam().change(w);
  Frame();
  Renderer* renderer = Engine::GetRenderer();
  ASSERT_TRUE(RenderSystem::LastFrameStats().drawn);
  EXPECT_LT(RenderSystem::LastFrameStats().redrawnPixels, 200 * 200) << "the whole screen was redrawn";
  std::vector<uint8_t> partial, full;
  int width = 0, height = 0;
  ASSERT_TRUE(renderer->ReadPixels(partial, width, height));
  RenderSystem::ForgetShownFrame();
  ASSERT_TRUE(RenderSystem::RenderFrameIfChanged(*renderer));
  EXPECT_EQ(RenderSystem::LastFrameStats().redrawnPixels, 200 * 200);
  ASSERT_TRUE(renderer->ReadPixels(full, width, height));
  EXPECT_EQ(FirstDifference(partial, full, width), "");
}

// Whatever else drew on the surface meanwhile (a test, a loading screen of its own) is drawn over
// by the whole of the next frame.
TEST_F(GameFrames, AfterOtherDrawingOnTheSurfaceTheNextFrameIsWhole) {
  Renderer* renderer = Engine::GetRenderer();
  renderer->Clear({1, 0, 1, 1});
  w.label->SetText("13");
  Frame();
  EXPECT_EQ(RenderSystem::LastFrameStats().redrawnPixels, 200 * 200);
  testing::Frame f;
  ASSERT_TRUE(renderer->ReadPixels(f.rgba, f.width, f.height));
  EXPECT_FALSE(f.At(2, 198).Near(255, 0, 255)) << f.At(2, 198);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, GameFrames,
    ::testing::Values(SceneChange{"SpriteMoved",
                                  [](World& w) {
                                    w.sprite->transform()->SetPosition({0.13f, -0.07f, 0});
                                  }},
                      SceneChange{"SpriteScaled",
                                  [](World& w) {
                                    w.sprite->transform()->SetLocalScale({1.3f, 1.3f, 1});
                                  }},
                      SceneChange{"TextChanged", [](World& w) { w.label->SetText("13"); }},
                      SceneChange{"ParticlesEmitted", [](World& w) { w.particles->Emit(4); }},
                      SceneChange{"MaskedImageMoved",
                                  [](World& w) {
                                    w.masked->rectTransform()->anchoredPosition = {-8, 5};
                                  }}),
    [](const ::testing::TestParamInfo<SceneChange>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::test
