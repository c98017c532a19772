// The software back end's own ways of copying pictures (stretching once and keeping the stretch,
// blending tinted and faded pictures itself) give the very bytes SDL's renderer gives for the
// same copy, on every surface layout a window may have.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "platform/render_sdl_backend.h"
#include "render_fixture.h"

namespace eng::test {
namespace {

struct BlitCase {
  const char* name;
  SDL_Rect src;  // texels of the 24x20 picture
  SDL_Rect dst;  // pixels of the 64x48 surface, y down
  SDL_Color color;
  std::optional<SDL_Rect> clip;  // y down
  Uint32 surfaceFormat;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const BlitCase& c, std::ostream* os) { *os << c.name; }

// A picture with a different colour and alpha in every texel, some fully clear, some opaque.
SDL_Surface* Picture() {
  // RGBA32 names a byte order, not a packed integer, so px[0] to px[3] below are red, green, blue
  // and alpha on any machine.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 20, 32, SDL_PIXELFORMAT_RGBA32);
  auto* p = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      uint8_t* px = p + y * s->pitch + x * 4;
      // The casts wrap on purpose-built large values: x = 23 gives 256, stored as 0.
      px[0] = static_cast<uint8_t>(x * 11 + 3);
      px[1] = static_cast<uint8_t>(y * 13 + 7);
      px[2] = static_cast<uint8_t>((x * 7 + y * 29) * 3);
      // a runs from 0 to 299. Up to 255 it is used as it is, 256 to 280 become opaque and 281 to
      // 299 fully clear. For example x = 7, y = 1 gives 276 and so 255, while x = 8, y = 0 gives
      // 296 and so 0.
      int a = (x * 37 + y * 17) % 300;
      px[3] = static_cast<uint8_t>(a > 255 ? (a > 280 ? 0 : 255) : a);
    }
  return s;
}

// What was on the surface before: every channel varies, alpha too.
void Ground(SDL_Surface* s) {
  // Writes whole 32-bit pixels, so the surface must have a 32-bit format. SDL_MapRGBA puts the
  // channels where that format wants them and drops alpha where it has none. x * y reaches 2961
  // and wraps in its byte.
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
          SDL_MapRGBA(s->format, static_cast<Uint8>(x * 4), static_cast<Uint8>(y * 5),
                      static_cast<Uint8>(x * y), static_cast<Uint8>(100 + x + y));
}

class SoftwareBlit : public ::testing::TestWithParam<BlitCase> {};

TEST_P(SoftwareBlit, GivesTheBytesSdlGives) {
  const BlitCase& c = GetParam();
  const int w = 64, h = 48;
  // SDL's own copy.
  SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, c.surfaceFormat);
  // Both surfaces start from the same ground, because blending mixes in what is already there and
  // a different start would look like a blit difference.
  Ground(expected);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
  SDL_Surface* picture = Picture();
  SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, picture);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // Linear filtering matters only where src and dst differ in size; the other cases copy texel for
  // pixel.
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
  SDL_SetTextureAlphaMod(t, c.color.a);
  if (c.clip) SDL_RenderSetClipRect(sdl, &*c.clip);
  SDL_RenderCopy(sdl, t, &c.src, &c.dst);
  // SDL queues render commands, so without the flush the pixels read below could still be the
  // untouched ground.
  SDL_RenderFlush(sdl);

  // The game's back end, given the same copy as a quad (y up).
  SDL_Surface* actual = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, c.surfaceFormat);
  Ground(actual);
  // The back end owns its surface, as the headless one does.
  detail::SdlRenderer ours(SDL_CreateSoftwareRenderer(actual), actual);
  {
    // The inner block ends the texture's life before the renderer that drew with it is destroyed.
    auto texture = Texture::FromSurface(Picture(), "picture");
    if (c.clip) {
      // The clip's lower edge becomes its y: for y = 9 and height 30 on the 48 high surface, 48 -
      // 9 - 30 = 9.
      Rect clip{static_cast<float>(c.clip->x), static_cast<float>(h - c.clip->y - c.clip->h),
                static_cast<float>(c.clip->w), static_cast<float>(c.clip->h)};
      ours.SetClip(&clip);
    }
    const float x0 = static_cast<float>(c.dst.x), x1 = static_cast<float>(c.dst.x + c.dst.w);
    // Flips the rectangle to y up: dst {5, 6, 24, 20} gives y0 = 48 - 6 - 20 = 22 and y1 = 48 - 6
    // = 42.
    const float y0 = static_cast<float>(h - c.dst.y - c.dst.h), y1 = static_cast<float>(h - c.dst.y);
    // Texel edges become fractions of the 24x20 picture: src {3, 2, 15, 12} gives u from 0.125 to
    // 0.75 and v from 0.1 to 0.7.
    const float u0 = c.src.x / 24.f, u1 = (c.src.x + c.src.w) / 24.f;
    const float v0 = c.src.y / 20.f, v1 = (c.src.y + c.src.h) / 20.f;
    const eng::Color tint{c.color.r / 255.f, c.color.g / 255.f, c.color.b / 255.f, c.color.a / 255.f};
    // Texture rows run downwards while y runs up, so the bottom corners at y0 take v1 and the top
    // ones v0. Swapping them would turn the picture upside down.
    Renderer::Vertex v[4] = {{{x0, y0}, tint, {u0, v1}},
                             {{x1, y0}, tint, {u1, v1}},
                             {{x1, y1}, tint, {u1, v0}},
                             {{x0, y1}, tint, {u0, v0}}};
    // Two triangles sharing the diagonal from corner 0 to corner 2, which together cover the
    // rectangle.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    ours.DrawGeometry(texture.get(), v, 4, idx, 6);
    SDL_RenderFlush(ours.sdl());
  }

  // Both loops stop at the first differing pixel, so a broken blit gives one readable message
  // instead of up to 3072.
  std::string difference;
  for (int y = 0; y < h && difference.empty(); ++y)
    for (int x = 0; x < w && difference.empty(); ++x) {
      // All 32 bits are compared, including the byte that RGB888 leaves unused.
      Uint32 a = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(expected->pixels) + y * expected->pitch)[x];
      Uint32 b = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(actual->pixels) + y * actual->pitch)[x];
      if (a != b) {
        char text[96];
        std::snprintf(text, sizeof text, "pixel %d, %d (from the top): %08x against SDL's %08x", x, y, b, a);
        difference = text;
      }
    }
  EXPECT_EQ(difference, "");
  // The texture goes before its renderer, and the renderer before the surface it draws on. actual
  // is not freed here, since ours owns it.
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(picture);
  SDL_FreeSurface(expected);
}

// kWhite changes nothing, kFaded scales alpha only, kShadow turns the picture black at about half
// alpha, and kGlow changes both colour and alpha.
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kShadow{0, 0, 0, 128};
constexpr SDL_Color kGlow{255, 230, 89, 182};
constexpr SDL_Color kFaded{255, 255, 255, 176};

// Cases with equal src and dst sizes test plain blending, the others scaling as well. The edge
// cases reach outside the surface: {-7, 35, 24, 20} ends at x = 17 and at y = 55, below the last
// row, 47. Each name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Copies, SoftwareBlit,
    ::testing::Values(
        BlitCase{"Faded", {0, 0, 24, 20}, {5, 6, 24, 20}, kFaded, std::nullopt, SDL_PIXELFORMAT_RGBA32},
        BlitCase{"Tinted",
                 {0, 0, 24, 20},
                 {5, 6, 24, 20},
                 {200, 120, 40, 255},
                 std::nullopt,
                 SDL_PIXELFORMAT_RGBA32},
        BlitCase{"TintedAndFadedPart",
                 {3, 2, 15, 12},
                 {30, 20, 15, 12},
                 kGlow,
                 std::nullopt,
                 SDL_PIXELFORMAT_RGBA32},
        BlitCase{"FadedUnderAClip",
                 {0, 0, 24, 20},
                 {5, 6, 24, 20},
                 kFaded,
                 SDL_Rect{10, 9, 12, 30},
                 SDL_PIXELFORMAT_RGBA32},
        BlitCase{"FadedOffTheEdge",
                 {0, 0, 24, 20},
                 {-7, 35, 24, 20},
                 kFaded,
                 std::nullopt,
                 SDL_PIXELFORMAT_RGBA32},
        BlitCase{"Stretched", {0, 0, 24, 20}, {4, 3, 50, 37}, kWhite, std::nullopt, SDL_PIXELFORMAT_RGBA32},
        BlitCase{
            "StretchedShadow", {2, 1, 20, 17}, {4, 3, 50, 37}, kShadow, std::nullopt, SDL_PIXELFORMAT_RGBA32},
        BlitCase{
            "ShrunkShadow", {0, 0, 24, 20}, {9, 5, 15, 11}, kShadow, std::nullopt, SDL_PIXELFORMAT_RGBA32},
        BlitCase{"StretchedOffTheEdge",
                 {0, 0, 24, 20},
                 {-10, -6, 90, 70},
                 kGlow,
                 std::nullopt,
                 SDL_PIXELFORMAT_RGBA32},
        BlitCase{"FadedOnAWindowSurface",
                 {0, 0, 24, 20},
                 {5, 6, 24, 20},
                 kFaded,
                 std::nullopt,
                 SDL_PIXELFORMAT_RGB888},
        BlitCase{"StretchedShadowOnAWindowSurface",
                 {2, 1, 20, 17},
                 {4, 3, 50, 37},
                 kShadow,
                 std::nullopt,
                 SDL_PIXELFORMAT_RGB888},
        BlitCase{"TintedOnAnArgbSurface",
                 {0, 0, 24, 20},
                 {5, 6, 24, 20},
                 kGlow,
                 std::nullopt,
                 SDL_PIXELFORMAT_ARGB8888},
        BlitCase{"StretchedOffTheEdgeOnAWindowSurface",
                 {0, 0, 24, 20},
                 {-10, -6, 90, 70},
                 kGlow,
                 std::nullopt,
                 SDL_PIXELFORMAT_RGB888}),
    [](const ::testing::TestParamInfo<BlitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::test
