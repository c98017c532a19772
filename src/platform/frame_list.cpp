#include "platform/frame_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng::detail {

namespace {
// What the back ends make of an alpha: a byte.
bool NoAlpha(float a) { return a * 255.f < 0.5f; }
bool FullAlpha(float a) { return a * 255.f >= 254.5f; }

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

Rect Union(const Rect& a, const Rect& b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  float x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
  return {x0, y0, x1 - x0, y1 - y0};
}

// How far back a draw may move to join an earlier call with its texture: past calls it does
// not overlap, so the pixels come out the same.
constexpr int kBatchLookBack = 8;
}  // namespace

bool FrameList::Command::operator==(const Command& o) const {
  if (op != o.op) return false;
  switch (op) {
    case Op::Clear: return color == o.color;
    case Op::Clip: return clip == o.clip;
    case Op::Geometry:
      return textureSerial == o.textureSerial && textureRevision == o.textureRevision &&
             firstVertex == o.firstVertex && vertexCount == o.vertexCount && firstIndex == o.firstIndex &&
             indexCount == o.indexCount;
  }
  return false;
}

void FrameList::Begin(const Renderer& target) {
  size = target.OutputSize();
  commands.clear();
  vertices.clear();
  indices.clear();
}

void FrameList::Clear(eng::Color color) {
  Command c;
  c.op = Op::Clear;
  c.color = color;
  commands.push_back(c);
}

void FrameList::SetClip(const Rect* clip) {
  Command c;
  c.op = Op::Clip;
  if (clip && clip->w > 0 && clip->h > 0) c.clip = *clip;
  commands.push_back(c);
}

void FrameList::DrawGeometry(Texture* texture, const Vertex* v, int vertexCount, const int* idx,
                             int indexCount) {
  if (!v || vertexCount <= 0) return;
  // Whole triangles only, and indices the back end would take: it refuses a call with one out
  // of range, so such a call draws nothing here either.
  int count = (idx ? indexCount : vertexCount) / 3 * 3;
  if (count <= 0) return;
  if (idx)
    for (int i = 0; i < count; ++i)
      if (idx[i] < 0 || idx[i] >= vertexCount) return;
  Command c;
  c.op = Op::Geometry;
  c.texture = texture;
  if (texture) {
    c.textureSerial = texture->serial;
    c.textureRevision = texture->revision;
  }
  c.firstVertex = static_cast<int>(vertices.size());
  c.vertexCount = vertexCount;
  c.firstIndex = static_cast<int>(indices.size());
  c.indexCount = count;
  vertices.insert(vertices.end(), v, v + vertexCount);
  if (idx)
    indices.insert(indices.end(), idx, idx + count);
  else
    for (int i = 0; i < count; ++i) indices.push_back(i);
  commands.push_back(c);
}

bool FrameList::SameAs(const FrameList& o) const {
  return size == o.size && commands == o.commands && indices == o.indices &&
         vertices.size() == o.vertices.size() &&
         (vertices.empty() ||
          std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(Vertex)) == 0);
}

bool FrameList::Invisible(const Command& c) const {
  for (int i = 0; i < c.vertexCount; ++i)
    if (!NoAlpha(vertices[static_cast<size_t>(c.firstVertex + i)].color.a)) return false;
  return true;
}

Rect FrameList::Bounds(const Command& c) const {
  const Vertex* v = vertices.data() + c.firstVertex;
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 1; i < c.vertexCount; ++i) {
    x0 = std::min(x0, v[i].position.x);
    x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y);
    y1 = std::max(y1, v[i].position.y);
  }
  // A pixel of margin: filtering and the rasteriser's rounding stay inside it.
  return {x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2};
}

// Two opaque triangles that make one upright rectangle over the whole screen: nothing drawn
// before them shows.
bool FrameList::CoversScreen(const Command& c) const {
  if (c.indexCount != 6) return false;
  if (c.texture && !c.texture->IsOpaque()) return false;
  const Vertex* v = vertices.data() + c.firstVertex;
  const int* idx = indices.data() + c.firstIndex;
  for (int i = 0; i < c.vertexCount; ++i)
    if (!FullAlpha(v[i].color.a)) return false;
  float x0 = v[idx[0]].position.x, x1 = x0, y0 = v[idx[0]].position.y, y1 = y0;
  for (int i = 1; i < 6; ++i) {
    x0 = std::min(x0, v[idx[i]].position.x);
    x1 = std::max(x1, v[idx[i]].position.x);
    y0 = std::min(y0, v[idx[i]].position.y);
    y1 = std::max(y1, v[idx[i]].position.y);
  }
  if (x0 > 0 || y0 > 0 || x1 < size.x || y1 < size.y) return false;
  // Every corner on the rectangle's corners, and the two triangles' areas adding up to it
  // without overlapping (each is half).
  for (int i = 0; i < 6; ++i) {
    Vec2 p = v[idx[i]].position;
    if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
  }
  const double whole = static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0);
  for (int t = 0; t < 2; ++t) {
    Vec2 a = v[idx[t * 3]].position, b = v[idx[t * 3 + 1]].position, d = v[idx[t * 3 + 2]].position;
    double area = std::fabs(static_cast<double>(b.x - a.x) * (d.y - a.y) -
                            static_cast<double>(b.y - a.y) * (d.x - a.x)) /
                  2;
    if (std::fabs(area - whole / 2) > whole * 1e-6) return false;
  }
  // The second triangle must be the other half: it holds the corner the first one lacks.
  auto has = [&](int t, Vec2 p) {
    for (int k = 0; k < 3; ++k)
      if (v[idx[t * 3 + k]].position == p) return true;
    return false;
  };
  for (Vec2 corner : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}})
    if (!has(0, corner) && !has(1, corner)) return false;
  return true;
}

namespace {
using Box = FrameList::Box;
Box Inter(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
Box Join(const Box& a, const Box& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
bool Inside(const Box& a, const Box& b) {
  return a.x0 >= b.x0 && a.y0 >= b.y0 && a.x1 <= b.x1 && a.y1 <= b.y1;
}
// The whole pixels a rectangle touches, as the back ends cut a clip.
Box PixelsOf(const Rect& r) {
  return {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
          static_cast<int>(std::ceil(r.xMax())), static_cast<int>(std::ceil(r.yMax()))};
}
Rect RectOf(const Box& b) {
  return {static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1 - b.x0),
          static_cast<float>(b.y1 - b.y0)};
}

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}
uint64_t MixBytes(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (; n >= 8; n -= 8, p += 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    h = Mix(h, v);
  }
  uint64_t tail = 0;
  std::memcpy(&tail, p, n);
  return Mix(h, tail);
}
}  // namespace

uint64_t FrameList::Hash(const Command& c, const Rect& clip) const {
  uint64_t h = MixBytes(0, &clip, sizeof(Rect));
  h = Mix(Mix(Mix(h, c.textureSerial), c.textureRevision), static_cast<uint64_t>(c.indexCount));
  h = MixBytes(h, vertices.data() + c.firstVertex, static_cast<size_t>(c.vertexCount) * sizeof(Vertex));
  return MixBytes(h, indices.data() + c.firstIndex, static_cast<size_t>(c.indexCount) * sizeof(int));
}

// The same picture, geometry and clip: drawn again over the same pixels, the same result.
bool FrameList::SameDraw(const Drawn& d, const FrameList& other, const Drawn& o) const {
  const Command& c = commands[static_cast<size_t>(d.command)];
  const Command& e = other.commands[static_cast<size_t>(o.command)];
  return d.hash == o.hash && d.clip == o.clip && c.textureSerial == e.textureSerial &&
         c.textureRevision == e.textureRevision && c.vertexCount == e.vertexCount &&
         c.indexCount == e.indexCount &&
         std::memcmp(vertices.data() + c.firstVertex, other.vertices.data() + e.firstVertex,
                     static_cast<size_t>(c.vertexCount) * sizeof(Vertex)) == 0 &&
         std::equal(indices.begin() + c.firstIndex, indices.begin() + c.firstIndex + c.indexCount,
                    other.indices.begin() + e.firstIndex);
}

FrameList::Box FrameList::ShownBox(const Rect& bounds, const Rect& clip) const {
  const Box screen{0, 0, static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y))};
  Box b = Inter(PixelsOf(bounds), screen);
  return clip.w > 0 ? Inter(b, PixelsOf(clip)) : b;
}

// Where this frame differs from the shown one. Draws found in both, in the same order, give the
// same pixels wherever none of the others reach (batching keeps the order of draws that
// overlap); the others (new, changed or gone) are the damage.
FrameList::Box FrameList::Damage(const FrameList& shown) const {
  std::vector<std::pair<uint64_t, int>> old;
  old.reserve(shown.drawn.size());
  for (size_t j = 0; j < shown.drawn.size(); ++j) old.push_back({shown.drawn[j].hash, static_cast<int>(j)});
  std::sort(old.begin(), old.end());
  std::vector<char> matched(shown.drawn.size(), 0);
  Box damage;
  int last = -1;
  for (const Drawn& d : drawn) {
    bool found = false;
    for (auto it = std::lower_bound(old.begin(), old.end(), std::make_pair(d.hash, last + 1));
         it != old.end() && it->first == d.hash; ++it) {
      if (SameDraw(d, shown, shown.drawn[static_cast<size_t>(it->second)])) {
        last = it->second;
        matched[static_cast<size_t>(last)] = 1;
        found = true;
        break;
      }
    }
    if (!found) damage = Join(damage, d.shown);
  }
  for (size_t j = 0; j < shown.drawn.size(); ++j)
    if (!matched[j]) damage = Join(damage, shown.drawn[j].shown);
  return damage;
}

void FrameList::Assemble(const Batch& b) {
  outVertices.clear();
  outIndices.clear();
  for (int ci : b.commands) {
    const Command& c = commands[static_cast<size_t>(ci)];
    int base = static_cast<int>(outVertices.size());
    outVertices.insert(outVertices.end(), vertices.begin() + c.firstVertex,
                       vertices.begin() + c.firstVertex + c.vertexCount);
    for (int k = 0; k < c.indexCount; ++k)
      outIndices.push_back(base + indices[static_cast<size_t>(c.firstIndex + k)]);
  }
}

int FrameList::DrawOnto(Renderer& target, const FrameList* shown) {
  // Where drawing starts: the last clear, or the last opaque full-screen draw made without a
  // clip. What comes before is covered.
  size_t start = 0;
  bool covered = false;
  Rect clip;
  for (size_t i = 0; i < commands.size(); ++i) {
    const Command& c = commands[i];
    if (c.op == Op::Clear) {
      start = i;
      covered = false;
    }
    if (c.op == Op::Clip) clip = c.clip;
    if (c.op == Op::Geometry && clip.w <= 0 && CoversScreen(c)) {
      start = i;
      covered = true;
    }
  }

  batches.clear();
  drawn.clear();
  clip = {};
  cleared = false;
  clearColor = {};
  for (size_t i = 0; i < commands.size(); ++i) {
    const Command& c = commands[i];
    if (c.op == Op::Clip) {
      clip = c.clip;
      continue;
    }
    if (i < start) continue;
    if (c.op == Op::Clear) {
      cleared = true;
      clearColor = c.color;
      continue;
    }
    // Nothing of it would land on the screen (or inside the clip).
    Rect bounds = Bounds(c);
    if (Invisible(c) || !Overlap(bounds, {0, 0, size.x, size.y}) || (clip.w > 0 && !Overlap(bounds, clip)))
      continue;
    bool joined = false;
    for (int k = static_cast<int>(batches.size()) - 1, seen = 0; k >= 0 && seen < kBatchLookBack;
         --k, ++seen) {
      Batch& b = batches[static_cast<size_t>(k)];
      if (b.texture == c.texture && b.clip == clip) {
        b.commands.push_back(static_cast<int>(i));
        b.bounds = Union(b.bounds, bounds);
        joined = true;
        break;
      }
      if (Overlap(b.bounds, bounds)) break;
    }
    if (!joined) batches.push_back({c.texture, clip, bounds, {static_cast<int>(i)}, {}, -1});
    drawn.push_back({static_cast<int>(i), clip, Hash(c, clip), ShownBox(bounds, clip)});
  }
  based = cleared || covered;

  const Box screen{0, 0, static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y))};
  for (Batch& b : batches) b.shown = ShownBox(b.bounds, b.clip);

  // Redraw only what changed when the target still holds the shown frame and both frames start
  // on the same ground (a clear of one colour, or a picture over the whole screen).
  Box damage = screen;
  bool partial = shown && target.KeepsPixels() && based && shown->based && shown->size == size &&
                 cleared == shown->cleared && (!cleared || clearColor == shown->clearColor);
  if (partial) {
    damage = Inter(Damage(*shown), screen);
    // Cutting through what the target cannot draw exactly under a clip would change its pixels:
    // the damage takes in the whole of such a draw (and then what that touches).
    for (bool grew = !damage.Empty(); grew;) {
      grew = false;
      for (Batch& b : batches) {
        if (Inter(b.shown, damage).Empty() || Inside(b.shown, damage)) continue;
        if (b.exact < 0) {
          Assemble(b);
          b.exact = target.ClipExact(b.texture, outVertices.data(), static_cast<int>(outVertices.size()),
                                     outIndices.data(), static_cast<int>(outIndices.size()))
                        ? 1
                        : 0;
        }
        if (!b.exact) {
          damage = Join(damage, b.shown);
          grew = true;
        }
      }
    }
    // Most of the screen: drawing it all costs no more, and needs no clip.
    if (damage.Area() * 10 >= screen.Area() * 7) partial = false;
  }
  if (!partial) damage = screen;
  redrawn = damage.Area();
  if (damage.Empty()) {
    target.EndFrame();
    return 0;
  }

  target.SetClip(nullptr);
  if (cleared) {
    if (partial)
      target.ClearRect(clearColor, RectOf(damage));
    else
      target.Clear(clearColor);
  }
  Rect current;
  int calls = 0;
  for (const Batch& b : batches) {
    Rect want = b.clip;
    if (partial) {
      Box cut = Inter(b.shown, damage);
      if (cut.Empty()) continue;
      want = RectOf(b.clip.w > 0 ? Inter(PixelsOf(b.clip), damage) : damage);
    }
    if (!(want == current)) {
      target.SetClip(want.w > 0 ? &want : nullptr);
      current = want;
    }
    Assemble(b);
    target.DrawGeometry(b.texture, outVertices.data(), static_cast<int>(outVertices.size()),
                        outIndices.data(), static_cast<int>(outIndices.size()));
    ++calls;
  }
  if (current.w > 0) target.SetClip(nullptr);
  target.EndFrame();
  return calls;
}

}  // namespace eng::detail
