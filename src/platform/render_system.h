#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/renderer.h"
#include "platform/sprite.h"

namespace eng {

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
  bool drawn = false;           // false: the frame was the one already shown, and nothing was drawn
  int backendCalls = 0;         // geometry calls that reached the back end, after merging
  long long redrawnPixels = 0;  // the whole screen, or (a target that keeps its pixels) what changed
};
const FrameStats& LastFrameStats();
}  // namespace RenderSystem

}  // namespace eng
