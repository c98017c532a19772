// Textures, sprites, sorting layers, sprite renderers, masks, the camera and the frame's draw
// order.
#include "platform/render.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine.h"
#include "platform/frame_list.h"
#include "platform/log.h"
#include "platform/render_sdl_backend.h"
#include "platform/template.h"

namespace eng {

// Loads pictures into textures, describes sprites, masks and cameras, and draws the frame.
// RenderFrame and RenderFrameIfChanged record a frame into a FrameList through DrawItems, which
// gathers the visible components and the collectors' items, sorts them and draws world items
// before overlays. A sprite is cut into patches, limited by the masks in its own local space, and
// sent as one geometry batch. The scratch buffers, the batch, the statistics and the list of
// enabled cameras are static state shared without locks, so drawing must stay on one thread and
// must not be re-entered from within DrawItems.
REGISTER_COMPONENT(SpriteRenderer);
REGISTER_COMPONENT(RectMask);
REGISTER_COMPONENT(Camera);

namespace {

using Affine = Transform::Affine;

// Our own small matrix helpers: the frame code should not depend on anything but the values.
Affine Mul(const Affine& m, const Affine& o) {
  // The product applies o first and m second, so Mul(worldToScreen, world) takes local points to
  // the screen.
  Affine r;
  r.a = m.a * o.a + m.c * o.b;
  r.b = m.b * o.a + m.d * o.b;
  r.c = m.a * o.c + m.c * o.d;
  r.d = m.b * o.c + m.d * o.d;
  r.tx = m.a * o.tx + m.c * o.ty + m.tx;
  r.ty = m.b * o.tx + m.d * o.ty + m.ty;
  r.tz = m.tz + o.tz;
  return r;
}

// Answers false and leaves out untouched when the matrix flattens the plane, for example at a
// scale of zero; callers must check before using out.
bool Invert(const Affine& m, Affine& out) {
  float det = m.a * m.d - m.b * m.c;
  if (std::fabs(det) < 1e-12f) return false;
  float inv = 1.f / det;
  out.a = m.d * inv;
  out.b = -m.b * inv;
  out.c = -m.c * inv;
  out.d = m.a * inv;
  // The inverse must undo the translation after the linear part has been inverted, so it uses the
  // new a to d.
  out.tx = -(out.a * m.tx + out.c * m.ty);
  out.ty = -(out.b * m.tx + out.d * m.ty);
  out.tz = -m.tz;
  return true;
}

Vec2 Apply(const Affine& m, float x, float y) { return {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty}; }

// A piece of a sprite: a rectangle in the sprite's local units and the texture coordinates at
// its corners (u0 at x0, v0 at y0; v runs down the picture, so v0 > v1 unless flipped).
struct Patch {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

// Mask regions are convex polygons in the sprite's local units, so a mask cuts exactly even
// when it is turned against the sprite. (Upright ones stay rectangles and blit fast.)
using Poly = std::vector<Vec2>;

// Corners run counter-clockwise from the bottom-left for a positive size, the winding that
// Intersect and Subtract need of a mask.
Poly RectPoly(const Rect& r) { return {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}}; }

// Positive when b points to the left of a; the clipping and the winding test rely on this sign.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Keeps the part of a convex polygon left of p->q (or right, when keepLeft is false).
void ClipHalf(const Poly& in, Vec2 p, Vec2 q, bool keepLeft, Poly& out) {
  // out is emptied before in is read, so the two must be different objects; the callers swap
  // between two buffers.
  out.clear();
  const size_t n = in.size();
  if (n < 3) return;
  Vec2 dir = q - p;
  auto side = [&](Vec2 x) {
    float s = Cross(dir, x - p);
    return keepLeft ? s : -s;
  };
  // Walks the edges once: corners on the kept side are copied and a new corner is added where an
  // edge crosses the line. Corners exactly on the line count as kept on either side.
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = in[i], b = in[(i + 1) % n];
    float sa = side(a), sb = side(b);
    if (sa >= 0) out.push_back(a);
    // Distances 3 and -1 put the crossing three quarters of the way from a to b. The signs differ
    // here, so sa - sb cannot be zero.
    if ((sa >= 0) != (sb >= 0)) out.push_back(a + (b - a) * (sa / (sa - sb)));
  }
  // Drop repeated corners and slivers.
  Poly clean;
  for (const Vec2& v : out)
    if (clean.empty() || std::fabs(v.x - clean.back().x) > 1e-6f || std::fabs(v.y - clean.back().y) > 1e-6f)
      clean.push_back(v);
  // The outline is closed, so the last corner must also be compared with the first.
  while (clean.size() > 1 && std::fabs(clean.front().x - clean.back().x) <= 1e-6f &&
         std::fabs(clean.front().y - clean.back().y) <= 1e-6f)
    clean.pop_back();
  // This sums to twice the area. Polygons that only touch the line shrink to nothing and are
  // emptied here, so callers can test empty() alone.
  float area = 0;
  for (size_t i = 0; i < clean.size(); ++i) area += Cross(clean[i], clean[(i + 1) % clean.size()]);
  if (clean.size() < 3 || std::fabs(area) < 1e-9f) clean.clear();
  out.swap(clean);
}

// poly within a convex, counter-clockwise mask.
Poly Intersect(const Poly& poly, const Poly& mask) {
  // Each mask edge trims what the previous ones left. A mask without corners leaves poly whole.
  Poly cur = poly, next;
  for (size_t k = 0; k < mask.size() && !cur.empty(); ++k) {
    ClipHalf(cur, mask[k], mask[(k + 1) % mask.size()], true, next);
    cur.swap(next);
  }
  return cur;
}

// poly less a convex, counter-clockwise mask, as convex pieces: the part beyond each mask edge
// of what lies within the edges before it.
void Subtract(const Poly& poly, const Poly& mask, std::vector<Poly>& out) {
  // Pieces are appended to out, which is not cleared. Taking a square 1..3 from a square 0..4
  // gives four pieces of area 4, 3, 3 and 2, together 12, which is 16 less 4, with no overlap.
  Poly remaining = poly, piece, next;
  for (size_t k = 0; k < mask.size() && !remaining.empty(); ++k) {
    Vec2 p = mask[k], q = mask[(k + 1) % mask.size()];
    ClipHalf(remaining, p, q, false, piece);
    if (!piece.empty()) out.push_back(piece);
    ClipHalf(remaining, p, q, true, next);
    remaining.swap(next);
  }
}

// The override counts only when both sides are positive; otherwise the sprite keeps its natural
// size.
Rect LocalRect(const Sprite& sprite, Vec2 sizeOverride) {
  if (sizeOverride.x > 0 && sizeOverride.y > 0)
    return {-sprite.pivot.x * sizeOverride.x, -sprite.pivot.y * sizeOverride.y, sizeOverride.x,
            sizeOverride.y};
  return sprite.LocalBounds();
}

// The sprite cut into patches: one, or nine when it is sliced to a size with a border.
void MakePatches(const Sprite& sprite, Vec2 sizeOverride, bool flipX, bool flipY, std::vector<Patch>& out) {
  out.clear();
  Rect local = LocalRect(sprite, sizeOverride);
  float tw = sprite.texture ? static_cast<float>(sprite.texture->width) : 1.f;
  float th = sprite.texture ? static_cast<float>(sprite.texture->height) : 1.f;
  // A missing or empty texture must not lead to a division by zero in the coordinates below.
  if (tw <= 0) tw = 1;
  if (th <= 0) th = 1;
  const Rect& px = sprite.rect;
  const float* border = sprite.border;
  // Borders matter only when a size is given: at natural size the nine patches would make up the
  // same picture as one.
  bool sliced = sizeOverride.x > 0 && sizeOverride.y > 0 &&
                (border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0);
  if (!sliced) {
    out.push_back({local.x, local.y, local.xMax(), local.yMax(), px.x / tw, (px.y + px.h) / th,
                   (px.x + px.w) / tw, px.y / th});
  } else {
    // Borders are in pixels, in the order left, bottom, right, top, and are turned into local
    // units here.
    float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.f;
    float l = border[0] / ppu, b = border[1] / ppu, r = border[2] / ppu, t = border[3] / ppu;
    // Borders wider than the size shrink together, as a panel narrower than its corners does.
    if (l + r > local.w && l + r > 0) {
      // Borders of 0.3 and 0.3 in a width of 0.4 are scaled by two thirds to 0.2 each, leaving no
      // middle column.
      float k = local.w / (l + r);
      l *= k;
      r *= k;
    }
    if (b + t > local.h && b + t > 0) {
      float k = local.h / (b + t);
      b *= k;
      t *= k;
    }
    float xs[4] = {local.x, local.x + l, local.xMax() - r, local.xMax()};
    float ys[4] = {local.y, local.y + b, local.yMax() - t, local.yMax()};
    // The texture cuts keep the full border even when the drawn border has shrunk, so corners are
    // squeezed, not cropped.
    float us[4] = {px.x / tw, (px.x + border[0]) / tw, (px.x + px.w - border[2]) / tw, (px.x + px.w) / tw};
    float vs[4] = {(px.y + px.h) / th, (px.y + px.h - border[1]) / th, (px.y + border[3]) / th, px.y / th};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // Columns and rows without extent, such as those of a zero border, give no patch.
        if (xs[i + 1] - xs[i] <= 1e-6f || ys[j + 1] - ys[j] <= 1e-6f) continue;
        out.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]});
      }
  }
  // Flipping mirrors about the pivot: the local rectangle turns over and so do its coordinates.
  for (Patch& p : out) {
    if (flipX) {
      // A patch from -1 to 3 becomes -3 to 1. The ends trade places so that x0 stays below x1, and
      // the texture coordinates are swapped to mirror the picture.
      float x0 = -p.x1, x1 = -p.x0;
      p.x0 = x0;
      p.x1 = x1;
      std::swap(p.u0, p.u1);
    }
    if (flipY) {
      float y0 = -p.y1, y1 = -p.y0;
      p.y0 = y0;
      p.y1 = y1;
      std::swap(p.v0, p.v1);
    }
  }
}

// Collects the quads and clipped pieces of one texture so that they go to the renderer in a single
// call.
struct GeometryBatch {
  std::vector<Renderer::Vertex> vertices;
  std::vector<int> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  void AddQuad(const Affine& toScreen, const Patch& p, eng::Color color) {
    // Indices count from the start of the batch, so the position before the new corners is added
    // to each.
    int base = static_cast<int>(vertices.size());
    // Bottom-left, bottom-right, top-right, top-left; two triangles sharing the diagonal.
    vertices.push_back({Apply(toScreen, p.x0, p.y0), color, {p.u0, p.v0}});
    vertices.push_back({Apply(toScreen, p.x1, p.y0), color, {p.u1, p.v0}});
    vertices.push_back({Apply(toScreen, p.x1, p.y1), color, {p.u1, p.v1}});
    vertices.push_back({Apply(toScreen, p.x0, p.y1), color, {p.u0, p.v1}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
  }
  // A convex piece of a patch, its texture coordinates taken from where it lies in the patch.
  void AddPolygon(const Affine& toScreen, const Patch& p, const Poly& poly, eng::Color color) {
    // poly must be convex, as the fan starts at its first corner, and should lie within the patch,
    // or the texture coordinates run past the patch's part of the picture.
    int base = static_cast<int>(vertices.size());
    float w = p.x1 - p.x0, h = p.y1 - p.y0;
    for (const Vec2& v : poly) {
      float tu = w != 0 ? (v.x - p.x0) / w : 0, tv = h != 0 ? (v.y - p.y0) / h : 0;
      vertices.push_back(
          {Apply(toScreen, v.x, v.y), color, {p.u0 + (p.u1 - p.u0) * tu, p.v0 + (p.v1 - p.v0) * tv}});
    }
    // A fan; four corners come out as the same two triangles as AddQuad.
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i)
      for (int k : {0, i, i + 1}) indices.push_back(base + k);
  }
  // Answers whether anything was sent, so that callers count only real draw calls; the batch is
  // empty afterwards and keeps its memory.
  bool Flush(Renderer& renderer, Texture* texture) {
    if (vertices.empty()) return false;
    renderer.DrawGeometry(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                          static_cast<int>(indices.size()));
    Clear();
    return true;
  }
};

// One batch serves all sprite draws, so a draw must flush or clear it before the next begins.
GeometryBatch& Batch() {
  static GeometryBatch batch;
  return batch;
}

// Reset at the start of each frame and added to while items are drawn, including sprites that
// collectors draw through DrawSprite.
RenderSystem::FrameStats g_stats;

// Draws a sprite, limited to a region (disjoint convex polygons in local units) when one is given.
void DrawSpriteRegion(Renderer& renderer, const Sprite& sprite, const Affine& toScreen, eng::Color color,
                      bool flipX, bool flipY, Vec2 sizeOverride, const std::vector<Poly>* region) {
  if (color.a <= 0) return;
  static std::vector<Patch> patches;
  MakePatches(sprite, sizeOverride, flipX, flipY, patches);
  GeometryBatch& batch = Batch();
  batch.Clear();
  for (const Patch& p : patches) {
    if (!region) {
      batch.AddQuad(toScreen, p, color);
      continue;
    }
    // Regions are in the same flipped local units as the patches, so both can be cut against each
    // other directly. No region means the whole sprite, while an empty one draws nothing.
    Poly patchPoly = RectPoly({p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0});
    for (const Poly& piece : *region) {
      // The pieces do not overlap, so a translucent sprite is not blended twice where masks meet.
      Poly cut = Intersect(patchPoly, piece);
      if (!cut.empty()) batch.AddPolygon(toScreen, p, cut, color);
    }
  }
  if (batch.Flush(renderer, sprite.texture.get())) ++g_stats.drawCalls;
}

// The position in this list is the layer's rank when drawing: earlier names are drawn first.
std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Default"};
  return names;
}

}  // namespace

// ---- textures and sprites ----

namespace {
// Fully clear pixels take the average colour of their visible neighbours (alpha stays 0).
// Filtering blends a sticker's edge with the texels just outside it; left black, as picture
// tools save them, those would put a dark fringe around every scaled sticker.
void BleedIntoClearPixels(SDL_Surface* s) {
  // Other pixel formats are left as they are, since the code below relies on four bytes a pixel in
  // the order red, green, blue, alpha.
  if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_LockSurface(s) != 0) return;
  const int w = s->w, h = s->h;
  // Rows may be padded, so steps between rows use the pitch, in pixels, and not the width.
  const size_t stride = static_cast<size_t>(s->pitch) / 4;
  auto* px = static_cast<uint32_t*>(s->pixels);
  const uint32_t alphaMask = s->format->Amask;
  // Per row, whether any of the three texels around x is visible: the many clear texels far
  // from an edge are passed over with three reads. Only clear texels are written and only
  // visible ones are read, so the picture changes in place.
  std::vector<uint8_t> rows[3];
  auto fill = [&](std::vector<uint8_t>& near, int y) {
    // Two extra cells let the first and last texel mark their neighbours without a bounds check.
    near.assign(static_cast<size_t>(w) + 2, 0);
    if (y < 0 || y >= h) return;
    const uint32_t* row = px + static_cast<size_t>(y) * stride;
    uint8_t* n = near.data() + 1;  // n[-1] and n[w] are padding
    for (int x = 0; x < w; ++x)
      if (row[x] & alphaMask) n[x - 1] = n[x] = n[x + 1] = 1;
  };
  fill(rows[0], -1);
  fill(rows[1], 0);
  for (int y = 0; y < h; ++y) {
    fill(rows[2], y + 1);
    uint32_t* row = px + static_cast<size_t>(y) * stride;
    const uint8_t *above = rows[0].data() + 1, *here = rows[1].data() + 1, *below = rows[2].data() + 1;
    for (int x = 0; x < w; ++x) {
      // Skips visible texels and those with no visible neighbour; past this test at least one
      // neighbour is visible, so n cannot be zero in the divisions below.
      if ((row[x] & alphaMask) || !(above[x] | here[x] | below[x])) continue;
      unsigned r = 0, g = 0, b = 0, n = 0;
      for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny) {
        const uint32_t* nrow = px + static_cast<size_t>(ny) * stride;
        for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
          if (!(nrow[nx] & alphaMask)) continue;
          const auto* q = reinterpret_cast<const uint8_t*>(&nrow[nx]);
          r += q[0];
          g += q[1];
          b += q[2];
          ++n;
        }
      }
      auto* p = reinterpret_cast<uint8_t*>(&row[x]);
      // Neighbours with red 200 and 100 give 150. The alpha byte is not written, so the texel
      // still counts as clear for those after it.
      p[0] = static_cast<uint8_t>(r / n);
      p[1] = static_cast<uint8_t>(g / n);
      p[2] = static_cast<uint8_t>(b / n);
    }
    // Moves the window down a row: the current flags become those above, the ones below become
    // current, and the oldest buffer is refilled on the next pass.
    std::swap(rows[0], rows[1]);
    std::swap(rows[1], rows[2]);
  }
  SDL_UnlockSurface(s);
}
}  // namespace

// Serials start at 1 and do not repeat, so two textures can be told apart even if one is later
// created at the other's address. The counter is atomic, so constructing on several threads still
// gives distinct numbers.
Texture::Texture() {
  static std::atomic<uint64_t> serials{0};
  serial = ++serials;
}

// Scans for a pixel whose alpha is not 255 and keeps the answer until revision changes, so code
// that alters the pixels must change revision too.
bool Texture::IsOpaque() {
  if (opaqueRevision == static_cast<int64_t>(revision)) return opaque;
  // When the pixels cannot be examined the answer is false and is not remembered, so a later call
  // tries again.
  if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  if (SDL_LockSurface(surface) != 0) return false;
  opaque = true;
  const auto* base = static_cast<const uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h && opaque; ++y) {
    const uint8_t* row = base + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      if (row[x * 4 + 3] != 255) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(surface);
  opaqueRevision = revision;
  return opaque;
}

Texture::~Texture() {
  // The notice goes out while the surface still exists; it is freed afterwards.
  detail::NotifyTextureDestroyed(this);
  if (surface) SDL_FreeSurface(surface);
}

// Takes ownership of the surface: it is either kept by the texture or freed after conversion, so
// the caller must not free it. A failed conversion still gives a texture, but one with no surface.
std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string path) {
  if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    surface = converted;
    if (!surface) Log::Error("render: cannot convert " + path + " to RGBA: " + SDL_GetError());
  }
  auto t = std::make_shared<Texture>();
  t->surface = surface;
  t->path = std::move(path);
  if (surface) {
    t->width = surface->w;
    t->height = surface->h;
  }
  return t;
}

// Answers nullptr when the file cannot be read or converted, each case with an error in the log.
std::shared_ptr<Texture> Texture::LoadFile(const std::string& filePath) {
  SDL_Surface* loaded = IMG_Load(filePath.c_str());
  if (!loaded) {
    Log::Error("render: cannot read picture " + filePath + ": " + IMG_GetError());
    return nullptr;
  }
  auto t = FromSurface(loaded, filePath);
  if (!t->surface) return nullptr;
  // Done before the texture is handed out, so nothing has used the unbled pixels yet.
  BleedIntoClearPixels(t->surface);
  return t;
}

// The pivot is a fraction of the size and becomes the origin: a width of 2 with pivot 0.25 spans
// -0.5 to 1.5.
Rect Sprite::LocalBounds() const {
  Vec2 s = WorldSize();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float ppu) {
  auto s = std::make_shared<Sprite>();
  if (texture) s->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  // The path must be read before the pointer is moved away on the next line.
  s->name = texture ? texture->path : "";
  s->texture = std::move(texture);
  s->pixelsPerUnit = ppu > 0 ? ppu : 100.f;
  return s;
}

namespace SortingLayers {
// Replaces the whole order. If \"Default\" is missing it goes first and the given names move up
// one, so {\"A\", \"B\"} gives A rank 1 and B rank 2.
void Define(const std::vector<std::string>& namesInOrder) {
  LayerNames() = namesInOrder;
  if (std::find(namesInOrder.begin(), namesInOrder.end(), "Default") == namesInOrder.end())
    LayerNames().insert(LayerNames().begin(), "Default");
}
int IndexOf(const std::string& name) {
  const auto& names = LayerNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  // An unknown name falls back to the rank of \"Default\", which need not be 0 when Define was
  // given it further on.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == "Default") return static_cast<int>(i);
  return 0;
}
}  // namespace SortingLayers

// ---- sprite renderers and masks ----

Rect SpriteRenderer::bounds() const {
  Transform* t = transform();
  if (!sprite || !t) return {};
  Rect local = LocalRect(*sprite, size);
  // Flipping mirrors about the pivot, as in MakePatches, so the box moves to the other side when
  // the pivot is off centre.
  if (flipX) local.x = -local.xMax();
  if (flipY) local.y = -local.yMax();
  Affine m = t->WorldMatrix();
  Vec2 c[4] = {Apply(m, local.x, local.y), Apply(m, local.xMax(), local.y),
               Apply(m, local.xMax(), local.yMax()), Apply(m, local.x, local.yMax())};
  // A turned sprite gets the upright box around its four corners, which is larger than the sprite
  // itself.
  return BoundingRect(c);
}

namespace {
// Two spellings are accepted; the shorter is read last and wins if both are present.
void ReadLayer(const Json& f, TemplateReader& reader, std::string& out) {
  reader.Read(f, "sortingLayerName", out);
  reader.Read(f, "sortingLayer", out);
}
void ReadOrder(const Json& f, TemplateReader& reader, int& out) {
  reader.Read(f, "sortingOrder", out);
  reader.Read(f, "order", out);
}
}  // namespace

void SpriteRenderer::Deserialize(const Json& f, TemplateReader& reader) {
  Component::Deserialize(f, reader);
  reader.Read(f, "sprite", sprite);
  reader.Read(f, "color", color);
  reader.Read(f, "flipX", flipX);
  reader.Read(f, "flipY", flipY);
  ReadLayer(f, reader, sortingLayerName);
  ReadOrder(f, reader, sortingOrder);
  reader.Read(f, "maskGroup", maskGroup);
  reader.Read(f, "size", size);
  std::string mask;
  // An unrecognised word is reported and the current interaction is kept.
  if (reader.Read(f, "maskInteraction", mask) && !mask.empty()) {
    if (mask == "None")
      maskInteraction = MaskInteraction::None;
    else if (mask == "VisibleInsideMask")
      maskInteraction = MaskInteraction::VisibleInsideMask;
    else if (mask == "VisibleOutsideMask")
      maskInteraction = MaskInteraction::VisibleOutsideMask;
    else
      reader.Fail("maskInteraction must be None, VisibleInsideMask or VisibleOutsideMask, not " + mask);
  }
}

void RectMask::Deserialize(const Json& f, TemplateReader& reader) {
  Component::Deserialize(f, reader);
  reader.Read(f, "size", size);
  reader.Read(f, "offset", offset);
  reader.Read(f, "maskGroup", maskGroup);
  ReadLayer(f, reader, sortingLayerName);
  reader.Read(f, "backSortingOrder", backSortingOrder);
  reader.Read(f, "frontSortingOrder", frontSortingOrder);
}

// ---- the camera ----

namespace {
// Holds plain pointers, kept right by OnEnable and OnDisable: a camera must leave the list before
// it goes away.
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() {
  auto& cameras = EnabledCameras();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

// Among usable cameras tagged \"MainCamera\" the lowest depth wins, and the one enabled earlier
// wins a tie. Without a tagged one, the first usable camera serves; nullptr means there is none.
Camera* Camera::main() {
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  for (Camera* c : EnabledCameras()) {
    if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
    if (!any) any = c;
    if (c->gameObject()->tag == "MainCamera" && (!tagged || c->depth < tagged->depth)) tagged = c;
  }
  return tagged ? tagged : any;
}

float Camera::aspect() const {
  Vec2 s = Engine::ScreenSize();
  return s.y > 0 ? s.x / s.y : 1.f;
}

// orthographicSize is half the visible height: at 5 on a 1920 by 1080 screen the view is 10 high
// and about 17.8 wide.
Vec2 Camera::ViewSize() const { return {2 * orthographicSize * aspect(), 2 * orthographicSize}; }

Transform::Affine Camera::WorldToScreenMatrix() const { return WorldToScreenMatrix(Engine::ScreenSize()); }

Transform::Affine Camera::WorldToScreenMatrix(Vec2 screen) const {
  // The size can be set directly after loading, so the floor keeps the division below finite.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  // With size 5 and a screen 1080 high this is 108.
  float k = screen.y / (2 * size);  // pixels per world unit
  Transform* t = transform();
  Vec3 pos = t ? t->position() : Vec3{};
  float rot = t ? t->rotation() * Mathf::Deg2Rad : 0.f;
  // The world turns against the camera, hence the negated angle.
  float cs = std::cos(-rot), sn = std::sin(-rot);
  // screen = centre + k * R(-rotation) * (world - position)
  Affine m;
  m.a = k * cs;
  m.b = k * sn;
  m.c = -k * sn;
  m.d = k * cs;
  // Chosen so that the camera's own position lands in the middle of the screen.
  m.tx = screen.x * 0.5f - (m.a * pos.x + m.c * pos.y);
  m.ty = screen.y * 0.5f - (m.b * pos.x + m.d * pos.y);
  return m;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screenPixels) const {
  Affine inv;
  // A screen of zero height makes the scale zero and the matrix cannot be inverted; the answer is
  // then the default point.
  if (!Invert(WorldToScreenMatrix(), inv)) return {};
  Vec2 w = Apply(inv, screenPixels.x, screenPixels.y);
  return {w.x, w.y, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const { return Apply(WorldToScreenMatrix(), world.x, world.y); }

// Viewport coordinates run from 0 to 1 across the screen; a screen side of zero gives 0 and avoids
// a division by it.
Vec2 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec2 s = Engine::ScreenSize();
  Vec2 p = WorldToScreenPoint(world);
  return {s.x > 0 ? p.x / s.x : 0.f, s.y > 0 ? p.y / s.y : 0.f};
}

Vec3 Camera::ViewportToWorldPoint(Vec2 viewport) const {
  Vec2 s = Engine::ScreenSize();
  return ScreenToWorldPoint({viewport.x * s.x, viewport.y * s.y});
}

void Camera::Deserialize(const Json& f, TemplateReader& reader) {
  Component::Deserialize(f, reader);
  reader.Read(f, "orthographicSize", orthographicSize);
  reader.Read(f, "backgroundColor", backgroundColor);
  reader.Read(f, "depth", depth);
  reader.Read(f, "clearColor", clearColor);
  // A bad size is reported and replaced, so loading goes on with a camera that can be used.
  if (orthographicSize <= 0) {
    reader.Fail("orthographicSize must be positive");
    orthographicSize = 5;
  }
}

// ---- the frame ----

namespace detail {
// particles.cpp: draws an emitter's particles.
int DrawParticles(Renderer& renderer, const ParticleEmitter& emitter, const Transform::Affine& worldToScreen);
}  // namespace detail

namespace RenderSystem {

namespace {
std::vector<Collector>& Collectors() {
  static std::vector<Collector> collectors;
  return collectors;
}

enum class Kind { Sprite, Particles, External };
// One entry to sort, whatever its source. object is a borrowed pointer that kind tells how to
// cast; for External it is null and the index is used in its place.
struct Item {
  int layer, order;
  float depth;
  uint64_t sequence;
  Kind kind;
  const void* object;
  size_t external;  // index into the collected world items
};

// Layer, then order, then depth, then sequence. Exact comparisons keep this a consistent ordering
// for the sort; an item that compares later is drawn on top.
bool Before(const Item& x, const Item& y) {
  if (x.layer != y.layer) return x.layer < y.layer;
  if (x.order != y.order) return x.order < y.order;
  if (x.depth != y.depth) return x.depth > y.depth;  // farther (larger z) first
  return x.sequence < y.sequence;
}

// The layer rank and matrix are worked out once a frame, since each masked sprite tests against
// the whole list.
struct MaskInfo {
  const RectMask* mask;
  int layer;
  Affine world;
};

// The region of a renderer's local space it may draw in, or false for "draw nothing".
bool MaskRegion(const SpriteRenderer& r, int layer, const Affine& world, const std::vector<MaskInfo>& masks,
                std::vector<Poly>& region, bool& clipped) {
  clipped = false;
  if (r.maskInteraction == MaskInteraction::None) return true;
  Affine inv;
  // A sprite scaled to nothing has no local space to clip in and nothing to show.
  if (!Invert(world, inv)) return false;
  // Reused between calls to save allocations, and therefore emptied before each use.
  static std::vector<Poly> shapes, parts, next;
  shapes.clear();
  for (const MaskInfo& m : masks) {
    if (m.mask->maskGroup != r.maskGroup || m.layer != layer) continue;
    // Both bounds are inclusive.
    if (r.sortingOrder < m.mask->backSortingOrder || r.sortingOrder > m.mask->frontSortingOrder) continue;
    // The mask's rectangle as the sprite sees it: a rectangle when both turn together (the
    // peel), any parallelogram otherwise.
    Affine toLocal = Mul(inv, m.world);
    Vec2 s = m.mask->size, o = m.mask->offset;
    Poly shape = {Apply(toLocal, o.x - s.x / 2, o.y - s.y / 2), Apply(toLocal, o.x + s.x / 2, o.y - s.y / 2),
                  Apply(toLocal, o.x + s.x / 2, o.y + s.y / 2), Apply(toLocal, o.x - s.x / 2, o.y + s.y / 2)};
    float turn = Cross(shape[1] - shape[0], shape[2] - shape[1]);
    if (std::fabs(turn) < 1e-12f) continue;                  // a mask of no size hides nothing
    if (turn < 0) std::reverse(shape.begin(), shape.end());  // mirrored: keep counter-clockwise
    shapes.push_back(std::move(shape));
  }
  clipped = true;
  region.clear();
  Rect local = LocalRect(*r.sprite, r.size);
  if (r.flipX) local.x = -local.xMax();
  if (r.flipY) local.y = -local.yMax();
  const Poly whole = RectPoly(local);
  if (r.maskInteraction == MaskInteraction::VisibleInsideMask) {
    // The union of the masks over the sprite, as disjoint pieces (overlaps drawn once).
    for (size_t k = 0; k < shapes.size(); ++k) {
      // The part of this mask over the sprite, less each earlier mask: what two masks share
      // belongs to the first alone.
      parts.clear();
      Poly inside = Intersect(whole, shapes[k]);
      if (!inside.empty()) parts.push_back(std::move(inside));
      for (size_t j = 0; j < k && !parts.empty(); ++j) {
        next.clear();
        for (const Poly& p : parts) Subtract(p, shapes[j], next);
        parts.swap(next);
      }
      region.insert(region.end(), parts.begin(), parts.end());
    }
    // With no matching mask the region is empty, so a sprite visible only inside masks is not
    // drawn.
    return !region.empty();
  }
  // Outside: the sprite's whole rectangle less every mask.
  if (shapes.empty()) {
    // No mask applies, so the sprite takes the plain path without clipping.
    clipped = false;
    return true;
  }
  // Starts from one whole rectangle; each mask may split each remaining piece into several.
  region.assign(1, whole);
  for (const Poly& m : shapes) {
    next.clear();
    for (const Poly& p : region) Subtract(p, m, next);
    region.swap(next);
  }
  return !region.empty();
}
}  // namespace

// Collectors are only added here, not removed, so whatever a collector captures must outlive the
// drawing.
void AddCollector(Collector collector) { Collectors().push_back(std::move(collector)); }

const FrameStats& LastFrameStats() { return g_stats; }

void DrawSprite(Renderer& renderer, const Sprite& sprite, const Transform::Affine& toScreen, eng::Color color,
                bool flipX, bool flipY, Vec2 sizeOverride, const Rect* clip) {
  if (!clip) {
    DrawSpriteRegion(renderer, sprite, toScreen, color, flipX, flipY, sizeOverride, nullptr);
    return;
  }
  // The clip is in the sprite's local units, not in pixels, so it turns and scales with the
  // sprite.
  std::vector<Poly> region{RectPoly(*clip)};
  DrawSpriteRegion(renderer, sprite, toScreen, color, flipX, flipY, sizeOverride, &region);
}

namespace {
// Draws the frame's items in order onto `renderer` (a FrameList: RenderFrame passes them on).
void DrawItems(Renderer& renderer) {
  Vec2 screen = renderer.OutputSize();
  static std::vector<GameObject*> objects;
  static std::vector<Item> items;
  static std::vector<MaskInfo> masks;
  static std::vector<DrawItem> worldItems, overlayItems;
  // The lists are static to keep their memory between frames; last frame's entries must go first.
  objects.clear();
  items.clear();
  masks.clear();
  worldItems.clear();
  overlayItems.clear();

  detail::CollectObjects(objects, false);
  Camera* camera = Camera::main();
  uint64_t sequence = 0;
  for (GameObject* o : objects) {
    for (const auto& component : o->Components()) {
      Component* c = component.get();
      if (c->IsDestroyed() || !c->enabled()) continue;
      if (auto* r = dynamic_cast<SpriteRenderer*>(c)) {
        // Skipped before it can take a place in the sort: a renderer with no sprite would be
        // dereferenced later on.
        if (!r->sprite || r->color.a <= 0) continue;
        items.push_back({SortingLayers::IndexOf(r->sortingLayerName), r->sortingOrder,
                         r->transform()->position().z, sequence++, Kind::Sprite, r, 0});
      } else if (auto* p = dynamic_cast<ParticleEmitter*>(c)) {
        if (p->Particles().empty()) continue;
        items.push_back({SortingLayers::IndexOf(p->sortingLayerName), p->sortingOrder,
                         p->transform()->position().z, sequence++, Kind::Particles, p, 0});
      } else if (auto* m = dynamic_cast<RectMask*>(c)) {
        // Masks are gathered in full before any sprite is drawn, so a mask also works on sprites
        // that come before it in the object list.
        masks.push_back({m, SortingLayers::IndexOf(m->sortingLayerName), m->transform()->WorldMatrix()});
      }
    }
  }

  renderer.SetClip(nullptr);
  if (!camera || camera->clearColor) renderer.Clear(camera ? camera->backgroundColor : eng::Color::Black());
  // Without a camera the world has nowhere to go; canvases still draw.
  if (!camera) items.clear();
  Affine worldToScreen = camera ? camera->WorldToScreenMatrix(screen) : Affine{};

  for (auto& collect : Collectors()) collect(worldItems, overlayItems);
  for (size_t i = 0; i < worldItems.size(); ++i) {
    const DrawItem& d = worldItems[i];
    // Stores an index, not a pointer, into worldItems. Sequence numbers come from the collector
    // and settle ties against components of equal layer, order and depth.
    items.push_back({d.sortingLayer, d.sortingOrder, d.depth, d.sequence, Kind::External, nullptr, i});
  }
  std::stable_sort(items.begin(), items.end(), Before);

  static std::vector<Poly> region;
  for (const Item& item : items) {
    switch (item.kind) {
      case Kind::Sprite: {
        auto* r = static_cast<const SpriteRenderer*>(item.object);
        Affine world = r->transform()->WorldMatrix();
        bool clipped = false;
        // A sprite fully masked away leaves here and is not counted in the statistics.
        if (!MaskRegion(*r, item.layer, world, masks, region, clipped)) break;
        DrawSpriteRegion(renderer, *r->sprite, Mul(worldToScreen, world), r->color, r->flipX, r->flipY,
                         r->size, clipped ? &region : nullptr);
        ++g_stats.sprites;
        break;
      }
      case Kind::Particles: {
        auto* p = static_cast<const ParticleEmitter*>(item.object);
        g_stats.drawCalls += detail::DrawParticles(renderer, *p, worldToScreen);
        g_stats.particles += static_cast<int>(p->Particles().size());
        break;
      }
      case Kind::External:
        if (worldItems[item.external].draw) worldItems[item.external].draw(renderer);
        // A collector's item may leave a clip behind, which would cut whatever is drawn next.
        renderer.SetClip(nullptr);
        ++g_stats.collectorItems;
        break;
    }
  }

  // Overlays follow the same ordering as Before but are sorted by themselves, so they stay above
  // the world whatever their layer.
  std::stable_sort(overlayItems.begin(), overlayItems.end(), [](const DrawItem& x, const DrawItem& y) {
    if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
    if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
    if (x.depth != y.depth) return x.depth > y.depth;
    return x.sequence < y.sequence;
  });
  for (const DrawItem& d : overlayItems) {
    if (d.draw) d.draw(renderer);
    renderer.SetClip(nullptr);
    ++g_stats.collectorItems;
  }
}


// The frame being recorded and the one last shown; they are swapped, not copied, after drawing.
struct Shown {
  detail::FrameList drawing, last;
  const Renderer* target = nullptr;  // the renderer that holds `last`, if any
};
Shown& Frames() {
  static Shown frames;
  return frames;
}
}  // namespace

// Records the frame first and then passes it on in one go, whether or not it differs from the
// last.
void RenderFrame(Renderer& renderer) {
  auto& f = Frames();
  g_stats = {};
  f.drawing.Begin(renderer);
  DrawItems(f.drawing);
  g_stats.backendCalls = f.drawing.DrawOnto(renderer);
  g_stats.drawn = true;
  std::swap(f.drawing, f.last);
  f.target = &renderer;
}

// The frame is gathered and recorded in full, collectors included, even when it turns out
// unchanged; only the work on the real renderer is saved.
bool RenderFrameIfChanged(Renderer& renderer) {
  auto& f = Frames();
  g_stats = {};
  f.drawing.Begin(renderer);
  DrawItems(f.drawing);
  // An equal frame can be skipped only if this same renderer received the last one. On this path
  // nothing is swapped, so `last` still describes what is shown.
  if (f.target == &renderer && f.drawing.SameAs(f.last)) return false;
  g_stats.backendCalls = f.drawing.DrawOnto(renderer);
  g_stats.drawn = true;
  std::swap(f.drawing, f.last);
  f.target = &renderer;
  return true;
}

// For when the renderer no longer holds the picture: the next RenderFrameIfChanged then draws even
// if the frame is the same.
void ForgetShownFrame() { Frames().target = nullptr; }

}  // namespace RenderSystem
}  // namespace eng
