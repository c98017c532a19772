// Helpers shared by the drawing code: affine maths, convex-polygon clipping, sprite drawing
// and the frame's counters.
#pragma once
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/render_system.h"
#include "platform/renderer.h"
#include "platform/sprite.h"

namespace eng {

class ParticleEmitter;
class TemplateReader;

namespace detail {

using Affine = Transform::Affine;

// Our own small matrix helpers: the frame code should not depend on anything but the values.
inline Affine Mul(const Affine& m, const Affine& o) {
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

inline bool Invert(const Affine& m, Affine& out) {
  float det = m.a * m.d - m.b * m.c;
  if (std::fabs(det) < 1e-12f) return false;
  float inv = 1.f / det;
  out.a = m.d * inv;
  out.b = -m.b * inv;
  out.c = -m.c * inv;
  out.d = m.a * inv;
  out.tx = -(out.a * m.tx + out.c * m.ty);
  out.ty = -(out.b * m.tx + out.d * m.ty);
  out.tz = -m.tz;
  return true;
}

inline Vec2 Apply(const Affine& m, float x, float y) {
  return {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty};
}

// Mask regions are convex polygons in the sprite's local units, so a mask cuts exactly even
// when it is turned against the sprite. (Upright ones stay rectangles and blit fast.)
using Poly = std::vector<Vec2>;

inline Poly RectPoly(const Rect& r) {
  return {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
}

inline float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// poly within a convex, counter-clockwise mask.
Poly Intersect(const Poly& poly, const Poly& mask);
// poly less a convex, counter-clockwise mask, as convex pieces: the part beyond each mask edge
// of what lies within the edges before it.
void Subtract(const Poly& poly, const Poly& mask, std::vector<Poly>& out);

// The sprite's local rectangle, or one of the override's size around its pivot.
Rect LocalRect(const Sprite& sprite, Vec2 sizeOverride);

// Draws a sprite, limited to a region (disjoint convex polygons in local units) when one is given.
void DrawSpriteRegion(Renderer& renderer, const Sprite& sprite, const Affine& toScreen, eng::Color color,
                      bool flipX, bool flipY, Vec2 sizeOverride, const std::vector<Poly>* region);

// What the frame drew so far; render_system.cpp resets it each frame.
extern RenderSystem::FrameStats g_stats;

// particle_emitter.cpp: draws an emitter's particles of the world. Answers the number of calls.
int DrawParticles(Renderer& renderer, const ParticleEmitter& emitter, const Transform::Affine& worldToScreen);
// The same for an emitter inside a canvas: positions, sizes and spin in the emitter's own space,
// the whole quad through `localToScreen`, every colour multiplied by `tint`.
int DrawParticlesLocal(Renderer& renderer, const ParticleEmitter& emitter,
                       const Transform::Affine& localToScreen, eng::Color tint);

// A renderer's or a mask's sorting layer and order fields, by either of their names.
void ReadLayer(const nlohmann::json& f, TemplateReader& reader, std::string& out);
void ReadOrder(const nlohmann::json& f, TemplateReader& reader, int& out);

}  // namespace detail
}  // namespace eng
