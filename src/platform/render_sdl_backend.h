// Internal to the render back ends: the SDL_Renderer drawing code shared by the window and the
// headless surface. Not for game code; include render.h / window.h instead.
#pragma once
#include <mutex>
#include <unordered_map>
#include <vector>

#include <SDL.h>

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

  void ForgetTexture(const Texture* texture) override;
  // The window is closing: its SDL_Renderer goes with it; drawing turns into nothing.
  void ReleaseRenderer();
  SDL_Renderer* sdl() const { return renderer; }
  int TextureCount() const { return static_cast<int>(textures.size()); }

 private:
  SDL_Texture* Upload(Texture* texture);
  void FreePending();
  void AvoidTransposedRects(const int* indices, int count);

  struct Uploaded {
    SDL_Texture* texture = nullptr;
    uint32_t revision = 0;
  };
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* target = nullptr;
  std::mutex mutex;  // textures may die on a loader thread
  std::unordered_map<const Texture*, Uploaded> textures;
  std::vector<SDL_Texture*> pendingFree;
  std::vector<SDL_Vertex> scratch;
  int outputHeight = 0;
  bool software = false;
};

}  // namespace eng::detail
