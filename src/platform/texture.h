// A decoded picture and its upload revision.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace eng {

// A decoded picture; uploaded to the renderer once and shared by every sprite that uses it.
class Texture {
 public:
  Texture();
  ~Texture();
  int width = 0, height = 0;
  std::string path;
  // RGBA32, owned. A window's back end keeps its own copy and frees this once uploaded (for
  // pictures read from a file, which it can read again); headless drawing keeps it.
  SDL_Surface* surface = nullptr;
  std::string sourceFile;         // the file it was decoded from (empty: made in memory)
  void* backendHandle = nullptr;  // the renderer's texture, made on first draw
  // Bump after changing the surface's pixels: the renderer uploads it again on its next draw.
  uint32_t revision = 0;
  // Tells textures apart even when one is freed and the next is made at the same address.
  uint64_t serial;
  // Whether every pixel is fully opaque: looked at once per revision, false once the surface
  // is gone.
  bool IsOpaque();
  // Takes ownership of the surface (converted to RGBA32 when it is not).
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string path);
  // Decodes a picture file by its file-system path (tools and tests; the game goes through
  // Resources::LoadSprite). Answers nullptr with a log line on failure. Any thread.
  static std::shared_ptr<Texture> LoadFile(const std::string& filePath);
  // The surface again from sourceFile after a back end let it go; false when it cannot be.
  bool Reload();

 private:
  int64_t opaqueRevision = -1;
  bool opaque = false;
};

}  // namespace eng
