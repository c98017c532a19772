// The headless renderer: SDL's software renderer drawing onto an RGBA surface. Headless runs,
// tests and golden images use it; it needs no display.
#include <SDL.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render_sdl_backend.h"
#include "platform/window.h"

namespace eng {

std::unique_ptr<Renderer> CreateHeadlessRenderer(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("render: headless size must be positive, got " + std::to_string(width) + "x" +
               std::to_string(height));
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error(std::string("render: cannot make the headless surface: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    Log::Error(std::string("render: no software renderer: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  return std::make_unique<detail::SdlRenderer>(renderer, surface);
}

}  // namespace eng
