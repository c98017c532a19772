// Sprites cut into patches (nine-slicing when sized with a border), clipped to their region and
// batched into triangles.
#include <algorithm>

#include "platform/render_internal.h"

namespace eng {
namespace detail {

namespace {
// A piece of a sprite: a rectangle in the sprite's local units and the texture coordinates at
// its corners (u0 at x0, v0 at y0; v runs down the picture, so v0 > v1 unless flipped).
struct Patch {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};
}  // namespace

Rect LocalRect(const Sprite& sprite, Vec2 sizeOverride) {
  if (sizeOverride.x > 0 && sizeOverride.y > 0)
    return {-sprite.pivot.x * sizeOverride.x, -sprite.pivot.y * sizeOverride.y, sizeOverride.x,
            sizeOverride.y};
  return sprite.LocalBounds();
}

namespace {
// The sprite cut into patches: one, or nine when it is sliced to a size with a border.
void MakePatches(const Sprite& sprite, Vec2 sizeOverride, bool flipX, bool flipY, std::vector<Patch>& out) {
  out.clear();
  Rect local = LocalRect(sprite, sizeOverride);
  float tw = sprite.texture ? static_cast<float>(sprite.texture->width) : 1.f;
  float th = sprite.texture ? static_cast<float>(sprite.texture->height) : 1.f;
  if (tw <= 0) tw = 1;
  if (th <= 0) th = 1;
  const Rect& px = sprite.rect;
  const float* border = sprite.border;
  bool sliced = sizeOverride.x > 0 && sizeOverride.y > 0 &&
                (border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0);
  if (!sliced) {
    out.push_back({local.x, local.y, local.xMax(), local.yMax(), px.x / tw, (px.y + px.h) / th,
                   (px.x + px.w) / tw, px.y / th});
  } else {
    float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.f;
    float l = border[0] / ppu, b = border[1] / ppu, r = border[2] / ppu, t = border[3] / ppu;
    // Borders wider than the size shrink together, as a panel narrower than its corners does.
    if (l + r > local.w && l + r > 0) {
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
    float us[4] = {px.x / tw, (px.x + border[0]) / tw, (px.x + px.w - border[2]) / tw, (px.x + px.w) / tw};
    float vs[4] = {(px.y + px.h) / th, (px.y + px.h - border[1]) / th, (px.y + border[3]) / th, px.y / th};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (xs[i + 1] - xs[i] <= 1e-6f || ys[j + 1] - ys[j] <= 1e-6f) continue;
        out.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]});
      }
  }
  // Flipping mirrors about the pivot: the local rectangle turns over and so do its coordinates.
  for (Patch& p : out) {
    if (flipX) {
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

struct GeometryBatch {
  std::vector<Renderer::Vertex> vertices;
  std::vector<int> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  void AddQuad(const Affine& toScreen, const Patch& p, eng::Color color) {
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
  bool Flush(Renderer& renderer, Texture* texture) {
    if (vertices.empty()) return false;
    renderer.DrawGeometry(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                          static_cast<int>(indices.size()));
    Clear();
    return true;
  }
};

GeometryBatch& Batch() {
  static GeometryBatch batch;
  return batch;
}
}  // namespace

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
    Poly patchPoly = RectPoly({p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0});
    for (const Poly& piece : *region) {
      Poly cut = Intersect(patchPoly, piece);
      if (!cut.empty()) batch.AddPolygon(toScreen, p, cut, color);
    }
  }
  if (batch.Flush(renderer, sprite.texture.get())) ++g_stats.drawCalls;
}

}  // namespace detail
}  // namespace eng
