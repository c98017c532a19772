// Internal to the render back ends: the SDL_Renderer drawing code shared by the window and the
// headless surface. Not for game code; include render.h / window.h instead.
#pragma once
#include <SDL.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/render.h"

namespace eng::detail {

// Every live back end that holds uploaded textures, so a Texture that dies can tell them all
// (tests make several headless renderers over one process while the sprite cache persists).
class TextureOwner {
 public:
  virtual ~TextureOwner() = default;
  virtual void ForgetTexture(const Texture* texture) = 0;
};
void RegisterTextureOwner(TextureOwner* owner);
void UnregisterTextureOwner(TextureOwner* owner);
void NotifyTextureDestroyed(const Texture* texture);

// One SDL_Renderer. The window back end and the headless one both draw through this.
class SdlRenderer : public Renderer, public TextureOwner {
 public:
  // Takes ownership of the renderer (and of the surface, when one is given: headless).
  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target);
  ~SdlRenderer() override;

  Vec2 OutputSize() const override;
  void Clear(eng::Color color) override;
  void DrawGeometry(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount) override;
  void SetClip(const Rect* clip) override;
  void Present() override;
  bool SaveScreenshot(const std::string& pngPath) override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void Prepare(Texture* texture) override;
  bool KeepsPixels() const override { return software && renderer; }
  uint64_t DrawSerial() const override { return drawSerial; }
  void ClearRect(eng::Color color, const Rect& rect) override;
  bool ClipExact(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                 int indexCount) override;
  void EndFrame() override;

  void ForgetTexture(const Texture* texture) override;
  // The window is closing: its SDL_Renderer goes with it; drawing turns into nothing.
  void ReleaseRenderer();
  // Shows a frame drawn since the last Present (the window does this before reading the next
  // frame's events, so a loop that never presents still shows its frames).
  void PresentIfDrawn();
  SDL_Renderer* sdl() const { return renderer; }
  int TextureCount() const { return static_cast<int>(textures.size()); }

 private:
  SDL_Texture* Upload(Texture* texture);
  void FreePending();
  void AvoidTransposedRects(const int* indices, int count);
  void Geometry(SDL_Texture* texture, int vertexCount, const int* indices, int indexCount);
  void ToScratch(const Vertex* vertices, int vertexCount);
  void TakeHeight();
  struct Blit {
    SDL_Rect src{};
    SDL_FRect dst{};
    SDL_Color color{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    double angle = 0;  // degrees, clockwise on screen
  };
  void DrawSoftware(Texture* texture, SDL_Texture* sdlTexture, bool opaque, int vertexCount,
                    const int* indices, int count);
  bool AsBlit(const Texture* texture, int a, int b, int c, int d, Blit& out) const;
  void DrawBlit(SDL_Texture* texture, const Blit& blit, bool opaque);
  // An upright picture drawn at another size: stretched once into a texture of that size, then
  // copied whole pixel for whole pixel. SDL stretches every time (the play area's backdrop, a
  // few texels blown up over the screen, cost 15 ms a frame), and stretching under a clip moves
  // its samples, where a copy cut by a clip stays the same inside it.
  SDL_Texture* Stretched(SDL_Texture* texture, const SDL_Rect& src, int w, int h);
  SDL_Texture* StretchInPlace(SDL_Texture* texture, Uint32 format, const SDL_Rect& src, int w, int h);
  SDL_Texture* StretchOnTarget(SDL_Texture* texture, Uint32 format, const SDL_Rect& src, int w, int h);
  SDL_Texture* Lockable(SDL_Surface* surface);
  bool BlendTinted(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color);
  void DropStretched(SDL_Texture* source);
  void DropAllStretched();
  struct Stretch {
    SDL_Texture* source = nullptr;
    SDL_Rect src{};
    int w = 0, h = 0;
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;  // frame
    size_t bytes = 0;
  };
  std::vector<Stretch> stretches;
  uint64_t frames = 0;
  uint64_t drawSerial = 0;

  struct Uploaded {
    SDL_Texture* texture = nullptr;
    uint32_t revision = 0;
    bool opaque = false;  // every pixel's alpha is 255 (software copies without blending)
  };
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* target = nullptr;
  std::mutex mutex;  // textures may die on a loader thread
  std::unordered_map<const Texture*, Uploaded> textures;
  std::vector<SDL_Texture*> pendingFree;
  std::vector<SDL_Vertex> scratch;
  std::vector<int> pendingIndices;
  int outputHeight = 0;
  bool software = false;
  bool drawnSincePresent = false;
};

}  // namespace eng::detail
