// The interface art as drawn: pictures that are meant to be round come out round; pill buttons
// keep their gloss to a slim band at the top of the face, so a caption has the face under it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "layout_checks.h"
#include "platform/render.h"

namespace {

// The sun rays behind the win character and the reward icons turn slowly about their centre:
// every quarter of the picture carries the same paint, or the turning shows loose wedges.
TEST(Art, SunRaysFillEveryQuarterAlike) {
  auto texture = eng::Texture::LoadFile(std::string(PLIVANE_SOURCE_ASSETS) + "/UI/PopUps/rays.png");
  ASSERT_TRUE(texture && texture->surface);
  SDL_Surface* s = texture->surface;
  ASSERT_EQ(s->w, s->h);
  std::array<double, 4> alpha{};
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) alpha[(y < s->h / 2 ? 0 : 2) + (x < s->w / 2 ? 0 : 1)] += row[x * 4 + 3];
  }
  SDL_UnlockSurface(s);
  double mean = (alpha[0] + alpha[1] + alpha[2] + alpha[3]) / 4;
  EXPECT_GT(mean / (s->w * s->h / 4.0), 255 * 0.1) << "the rays are barely there";
  for (int q = 0; q < 4; ++q) EXPECT_NEAR(alpha[q] / mean, 1.0, 0.05) << "quarter " << q;
}

// What the screenshot checks read from the pill pictures is where the art puts the face and
// the gloss (tools/art/Common/button_*.svg: face 14..406 x 12..118, gloss 58..362 x 16..26), and
// the gloss leaves most of the face's height for a caption of two lines.
TEST(Art, PillButtonsKeepTheirGlossToASlimBandAtTheTop) {
  for (const char* name : {"button_primary", "button_secondary", "button_reward", "button_disabled"}) {
    SCOPED_TRACE(name);
    const auto art = layoutcheck::MeasurePill(std::string("UI/Common/") + name + ".png");
    ASSERT_TRUE(art.found);
    EXPECT_NEAR(art.face.x, 14, 1);
    EXPECT_NEAR(art.face.xMax(), 406, 1);
    EXPECT_NEAR(art.face.y, 12, 1);
    EXPECT_NEAR(art.face.yMax(), 118, 1);
    EXPECT_NEAR(art.gloss.x, 58, 2);
    EXPECT_NEAR(art.gloss.xMax(), 362, 2);
    EXPECT_NEAR(art.gloss.y, 16, 1);
    EXPECT_NEAR(art.gloss.yMax(), 26, 1);
    EXPECT_GE(art.face.yMax() - art.gloss.yMax(), 0.85f * art.face.h) << "room under the gloss";
  }
}

}  // namespace
