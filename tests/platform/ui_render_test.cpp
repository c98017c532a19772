// A frame of panels, buttons, bars and texts drawn by the software renderer: written as a PNG
// for people to look at, with a few pixels checked so drawing faults fail the build.
#include <SDL.h>

#include <filesystem>

#include "platform/render.h"
#include "platform/ui_test_world.h"

namespace eng::test {
namespace {

// A white rounded square with a grey rim: a nine-slice panel with 24-pixel borders.
SpritePtr PanelSprite() {
  // The corner radius stays below the 24-pixel border set at the end, so each rounded corner falls
  // wholly inside a corner slice, and the 16 pixels between the borders (64 - 48) are plain enough
  // to stretch.
  const int n = 64, radius = 22;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The pixel's centre is clamped to the inner square from 22 to 42. Its distance from that
      // point is 0 inside the square, straight out from it along the sides and radial at the
      // corners, so one formula shapes the whole outline.
      float cx = std::clamp(static_cast<float>(x) + 0.5f, static_cast<float>(radius),
                            static_cast<float>(n - radius));
      float cy = std::clamp(static_cast<float>(y) + 0.5f, static_cast<float>(radius),
                            static_cast<float>(n - radius));
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // Opacity falls from 1 to 0 over the last pixel of the radius, which smooths the curve. At x
      // = 0, half way up, d is 21.5 and a is 0.5; in the very corner d is about 30.4 and a is 0.
      float a = std::clamp(radius - d, 0.f, 1.f);
      // The rim is the outer 5 pixels: along a side, x = 4 gives d = 17.5 and grey, x = 5 gives
      // 16.5 and white.
      uint8_t shade = d > radius - 5 ? 150 : 255;
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = p[1] = p[2] = shade;
      p[3] = static_cast<uint8_t>(a * 255);
    }
  auto sprite = Sprite::FromTexture(Texture::FromSurface(s, "test:panel"));
  for (float& b : sprite->border) b = 24;
  return sprite;
}

// A frame read back by ReadPixels, four bytes a pixel, top row first.
struct Pixels {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  // Screen pixels, y up.
  Color At(Vec2 p) const {
    // Rows are stored downwards while p counts upwards: in a 1920-high frame, y = 1500 is row 419.
    // The point must lie inside the frame, as the index is used as it comes.
    int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);
    const uint8_t* q = &rgba[(static_cast<size_t>(y) * w + x) * 4];
    return {q[0] / 255.f, q[1] / 255.f, q[2] / 255.f, q[3] / 255.f};
  }
};

// Compares colour and leaves alpha out. The default tolerance is about 20 steps of 255 in each
// channel.
bool Near(Color a, Color b, float tol = 0.08f) {
  return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

class UiFrameTest : public UiWorld {
 protected:
  void SetUp() override {
    // Set first, so the flag is already in place while the base class sets up.
    draws = true;
    UiWorld::SetUp();
  }
  Text* Label(Transform* parent, const std::string& s, Vec2 pos, Vec2 size, float fontSize, Text::Align align,
              Color color = {0.1f, 0.1f, 0.15f, 1}) {
    GameObject* o = MakeRect("Text", parent, pos, size);
    auto* t = o->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    return t;
  }
  Image* Sliced(Transform* parent, Vec2 pos, Vec2 size, Color color, const SpritePtr& sprite) {
    Image* i = MakeImage("Panel", parent, pos, size);
    i->sprite = sprite;
    i->type = Image::Type::Sliced;
    i->color = color;
    return i;
  }
  // Positions are offsets from the parent's centre, y up. At 1080x1920 a unit is a pixel, so the
  // track at (-120, 540) is centred on screen at (420, 1500); GalleryFrame's checks repeat these
  // numbers and must change with them. Siblings made later draw over earlier ones.
  void BuildGallery() {
    SpritePtr panel = PanelSprite();
    canvas = MakeCanvas("Canvas");
    Transform* root = canvas->transform();
    Image* bg = MakeImage("Background", root, {}, {0, 0});
    // Stretched to the canvas, so the background needs no size of its own and also fills the
    // taller frame.
    bg->rectTransform()->Stretch();
    bg->color = {0.16f, 0.22f, 0.36f, 1};
    Sliced(root, {0, 60}, {980, 1720}, {0.97f, 0.95f, 0.9f, 1}, panel);

    Text* title = Label(root, "Plivane", {0, 840}, {900, 140}, 96, Text::Align::Center, {1, 0.8f, 0.25f, 1});
    title->font = "display";
    title->bold = true;
    title->outlineColor = {0.35f, 0.15f, 0.05f, 1};
    title->outlineWidth = 4;

    const Color green{0.3f, 0.75f, 0.35f, 1}, orange{0.95f, 0.55f, 0.2f, 1};
    Image* play = Sliced(root, {-230, 680}, {400, 130}, green, panel);
    play->gameObject()->AddComponent<Button>();
    Label(play->transform(), "Play", {}, {380, 120}, 56, Text::Align::Center, {1, 1, 1, 1})->bold = true;
    Image* settings = Sliced(root, {230, 680}, {400, 130}, orange, panel);
    settings->gameObject()->AddComponent<Button>()->interactable = false;
    Label(settings->transform(), "Réglages", {}, {380, 120}, 52, Text::Align::Center, {1, 1, 1, 1});

    // Bars: a horizontal fill over its track, a radial timer and a vertical gauge.
    Image* track = MakeImage("Track", root, {-120, 540}, {640, 50});
    track->color = {0.75f, 0.75f, 0.75f, 1};
    // Same place and size as the track and made after it, so the track shows just where the fill
    // stops: 0.65 of 640 is 416 units from the left.
    barFill = MakeImage("Fill", root, {-120, 540}, {640, 50});
    barFill->type = Image::Type::Filled;
    barFill->fillAmount = 0.65f;
    barFill->color = green;
    Image* radial = MakeImage("Radial", root, {330, 540}, {110, 110});
    radial->type = Image::Type::Filled;
    radial->fillMethod = Image::FillMethod::Radial360;
    radial->fillOrigin = 2;
    radial->fillAmount = 0.3f;
    radial->color = {0.85f, 0.25f, 0.3f, 1};
    Image* vertical = MakeImage("Vertical", root, {430, 540}, {40, 110});
    vertical->type = Image::Type::Filled;
    vertical->fillMethod = Image::FillMethod::Vertical;
    vertical->fillAmount = 0.5f;
    vertical->color = {0.2f, 0.45f, 0.9f, 1};

    // A faded group and a clipped strip.
    GameObject* faded = MakeRect("Faded", root, {-300, 420}, {260, 70});
    faded->AddComponent<CanvasGroup>()->alpha = 0.4f;
    faded->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 1};
    GameObject* mask = MakeRect("Mask", root, {160, 420}, {300, 70});
    mask->AddComponent<RectMask2D>();
    // Spans x from 10 to 430 while the mask spans 10 to 310, so 120 units on the right are there
    // to be clipped.
    Image* wide = MakeImage("Wide", mask->transform(), {60, 0}, {420, 50});
    wide->color = {0.55f, 0.3f, 0.8f, 1};

    // Samples of many scripts, including right-to-left and combining ones. No test checks their
    // pixels; they are judged by eye in the PNG.
    const char* lines[] = {
        "English: Drag the stickers onto their places!",
        "العربية: اسحب الملصقات إلى أماكنها! ١٢",
        "中文：把贴纸拖到它们的位置上！",
        "Français : Faites glisser les autocollants !",
        "Deutsch: Ziehe die Sticker an ihren Platz!",
        "Indonesia: Seret stiker ke tempatnya!",
        "Italiano: Trascina gli adesivi al loro posto!",
        "日本語：ステッカーを正しい場所にドラッグ！",
        "한국어: 스티커를 제자리로 끌어다 놓으세요!",
        "Português: Arraste os adesivos, você!",
        "Русский: Перетащите наклейки на их места!",
        "Español: ¡Arrastra las pegatinas, año!",
        "ไทย: ลากสติกเกอร์ไปยังตำแหน่งที่ถูกต้อง!",
        "Türkçe: Çıkartmaları yerlerine sürükle!",
        "Tiếng Việt: Kéo nhãn dán vào đúng vị trí!",
        "हिन्दी: स्टिकर को उनकी सही जगह पर खींचें!",
    };
    float y = 330;
    for (const char* line : lines) {
      Label(root, line, {0, y}, {900, 62}, 40, Text::Align::Left);
      // A step of 66 leaves 4 units between the 62-high boxes.
      y -= 66;
    }
    Text* wrapped = Label(root, "A longer line that wraps inside its box, centred, over a few lines of text.",
                          {0, -720}, {700, 150}, 40, Text::Align::Center, {0.3f, 0.2f, 0.1f, 1});
    wrapped->wrap = true;
  }

  Canvas* canvas = nullptr;
  Image* barFill = nullptr;
};

TEST_F(UiFrameTest, GalleryFrame) {
  BuildGallery();
  Frame(2);
  Renderer* r = Engine::GetRenderer();
  ASSERT_TRUE(r);
  std::filesystem::create_directories("screenshots");
  // A failed save is reported but does not stop the test, so the pixel checks still run.
  EXPECT_TRUE(r->SaveScreenshot("screenshots/ui_gallery_1080x1920.png"));
  Pixels px;
  ASSERT_TRUE(r->ReadPixels(px.rgba, px.w, px.h));
  // The points below are worked out for this width, with 540 and 960 as the screen's centre.
  ASSERT_EQ(px.w, 1080);
  // The bar is filled to 65% from the left: green before, the grey track after.
  Rect bar{540 - 120 - 320, 960 + 540 - 25, 640, 50};
  // The fill ends at x = 516; the samples fall at 292 and 676, well clear of that edge.
  EXPECT_TRUE(Near(px.At({bar.x + bar.w * 0.3f, bar.Center().y}), {0.3f, 0.75f, 0.35f, 1}));
  EXPECT_TRUE(Near(px.At({bar.x + bar.w * 0.9f, bar.Center().y}), {0.75f, 0.75f, 0.75f, 1}));
  // The clipped strip stops at its mask's right edge (x = 540 + 160 + 150).
  EXPECT_TRUE(Near(px.At({540 + 160 + 140, 960 + 420}), {0.55f, 0.3f, 0.8f, 1}));
  // Ten pixels past the mask's edge at 850, where the strip would reach 970 if it were not
  // clipped.
  EXPECT_FALSE(Near(px.At({540 + 160 + 160, 960 + 420}), {0.55f, 0.3f, 0.8f, 1}));
  // The faded group shows the panel through it.
  Color faded = px.At({540 - 300, 960 + 420});
  // Dark 0.1 at 0.4 alpha over the panel's 0.97 gives about 0.62. An unfaded box would fail the
  // lower bound, a missing one the upper.
  EXPECT_GT(faded.r, 0.4f);
  EXPECT_LT(faded.r, 0.8f);
}

// Checks just that the picture is saved: the pixel positions in GalleryFrame assume a half-height
// of 960, and here it is 1200. Boot comes before BuildGallery so that the elements are made at the
// new size.
TEST_F(UiFrameTest, GalleryFrameOnATallPhone) {
  Boot(1080, 2400);
  BuildGallery();
  Frame(2);
  std::filesystem::create_directories("screenshots");
  EXPECT_TRUE(Engine::GetRenderer()->SaveScreenshot("screenshots/ui_gallery_1080x2400.png"));
}

}  // namespace
}  // namespace eng::test
