// A sprite: a rectangle of a texture with its pivot, scale and nine-slice border.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/texture.h"

namespace eng {

class Sprite {
 public:
  std::shared_ptr<Texture> texture;
  Rect rect;               // pixels of the texture, y down from the top-left
  Vec2 pivot{0.5f, 0.5f};  // normalised, y up
  float pixelsPerUnit = 100;
  float border[4] = {0, 0, 0, 0};  // left, bottom, right, top in pixels (nine-slicing)
  std::string name;
  // Size in world units, and the local bounds around the pivot.
  Vec2 WorldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
  Rect LocalBounds() const;
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float ppu = 100);
  // A sprite field of a template: a path, or {"path", "rect": [x, y, w, h] (pixels, y down),
  // "pivot": [x, y], "ppu": n, "border": [l, b, r, t]}. Answers nullptr and sets `error` when the
  // value is malformed or the picture cannot be read. Cached: equal fields share one sprite.
  static std::shared_ptr<Sprite> FromField(const nlohmann::json& field, std::string& error);
};
using SpritePtr = std::shared_ptr<Sprite>;

namespace Resources {
// Drops the picture cache (Resources::ClearCache does it too).
void ClearSpriteCache();
// Lets go of the named pictures (resource paths) at the end of the frame, once its destroyed
// objects are freed, where nothing outside the cache holds them by then (nor a sprite of them):
// a level's pictures when its scene goes, so a sitting of many levels holds only the current
// one's. The next load of one reads its file again.
void ReleaseWhenUnused(std::vector<std::string> paths);
// Engine side, at the very end of each frame.
void ProcessPictureReleases();

// Pictures decoded on worker threads, several at once, into the picture cache, so the frame
// that places them finds them ready. Made and read on the main thread.
class PictureBatch {
 public:
  size_t Count() const { return paths.size(); }
  bool Decoded() const { return decoded.load() == paths.size(); }
  // Waits for the workers; answers false at once while decodes are held (tests).
  bool WaitDecoded() const;
  // 0..1: pictures decoded, then pictures handed to the renderer.
  float Progress() const;
  // Hands decoded pictures to the renderer until about `budgetMs` of this frame is spent (at
  // least one a call). Answers true once every picture is decoded and handed over; with no
  // renderer, or drawing switched off, as soon as they are decoded. Headless runs step a fixed
  // time a frame: there it waits for the workers and hands everything over at once, so a
  // seeded run lands on the same frames on every machine.
  bool Upload(double budgetMs);
  // The pictures, in the order asked (null where one could not be read).
  std::vector<std::shared_ptr<Texture>> Textures() const;

 private:
  friend std::shared_ptr<PictureBatch> LoadPicturesAsync(const std::vector<std::string>& paths);
  friend struct PictureJob;
  std::vector<std::string> paths;
  std::vector<std::shared_ptr<Texture>> textures;  // written by the workers under `mutex`
  mutable std::mutex mutex;
  std::atomic<size_t> decoded{0};
  size_t uploaded = 0;
};
// Starts decoding the pictures (resource paths; repeats and ones already cached cost nothing).
// A path that names no picture is logged when something loads it, not here.
std::shared_ptr<PictureBatch> LoadPicturesAsync(const std::vector<std::string>& paths);
// The picture paths a template names: strings ending in ".png" (sprite fields are a path or
// {"path": ...}), in the order met.
std::vector<std::string> PicturesNamedIn(const nlohmann::json& templateRoot);
// Pictures decoded on the main thread so far (benchmarks and tests: loads that should have
// gone to the workers).
int MainThreadPictureDecodes();
// Tests: while held, the workers decode nothing (a slow disk, without a clock).
void HoldPictureDecodes(bool hold);
}  // namespace Resources

}  // namespace eng
