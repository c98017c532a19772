// Convex-polygon clipping for masks that turn against the sprites they cut.
#include <cmath>

#include "platform/render_internal.h"

namespace eng {
namespace detail {

namespace {
// Keeps the part of a convex polygon left of p->q (or right, when keepLeft is false).
void ClipHalf(const Poly& in, Vec2 p, Vec2 q, bool keepLeft, Poly& out) {
  out.clear();
  const size_t n = in.size();
  if (n < 3) return;
  Vec2 dir = q - p;
  auto side = [&](Vec2 x) {
    float s = Cross(dir, x - p);
    return keepLeft ? s : -s;
  };
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = in[i], b = in[(i + 1) % n];
    float sa = side(a), sb = side(b);
    if (sa >= 0) out.push_back(a);
    if ((sa >= 0) != (sb >= 0)) out.push_back(a + (b - a) * (sa / (sa - sb)));
  }
  // Drop repeated corners and slivers.
  Poly clean;
  for (const Vec2& v : out)
    if (clean.empty() || std::fabs(v.x - clean.back().x) > 1e-6f || std::fabs(v.y - clean.back().y) > 1e-6f)
      clean.push_back(v);
  while (clean.size() > 1 && std::fabs(clean.front().x - clean.back().x) <= 1e-6f &&
         std::fabs(clean.front().y - clean.back().y) <= 1e-6f)
    clean.pop_back();
  float area = 0;
  for (size_t i = 0; i < clean.size(); ++i) area += Cross(clean[i], clean[(i + 1) % clean.size()]);
  if (clean.size() < 3 || std::fabs(area) < 1e-9f) clean.clear();
  out.swap(clean);
}
}  // namespace

// poly within a convex, counter-clockwise mask.
Poly Intersect(const Poly& poly, const Poly& mask) {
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
  Poly remaining = poly, piece, next;
  for (size_t k = 0; k < mask.size() && !remaining.empty(); ++k) {
    Vec2 p = mask[k], q = mask[(k + 1) % mask.size()];
    ClipHalf(remaining, p, q, false, piece);
    if (!piece.empty()) out.push_back(piece);
    ClipHalf(remaining, p, q, true, next);
    remaining.swap(next);
  }
}

}  // namespace detail
}  // namespace eng
