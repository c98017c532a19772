// Textures: decoding and RGBA conversion. Pictures are used as they are stored: the asset
// builders bleed sticker edges once (platform/edge_bleed.h), so no load pays for it.
#include "platform/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "platform/log.h"
#include "platform/render_sdl_backend.h"

namespace eng {

// Wraps an RGBA32 SDL surface that the texture owns and frees. LoadFile decodes a picture and
// passes it through FromSurface, which converts it if needed; Reload repeats that path for a
// texture whose surface is gone. Serials come from one atomic counter starting at 1, so textures
// made on different threads never share one.
Texture::Texture() {
  static std::atomic<uint64_t> serials{0};
  serial = ++serials;
}

bool Texture::IsOpaque() {
  // The scan's answer holds until revision changes; the early false returns below store nothing,
  // so the next call tries again.
  if (opaqueRevision == static_cast<int64_t>(revision)) return opaque;
  if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  if (SDL_LockSurface(surface) != 0) return false;
  opaque = true;
  const auto* base = static_cast<const uint8_t*>(surface->pixels);
  for (int y = 0; y < surface->h && opaque; ++y) {
    // Rows are pitch bytes apart, which may exceed w * 4.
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

// Takes ownership of the surface, even when conversion fails; the result is then a non-null
// texture with a null surface, so callers must check that.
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
  // The temporary texture's destructor would otherwise free the surface just handed over.
  again->surface = nullptr;
  return true;
}

}  // namespace eng
