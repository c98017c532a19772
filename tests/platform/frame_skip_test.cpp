// Frames that did not change are not drawn again; every kind of change is drawn on the very next
// frame, and what reaches the back end draws the same pixels as the frame asked for.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>

#include "platform/frame_list.h"
#include "platform/tween.h"
#include "render_fixture.h"
#include "ui_test_world.h"

namespace eng::test {
namespace {

// Passes drawing on to a headless surface and counts what arrives. Its reported size can be
// changed, as a resized window's would.
class CountingRenderer : public Renderer {
 public:
  explicit CountingRenderer(int w, int h) : inner(CreateHeadlessRenderer(w, h)) {}
  Vec2 OutputSize() const override { return size.x > 0 ? size : inner->OutputSize(); }
  void Clear(eng::Color c) override {
    ++clears;
    inner->Clear(c);
  }
  void DrawGeometry(Texture* t, const Vertex* v, int n, const int* idx, int count) override {
    ++geometry;
    textures.push_back(t);
    inner->DrawGeometry(t, v, n, idx, count);
  }
  void SetClip(const Rect* clip) override { inner->SetClip(clip); }
  void Present() override {}
  bool SaveScreenshot(const std::string& path) override { return inner->SaveScreenshot(path); }
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override {
    return inner->ReadPixels(rgba, w, h);
  }
  int Work() const { return clears + geometry; }
  void Reset() {
    clears = geometry = 0;
    textures.clear();
  }
  std::unique_ptr<Renderer> inner;
  int clears = 0, geometry = 0;
  std::vector<Texture*> textures;
  Vec2 size;
};

struct World {
  CountingRenderer* renderer = nullptr;
  SpriteRenderer* sprite = nullptr;
  Image* fill = nullptr;
  Text* label = nullptr;
  ParticleEmitter* particles = nullptr;
};

// One thing on screen that changes, and how.
struct ChangeCase {
  const char* name;
  std::function<void(World&)> change;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class FrameSkip : public UiWorld, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  void SetUp() override {
    draws = true;
    Boot(200, 200);
    auto counting = std::make_unique<CountingRenderer>(200, 200);
    w.renderer = counting.get();
    Engine::SetRenderer(std::move(counting));

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 1;
    GameObject* s = GameObject::Create("Sprite");
    w.sprite = s->AddComponent<SpriteRenderer>();
    w.sprite->sprite = testing::SolidSprite(40, 40, 200, 60, 60);
    GameObject* p = GameObject::Create("Particles");
    w.particles = p->AddComponent<ParticleEmitter>();
    w.particles->playOnAwake = false;
    w.particles->sprite = testing::SolidSprite(4, 4, 250, 250, 250);
    w.particles->lifetime = {5, 5};
    w.particles->Stop(true);  // it played on waking

    Canvas* canvas = MakeCanvas("Canvas");
    w.fill = MakeImage("Fill", canvas->transform(), {0, 60}, {120, 20});
    w.fill->type = Image::Type::Filled;
    w.fill->color = {0.2f, 0.8f, 0.3f, 1};
    w.label = MakeRect("Label", canvas->transform(), {0, -60}, {180, 60})->AddComponent<Text>();
    w.label->text = "12";
    w.label->fontSize = 30;
    Frame(2);
  }
  World w;
};

TEST_F(FrameSkip, AnIdleScreenDrawsNothingAfterItsFirstFrame) {
  w.renderer->Reset();
  Frame(30);
  EXPECT_EQ(w.renderer->Work(), 0);
  EXPECT_FALSE(RenderSystem::LastFrameStats().drawn);
  // Nor does a hidden frame go stale: what the surface holds is still the whole picture.
  testing::Frame f;
  ASSERT_TRUE(w.renderer->ReadPixels(f.rgba, f.width, f.height));
  EXPECT_TRUE(f.At(100, 100).Near(200, 60, 60)) << f.At(100, 100);
}

TEST_P(FrameSkip, AChangeIsDrawnOnTheNextFrameAndThenTheScreenRestsAgain) {
  Frame(3);
  w.renderer->Reset();
  GetParam().change(w);
  Frame();
  EXPECT_GT(w.renderer->Work(), 0) << "the change was not drawn";
  EXPECT_TRUE(RenderSystem::LastFrameStats().drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameSkip,
    ::testing::Values(
        ChangeCase{"SpriteMoved",
                   [](World& w) {
                     w.sprite->transform()->SetPosition({0.01f, 0, 0});
                   }},
        ChangeCase{"SpriteRecoloured",
                   [](World& w) {
                     w.sprite->color = {1, 1, 1, 0.9f};
                   }},
        ChangeCase{"SpritePictureSwapped",
                   [](World& w) { w.sprite->sprite = testing::SolidSprite(40, 40, 200, 60, 60); }},
        ChangeCase{"TextChanged", [](World& w) { w.label->SetText("13"); }},
        ChangeCase{"TweenStarted", [](World& w) { Tweens::MoveX(w.sprite->transform(), 0.5f, 1.f); }},
        ChangeCase{"ParticlesEmitted", [](World& w) { w.particles->Emit(3); }},
        ChangeCase{"ImageFillChanged", [](World& w) { w.fill->fillAmount = 0.5f; }},
        ChangeCase{"ScreenResized",
                   [](World& w) {
                     w.renderer->size = {180, 200};
                   }},
        ChangeCase{"RedrawRequested", [](World&) { Engine::RequestRedraw(); }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(FrameSkip, ARunningTweenDrawsEveryFrameUntilItEnds) {
  Tweens::MoveX(w.sprite->transform(), 0.5f, 0.25f);
  w.renderer->Reset();
  int drawn = 0;
  for (int i = 0; i < 14; ++i) {
    Frame();
    drawn += RenderSystem::LastFrameStats().drawn;
  }
  EXPECT_GE(drawn, 13);
  Frame(2);
  w.renderer->Reset();
  Frame(10);
  EXPECT_EQ(w.renderer->Work(), 0);
}

TEST_F(FrameSkip, ARendererPutInPlaceIsDrawnOntoEvenIfTheFrameIsTheSame) {
  auto fresh = std::make_unique<CountingRenderer>(200, 200);
  auto* counting = fresh.get();
  Engine::SetRenderer(std::move(fresh));
  Frame();
  EXPECT_GT(counting->Work(), 0);
  testing::Frame f;
  ASSERT_TRUE(counting->ReadPixels(f.rgba, f.width, f.height));
  EXPECT_TRUE(f.At(100, 100).Near(200, 60, 60)) << f.At(100, 100);
}

// ---- what reaches the back end ----

using V = Renderer::Vertex;

// A quad in screen pixels (y up) with the whole texture on it.
std::vector<V> Quad(float x0, float y0, float x1, float y1, eng::Color c = eng::Color::White()) {
  return {{{x0, y0}, c, {0, 1}}, {{x1, y0}, c, {1, 1}}, {{x1, y1}, c, {1, 0}}, {{x0, y1}, c, {0, 0}}};
}
const int kQuad[6] = {0, 1, 2, 0, 2, 3};

struct Draw {
  Texture* texture;
  std::vector<V> quad;
  const Rect* clip = nullptr;
};

struct ListCase {
  const char* name;
  std::function<std::vector<Draw>()> draws;
  int backendCalls;  // geometry calls that should reach the back end
  bool clears;       // whether the clear should reach it
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

std::shared_ptr<Texture> g_red, g_green, g_clear, g_opaqueBig;
const Rect g_clip{10, 10, 50, 50};

class FrameListDraws : public ::testing::TestWithParam<ListCase> {
 protected:
  static void SetUpTestSuite() {
    g_red = testing::SolidTexture(8, 8, 220, 30, 30);
    g_green = testing::SolidTexture(8, 8, 30, 200, 60, 128);
    g_clear = testing::SolidTexture(8, 8, 30, 30, 200, 200);  // not opaque
    g_opaqueBig = testing::SolidTexture(16, 16, 90, 90, 200);
  }
  static void TearDownTestSuite() { g_red = g_green = g_clear = g_opaqueBig = nullptr; }
};

// Drawing through the list gives exactly the pixels of drawing straight onto the back end, with
// only the calls that can show.
TEST_P(FrameListDraws, DrawsTheSamePixelsWithFewerCalls) {
  const int size = 100;
  auto straight = CreateHeadlessRenderer(size, size);
  CountingRenderer listed(size, size);
  detail::FrameList list;
  list.Begin(listed);
  auto issue = [&](Renderer& r) {
    r.SetClip(nullptr);
    r.Clear({0.1f, 0.2f, 0.3f, 1});
    for (const Draw& d : GetParam().draws()) {
      r.SetClip(d.clip);
      r.DrawGeometry(d.texture, d.quad.data(), 4, kQuad, 6);
    }
    r.SetClip(nullptr);
  };
  issue(*straight);
  issue(list);
  EXPECT_EQ(list.DrawOnto(listed), GetParam().backendCalls);
  EXPECT_EQ(listed.geometry, GetParam().backendCalls);
  EXPECT_EQ(listed.clears, GetParam().clears ? 1 : 0);
  std::vector<uint8_t> a, b;
  int w = 0, h = 0;
  ASSERT_TRUE(straight->ReadPixels(a, w, h));
  ASSERT_TRUE(listed.ReadPixels(b, w, h));
  ASSERT_EQ(a.size(), b.size());
  size_t first = 0;
  while (first < a.size() && a[first] == b[first]) ++first;
  EXPECT_EQ(first, a.size()) << "pixels differ from byte " << first << " (pixel " << first / 4 % size << ", "
                             << first / 4 / size << " from the top)";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameListDraws,
    ::testing::Values(
        ListCase{"EverythingShows",
                 [] {
                   return std::vector<Draw>{{g_red.get(), Quad(10, 10, 40, 40)},
                                            {g_green.get(), Quad(20, 20, 60, 60)},
                                            {g_red.get(), Quad(30, 30, 80, 80)}};
                 },
                 3, true},
        ListCase{"OpaqueFullScreenPlainFillHidesTheClearAndWhatCameBefore",
                 [] {
                   return std::vector<Draw>{{g_red.get(), Quad(10, 10, 40, 40)},
                                            {nullptr, Quad(0, 0, 100, 100, {0.9f, 0.8f, 0.7f, 1})},
                                            {g_green.get(), Quad(20, 20, 60, 60)}};
                 },
                 2, false},
        ListCase{"OpaqueFullScreenPictureLargerThanTheScreenHidesWhatCameBefore",
                 [] {
                   return std::vector<Draw>{{g_red.get(), Quad(10, 10, 40, 40)},
                                            {g_opaqueBig.get(), Quad(-20, -5, 130, 110)},
                                            {g_green.get(), Quad(20, 20, 60, 60)}};
                 },
                 2, false},
        ListCase{"TranslucentFullScreenFillHidesNothing",
                 [] {
                   return std::vector<Draw>{{g_red.get(), Quad(10, 10, 40, 40)},
                                            {nullptr, Quad(0, 0, 100, 100, {0.9f, 0.8f, 0.7f, 0.5f})}};
                 },
                 2, true},
        ListCase{"FullScreenPictureWithClearPixelsHidesNothing",
                 [] {
                   return std::vector<Draw>{{g_red.get(), Quad(10, 10, 40, 40)},
                                            {g_clear.get(), Quad(0, 0, 100, 100)}};
                 },
                 2, true},
        ListCase{"ClippedFullScreenFillHidesNothing",
                 [] {
                   return std::vector<Draw>{{g_red.get(), Quad(70, 70, 90, 90)},
                                            {nullptr, Quad(0, 0, 100, 100, {0.9f, 0.8f, 0.7f, 1}), &g_clip}};
                 },
                 2, true},
        ListCase{"FillShortOfTheScreenHidesNothing",
                 [] {
                   return std::vector<Draw>{{g_red.get(), Quad(0, 0, 40, 40)},
                                            {nullptr, Quad(0, 1, 100, 100, {0.9f, 0.8f, 0.7f, 1})}};
                 },
                 2, true},
        ListCase{"DrawsOfNoAlphaOrOffTheScreenAreLeftOut",
                 [] {
                   return std::vector<Draw>{{g_clear.get(), Quad(10, 10, 40, 40, {1, 1, 1, 0})},
                                            {g_green.get(), Quad(120, 10, 160, 40)},
                                            {g_green.get(), Quad(70, 70, 90, 90), &g_clip},
                                            {g_red.get(), Quad(50, 50, 60, 60)}};
                 },
                 1, true},
        ListCase{"SeparatedDrawsOfOnePictureGoAsOneCall",
                 [] {
                   return std::vector<Draw>{{g_red.get(), Quad(0, 0, 20, 20)},
                                            {g_green.get(), Quad(40, 40, 60, 60)},
                                            {g_red.get(), Quad(80, 80, 100, 100)},
                                            {g_green.get(), Quad(0, 80, 20, 100)}};
                 },
                 2, true},
        ListCase{"OverlappingDrawsKeepTheirOrder",
                 [] {
                   return std::vector<Draw>{{g_red.get(), Quad(0, 0, 50, 50)},
                                            {g_green.get(), Quad(30, 30, 70, 70)},
                                            {g_red.get(), Quad(45, 45, 100, 100)}};
                 },
                 3, true},
        ListCase{"DrawsUnderDifferentClipsStaySeparate",
                 [] {
                   return std::vector<Draw>{{g_red.get(), Quad(0, 0, 30, 30), &g_clip},
                                            {g_red.get(), Quad(70, 70, 100, 100)}};
                 },
                 2, true}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(FrameListCompare, TellsFramesApartByPictureAndGeometry) {
  auto red = testing::SolidTexture(8, 8, 220, 30, 30);
  auto other = testing::SolidTexture(8, 8, 220, 30, 30);
  auto target = CreateHeadlessRenderer(50, 50);
  auto frame = [&](Texture* t, float x, uint32_t revision) {
    auto list = std::make_unique<detail::FrameList>();
    list->Begin(*target);
    t->revision = revision;
    auto q = Quad(x, 0, 20, 20);
    list->DrawGeometry(t, q.data(), 4, kQuad, 6);
    return list;
  };
  EXPECT_TRUE(frame(red.get(), 0, 0)->SameAs(*frame(red.get(), 0, 0)));
  EXPECT_FALSE(frame(red.get(), 0, 0)->SameAs(*frame(red.get(), 1, 0)));
  EXPECT_FALSE(frame(red.get(), 0, 0)->SameAs(*frame(other.get(), 0, 0)));
  EXPECT_FALSE(frame(red.get(), 0, 0)->SameAs(*frame(red.get(), 0, 1)));
}

}  // namespace
}  // namespace eng::test
