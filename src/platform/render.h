// 2D rendering: textures, sprites, sprite renderers, masks, the orthographic camera,
// particles and the named-animation player. World units are 100 pixels each by default.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween.h"

struct SDL_Surface;

namespace eng {

using Json = nlohmann::json;  // as in template.h; object.h only forward-declares it

// A decoded picture; uploaded to the renderer once and shared by every sprite that uses it.
class Texture {
 public:
  Texture();
  ~Texture();
  int width = 0, height = 0;
  std::string path;
  SDL_Surface* surface = nullptr;  // RGBA32, owned
  void* backendHandle = nullptr;   // the renderer's texture, made on first draw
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
  // Resources::LoadSprite). Answers nullptr with a log line on failure.
  static std::shared_ptr<Texture> LoadFile(const std::string& filePath);

 private:
  int64_t opaqueRevision = -1;
  bool opaque = false;
};

class Sprite {
 public:
  std::shared_ptr<Texture> texture;
  Rect rect;            // pixels of the texture, y down from the top-left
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
}  // namespace Resources

// Sorting layers, lowest drawn first. Names unknown here sort as "Default".
namespace SortingLayers {
void Define(const std::vector<std::string>& namesInOrder);
int IndexOf(const std::string& name);
}  // namespace SortingLayers

// Inside: only what the masks of the renderer's group cover shows (nothing, with no such mask).
// Outside: what they leave shows (everything, with no such mask).
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteRenderer : public Component {
 public:
  SpritePtr sprite;
  eng::Color color;
  bool flipX = false, flipY = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  MaskInteraction maskInteraction = MaskInteraction::None;
  // Masks act only on renderers of their own group, so one effect's mask leaves the rest of
  // the picture alone.
  int maskGroup = 0;
  // Optional size override in world units for sliced or tiled drawing (0: the sprite's size).
  Vec2 size;
  // World-space bounds of what this renderer draws.
  Rect bounds() const;
  void Deserialize(const Json& fields, TemplateReader& reader) override;
};

// A rectangular mask (world units, centred on its transform, scaled with it). Renderers of the
// same mask group whose sorting order lies in [backSortingOrder, frontSortingOrder] are clipped
// by it: kept inside (VisibleInsideMask) or outside (VisibleOutsideMask).
class RectMask : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset;  // centre offset in local units
  int maskGroup = 0;
  std::string sortingLayerName = "Default";
  int backSortingOrder = -32768;
  int frontSortingOrder = 32767;
  void Deserialize(const Json& fields, TemplateReader& reader) override;
};

class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the view height in world units
  eng::Color backgroundColor{0.2f, 0.2f, 0.25f, 1};
  int depth = 0;
  bool clearColor = true;
  // The enabled camera with the lowest depth tagged "MainCamera", else the first one enabled.
  static Camera* main();

  float aspect() const;
  Vec2 ViewSize() const;  // world units
  Vec3 ScreenToWorldPoint(Vec2 screenPixels) const;  // z = 0
  Vec2 WorldToScreenPoint(Vec3 world) const;
  Vec2 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec2 viewport) const;
  // World units to screen pixels (y up) for a screen of the given size (default: Engine::ScreenSize()).
  Transform::Affine WorldToScreenMatrix() const;
  Transform::Affine WorldToScreenMatrix(Vec2 screenSize) const;
  void Deserialize(const Json& fields, TemplateReader& reader) override;

 protected:
  // Enabled cameras keep themselves in a short list, so main() need not search the scene.
  void OnEnable() override;
  void OnDisable() override;
};

// Particles: bursts and continuous emission of sprite particles.
class ParticleEmitter : public Component {
 public:
  SpritePtr sprite;
  std::vector<SpritePtr> sprites;  // random pick per particle when not empty
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool playOnAwake = true;
  bool loop = false;
  bool worldSpace = true;
  bool useUnscaledTime = false;
  bool destroyWhenDone = false;  // destroy the object when stopped and empty
  float duration = 1;
  float rateOverTime = 0;  // continuous particles per second
  int burstCount = 20;     // particles at play
  Vec2 lifetime{0.6f, 1.2f};
  Vec2 speed{2, 5};
  Vec2 size{0.1f, 0.3f};     // world units
  float angle = 90, spread = 360;  // emission direction and cone, degrees
  float gravity = 0;         // world units / s^2, down
  Vec2 angularVelocity{-180, 180};
  eng::Color startColor = eng::Color::White();
  std::vector<eng::Color> colorOverLife;  // gradient, evenly spaced keys
  std::vector<eng::Color> randomColors;   // per-particle tint pick
  Vec2 spawnArea;  // half extents of a box to spawn from
  bool sizeOverLifeShrink = true;

  void Play();
  void Stop(bool clear = false);
  bool IsAlive() const;
  void Emit(int count);

  struct Particle {
    Vec3 position, velocity;
    float rotation = 0, angularVelocity = 0;
    float age = 0, lifetime = 1, size = 0.2f;
    eng::Color tint;
    int spriteIndex = 0;
  };
  const std::vector<Particle>& Particles() const { return particles; }
  void Deserialize(const Json& fields, TemplateReader& reader) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<Particle> particles;
  bool playing = false;
  float playTime = 0, emitAccumulator = 0;
};

// Named animations built from tweens of an object's parts, standing in for skeletal animation.
// An animation is a function that starts tweens on the parts and answers its length; the
// player queues, loops and reports completion.
class AnimationPlayer : public Component {
 public:
  using Builder = std::function<float(AnimationPlayer& player)>;  // starts tweens, answers length
  void Define(const std::string& name, Builder builder);
  bool Has(const std::string& name) const;
  // Plays now (stops the current one). loop: repeats until another Play.
  void Play(const std::string& name, bool loop = false);
  // Plays after the current one ends (or now if idle).
  void Queue(const std::string& name, bool loop = false);
  void Stop();
  const std::string& Current() const { return current; }
  // Registers a tween as part of the current animation, so Stop and the next Play kill it.
  // Builders wrap their tweens in it: p.Track(Tweens::Scale(p.Part("Body"), 1.1f, 0.3f)).
  TweenPtr Track(TweenPtr tween);
  bool IsPlaying() const { return !current.empty(); }
  std::function<void(const std::string&)> onComplete;  // each time a non-looping one ends

  // Skins: named sprite sets applied to the named child renderers.
  void DefineSkin(const std::string& skin, std::map<std::string, SpritePtr> partSprites);
  void SetSkin(const std::string& skin);
  // A part by child path; tweens of the animations act on these.
  Transform* Part(const std::string& path) const;

  void Deserialize(const Json& fields, TemplateReader& reader) override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::map<std::string, Builder> animations;
  std::map<std::string, std::map<std::string, SpritePtr>> skins;
  std::string current;
  bool currentLoops = false;
  float remaining = 0;
  std::vector<std::pair<std::string, bool>> queue;
  std::vector<std::weak_ptr<Tween>> tracked;
  void Start(const std::string& name, bool loop);
  void KillTracked();
};

// The drawing back end (hardware window or headless software surface).
class Renderer {
 public:
  virtual ~Renderer() = default;
  struct Vertex {
    Vec2 position;  // screen pixels, y up
    eng::Color color;
    Vec2 uv;        // 0..1, v down
  };
  virtual Vec2 OutputSize() const = 0;  // pixels
  virtual void Clear(eng::Color color) = 0;
  // Triangles with a texture (null: plain colour).
  virtual void DrawGeometry(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount) = 0;
  // Scissor in screen pixels (y up); empty rect: none.
  virtual void SetClip(const Rect* clip) = 0;
  virtual void Present() = 0;
  // Reads the last frame (RGBA) and writes a PNG; answers false with a log line on failure.
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;
  // The frame drawn so far as RGBA bytes, rows from the top (tests and golden images).
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    (void)rgba, (void)width, (void)height;
    return false;
  }
};

// Draws the whole frame: every camera's world renderers (sorted by layer, order, z), then
// canvases in their sorting. Called by the engine loop. It does not present: the loop calls
// Renderer::Present after it, and a screenshot is taken between the two (a hardware renderer's
// back buffer is undefined once presented).
namespace RenderSystem {
void RenderFrame(Renderer& renderer);
// The engine's frame: drawn only when it differs from the one last drawn onto this renderer.
// Answers whether it drew.
bool RenderFrameIfChanged(Renderer& renderer);
// The next RenderFrameIfChanged draws whatever it is (a new renderer, a window shown again).
void ForgetShownFrame();
// Registration of extra drawables (the UI toolkit registers its canvases here).
struct DrawItem {
  int sortingLayer = 0;
  int sortingOrder = 0;
  float depth = 0;
  uint64_t sequence = 0;  // stable order among equals
  std::function<void(Renderer&)> draw;
};
using Collector = std::function<void(std::vector<DrawItem>& worldItems, std::vector<DrawItem>& overlayItems)>;
void AddCollector(Collector collector);
// Helpers for other drawables.
// `toScreen` maps the sprite's local units (world units around its pivot) to screen pixels.
// `clip`, when given, is a rectangle in those same local units: only the part inside is drawn.
// A size override stretches the sprite, nine-sliced when it has a border.
void DrawSprite(Renderer& renderer, const Sprite& sprite, const Transform::Affine& toScreen, eng::Color color,
                bool flipX = false, bool flipY = false, Vec2 sizeOverride = {}, const Rect* clip = nullptr);
// What the last RenderFrame drew (tests, benchmarks).
struct FrameStats {
  int sprites = 0, particles = 0, collectorItems = 0, drawCalls = 0;
  bool drawn = false;    // false: the frame was the one already shown, and nothing was drawn
  int backendCalls = 0;  // geometry calls that reached the back end, after merging
};
const FrameStats& LastFrameStats();
}  // namespace RenderSystem

}  // namespace eng
