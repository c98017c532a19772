// Textures: decoding, RGBA conversion and the edge bleed that keeps scaled stickers clean.
#include "platform/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "platform/log.h"
#include "platform/render_sdl_backend.h"

namespace eng {

namespace {
// Fully clear pixels take the average colour of their visible neighbours (alpha stays 0).
// Filtering blends a sticker's edge with the texels just outside it; left black, as picture
// tools save them, those would put a dark fringe around every scaled sticker.
void BleedIntoClearPixels(SDL_Surface* s) {
  if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_LockSurface(s) != 0) return;
  const int w = s->w, h = s->h;
  const size_t stride = static_cast<size_t>(s->pitch) / 4;
  auto* px = static_cast<uint32_t*>(s->pixels);
  const uint32_t alphaMask = s->format->Amask;
  // Per row, whether any of the three texels around x is visible: the many clear texels far
  // from an edge are passed over with three reads. Only clear texels are written and only
  // visible ones are read, so the picture changes in place.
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
      p[0] = static_cast<uint8_t>(r / n);
      p[1] = static_cast<uint8_t>(g / n);
      p[2] = static_cast<uint8_t>(b / n);
    }
    std::swap(rows[0], rows[1]);
    std::swap(rows[1], rows[2]);
  }
  SDL_UnlockSurface(s);
}
}  // namespace

Texture::Texture() {
  static std::atomic<uint64_t> serials{0};
  serial = ++serials;
}

bool Texture::IsOpaque() {
  if (opaqueRevision == static_cast<int64_t>(revision)) return opaque;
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
  detail::NotifyTextureDestroyed(this);
  if (surface) SDL_FreeSurface(surface);
}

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

std::shared_ptr<Texture> Texture::LoadFile(const std::string& filePath) {
  SDL_Surface* loaded = IMG_Load(filePath.c_str());
  if (!loaded) {
    Log::Error("render: cannot read picture " + filePath + ": " + IMG_GetError());
    return nullptr;
  }
  auto t = FromSurface(loaded, filePath);
  if (!t->surface) return nullptr;
  BleedIntoClearPixels(t->surface);
  t->sourceFile = filePath;
  return t;
}

bool Texture::Reload() {
  if (surface) return true;
  if (sourceFile.empty()) return false;
  auto again = LoadFile(sourceFile);
  if (!again || again->width != width || again->height != height) {
    Log::Error("render: cannot read picture " + sourceFile + " again");
    return false;
  }
  surface = again->surface;
  again->surface = nullptr;
  return true;
}

}  // namespace eng
