/*
 * Draws small scenes through a headless renderer and judges them by single pixels, so sorting,
 * slicing, masking and texture ownership are checked by what ends up in the frame. Most tests take
 * one path: the fixture boots the engine, the test makes a camera and sprites, Draw() renders and
 * copies the frame back, and Frame::At reads it with y counted from the bottom. Some tests skip
 * the scene and call the renderer directly; the later ones read pictures and components from JSON.
 * Sorting layers, the resource root and the collector list are reached through static functions,
 * so what a test changes there is put back or switched off.
 */
#include <ostream>
// Sprite drawing, sorting, nine-slicing, masks and the texture life cycle, read back from a tiny
// software frame. The frame is 200x200 pixels and the camera's size is 1, so one world unit is
// 100 pixels and the world origin sits at pixel (100, 100).
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/assets.h"
#include "platform/render_sdl_backend.h"
#include "platform/template.h"
#include "render_fixture.h"
#include "support/case_names.h"

namespace eng::testing {
namespace {

using RenderSprites = RenderTest;

// The picture is 40x40 with 20-pixel quadrants: red top-left, green top-right, blue bottom-left,
// half-clear white bottom-right. The check is an EXPECT because GoogleTest's ASSERT macros return
// without a value and so cannot be used in a function that returns a sprite.
SpritePtr Quadrants() {
  auto texture = Texture::LoadFile(GoldenDir() + "/quadrants.png");
  EXPECT_NE(texture, nullptr);
  return Sprite::FromTexture(texture);
}

// A 30x30 picture: a red 10-pixel frame around a green centre, with a 10-pixel border.
SpritePtr FramedPanel() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_RGBA32);
  // A null rectangle fills the whole surface; the green centre is then painted over the red, so
  // the order of the two fills matters.
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  // Given as x, y, width, height: pixels 10 to 19 on both axes, which leaves 10 red pixels on each
  // side.
  SDL_Rect centre{10, 10, 10, 10};
  SDL_FillRect(s, &centre, SDL_MapRGBA(s->format, 0, 255, 0, 255));
  auto sprite = Sprite::FromTexture(Texture::FromSurface(s, "panel"));
  // All four sides get the same width, so the order in which the array lists them plays no part
  // here.
  for (float& b : sprite->border) b = 10;
  return sprite;
}

// The probes sit 10 pixels from the centre on both axes, the middle of each 20-pixel quadrant, so
// an edge that rounds a pixel the other way cannot change the result.
TEST_F(RenderSprites, KnownPictureLandsQuadrantByQuadrant) {
  MakeCamera();
  MakeSprite("Quadrants", Quadrants(), {0, 0, 0});  // 40x40 pixels around (100, 100)
  Frame f = Draw();
  EXPECT_TRUE(f.At(90, 110).Near(255, 0, 0)) << f.At(90, 110);          // top-left of the picture
  EXPECT_TRUE(f.At(110, 110).Near(0, 255, 0)) << f.At(110, 110);        // top-right
  EXPECT_TRUE(f.At(90, 90).Near(0, 0, 255)) << f.At(90, 90);            // bottom-left
  EXPECT_TRUE(f.At(110, 90).Near(128, 128, 128, 10)) << f.At(110, 90);  // half-clear white on black
  // The picture covers 80 to 120, so 70 and 130 are each 10 pixels outside it.
  EXPECT_TRUE(f.At(70, 100).Near(0, 0, 0)) << f.At(70, 100);            // outside: the background
  EXPECT_TRUE(f.At(130, 100).Near(0, 0, 0)) << f.At(130, 100);
  EXPECT_EQ(RenderSystem::LastFrameStats().sprites, 1);
}

// No sprite is needed, since the clear alone fills the frame. The expected bytes are the colour
// times 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
TEST_F(RenderSprites, BackgroundIsTheCameraColour) {
  MakeCamera(1, {0.2f, 0.4f, 0.6f, 1});
  Frame f = Draw();
  EXPECT_TRUE(f.At(5, 5).Near(51, 102, 153, 2)) << f.At(5, 5);
}

// The colour is multiplied channel by channel: red 255 * 0.5 gives about 128, while green keeps
// its factor of 1 and stays 255. The pivot is the centre here, so a flip swaps quadrants but
// leaves the covered area as it was.
TEST_F(RenderSprites, ColourMultipliesAndFlipMirrorsAboutThePivot) {
  MakeCamera();
  auto* r = MakeSprite("Quadrants", Quadrants(), {0, 0, 0});
  r->color = {0.5f, 1, 1, 1};
  r->flipX = true;
  Frame f = Draw();
  EXPECT_TRUE(f.At(110, 110).Near(128, 0, 0, 4)) << f.At(110, 110);  // red, halved, now top-right
  EXPECT_TRUE(f.At(90, 110).Near(0, 255, 0)) << f.At(90, 110);
  // The first flip is undone so that only the vertical one acts; with both set, red would land
  // bottom-right instead of bottom-left.
  r->flipX = false;
  r->flipY = true;
  f = Draw();
  EXPECT_TRUE(f.At(90, 90).Near(128, 0, 0, 4)) << f.At(90, 90);  // red now bottom-left
}

TEST_F(RenderSprites, RotationScaleAndPivotGoThroughTheWorldMatrix) {
  MakeCamera();
  auto* r = MakeSprite("Quadrants", Quadrants(), {0, 0, 0});
  // A quarter turn takes an offset (x, y) from the centre to (-y, x). Red at (-10, 10) goes to
  // (-10, -10), which is pixel (90, 90), and green at (10, 10) goes to (-10, 10), pixel (90, 110).
  r->transform()->SetLocalRotation(90);  // counter-clockwise: top-left turns to bottom-left
  Frame f = Draw();
  // (SDL's software blit shortcut mirrors quarter turns; the back end steers around it.)
  EXPECT_TRUE(f.At(90, 90).Near(255, 0, 0)) << f.At(90, 90);
  EXPECT_TRUE(f.At(90, 110).Near(0, 255, 0)) << f.At(90, 110);
  EXPECT_TRUE(f.At(110, 110).Near(128, 128, 128, 10)) << f.At(110, 110);
  EXPECT_TRUE(f.At(110, 90).Near(0, 0, 255)) << f.At(110, 90);
  // Rotations are set, not added: this is -90 from upright, so red at (-10, 10) goes to (10, 10).
  r->transform()->SetLocalRotation(-90);
  f = Draw();
  EXPECT_TRUE(f.At(110, 110).Near(255, 0, 0)) << f.At(110, 110);
  r->transform()->SetLocalRotation(180);
  f = Draw();
  EXPECT_TRUE(f.At(110, 90).Near(255, 0, 0)) << f.At(110, 90);
  r->transform()->SetLocalRotation(0);
  // The picture now covers 60 to 140, so (65, 135) lies just inside its top-left corner; at scale
  // 1 that pixel would be background.
  r->transform()->SetLocalScale(2);  // 80x80 pixels
  f = Draw();
  EXPECT_TRUE(f.At(65, 135).Near(255, 0, 0)) << f.At(65, 135);
  // A pivot at the bottom-left corner puts the picture up and to the right of the position.
  auto pivoted = std::make_shared<Sprite>(*r->sprite);
  // Changed on a copy, so the sprite that was drawn before keeps its centre pivot. The picture now
  // covers 100 to 140 on both axes: (110, 130) is in its red quadrant, and (90, 110), red with a
  // centred pivot, is background.
  pivoted->pivot = {0, 0};
  r->sprite = pivoted;
  r->transform()->SetLocalScale(1);
  f = Draw();
  EXPECT_TRUE(f.At(110, 130).Near(255, 0, 0)) << f.At(110, 130);
  EXPECT_TRUE(f.At(90, 110).Near(0, 0, 0)) << f.At(90, 110);
}

// World size is picture pixels divided by pixels per unit: 20 / 20 = 1 unit. On screen that is 50
// to 150, so 55 is inside and 45 outside, though the picture itself is only 20 pixels wide.
TEST_F(RenderSprites, PixelsPerUnitSetsTheWorldSize) {
  MakeCamera();
  auto sprite = SolidSprite(20, 20, 255, 255, 255, 20);  // 1x1 world units: 100 pixels
  EXPECT_FLOAT_EQ(sprite->WorldSize().x, 1);
  MakeSprite("Big", sprite, {0, 0, 0});
  Frame f = Draw();
  EXPECT_TRUE(f.At(55, 55).Near(255, 255, 255));
  EXPECT_TRUE(f.At(45, 45).Near(0, 0, 0));
}

// Which of two overlapping sprites shows: the table lists what each one has and who wins.
struct SortCase {
  // The row's label, added to the failure message so that a wrong pixel can be traced to its rule.
  const char* what;
  std::string layerA;
  int orderA;
  // Depth decides only when layer and order are equal; the smaller z is then in front.
  float zA;
  std::string layerB;
  int orderB;
  float zB;
  // True when B's blue must show at the centre, false when A's red must.
  bool bOnTop;
};
// GoogleTest finds this by argument-dependent lookup and prints the label; without it a plain
// struct is shown as raw bytes.
void PrintTo(const SortCase& c, std::ostream* out) { *out << c.what; }

class RenderSorting : public RenderTest, public ::testing::WithParamInterface<SortCase> {};

// Both squares are opaque, equally large and in the same place, so the centre pixel shows one pure
// colour: that of the sprite drawn last. A is always created before B, which the row with equal
// keys relies on.
TEST_P(RenderSorting, TopmostSpriteShows) {
  const SortCase& c = GetParam();
  // The place in this list is the layer's depth, from back to front. The fixture's TearDown
  // defines the single Default layer again, so the list does not reach other tests.
  SortingLayers::Define({"Background", "Default", "Pieces"});
  MakeCamera();
  auto* a = MakeSprite("A", SolidSprite(50, 50, 255, 0, 0), {0, 0, c.zA}, c.orderA);
  a->sortingLayerName = c.layerA;
  auto* b = MakeSprite("B", SolidSprite(50, 50, 0, 0, 255), {0, 0, c.zB}, c.orderB);
  b->sortingLayerName = c.layerB;
  Frame f = Draw();
  if (c.bOnTop)
    EXPECT_TRUE(f.At(100, 100).Near(0, 0, 255)) << c.what << " " << f.At(100, 100);
  else
    EXPECT_TRUE(f.At(100, 100).Near(255, 0, 0)) << c.what << " " << f.At(100, 100);
}

// The rows go through the keys from strongest to weakest: layer, order, z, then creation. For
// example, A on Pieces with order -10 beats B on Default with order 100, because the layers
// already differ and the order is not reached. With all keys equal, B wins as the later object.
INSTANTIATE_TEST_SUITE_P(
    Table, RenderSorting,
    ::testing::Values(SortCase{"higher order on top", "Default", 5, 0, "Default", 2, 0, false},
                      SortCase{"higher order on top (b)", "Default", 1, 0, "Default", 2, 0, true},
                      SortCase{"later layer beats order", "Pieces", -10, 0, "Default", 100, 0, false},
                      SortCase{"earlier layer below", "Background", 100, 0, "Default", -100, 0, true},
                      SortCase{"unknown layer sorts as Default", "Nowhere", 3, 0, "Default", 2, 0, false},
                      SortCase{"same order: larger z is behind", "Default", 0, 1, "Default", 0, 2, false},
                      SortCase{"same order: smaller z in front", "Default", 0, 3, "Default", 0, -1, true},
                      SortCase{"all equal: the later object on top", "Default", 0, 0, "Default", 0, 0, true}),
    test::CaseName());

// The panel covers x 30 to 170 and y 50 to 150. If the 30-pixel picture were simply stretched to
// 140, its left frame would be about 47 pixels wide and (45, 100) would be red; green there shows
// that the border kept its 10 pixels.
TEST_F(RenderSprites, SizeOverrideNineSlicesABorderedSprite) {
  MakeCamera();
  auto* r = MakeSprite("Panel", FramedPanel(), {0, 0, 0});
  r->size = {1.4f, 1};  // 140x100 pixels: corners stay 10 pixels
  Frame f = Draw();
  EXPECT_TRUE(f.At(35, 55).Near(255, 0, 0)) << f.At(35, 55);    // left frame
  EXPECT_TRUE(f.At(45, 100).Near(0, 255, 0)) << f.At(45, 100);  // centre starts 10 pixels in
  EXPECT_TRUE(f.At(100, 55).Near(255, 0, 0)) << f.At(100, 55);  // bottom frame
  EXPECT_TRUE(f.At(100, 100).Near(0, 255, 0)) << f.At(100, 100);
  // The top-right corner piece covers x 160 to 170 and y 140 to 150. This probe is inside it, and
  // the next one lies 5 pixels into the centre from both of its inner edges.
  EXPECT_TRUE(f.At(164, 145).Near(255, 0, 0)) << f.At(164, 145);  // right frame, top frame
  EXPECT_TRUE(f.At(155, 135).Near(0, 255, 0)) << f.At(155, 135);
  EXPECT_TRUE(f.At(175, 100).Near(0, 0, 0)) << f.At(175, 100);  // outside
}

// The same size field acts differently when the sprite has no border: the whole picture is scaled.
// It covers x 20 to 180 and y 80 to 120, so red reaches out to x 30 and green to x 170.
TEST_F(RenderSprites, SizeOverrideWithoutBorderStretches) {
  MakeCamera();
  auto sprite = Quadrants();
  auto* r = MakeSprite("Stretched", sprite, {0, 0, 0});
  r->size = {1.6f, 0.4f};  // 160x40
  Frame f = Draw();
  EXPECT_TRUE(f.At(30, 110).Near(255, 0, 0)) << f.At(30, 110);
  EXPECT_TRUE(f.At(170, 110).Near(0, 255, 0)) << f.At(170, 110);
  // Bounds are in world units and follow the overridden size, not the picture's 0.4 units. With a
  // centred pivot the left edge is 0 - 1.6 / 2 = -0.8.
  auto b = r->bounds();
  EXPECT_NEAR(b.w, 1.6f, 1e-4f);
  EXPECT_NEAR(b.x, -0.8f, 1e-4f);
}

// Covers the two separate switches: the component's own and that of its game object. The squares
// sit half a unit to each side of the centre, at pixels 50 and 150.
TEST_F(RenderSprites, DisabledOrInactiveRenderersDrawNothing) {
  MakeCamera();
  auto* off = MakeSprite("Off", SolidSprite(50, 50, 255, 0, 0), {-0.5f, 0, 0});
  off->SetEnabled(false);
  auto* hidden = MakeSprite("Hidden", SolidSprite(50, 50, 0, 255, 0), {0.5f, 0, 0});
  hidden->gameObject()->SetActive(false);
  Frame f = Draw();
  EXPECT_TRUE(f.At(50, 100).Near(0, 0, 0));
  EXPECT_TRUE(f.At(150, 100).Near(0, 0, 0));
  // The count shows that the sprites were skipped, which black pixels alone would not prove.
  EXPECT_EQ(RenderSystem::LastFrameStats().sprites, 0);
}

// The camera size is half the height of the view, so size 2 shows 4 units over 200 pixels. The
// square is at (0, 1) as seen from the camera, which is pixel (100, 150); with the camera left at
// x 0 it would be at (150, 150).
TEST_F(RenderSprites, CameraPositionAndSizeMoveTheView) {
  Camera* cam = MakeCamera(2);  // 50 pixels per unit
  cam->transform()->SetPosition({1, 0, -10});
  MakeSprite("Square", SolidSprite(20, 20, 255, 255, 255), {1, 1, 0});  // 0.2 units: 10 pixels
  Frame f = Draw();
  EXPECT_TRUE(f.At(100, 150).Near(255, 255, 255)) << f.At(100, 150);
  EXPECT_TRUE(f.At(100, 100).Near(0, 0, 0));
}

// The white square would cover the centre if the world were drawn with some fallback view. Black
// there means that only the clear took place.
TEST_F(RenderSprites, NoCameraClearsAndDrawsNoWorld) {
  MakeSprite("Square", SolidSprite(50, 50, 255, 255, 255), {0, 0, 0});
  Frame f = Draw();
  EXPECT_TRUE(f.At(100, 100).Near(0, 0, 0));
}

TEST_F(RenderSprites, DrawSpriteClipsToALocalRectangle) {
  Renderer& r = *Engine::GetRenderer();
  // This test does not go through RenderFrame, so it clears the frame itself.
  r.Clear(eng::Color::Black());
  auto sprite = SolidSprite(100, 100, 255, 255, 255);  // 1x1 local units
  Transform::Affine toScreen;
  // Screen position is 100 * local + 100 on both axes, so the sprite covers pixels 50 to 150.
  toScreen.a = toScreen.d = 100;
  toScreen.tx = toScreen.ty = 100;
  // The rectangle is in the sprite's local units and passes through the same matrix: 0 to 0.5
  // becomes pixels 100 to 150. The two black probes are inside the sprite, one left of the clip
  // and one below it.
  Rect clip{0, 0, 0.5f, 0.5f};  // the top-right quarter
  RenderSystem::DrawSprite(r, *sprite, toScreen, eng::Color::White(), false, false, {}, &clip);
  Frame f;
  // An ASSERT, because Frame::At does not check its index and would read past the end of an empty
  // buffer.
  ASSERT_TRUE(r.ReadPixels(f.rgba, f.width, f.height));
  EXPECT_TRUE(f.At(125, 125).Near(255, 255, 255));
  EXPECT_TRUE(f.At(75, 125).Near(0, 0, 0));
  EXPECT_TRUE(f.At(125, 75).Near(0, 0, 0));
}

// The quad covers the entire frame, so a black pixel can only come from the clip. If the rectangle
// were taken with y down, it would keep the top strip and (50, 25) would be black.
TEST_F(RenderSprites, ScissorIsInScreenPixelsYUp) {
  Renderer& r = *Engine::GetRenderer();
  r.Clear(eng::Color::Black());
  Rect clip{0, 0, 100, 50};  // the bottom-left strip
  r.SetClip(&clip);
  Renderer::Vertex v[4] = {{{0, 0}, eng::Color::White(), {}},
                           {{200, 0}, eng::Color::White(), {}},
                           {{200, 200}, eng::Color::White(), {}},
                           {{0, 200}, eng::Color::White(), {}}};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  int idx[6] = {0, 1, 2, 0, 2, 3};
  r.DrawGeometry(nullptr, v, 4, idx, 6);
  // Null takes the clip off again, so it does not act on anything done with the renderer
  // afterwards.
  r.SetClip(nullptr);
  Frame f;
  ASSERT_TRUE(r.ReadPixels(f.rgba, f.width, f.height));
  EXPECT_TRUE(f.At(50, 25).Near(255, 255, 255));
  EXPECT_TRUE(f.At(50, 75).Near(0, 0, 0));
  EXPECT_TRUE(f.At(150, 25).Near(0, 0, 0));
}

// ---- masks ----

class RenderMasks : public RenderTest {
 protected:
  // A white 100x100 square at the centre and a mask over its right half.
  void SetUp() override {
    // Must come first: it boots the engine that the camera, the sprite and the mask are created
    // in.
    RenderTest::SetUp();
    MakeCamera();
    // Order 5 matters later: the order range test moves the mask's range away from it.
    sticker = MakeSprite("Sticker", SolidSprite(100, 100, 255, 255, 255), {0, 0, 0}, 5);
    GameObject* m = GameObject::Create("Peel");
    // The mask's centre is at pixel 125. With a width of half a unit it covers x 100 to 150, the
    // right half of the sticker's 50 to 150, and its full height.
    m->transform()->SetPosition({0.25f, 0, 0});
    mask = m->AddComponent<RectMask>();
    mask->size = {0.5f, 1};
  }
  // Neither pointer is owned by the test; both are made anew in each SetUp and must not be used
  // once TearDown has shut the engine down.
  SpriteRenderer* sticker = nullptr;
  RectMask* mask = nullptr;
};

// The two probes lie 25 pixels right and left of the centre. Both are on the sticker, so the black
// one is the mask's doing.
TEST_F(RenderMasks, InsideShowsOnlyWhatTheMaskCovers) {
  sticker->maskInteraction = MaskInteraction::VisibleInsideMask;
  Frame f = Draw();
  EXPECT_TRUE(f.At(125, 100).Near(255, 255, 255)) << f.At(125, 100);
  EXPECT_TRUE(f.At(75, 100).Near(0, 0, 0)) << f.At(75, 100);
}

TEST_F(RenderMasks, OutsideShowsOnlyWhatTheMaskLeaves) {
  sticker->maskInteraction = MaskInteraction::VisibleOutsideMask;
  Frame f = Draw();
  EXPECT_TRUE(f.At(125, 100).Near(0, 0, 0)) << f.At(125, 100);
  EXPECT_TRUE(f.At(75, 100).Near(255, 255, 255)) << f.At(75, 100);
  // A mask inside the sprite leaves a frame around it.
  mask->transform()->SetPosition({0, 0, 0});
  // The mask now covers 75 to 125 on both axes, which leaves a ring 25 pixels wide. No single
  // rectangle can draw that, so the probes check the hole, the left side and the top.
  mask->size = {0.5f, 0.5f};
  f = Draw();
  EXPECT_TRUE(f.At(100, 100).Near(0, 0, 0));
  EXPECT_TRUE(f.At(60, 100).Near(255, 255, 255));
  EXPECT_TRUE(f.At(100, 140).Near(255, 255, 255));
}

TEST_F(RenderMasks, MaskActsOnlyOnItsGroupLayerAndOrderRange) {
  sticker->maskInteraction = MaskInteraction::VisibleInsideMask;
  // Another group: untouched by this mask, and with no mask of its own it shows nothing inside.
  sticker->maskGroup = 2;
  Frame f = Draw();
  EXPECT_TRUE(f.At(125, 100).Near(0, 0, 0));
  // Back in the mask's group, so that the order range and the layer are tested by themselves
  // below.
  sticker->maskGroup = 0;
  // A renderer that ignores masks is drawn whole, whatever the group.
  sticker->maskInteraction = MaskInteraction::None;
  f = Draw();
  EXPECT_TRUE(f.At(75, 100).Near(255, 255, 255));
  // Outside the mask's order range the mask does not apply: an outside renderer shows whole.
  sticker->maskInteraction = MaskInteraction::VisibleOutsideMask;
  // The range is now 10 to 20 and the sticker's order is 5, so the mask passes it by.
  mask->backSortingOrder = 10;
  mask->frontSortingOrder = 20;
  f = Draw();
  EXPECT_TRUE(f.At(125, 100).Near(255, 255, 255));
  // Inside the range, so the same mask cuts the right half away again.
  sticker->sortingOrder = 15;
  f = Draw();
  EXPECT_TRUE(f.At(125, 100).Near(0, 0, 0));
  // A mask on another layer leaves the renderer alone.
  SortingLayers::Define({"Default", "Effects"});
  // The sticker stays on Default with order 15, still within the range; the layer is thus the only
  // thing that switches the mask off.
  mask->sortingLayerName = "Effects";
  f = Draw();
  EXPECT_TRUE(f.At(125, 100).Near(255, 255, 255));
}

// With the mask enabled this pixel is black, as the outside test above shows. A disabled mask
// leaves nothing to cut away, so the sticker is drawn whole.
TEST_F(RenderMasks, DisabledMaskIsNoMask) {
  sticker->maskInteraction = MaskInteraction::VisibleOutsideMask;
  mask->SetEnabled(false);
  Frame f = Draw();
  EXPECT_TRUE(f.At(125, 100).Near(255, 255, 255));
}

TEST_F(RenderMasks, PeelFollowsARotatedSticker) {
  // The peel effect: sticker and mask under one turned parent; the cut stays in the sticker's frame.
  GameObject* parent = GameObject::Create("Piece");
  sticker->transform()->SetParent(parent->transform(), false);
  mask->transform()->SetParent(parent->transform(), false);
  // Set again after the parenting, in the parent's frame, so the place of the cut does not depend
  // on what SetParent did with the old position.
  mask->transform()->SetLocalPosition({0.25f, 0, 0});
  // The mask's centre turns from (0.25, 0) to (0, 0.25), so it covers x 50 to 150 and y 100 to
  // 150. The probe at (125, 80) tells the cases apart: a mask that did not turn would cover it and
  // leave it white.
  parent->transform()->SetLocalRotation(90);  // the sticker's right half now points up
  sticker->maskInteraction = MaskInteraction::VisibleInsideMask;
  Frame f = Draw();
  EXPECT_TRUE(f.At(100, 125).Near(255, 255, 255)) << f.At(100, 125);
  EXPECT_TRUE(f.At(100, 75).Near(0, 0, 0)) << f.At(100, 75);
  EXPECT_TRUE(f.At(125, 80).Near(0, 0, 0)) << f.At(125, 80);
  EXPECT_TRUE(f.At(125, 120).Near(255, 255, 255)) << f.At(125, 120);
}

TEST_F(RenderMasks, OverlappingMasksAreNotDrawnTwice) {
  // Two masks overlapping in the middle; a half-clear sprite inside both must blend once.
  sticker->color = {1, 1, 1, 0.5f};
  sticker->maskInteraction = MaskInteraction::VisibleInsideMask;
  GameObject* m2 = GameObject::Create("Second");
  m2->transform()->SetPosition({0, 0, 0});
  auto* second = m2->AddComponent<RectMask>();
  second->size = {0.5f, 1};  // covers x 75..125 pixels; the first covers 100..150
  Frame f = Draw();
  // The pixel at 110 is under both masks, 140 only under the first and 80 only under the second.
  // They are compared with each other, so the test does not depend on the exact blended value.
  Pixel overlap = f.At(110, 100), single = f.At(140, 100), other = f.At(80, 100);
  EXPECT_TRUE(overlap.Near(single.r, single.g, single.b, 2)) << overlap << " vs " << single;
  EXPECT_TRUE(other.Near(single.r, single.g, single.b, 2)) << other << " vs " << single;
  EXPECT_TRUE(f.At(60, 100).Near(0, 0, 0));
}

// ---- the texture life cycle ----

TEST_F(RenderSprites, TexturesUploadOnceAndGoWithTheirSprites) {
  MakeCamera();
  // The texture count is asked of the SDL back end itself, hence the cast from the renderer
  // interface.
  auto* backend = dynamic_cast<detail::SdlRenderer*>(Engine::GetRenderer());
  ASSERT_NE(backend, nullptr);
  auto shared = SolidSprite(10, 10, 255, 0, 0);
  auto* a = MakeSprite("A", shared, {-0.5f, 0, 0});
  auto* b = MakeSprite("B", shared, {0.5f, 0, 0});
  // Three frames with two sprites each draw the texture six times, yet one upload must serve them
  // all.
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_EQ(backend->TextureCount(), 1);
  EXPECT_NE(shared->texture->backendHandle, nullptr);
  // Both components and the local variable hold the sprite, and the sprite holds the texture, so
  // all three must let go before the texture can die.
  a->sprite.reset();
  b->sprite.reset();
  shared.reset();  // the last holder: the texture dies and the renderer lets its copy go
  EXPECT_EQ(backend->TextureCount(), 0);
  // Both renderers are still in the scene, now with null sprites, and the frame has to pass over
  // them.
  Draw();
}

TEST_F(RenderSprites, ChangedPixelsUploadAgain) {
  MakeCamera();
  auto sprite = SolidSprite(100, 100, 255, 0, 0);
  MakeSprite("A", sprite, {0, 0, 0});
  EXPECT_TRUE(Draw().At(100, 100).Near(255, 0, 0));
  // Paints the new colour into the same surface, so the texture object and its size stay as they
  // were and only the pixels differ.
  SDL_FillRect(sprite->texture->surface, nullptr,
               SDL_MapRGBA(sprite->texture->surface->format, 0, 255, 0, 255));
  // The raised revision marks the pixels as changed; the next Draw must then show green and not
  // the red copy uploaded before.
  ++sprite->texture->revision;
  EXPECT_TRUE(Draw().At(100, 100).Near(0, 255, 0));
}

TEST_F(RenderSprites, ATextureMayOutliveOneRendererAndServeAnother) {
  auto sprite = SolidSprite(10, 10, 255, 255, 255);
  {
    // A second renderer beside the engine's own. It lives only to the end of this block, while the
    // sprite lives on.
    auto other = CreateHeadlessRenderer(32, 32);
    ASSERT_NE(other, nullptr);
    Transform::Affine m;
    m.a = m.d = 100;
    m.tx = m.ty = 16;
    RenderSystem::DrawSprite(*other, *sprite, m, eng::Color::White());
  }
  // Had the handle stayed set, the engine's renderer would find a texture that went with the other
  // renderer when it draws this sprite below.
  EXPECT_EQ(sprite->texture->backendHandle, nullptr);  // cleared with the renderer that made it
  MakeCamera();
  MakeSprite("A", sprite, {0, 0, 0});
  EXPECT_TRUE(Draw().At(100, 100).Near(255, 255, 255));
}

TEST_F(RenderSprites, ScreenshotWritesThePng) {
  MakeCamera();
  MakeSprite("Quadrants", Quadrants(), {0, 0, 0});
  Draw();
  std::string path = (std::filesystem::temp_directory_path() / "plivane_render_test_shot.png").string();
  ASSERT_TRUE(Engine::GetRenderer()->SaveScreenshot(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->w, 200);
  EXPECT_EQ(loaded->h, 200);
  // Converted so that the bytes are in the order r, g, b, a whatever format the loader chose. The
  // result is a new surface, so both are freed below.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // Row 89 from the top is y = 110 from the bottom: the red quadrant.
  const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + 89 * rgba->pitch + 90 * 4;
  EXPECT_GT(p[0], 240);
  EXPECT_LT(p[1], 15);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
  std::remove(path.c_str());
  // Started only now, so the message looked for below must come from the failing save, not from
  // the good one above.
  LogCapture capture;
  EXPECT_FALSE(Engine::GetRenderer()->SaveScreenshot("/nonexistent-dir/shot.png"));
  EXPECT_TRUE(capture.Contains("cannot write"));
}

// Needs no engine and therefore no fixture. One side of zero is enough for a refusal, which is a
// null result and a logged message rather than a crash.
TEST(RenderHeadless, RefusesABadSize) {
  LogCapture capture;
  EXPECT_EQ(CreateHeadlessRenderer(0, 10), nullptr);
  EXPECT_TRUE(capture.Contains("headless size"));
}

// ---- collectors (the UI toolkit's canvases come in this way) ----

bool g_collectorOn = false;

TEST_F(RenderSprites, CollectorItemsSortAmongTheWorldAndOverlaysGoLast) {
  // Nothing here takes the collector away again, so the flag keeps it from being added a second
  // time if the test is repeated in one process. g_collectorOn keeps it silent in the other tests.
  static bool registered = false;
  if (!registered) {
    registered = true;
    RenderSystem::AddCollector(
        [](std::vector<RenderSystem::DrawItem>& world, std::vector<RenderSystem::DrawItem>& overlay) {
          if (!g_collectorOn) return;
          // The inner lambda copies its colour and edges, because it is run when the frame is
          // drawn, after the collector and its locals are gone.
          auto quad = [](eng::Color c, float x0, float x1) {
            return [c, x0, x1](Renderer& r) {
              Renderer::Vertex v[4] = {
                  {{x0, 0}, c, {}}, {{x1, 0}, c, {}}, {{x1, 200}, c, {}}, {{x0, 200}, c, {}}};
              int idx[6] = {0, 1, 2, 0, 2, 3};
              r.DrawGeometry(nullptr, v, 4, idx, 6);
            };
          };
          // A camera canvas between order 0 and 10, covering the left half; an overlay over x 0..50.
          world.push_back({0, 5, 0, 0, quad({0, 1, 0, 1}, 0, 100)});
          // The very low order does not put it behind the world: overlays are a list of their own,
          // drawn after it.
          overlay.push_back({0, -1000, 0, 0, quad({1, 1, 0, 1}, 0, 50)});
        });
  }
  g_collectorOn = true;
  MakeCamera();
  // Both sprites are 200 pixels wide and span the frame, so every column has something under the
  // canvas and over it.
  MakeSprite("Below", SolidSprite(200, 50, 255, 0, 0), {0, 0.5f, 0}, 0);    // y 125..175
  MakeSprite("Above", SolidSprite(200, 50, 0, 0, 255), {0, -0.5f, 0}, 10);  // y 25..75
  Frame f = Draw();
  g_collectorOn = false;
  EXPECT_TRUE(f.At(75, 150).Near(0, 255, 0)) << f.At(75, 150);  // the canvas covers order 0
  EXPECT_TRUE(f.At(75, 50).Near(0, 0, 255)) << f.At(75, 50);    // order 10 covers the canvas
  EXPECT_TRUE(f.At(25, 50).Near(255, 255, 0)) << f.At(25, 50);  // the overlay covers all
  // Right of the canvas, which ends at x 100, the red sprite is untouched.
  EXPECT_TRUE(f.At(150, 150).Near(255, 0, 0)) << f.At(150, 150);
  EXPECT_EQ(RenderSystem::LastFrameStats().collectorItems, 2);
}

}  // namespace
}  // namespace eng::testing

namespace eng::testing {
namespace {

TEST_F(RenderSprites, PlainColourGeometryBlends) {
  Renderer& r = *Engine::GetRenderer();
  // An opaque blue ground. Red at half alpha over it gives 255 * 0.5 = 128 red and leaves 127
  // blue.
  r.Clear({0, 0, 1, 1});
  // A half-clear red quad, turned a little so it takes the triangle path, and an upright one.
  auto quad = [&](float x0, float x1, float skew) {
    Renderer::Vertex v[4] = {{{x0, 50}, {1, 0, 0, 0.5f}, {}},
                             {{x1, 50 + skew}, {1, 0, 0, 0.5f}, {}},
                             {{x1, 150 + skew}, {1, 0, 0, 0.5f}, {}},
                             {{x0, 150}, {1, 0, 0, 0.5f}, {}}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    r.DrawGeometry(nullptr, v, 4, idx, 6);
  };
  quad(10, 90, 0);
  // The right edge is raised by 3 pixels, so this is no longer an upright rectangle. Both quads
  // must blend to the same colour whichever way they are drawn.
  quad(110, 190, 3);
  Frame f;
  ASSERT_TRUE(r.ReadPixels(f.rgba, f.width, f.height));
  EXPECT_TRUE(f.At(50, 100).Near(128, 0, 127, 4)) << f.At(50, 100);
  EXPECT_TRUE(f.At(150, 100).Near(128, 0, 127, 4)) << f.At(150, 100);
}

TEST_F(RenderSprites, PicturesLoadOncePerPathAndFieldsCutSubSprites) {
  std::string previous = Resources::Root();
  Resources::SetRoot(GoldenDir());
  // Emptied after the root changes, so no sprite cached earlier under the same relative path can
  // answer the load.
  Resources::ClearSpriteCache();
  auto whole = Resources::LoadSprite("quadrants.png");
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->texture->width, 40);
  EXPECT_EQ(whole->texture->surface->format->format, SDL_PIXELFORMAT_RGBA32);
  // The same pointer, not merely an equal sprite: the second load comes from the cache.
  EXPECT_EQ(Resources::LoadSprite("quadrants.png"), whole);
  std::string error;
  // A field that is just a path gives the cached sprite itself; the object form below makes a new
  // sprite that shares the picture.
  auto same = Sprite::FromField(Json("quadrants.png"), error);
  EXPECT_EQ(same, whole);
  auto corner = Sprite::FromField(
      Json::parse(
          R"({"path": "quadrants.png", "rect": [20, 0, 20, 20], "pivot": [0, 1], "ppu": 20, "border": [1, 2, 3, 4]})"),
      error);
  ASSERT_NE(corner, nullptr) << error;
  EXPECT_EQ(corner->texture, whole->texture);  // one picture, shared
  // The rectangle is in picture pixels with y from the top, so this is the top-right, green
  // quadrant. The pivot has y up, so {0, 1} is its top-left corner. At 20 pixels per unit the
  // 20-pixel cut is one unit wide.
  EXPECT_EQ(corner->rect, (Rect{20, 0, 20, 20}));
  EXPECT_EQ(corner->pivot, (Vec2{0, 1}));
  EXPECT_FLOAT_EQ(corner->WorldSize().x, 1);
  EXPECT_FLOAT_EQ(corner->border[3], 4);
  // The green corner drawn alone.
  MakeCamera();
  MakeSprite("Corner", corner, {-0.5f, 0.5f, 0});  // pivot top-left: covers x 50..150, y 50..150
  Frame f = Draw();
  EXPECT_TRUE(f.At(100, 100).Near(0, 255, 0)) << f.At(100, 100);
  EXPECT_TRUE(f.At(40, 100).Near(0, 0, 0));

  // In turn: a cut that ends at 30 + 20 = 50 in a 40-pixel picture, zero pixels per unit, a pivot
  // with one number, no path, and a value that is neither text nor an object.
  for (const char* bad :
       {R"({"path": "quadrants.png", "rect": [30, 0, 20, 20]})", R"({"path": "quadrants.png", "ppu": 0})",
        R"({"path": "quadrants.png", "pivot": [1]})", R"({"rect": [0, 0, 1, 1]})", "12"}) {
    // Otherwise the text left by the previous case would satisfy the check for an error message.
    error.clear();
    EXPECT_EQ(Sprite::FromField(Json::parse(bad), error), nullptr) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  {
    LogCapture capture;
    EXPECT_EQ(Resources::LoadSprite("missing.png"), nullptr);
    EXPECT_TRUE(capture.Contains("missing.png"));
  }
  Resources::ClearCache();  // empties the picture cache too
  // The old sprite is still held by this test, so its address cannot be reused; a different
  // pointer therefore proves a fresh load.
  EXPECT_NE(Resources::LoadSprite("quadrants.png"), whole);
  Resources::ClearSpriteCache();
  Resources::SetRoot(previous);
}

// Named pictures go at the end of the frame only where nothing else holds them: a sprite still
// in use (or a cut of one) keeps its picture, and pictures not named stay cached.
TEST_F(RenderSprites, ReleasedPicturesGoOnlyWhereNothingHoldsThem) {
  std::string previous = Resources::Root();
  Resources::SetRoot(GoldenDir());
  Resources::ClearSpriteCache();
  // The returned sprite is a temporary, so after this statement only the cache keeps the picture
  // alive. The weak pointer watches it without holding it.
  std::weak_ptr<Texture> released = Resources::LoadSprite("quadrants.png")->texture;
  std::string error;
  auto cut = Sprite::FromField(Json::parse(R"({"path": "sorting.png", "rect": [0, 0, 2, 2]})"), error);
  ASSERT_NE(cut, nullptr) << error;
  std::weak_ptr<Texture> heldByCut = cut->texture;
  std::weak_ptr<Texture> notNamed = Resources::LoadSprite("particles.png")->texture;
  // One picture that only the cache holds, one that the cut still uses, and one that was never
  // loaded and must simply be passed over.
  Resources::ReleaseWhenUnused({"quadrants.png", "sorting.png", "never-loaded.png"});
  EXPECT_FALSE(released.expired()) << "let go before the end of the frame";
  // Called by hand in place of the end of a frame.
  Resources::ProcessPictureReleases();
  EXPECT_TRUE(released.expired());
  EXPECT_FALSE(heldByCut.expired());
  // The picture in use also stayed in the cache; a second copy would have another address.
  EXPECT_EQ(Resources::LoadSprite("sorting.png")->texture, heldByCut.lock());
  EXPECT_FALSE(notNamed.expired());
  auto again = Resources::LoadSprite("quadrants.png");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->texture->width, 40);
  Resources::ClearSpriteCache();
  Resources::SetRoot(previous);
}

TEST_F(RenderSprites, TemplatesNameTheRenderingComponentsAndTheirFields) {
  auto t = ParseTemplate("test", R"({
    "name": "Piece",
    "components": [
      {"type": "SpriteRenderer", "color": "#FF000080", "sortingLayer": "Pieces", "order": 12, "flipX": true,
       "maskInteraction": "VisibleOutsideMask", "maskGroup": 3, "size": [2, 1]},
      {"type": "RectMask", "size": [0.5, 2], "offset": [0.1, 0], "maskGroup": 3, "backSortingOrder": 10,
       "frontSortingOrder": 20},
      {"type": "ParticleEmitter", "burstCount": 7, "playOnAwake": false, "colorOverLife": [[1, 1, 1, 1], "#00000000"]},
      {"type": "Camera", "orthographicSize": 7.5, "backgroundColor": [0, 0, 0, 1]},
      {"type": "AnimationPlayer"}
    ]})");
  ASSERT_NE(t, nullptr);
  GameObject* o = Instantiate(t);
  ASSERT_NE(o, nullptr);
  auto* r = o->GetComponent<SpriteRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sortingLayerName, "Pieces");
  EXPECT_EQ(r->sortingOrder, 12);
  EXPECT_TRUE(r->flipX);
  EXPECT_EQ(r->maskInteraction, MaskInteraction::VisibleOutsideMask);
  EXPECT_EQ(r->maskGroup, 3);
  EXPECT_EQ(r->size, (Vec2{2, 1}));
  // The last two hex digits are the alpha: 80 is 128, so 128 / 255, about 0.5.
  EXPECT_NEAR(r->color.a, 128.f / 255, 1e-3f);
  auto* m = o->GetComponent<RectMask>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->backSortingOrder, 10);
  EXPECT_EQ(m->offset, (Vec2{0.1f, 0}));
  auto* e = o->GetComponent<ParticleEmitter>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->burstCount, 7);
  // The template turns playOnAwake off, so the new emitter has not started.
  EXPECT_FALSE(e->IsAlive());
  // One list may mix number arrays and hex strings.
  EXPECT_EQ(e->colorOverLife.size(), 2u);
  EXPECT_FLOAT_EQ(o->GetComponent<Camera>()->orthographicSize, 7.5f);
  EXPECT_NE(o->GetComponent<AnimationPlayer>(), nullptr);

  LogCapture capture;
  auto bad = ParseTemplate(
      "bad", R"({"name": "X", "components": [{"type": "SpriteRenderer", "maskInteraction": "Sideways"}]})");
  // A wrong enum name may be refused by the parser or only when the object is built; either way no
  // object may come out.
  EXPECT_TRUE(bad == nullptr || Instantiate(bad) == nullptr);
}

}  // namespace
}  // namespace eng::testing
