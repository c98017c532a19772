/*
 * Walks the picture top to bottom with a rolling window of three flag rows, which tell whether a
 * clear pixel has a visible neighbour. Only flagged clear pixels pay for the full scan that
 * averages their neighbours' colours. The surface stays locked throughout.
 */
#include "platform/edge_bleed.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

size_t BleedIntoClearPixels(SDL_Surface* s) {
  // The lock is tried last, so no early return leaves the surface locked.
  if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_LockSurface(s) != 0) return 0;
  const int w = s->w, h = s->h;
  // The pitch is in bytes and may include row padding, so rows are stepped by it, not by w.
  const size_t stride = static_cast<size_t>(s->pitch) / 4;
  auto* px = static_cast<uint32_t*>(s->pixels);
  const uint32_t alphaMask = s->format->Amask;
  size_t changed = 0;
  // Per row, whether any of the three texels around x is visible: the many clear texels far
  // from an edge are passed over with three reads.
  std::vector<uint8_t> rows[3];
  auto fill = [&](std::vector<uint8_t>& near, int y) {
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
      // A set flag means at least one visible neighbour, so n is never 0 in the division below.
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
      // Red values 10, 20 and 25 give 55 / 3 = 18.
      const uint8_t colour[3] = {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n),
                                 static_cast<uint8_t>(b / n)};
      if (p[0] == colour[0] && p[1] == colour[1] && p[2] == colour[2]) continue;
      p[0] = colour[0];
      p[1] = colour[1];
      p[2] = colour[2];
      ++changed;
    }
    // The two swaps move the window down a row; the oldest buffer ends up in rows[2], where the
    // next fill overwrites it.
    std::swap(rows[0], rows[1]);
    std::swap(rows[1], rows[2]);
  }
  SDL_UnlockSurface(s);
  return changed;
}

}  // namespace eng
