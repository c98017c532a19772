// The SDL_Renderer back end, shared by the window and the headless surface, and the window.
//
// Everything above this file speaks screen pixels with y up; SDL counts y down from the top, so
// the flip happens here and nowhere else.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render_sdl_backend.h"
#include "platform/window.h"

namespace eng {
namespace detail {

namespace {
std::mutex g_ownersMutex;
std::vector<TextureOwner*>& Owners() {
  // Never destroyed: a renderer still alive at exit (an engine nobody shut down) unregisters
  // itself from a static destructor, which may run after this list's own would have.
  static auto* owners = new std::vector<TextureOwner*>();
  return *owners;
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
  // Release first: a texture dying on another thread meanwhile waits on our lock, then finds
  // nothing of ours left to forget.
  ReleaseRenderer();
  UnregisterTextureOwner(this);
  if (target) SDL_FreeSurface(target);
}

void SdlRenderer::ReleaseRenderer() {
  std::lock_guard lock(mutex);
  DropAllStretched();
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
  for (auto* t : doomed) {
    DropStretched(t);
    SDL_DestroyTexture(t);
  }
}

Vec2 SdlRenderer::OutputSize() const {
  if (!renderer) return {};
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// The height the flip to y down is taken from: a resized window's, as soon as it has it (a frame
// may start on a picture over the whole screen, with no clear before it).
void SdlRenderer::TakeHeight() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  outputHeight = h;
}

void SdlRenderer::Clear(eng::Color c) {
  if (!renderer) return;
  FreePending();
  TakeHeight();
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_RenderClear(renderer);
  // Plain-colour geometry blends like pictures do.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  drawnSincePresent = true;
  ++drawSerial;
}

void SdlRenderer::ClearRect(eng::Color c, const Rect& rect) {
  if (!renderer) return;
  FreePending();
  TakeHeight();
  // A fill that replaces, as the clear does: the same bytes where both reach.
  SDL_Rect r{static_cast<int>(std::lround(rect.x)), outputHeight - static_cast<int>(std::lround(rect.yMax())),
             static_cast<int>(std::lround(rect.w)), static_cast<int>(std::lround(rect.h))};
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  SDL_RenderFillRect(renderer, &r);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  drawnSincePresent = true;
  ++drawSerial;
}

namespace {
// The 32-bit layouts the tinted blend below reads and writes; SDL's software renderer draws
// pictures of the first two as they are.
bool Layout8888(Uint32 format) {
  return format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_ARGB8888 ||
         format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_BGR888;
}
}  // namespace

// The software renderer keeps a picture as a surface either way; made for streaming, its pixels
// can be read in place (SDL hands out the surface's own), so a tinted copy can blend them here.
SDL_Texture* SdlRenderer::Lockable(SDL_Surface* surface) {
  const Uint32 format = surface->format->format;
  if (format != SDL_PIXELFORMAT_ABGR8888 && format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
  SDL_Texture* made =
      SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
  if (!made) return nullptr;
  bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
  int ok = SDL_UpdateTexture(made, nullptr, surface->pixels, surface->pitch);
  if (locked) SDL_UnlockSurface(surface);
  if (ok != 0) {
    SDL_DestroyTexture(made);
    return nullptr;
  }
  return made;
}

SDL_Texture* SdlRenderer::Upload(Texture* texture) {
  {
    std::lock_guard lock(mutex);
    auto it = textures.find(texture);
    if (it != textures.end() && it->second.revision == texture->revision) return it->second.texture;
    if (it != textures.end()) {
      // The pixels changed: upload again.
      DropStretched(it->second.texture);
      SDL_DestroyTexture(it->second.texture);
      if (texture->backendHandle == it->second.texture) texture->backendHandle = nullptr;
      textures.erase(it);
    }
  }
  // A picture whose surface went at an earlier upload (to another renderer) is read again.
  if (!texture->surface && !texture->Reload()) return nullptr;
  SDL_Texture* made = software ? Lockable(texture->surface) : nullptr;
  if (!made) made = SDL_CreateTextureFromSurface(renderer, texture->surface);
  if (!made) {
    Log::Error("render: cannot upload texture " + texture->path + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
  // Fully opaque pictures (backgrounds) may be copied without blending: three times faster in
  // software. Looked at once, here.
  bool opaque = false;
  if (software && texture->surface->format->format == SDL_PIXELFORMAT_RGBA32 &&
      SDL_LockSurface(texture->surface) == 0) {
    opaque = true;
    const auto* base = static_cast<const uint8_t*>(texture->surface->pixels);
    for (int y = 0; y < texture->surface->h && opaque; ++y) {
      const uint8_t* row = base + static_cast<size_t>(y) * static_cast<size_t>(texture->surface->pitch);
      for (int x = 0; x < texture->surface->w; ++x)
        if (row[x * 4 + 3] != 255) {
          opaque = false;
          break;
        }
    }
    SDL_UnlockSurface(texture->surface);
  }
  // The renderer keeps its own copy of the pixels: the decoded one is let go (a level's pictures
  // are tens of MB) where it can be read again from its file. Pictures made in memory keep it.
  if (!texture->sourceFile.empty()) {
    texture->IsOpaque();  // looked at while the pixels are here; the answer is kept
    SDL_FreeSurface(texture->surface);
    texture->surface = nullptr;
  }
  std::lock_guard lock(mutex);
  textures[texture] = {made, texture->revision, opaque};
  if (!texture->backendHandle) texture->backendHandle = made;
  return made;
}

void SdlRenderer::Prepare(Texture* texture) {
  if (renderer && texture) Upload(texture);
}

void SdlRenderer::DrawGeometry(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) {
  if (!renderer || vertexCount <= 0) return;
  SDL_Texture* sdlTexture = texture ? Upload(texture) : nullptr;
  if (texture && !sdlTexture) return;
  drawnSincePresent = true;
  ++drawSerial;
  TakeHeight();
  ToScratch(vertices, vertexCount);
  if (software) {
    bool opaque = false;
    if (texture) {
      std::lock_guard lock(mutex);
      auto it = textures.find(texture);
      opaque = it != textures.end() && it->second.opaque;
    }
    DrawSoftware(texture, sdlTexture, opaque, vertexCount, indices, indices ? indexCount : vertexCount);
    return;
  }
  Geometry(sdlTexture, vertexCount, indices, indices ? indexCount : 0);
}

void SdlRenderer::ToScratch(const Vertex* vertices, int vertexCount) {
  scratch.resize(static_cast<size_t>(vertexCount));
  const float h = static_cast<float>(outputHeight);
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    SDL_Vertex& s = scratch[static_cast<size_t>(i)];
    s.position = {v.position.x, h - v.position.y};
    s.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    s.tex_coord = {v.uv.x, v.uv.y};
  }
}

// Blits (copies, fills, stretched copies and turned pictures) give the same pixels under any
// clip. Triangles too, as SDL fills them pixel by pixel. But SDL turns a pair of textured
// triangles that make an upright rectangle into a stretch of its own, whose samples move when a
// clip cuts it: geometry that leaves such a pair to SDL answers no.
bool SdlRenderer::ClipExact(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount) {
  if (!renderer || !software) return false;
  if (!texture || vertexCount <= 0) return true;
  int count = indices ? indexCount : vertexCount;
  auto idx = [&](int i) { return indices ? indices[i] : i; };
  TakeHeight();
  ToScratch(vertices, vertexCount);
  // An upright right triangle: half of an upright rectangle.
  auto halfRect = [&](int i) {
    const SDL_FPoint& a = scratch[static_cast<size_t>(idx(i))].position;
    const SDL_FPoint& b = scratch[static_cast<size_t>(idx(i + 1))].position;
    const SDL_FPoint& c = scratch[static_cast<size_t>(idx(i + 2))].position;
    auto two = [](float p, float q, float r) { return (p == q) != (q == r) || (p == r && p != q); };
    return two(a.x, b.x, c.x) && two(a.y, b.y, c.y);
  };
  for (int i = 0; i + 2 < count;) {
    if (i + 5 < count && idx(i + 3) == idx(i) && idx(i + 4) == idx(i + 2)) {
      Blit blit;
      if (AsBlit(texture, idx(i), idx(i + 1), idx(i + 2), idx(i + 5), blit)) {
        i += 6;
        continue;
      }
    }
    if (halfRect(i)) return false;
    i += 3;
  }
  return true;
}

void SdlRenderer::Geometry(SDL_Texture* texture, int vertexCount, const int* indices, int indexCount) {
  if (SDL_RenderGeometry(renderer, texture, scratch.data(), vertexCount, indices, indexCount) != 0) {
    static bool reported = false;
    if (!reported) Log::Error(std::string("render: SDL_RenderGeometry failed: ") + SDL_GetError());
    reported = true;
  }
}

// The software rasteriser fills triangles pixel by pixel (40 ms for a full 1080x1920 picture
// here) while its blitter copies a rectangle in 2 ms. Sprites are nearly always upright
// rectangles, so each quad that is one (in place and in texture) goes as a blit; the rest,
// in order, as triangles.
void SdlRenderer::DrawSoftware(Texture* texture, SDL_Texture* sdlTexture, bool opaque, int vertexCount,
                               const int* indices, int count) {
  auto idx = [&](int i) { return indices ? indices[i] : i; };
  pendingIndices.clear();
  auto flush = [&] {
    if (pendingIndices.empty()) return;
    if (sdlTexture) AvoidTransposedRects(pendingIndices.data(), static_cast<int>(pendingIndices.size()));
    Geometry(sdlTexture, vertexCount, pendingIndices.data(), static_cast<int>(pendingIndices.size()));
    pendingIndices.clear();
  };
  for (int i = 0; i + 2 < count;) {
    if (i + 5 < count && idx(i + 3) == idx(i) && idx(i + 4) == idx(i + 2)) {
      Blit blit;
      if (AsBlit(texture, idx(i), idx(i + 1), idx(i + 2), idx(i + 5), blit)) {
        flush();
        DrawBlit(sdlTexture, blit, opaque);
        i += 6;
        continue;
      }
    }
    for (int k = 0; k < 3; ++k) pendingIndices.push_back(idx(i + k));
    i += 3;
  }
  flush();
}

bool SdlRenderer::AsBlit(const Texture* texture, int a, int b, int c, int d, Blit& out) const {
  const SDL_Vertex* v[4] = {&scratch[static_cast<size_t>(a)], &scratch[static_cast<size_t>(b)],
                            &scratch[static_cast<size_t>(c)], &scratch[static_cast<size_t>(d)]};
  for (int k = 1; k < 4; ++k)
    if (std::memcmp(&v[k]->color, &v[0]->color, sizeof(SDL_Color)) != 0) return false;
  auto edge = [&](int k) {
    const SDL_Vertex& p = *v[k];
    const SDL_Vertex& q = *v[(k + 1) % 4];
    return SDL_FPoint{q.position.x - p.position.x, q.position.y - p.position.y};
  };
  SDL_FPoint e0 = edge(0), e1 = edge(1), e2 = edge(2), e3 = edge(3);
  float l0 = std::hypot(e0.x, e0.y), l1 = std::hypot(e1.x, e1.y);
  if (l0 < 0.5f || l1 < 0.5f) return false;
  // A rectangle: opposite edges equal and opposite, neighbours at right angles.
  const float tol = 1e-3f * (l0 + l1);
  if (std::fabs(e0.x + e2.x) > tol || std::fabs(e0.y + e2.y) > tol || std::fabs(e1.x + e3.x) > tol ||
      std::fabs(e1.y + e3.y) > tol)
    return false;
  if (std::fabs(e0.x * e1.x + e0.y * e1.y) > 1e-3f * l0 * l1) return false;
  out.color = v[0]->color;
  out.flip = SDL_FLIP_NONE;
  out.angle = 0;
  bool upright = (e0.x == 0 || e0.y == 0) && (e1.x == 0 || e1.y == 0);
  if (!texture) {
    if (!upright) return false;
  } else {
    // Along one edge only u changes, along the other only v: the picture is not sheared.
    const SDL_Vertex &p0 = *v[0], &p1 = *v[1], &p2 = *v[2];
    bool uAlong0 = p0.tex_coord.y == p1.tex_coord.y && p0.tex_coord.x != p1.tex_coord.x &&
                   p1.tex_coord.x == p2.tex_coord.x && p1.tex_coord.y != p2.tex_coord.y;
    bool vAlong0 = p0.tex_coord.x == p1.tex_coord.x && p0.tex_coord.y != p1.tex_coord.y &&
                   p1.tex_coord.y == p2.tex_coord.y && p1.tex_coord.x != p2.tex_coord.x;
    if (!uAlong0 && !vAlong0) return false;
    // Screen directions of growing u and growing v, and the lengths along them.
    SDL_FPoint uEdge = uAlong0 ? e0 : e1, vEdge = uAlong0 ? e1 : e0;
    float du = uAlong0 ? p1.tex_coord.x - p0.tex_coord.x : p2.tex_coord.x - p1.tex_coord.x;
    float dv = uAlong0 ? p2.tex_coord.y - p1.tex_coord.y : p1.tex_coord.y - p0.tex_coord.y;
    float w = std::hypot(uEdge.x, uEdge.y), h = std::hypot(vEdge.x, vEdge.y);
    SDL_FPoint U{uEdge.x / w * (du > 0 ? 1.f : -1.f), uEdge.y / w * (du > 0 ? 1.f : -1.f)};
    SDL_FPoint V{vEdge.x / h * (dv > 0 ? 1.f : -1.f), vEdge.y / h * (dv > 0 ? 1.f : -1.f)};
    // SDL draws the picture upright, flips it, then turns it clockwise (y runs down) by the
    // angle: growing u points along the angle, growing v a quarter turn further unless flipped.
    double angle = std::atan2(U.y, U.x);
    float cs = static_cast<float>(std::cos(angle)), sn = static_cast<float>(std::sin(angle));
    bool flipV = (-sn * V.x + cs * V.y) < 0;
    float uMin = std::min(p0.tex_coord.x, p2.tex_coord.x), uMax = std::max(p0.tex_coord.x, p2.tex_coord.x);
    float vMin = std::min(p0.tex_coord.y, p2.tex_coord.y), vMax = std::max(p0.tex_coord.y, p2.tex_coord.y);
    const float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
    float sx0 = uMin * tw, sx1 = uMax * tw, sy0 = vMin * th, sy1 = vMax * th;
    int ix0 = static_cast<int>(std::lround(sx0)), ix1 = static_cast<int>(std::lround(sx1));
    int iy0 = static_cast<int>(std::lround(sy0)), iy1 = static_cast<int>(std::lround(sy1));
    if (ix1 <= ix0 || iy1 <= iy0 || ix0 < 0 || iy0 < 0 || ix1 > texture->width || iy1 > texture->height)
      return false;
    // The blitter takes whole texels. Rounding is fine while it moves an edge by at most half a
    // screen pixel; a few texels blown up large (a thin slice of a panel) stay triangles.
    float errX =
        std::max(std::fabs(sx0 - static_cast<float>(ix0)), std::fabs(sx1 - static_cast<float>(ix1))) * w /
        (sx1 - sx0);
    float errY =
        std::max(std::fabs(sy0 - static_cast<float>(iy0)), std::fabs(sy1 - static_cast<float>(iy1))) * h /
        (sy1 - sy0);
    if (errX > 0.5f || errY > 0.5f) return false;
    out.src = {ix0, iy0, ix1 - ix0, iy1 - iy0};
    double degrees = angle * 180.0 / M_PI;
    // Upright in either orientation: a plain (flipped) blit, no turning.
    if (upright && std::fabs(degrees) < 1e-3) {
      out.flip = flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    } else if (upright && std::fabs(std::fabs(degrees) - 180) < 1e-3) {
      out.flip = static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | (flipV ? 0 : SDL_FLIP_VERTICAL));
    } else {
      out.flip = flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
      out.angle = degrees;
      float cx = 0, cy = 0;
      for (auto* p : v) {
        cx += p->position.x / 4;
        cy += p->position.y / 4;
      }
      out.dst = {cx - w / 2, cy - h / 2, w, h};
      return true;
    }
  }
  float x0 = v[0]->position.x, x1 = x0, y0 = v[0]->position.y, y1 = y0;
  for (auto* p : v) {
    x0 = std::min(x0, p->position.x);
    x1 = std::max(x1, p->position.x);
    y0 = std::min(y0, p->position.y);
    y1 = std::max(y1, p->position.y);
  }
  // Whole pixels whose centres lie inside, as the triangle rasteriser fills them (the blitter
  // would truncate a float position instead).
  float px0 = std::round(x0), px1 = std::round(x1), py0 = std::round(y0), py1 = std::round(y1);
  if (px1 <= px0 || py1 <= py0) return false;
  out.dst = {px0, py0, px1 - px0, py1 - py0};
  return true;
}

void SdlRenderer::DrawBlit(SDL_Texture* texture, const Blit& blit, bool opaque) {
  const SDL_Color& c = blit.color;
  if (!texture) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer, &blit.dst);
    return;
  }
  bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
  const SDL_Rect dst{static_cast<int>(blit.dst.x), static_cast<int>(blit.dst.y), static_cast<int>(blit.dst.w),
                     static_cast<int>(blit.dst.h)};
  if (blit.angle == 0 && blit.flip == SDL_FLIP_NONE && (dst.w != blit.src.w || dst.h != blit.src.h)) {
    if (SDL_Texture* stretched = Stretched(texture, blit.src, dst.w, dst.h)) {
      const SDL_Rect whole{0, 0, dst.w, dst.h};
      if (tinted && BlendTinted(stretched, whole, dst, c)) return;
      SDL_SetTextureBlendMode(stretched, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(stretched, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(stretched, c.a);
      SDL_RenderCopy(renderer, stretched, nullptr, &dst);
      return;
    }
  }
  if (tinted && blit.angle == 0 && blit.flip == SDL_FLIP_NONE && BlendTinted(texture, blit.src, dst, c))
    return;
  // Turned pictures leave transparent corners around them, so they always blend.
  bool copy = opaque && c.a == 255 && blit.angle == 0;
  if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  if (tinted) {
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
  }
  if (blit.flip == SDL_FLIP_NONE && blit.angle == 0) {
    SDL_RenderCopyF(renderer, texture, &blit.src, &blit.dst);
  } else if (blit.angle == 0) {
    SDL_RenderCopyExF(renderer, texture, &blit.src, &blit.dst, 0, nullptr, blit.flip);
  } else {
    // Turned pictures: nearest texels, as the triangle path samples them, at a fifth of the
    // cost of filtering (upright scaled blits keep the faster and smoother linear filter).
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_RenderCopyExF(renderer, texture, &blit.src, &blit.dst, blit.angle, nullptr, blit.flip);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  if (tinted) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SdlRenderer::Stretched(SDL_Texture* texture, const SDL_Rect& src, int w, int h) {
  for (Stretch& s : stretches)
    if (s.source == texture && s.w == w && s.h == h && SDL_RectEquals(&s.src, &src)) {
      s.lastUsed = frames;
      return s.texture;
    }
  Uint32 format = 0;
  int access = 0;
  if (w <= 0 || h <= 0 || SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) != 0) return nullptr;
  // In the picture's own format, stretched as SDL does before it blends: no blending, no tint.
  SDL_Texture* made =
      access == SDL_TEXTUREACCESS_STREAMING ? StretchInPlace(texture, format, src, w, h) : nullptr;
  if (!made) made = StretchOnTarget(texture, format, src, w, h);
  if (!made) return nullptr;
  stretches.push_back(
      {texture, src, w, h, made, frames, static_cast<size_t>(w) * static_cast<size_t>(h) * 4});
  return made;
}

// A picture SDL made itself (not readable in place): stretched by drawing it onto a texture.
SDL_Texture* SdlRenderer::StretchOnTarget(SDL_Texture* texture, Uint32 format, const SDL_Rect& src, int w,
                                          int h) {
  SDL_Texture* made = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!made) return nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureBlendMode(texture, &blend);
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  const SDL_Rect whole{0, 0, w, h};
  bool ok = SDL_SetRenderTarget(renderer, made) == 0 && SDL_RenderCopy(renderer, texture, &src, &whole) == 0;
  // Back to the screen; SDL puts its clip back with it.
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  if (!ok) {
    SDL_DestroyTexture(made);
    return nullptr;
  }
  return made;
}

// The stretch SDL makes of a picture before it blends it, by the same function, into a texture
// whose pixels stay readable.
SDL_Texture* SdlRenderer::StretchInPlace(SDL_Texture* texture, Uint32 format, const SDL_Rect& src, int w,
                                         int h) {
  SDL_Texture* made = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!made) return nullptr;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  void *from = nullptr, *to = nullptr;
  int fromPitch = 0, toPitch = 0;
  bool ok = false;
  if (SDL_LockTexture(texture, nullptr, &from, &fromPitch) == 0) {
    if (SDL_LockTexture(made, nullptr, &to, &toPitch) == 0) {
      SDL_Surface* a = SDL_CreateRGBSurfaceWithFormatFrom(from, tw, th, 32, fromPitch, format);
      SDL_Surface* b = SDL_CreateRGBSurfaceWithFormatFrom(to, w, h, 32, toPitch, format);
      ok = a && b && SDL_SoftStretchLinear(a, &src, b, nullptr) == 0;
      SDL_FreeSurface(a);
      SDL_FreeSurface(b);
      SDL_UnlockTexture(made);
    }
    SDL_UnlockTexture(texture);
  }
  if (!ok) {
    SDL_DestroyTexture(made);
    return nullptr;
  }
  return made;
}

void SdlRenderer::DropStretched(SDL_Texture* source) {
  auto gone = std::remove_if(stretches.begin(), stretches.end(), [&](const Stretch& s) {
    if (s.source != source) return false;
    if (renderer) SDL_DestroyTexture(s.texture);
    return true;
  });
  stretches.erase(gone, stretches.end());
}

void SdlRenderer::DropAllStretched() {
  for (const Stretch& s : stretches)
    if (renderer) SDL_DestroyTexture(s.texture);
  stretches.clear();
}

// Stretched pictures not drawn for a second of frames go, and the oldest beyond a budget: a
// picture that grows in a tween leaves one per size. (The play area's backdrop alone is 12 MB.)
void SdlRenderer::EndFrame() {
  constexpr uint64_t kUnusedFrames = 60;
  constexpr size_t kBudget = 32u << 20;
  ++frames;
  std::sort(stretches.begin(), stretches.end(),
            [](const Stretch& x, const Stretch& y) { return x.lastUsed > y.lastUsed; });
  size_t kept = 0, bytes = 0;
  for (const Stretch& s : stretches) {
    bool keep =
        s.lastUsed + kUnusedFrames >= frames && (bytes + s.bytes <= kBudget || s.lastUsed + 1 >= frames);
    if (keep) {
      stretches[kept++] = s;
      bytes += s.bytes;
    } else if (renderer) {
      SDL_DestroyTexture(s.texture);
    }
  }
  stretches.resize(kept);
}

namespace {
struct Shifts {
  Uint8 r, g, b, a;
};
// x * y / 255 for every pair of bytes, as SDL's blitter rounds it.
const Uint8 (&Scaled())[256][256] {
  static const auto* table = [] {
    auto* t = new Uint8[256][256];
    for (unsigned x = 0; x < 256; ++x)
      for (unsigned y = 0; y < 256; ++y) t[x][y] = static_cast<Uint8>(x * y / 255);
    return t;
  }();
  return *reinterpret_cast<const Uint8(*)[256][256]>(table);
}

// One row of SDL's blend of a tinted picture (its generic blitter's arithmetic, step by step).
void BlendRow(const Uint32* in, Uint32* out, int n, Shifts from, Shifts to, bool dstAlpha, SDL_Color c) {
  const auto& mul = Scaled();
  const Uint8 *modR = mul[c.r], *modG = mul[c.g], *modB = mul[c.b], *modA = mul[c.a];
  for (int x = 0; x < n; ++x) {
    const Uint32 s = in[x];
    const unsigned srcA = modA[(s >> from.a) & 0xFF];
    if (srcA == 0) continue;  // the sums below give back what is there
    unsigned srcR = modR[(s >> from.r) & 0xFF];
    unsigned srcG = modG[(s >> from.g) & 0xFF];
    unsigned srcB = modB[(s >> from.b) & 0xFF];
    if (srcA < 255) {
      srcR = mul[srcA][srcR];
      srcG = mul[srcA][srcG];
      srcB = mul[srcA][srcB];
    }
    const Uint32 p = out[x];
    const Uint8* inv = mul[255 - srcA];
    Uint32 result = ((srcR + inv[(p >> to.r) & 0xFF]) << to.r) | ((srcG + inv[(p >> to.g) & 0xFF]) << to.g) |
                    ((srcB + inv[(p >> to.b) & 0xFF]) << to.b);
    if (dstAlpha) result |= (srcA + inv[(p >> to.a) & 0xFF]) << to.a;
    out[x] = result;
  }
}
}  // namespace

// A tinted or faded picture copied whole pixel for whole pixel with blending. SDL has no fast
// path for it (the generic per-pixel blitter costs eight times a plain blend: the loading
// screen's faded pattern alone took 16 ms a frame); this computes the very same bytes, by SDL's
// own arithmetic, at the speed of a plain loop. Answers false where it does not apply.
bool SdlRenderer::BlendTinted(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dstRect,
                              SDL_Color c) {
  Uint32 format = 0;
  int access = 0, tw = 0, th = 0;
  if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING)
    return false;
  SDL_Surface* surface = target ? target : SDL_GetWindowSurface(SDL_RenderGetWindow(renderer));
  if (!surface || !Layout8888(format) || !Layout8888(surface->format->format) || SDL_MUSTLOCK(surface))
    return false;
  if (src.x < 0 || src.y < 0 || src.x + src.w > tw || src.y + src.h > th || src.w != dstRect.w ||
      src.h != dstRect.h)
    return false;
  // What of it lands inside the clip and the surface.
  SDL_Rect area{0, 0, surface->w, surface->h};
  if (SDL_RenderIsClipEnabled(renderer)) {
    SDL_Rect clipRect;
    SDL_RenderGetClipRect(renderer, &clipRect);
    if (!SDL_IntersectRect(&area, &clipRect, &area)) return true;
  }
  SDL_Rect d;
  if (!SDL_IntersectRect(&area, &dstRect, &d)) return true;
  // Everything queued before it lands first.
  SDL_RenderFlush(renderer);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  const SDL_PixelFormat* sf = SDL_AllocFormat(format);
  const SDL_PixelFormat* df = surface->format;
  const Shifts from{sf->Rshift, sf->Gshift, sf->Bshift, sf->Ashift};
  const Shifts to{df->Rshift, df->Gshift, df->Bshift, df->Ashift};
  SDL_FreeFormat(const_cast<SDL_PixelFormat*>(sf));
  for (int y = 0; y < d.h; ++y) {
    const auto* in =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) +
                                        static_cast<size_t>(src.y + d.y - dstRect.y + y) * pitch) +
        (src.x + d.x - dstRect.x);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                          static_cast<size_t>(d.y + y) * surface->pitch) +
                d.x;
    BlendRow(in, out, d.w, from, to, df->Amask != 0, c);
  }
  SDL_UnlockTexture(texture);
  return true;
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
  TakeHeight();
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
  drawnSincePresent = false;
}

void SdlRenderer::PresentIfDrawn() {
  if (drawnSincePresent) Present();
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
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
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

namespace {
// Whether the renderer draws through a GL that is itself software (Mesa's llvmpipe or
// softpipe). There SDL's own software renderer draws the same frames for about a third less
// CPU (45 against 68 ms a frame in play at 1080x1920 under Xvfb, and under half the CPU on the
// home screen), as its blits copy rectangles where the GL rasterises triangles.
bool OnSoftwareGl(SDL_Renderer* sdl) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(sdl, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (std::strstr(name, soft)) {
      Log::Info(std::string("window: the GL is software (") + name +
                "), drawing with SDL's software renderer");
      return true;
    }
  return false;
}

// Whether the machine has a device a hardware GL could draw on. Without one, every GL is
// software, and trying it first costs what it saves: Mesa's rasteriser is loaded (about 60 MB of
// library and a thread per core, kept for the whole run) and the GL renderer takes a tenth of a
// second to make before the first frame.
bool MayHaveGpu() {
#ifdef __linux__
  std::error_code ec;
  if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return false;
#else
  return true;
#endif
}

// SDL's software renderer draws into the window's surface, which SDL by default shows through a
// GL texture: the same software GL again, for every frame. Shown directly instead (X's shared
// memory), unless the player asked otherwise through SDL's own setting.
SDL_Renderer* CreateSoftwareWindowRenderer(SDL_Window* window) {
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}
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
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    Log::Error(std::string("window: cannot open: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  bool vsync = true;
  // (A renderer the player chose by SDL's own setting is left to SDL.)
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  SDL_Renderer* sdl = nullptr;
  if (!chosen && !MayHaveGpu()) {
    Log::Info("window: no graphics device, drawing with SDL's software renderer");
    sdl = CreateSoftwareWindowRenderer(window);
    vsync = false;
  } else {
    sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl) {
      Log::Warning(std::string("window: no hardware renderer (") + SDL_GetError() + "), drawing in software");
      sdl = CreateSoftwareWindowRenderer(window);
      vsync = false;
    } else if (!chosen && OnSoftwareGl(sdl)) {
      SDL_DestroyRenderer(sdl);
      sdl = CreateSoftwareWindowRenderer(window);
      vsync = false;
    }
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

namespace detail {
void PresentWindowFrame() {
  if (g_window.renderer) g_window.renderer->PresentIfDrawn();
}
}  // namespace detail

namespace Window {}  // namespace Window

}  // namespace eng
