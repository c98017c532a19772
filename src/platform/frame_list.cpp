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

int FrameList::DrawOnto(Renderer& target) {
  // Where drawing starts: the last clear, or the last opaque full-screen draw made without a
  // clip. What comes before is covered.
  size_t start = 0;
  Rect clip;
  for (size_t i = 0; i < commands.size(); ++i) {
    const Command& c = commands[i];
    if (c.op == Op::Clear) start = i;
    if (c.op == Op::Clip) clip = c.clip;
    if (c.op == Op::Geometry && clip.w <= 0 && CoversScreen(c)) start = i;
  }

  batches.clear();
  clip = {};
  bool cleared = false;
  eng::Color clearColor;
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
    if (!joined) batches.push_back({c.texture, clip, bounds, {static_cast<int>(i)}});
  }

  target.SetClip(nullptr);
  if (cleared) target.Clear(clearColor);
  Rect current;
  int calls = 0;
  for (const Batch& b : batches) {
    if (!(b.clip == current)) {
      target.SetClip(b.clip.w > 0 ? &b.clip : nullptr);
      current = b.clip;
    }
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
    target.DrawGeometry(b.texture, outVertices.data(), static_cast<int>(outVertices.size()),
                        outIndices.data(), static_cast<int>(outIndices.size()));
    ++calls;
  }
  if (current.w > 0) target.SetClip(nullptr);
  return calls;
}

}  // namespace eng::detail
