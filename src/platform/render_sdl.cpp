// The SDL_Renderer back end, shared by the window and the headless surface, and the window.
//
// Everything above this file speaks screen pixels with y up; SDL counts y down from the top, so
// the flip happens here and nowhere else.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render_sdl_backend.h"
#include "platform/window.h"

namespace eng {
namespace detail {

namespace {
std::mutex g_ownersMutex;
std::vector<TextureOwner*>& Owners() {
  static std::vector<TextureOwner*> owners;
  return owners;
}

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.f)); }
}  // namespace

void RegisterTextureOwner(TextureOwner* owner) {
  std::lock_guard lock(g_ownersMutex);
  Owners().push_back(owner);
}
void UnregisterTextureOwner(TextureOwner* owner) {
  std::lock_guard lock(g_ownersMutex);
  auto& owners = Owners();
  owners.erase(std::remove(owners.begin(), owners.end(), owner), owners.end());
}
void NotifyTextureDestroyed(const Texture* texture) {
  std::lock_guard lock(g_ownersMutex);
  for (auto* owner : Owners()) owner->ForgetTexture(texture);
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Surface* t) : renderer(r), target(t) {
  int w = 0, h = 0;
  if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
  outputHeight = h;
  SDL_RendererInfo info{};
  software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  RegisterTextureOwner(this);
}

SdlRenderer::~SdlRenderer() {
  UnregisterTextureOwner(this);
  ReleaseRenderer();
  if (target) SDL_FreeSurface(target);
}

void SdlRenderer::ReleaseRenderer() {
  std::lock_guard lock(mutex);
  for (auto& [texture, uploaded] : textures) {
    // Only clear the handle when it is ours: another renderer may have made it.
    auto* t = const_cast<Texture*>(texture);
    if (t->backendHandle == uploaded.texture) t->backendHandle = nullptr;
    if (renderer) SDL_DestroyTexture(uploaded.texture);
  }
  textures.clear();
  for (auto* t : pendingFree)
    if (renderer) SDL_DestroyTexture(t);
  pendingFree.clear();
  if (renderer) SDL_DestroyRenderer(renderer);
  renderer = nullptr;
}

void SdlRenderer::ForgetTexture(const Texture* texture) {
  std::lock_guard lock(mutex);
  auto it = textures.find(texture);
  if (it == textures.end()) return;
  // SDL wants its textures destroyed on the thread that draws; the next frame does it.
  pendingFree.push_back(it->second.texture);
  textures.erase(it);
}

void SdlRenderer::FreePending() {
  std::vector<SDL_Texture*> doomed;
  {
    std::lock_guard lock(mutex);
    doomed.swap(pendingFree);
  }
  for (auto* t : doomed) SDL_DestroyTexture(t);
}

Vec2 SdlRenderer::OutputSize() const {
  if (!renderer) return {};
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::Clear(eng::Color c) {
  if (!renderer) return;
  FreePending();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  outputHeight = h;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_RenderClear(renderer);
}

SDL_Texture* SdlRenderer::Upload(Texture* texture) {
  {
    std::lock_guard lock(mutex);
    auto it = textures.find(texture);
    if (it != textures.end() && it->second.revision == texture->revision) return it->second.texture;
    if (it != textures.end()) {
      // The pixels changed: upload again.
      SDL_DestroyTexture(it->second.texture);
      if (texture->backendHandle == it->second.texture) texture->backendHandle = nullptr;
      textures.erase(it);
    }
  }
  if (!texture->surface) return nullptr;
  SDL_Texture* made = SDL_CreateTextureFromSurface(renderer, texture->surface);
  if (!made) {
    Log::Error("render: cannot upload texture " + texture->path + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
  std::lock_guard lock(mutex);
  textures[texture] = {made, texture->revision};
  if (!texture->backendHandle) texture->backendHandle = made;
  return made;
}

void SdlRenderer::DrawGeometry(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) {
  if (!renderer || vertexCount <= 0) return;
  SDL_Texture* sdlTexture = texture ? Upload(texture) : nullptr;
  if (texture && !sdlTexture) return;
  scratch.resize(static_cast<size_t>(vertexCount));
  const float h = static_cast<float>(outputHeight);
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    SDL_Vertex& s = scratch[static_cast<size_t>(i)];
    s.position = {v.position.x, h - v.position.y};
    s.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    s.tex_coord = {v.uv.x, v.uv.y};
  }
  if (software && sdlTexture) AvoidTransposedRects(indices, indices ? indexCount : vertexCount);
  if (SDL_RenderGeometry(renderer, sdlTexture, scratch.data(), vertexCount, indices, indices ? indexCount : 0) != 0) {
    static bool reported = false;
    if (!reported) Log::Error(std::string("render: SDL_RenderGeometry failed: ") + SDL_GetError());
    reported = true;
  }
}

// SDL's software renderer turns triangle pairs that form an axis-aligned rectangle into a plain
// blit, which is what makes it fast. But a picture turned by a quarter (its u running up the
// screen) cannot be a blit, and SDL 2.26 draws it mirrored instead. Such triangles get one
// corner moved by a hundredth of a pixel, which sends them down the exact triangle path.
void SdlRenderer::AvoidTransposedRects(const int* indices, int count) {
  auto at = [&](int i) -> SDL_Vertex& { return scratch[static_cast<size_t>(indices ? indices[i] : i)]; };
  for (int t = 0; t + 2 < count; t += 3) {
    SDL_Vertex* v[3] = {&at(t), &at(t + 1), &at(t + 2)};
    for (int e = 0; e < 3; ++e) {
      SDL_Vertex& p = *v[e];
      SDL_Vertex& q = *v[(e + 1) % 3];
      // A horizontal edge along which u stays put and v changes: the texture runs sideways.
      if (p.position.y == q.position.y && p.position.x != q.position.x && p.tex_coord.x == q.tex_coord.x &&
          p.tex_coord.y != q.tex_coord.y) {
        p.position.x += 0.01f;
        break;
      }
    }
  }
}

void SdlRenderer::SetClip(const Rect* clip) {
  if (!renderer) return;
  if (!clip || clip->w <= 0 || clip->h <= 0) {
    SDL_RenderSetClipRect(renderer, nullptr);
    return;
  }
  // Whole pixels that the rectangle covers, flipped to y down.
  int x0 = static_cast<int>(std::floor(clip->x)), x1 = static_cast<int>(std::ceil(clip->xMax()));
  int y0 = static_cast<int>(std::floor(clip->y)), y1 = static_cast<int>(std::ceil(clip->yMax()));
  SDL_Rect r{x0, outputHeight - y1, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(renderer, &r);
}

void SdlRenderer::Present() {
  if (!renderer) return;
  SDL_RenderPresent(renderer);
}

bool SdlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!renderer) return false;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
    Log::Error(std::string("render: cannot read pixels: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool SdlRenderer::SaveScreenshot(const std::string& pngPath) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) {
    Log::Error("render: no frame to write to " + pngPath);
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error(std::string("render: cannot make a surface for ") + pngPath + ": " + SDL_GetError());
    return false;
  }
  bool ok = IMG_SavePNG(surface, pngPath.c_str()) == 0;
  if (!ok) Log::Error("render: cannot write " + pngPath + ": " + IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace detail

// ---- the window ----

namespace {
struct WindowState {
  SDL_Window* window = nullptr;
  detail::SdlRenderer* renderer = nullptr;  // owned by whoever Open handed it to
  bool vsync = false;
};
WindowState g_window;
}  // namespace

namespace detail {
SDL_Window* CurrentWindow() { return g_window.window; }
// Called by the window's renderer wrapper when the engine drops it.
void ForgetWindowRenderer(SdlRenderer* r) {
  if (g_window.renderer == r) g_window.renderer = nullptr;
}
void UpdateScreenFromWindow();  // window.cpp
}  // namespace detail

namespace {
// The window's renderer: tells the window when it goes, so Close does not touch it after.
class WindowRenderer : public detail::SdlRenderer {
 public:
  using SdlRenderer::SdlRenderer;
  ~WindowRenderer() override { detail::ForgetWindowRenderer(this); }
};
}  // namespace

namespace Window {

std::unique_ptr<Renderer> Open(const std::string& title, int width, int height) {
  if (g_window.window) {
    Log::Warning("window: already open");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("window: no display: ") + SDL_GetError());
    return nullptr;
  }
  // Touches arrive as finger events and the mouse as the mouse; no synthesised doubles.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    Log::Error(std::string("window: cannot open: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  bool vsync = true;
  SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!sdl) {
    Log::Warning(std::string("window: no hardware renderer (") + SDL_GetError() + "), drawing in software");
    sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    vsync = false;
  }
  if (!sdl) {
    Log::Error(std::string("window: no renderer: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(sdl, &info) == 0) {
    vsync = vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    Log::Info(std::string("window: renderer ") + info.name + (vsync ? " with vsync" : ""));
  }
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  auto renderer = std::make_unique<WindowRenderer>(sdl, nullptr);
  g_window = {window, renderer.get(), vsync};
  detail::UpdateScreenFromWindow();
  return renderer;
}

void Close() {
  if (!g_window.window) return;
  // The SDL_Renderer belongs to the window; let it go first so the renderer object (which may
  // outlive this call) never draws through a dead one.
  if (g_window.renderer) g_window.renderer->ReleaseRenderer();
  SDL_DestroyWindow(g_window.window);
  g_window = {};
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool IsVisible() {
  if (!g_window.window) return false;
  Uint32 flags = SDL_GetWindowFlags(g_window.window);
  return !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

bool HasVsync() { return g_window.window && g_window.vsync; }

}  // namespace Window

}  // namespace eng
