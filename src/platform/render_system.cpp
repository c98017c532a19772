// The frame's draw order: world renderers and particles sorted by layer, order and depth,
// masks applied, then canvases in their sorting.
#include "platform/render_system.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/frame_list.h"
#include "platform/particle_emitter.h"
#include "platform/rect_mask.h"
#include "platform/render_internal.h"
#include "platform/sorting_layers.h"
#include "platform/sprite_renderer.h"
#include "platform/ui_particles.h"

namespace eng {

using namespace detail;

namespace detail {
RenderSystem::FrameStats g_stats;
}  // namespace detail

namespace RenderSystem {

namespace {
std::vector<Collector>& Collectors() {
  static std::vector<Collector> collectors;
  return collectors;
}

enum class Kind { Sprite, Particles, External };
struct Item {
  int layer, order;
  float depth;
  uint64_t sequence;
  Kind kind;
  const void* object;
  size_t external;  // index into the collected world items
};

bool Before(const Item& x, const Item& y) {
  if (x.layer != y.layer) return x.layer < y.layer;
  if (x.order != y.order) return x.order < y.order;
  if (x.depth != y.depth) return x.depth > y.depth;  // farther (larger z) first
  return x.sequence < y.sequence;
}

struct MaskInfo {
  const RectMask* mask;
  int layer;
  Affine world;
};

// The region of a renderer's local space it may draw in, or false for "draw nothing".
bool MaskRegion(const SpriteRenderer& r, int layer, const Affine& world, const std::vector<MaskInfo>& masks,
                std::vector<Poly>& region, bool& clipped) {
  clipped = false;
  if (r.maskInteraction == MaskInteraction::None) return true;
  Affine inv;
  if (!Invert(world, inv)) return false;
  static std::vector<Poly> shapes, parts, next;
  shapes.clear();
  for (const MaskInfo& m : masks) {
    if (m.mask->maskGroup != r.maskGroup || m.layer != layer) continue;
    if (r.sortingOrder < m.mask->backSortingOrder || r.sortingOrder > m.mask->frontSortingOrder) continue;
    // The mask's rectangle as the sprite sees it: a rectangle when both turn together (the
    // peel), any parallelogram otherwise.
    Affine toLocal = Mul(inv, m.world);
    Vec2 s = m.mask->size, o = m.mask->offset;
    Poly shape = {Apply(toLocal, o.x - s.x / 2, o.y - s.y / 2), Apply(toLocal, o.x + s.x / 2, o.y - s.y / 2),
                  Apply(toLocal, o.x + s.x / 2, o.y + s.y / 2), Apply(toLocal, o.x - s.x / 2, o.y + s.y / 2)};
    float turn = Cross(shape[1] - shape[0], shape[2] - shape[1]);
    if (std::fabs(turn) < 1e-12f) continue;                  // a mask of no size hides nothing
    if (turn < 0) std::reverse(shape.begin(), shape.end());  // mirrored: keep counter-clockwise
    shapes.push_back(std::move(shape));
  }
  clipped = true;
  region.clear();
  Rect local = LocalRect(*r.sprite, r.size);
  if (r.flipX) local.x = -local.xMax();
  if (r.flipY) local.y = -local.yMax();
  const Poly whole = RectPoly(local);
  if (r.maskInteraction == MaskInteraction::VisibleInsideMask) {
    // The union of the masks over the sprite, as disjoint pieces (overlaps drawn once).
    for (size_t k = 0; k < shapes.size(); ++k) {
      parts.clear();
      Poly inside = Intersect(whole, shapes[k]);
      if (!inside.empty()) parts.push_back(std::move(inside));
      for (size_t j = 0; j < k && !parts.empty(); ++j) {
        next.clear();
        for (const Poly& p : parts) Subtract(p, shapes[j], next);
        parts.swap(next);
      }
      region.insert(region.end(), parts.begin(), parts.end());
    }
    return !region.empty();
  }
  // Outside: the sprite's whole rectangle less every mask.
  if (shapes.empty()) {
    clipped = false;
    return true;
  }
  region.assign(1, whole);
  for (const Poly& m : shapes) {
    next.clear();
    for (const Poly& p : region) Subtract(p, m, next);
    region.swap(next);
  }
  return !region.empty();
}
}  // namespace

void AddCollector(Collector collector) { Collectors().push_back(std::move(collector)); }

const FrameStats& LastFrameStats() { return g_stats; }

void DrawSprite(Renderer& renderer, const Sprite& sprite, const Transform::Affine& toScreen, eng::Color color,
                bool flipX, bool flipY, Vec2 sizeOverride, const Rect* clip) {
  if (!clip) {
    DrawSpriteRegion(renderer, sprite, toScreen, color, flipX, flipY, sizeOverride, nullptr);
    return;
  }
  std::vector<Poly> region{RectPoly(*clip)};
  DrawSpriteRegion(renderer, sprite, toScreen, color, flipX, flipY, sizeOverride, &region);
}

namespace {
// Draws the frame's items in order onto `renderer` (a FrameList: RenderFrame passes them on).
void DrawItems(Renderer& renderer) {
  Vec2 screen = renderer.OutputSize();
  static std::vector<GameObject*> objects;
  static std::vector<Item> items;
  static std::vector<MaskInfo> masks;
  static std::vector<DrawItem> worldItems, overlayItems;
  objects.clear();
  items.clear();
  masks.clear();
  worldItems.clear();
  overlayItems.clear();

  detail::CollectObjects(objects, false);
  Camera* camera = Camera::main();
  uint64_t sequence = 0;
  for (GameObject* o : objects) {
    for (const auto& component : o->Components()) {
      Component* c = component.get();
      if (c->IsDestroyed() || !c->enabled()) continue;
      if (auto* r = dynamic_cast<SpriteRenderer*>(c)) {
        if (!r->sprite || r->color.a <= 0) continue;
        items.push_back({SortingLayers::IndexOf(r->sortingLayerName), r->sortingOrder,
                         r->transform()->position().z, sequence++, Kind::Sprite, r, 0});
      } else if (auto* p = dynamic_cast<ParticleEmitter*>(c)) {
        // A canvas's particles are drawn by the canvas, in its order and space.
        if (p->Particles().empty() || o->GetComponent<UIParticles>()) continue;
        items.push_back({SortingLayers::IndexOf(p->sortingLayerName), p->sortingOrder,
                         p->transform()->position().z, sequence++, Kind::Particles, p, 0});
      } else if (auto* m = dynamic_cast<RectMask*>(c)) {
        masks.push_back({m, SortingLayers::IndexOf(m->sortingLayerName), m->transform()->WorldMatrix()});
      }
    }
  }

  renderer.SetClip(nullptr);
  if (!camera || camera->clearColor) renderer.Clear(camera ? camera->backgroundColor : eng::Color::Black());
  // Without a camera the world has nowhere to go; canvases still draw.
  if (!camera) items.clear();
  Affine worldToScreen = camera ? camera->WorldToScreenMatrix(screen) : Affine{};

  for (auto& collect : Collectors()) collect(worldItems, overlayItems);
  for (size_t i = 0; i < worldItems.size(); ++i) {
    const DrawItem& d = worldItems[i];
    items.push_back({d.sortingLayer, d.sortingOrder, d.depth, d.sequence, Kind::External, nullptr, i});
  }
  std::stable_sort(items.begin(), items.end(), Before);

  static std::vector<Poly> region;
  for (const Item& item : items) {
    switch (item.kind) {
      case Kind::Sprite: {
        auto* r = static_cast<const SpriteRenderer*>(item.object);
        Affine world = r->transform()->WorldMatrix();
        bool clipped = false;
        if (!MaskRegion(*r, item.layer, world, masks, region, clipped)) break;
        DrawSpriteRegion(renderer, *r->sprite, Mul(worldToScreen, world), r->color, r->flipX, r->flipY,
                         r->size, clipped ? &region : nullptr);
        ++g_stats.sprites;
        break;
      }
      case Kind::Particles: {
        auto* p = static_cast<const ParticleEmitter*>(item.object);
        g_stats.drawCalls += detail::DrawParticles(renderer, *p, worldToScreen);
        g_stats.particles += static_cast<int>(p->Particles().size());
        break;
      }
      case Kind::External:
        if (worldItems[item.external].draw) worldItems[item.external].draw(renderer);
        renderer.SetClip(nullptr);
        ++g_stats.collectorItems;
        break;
    }
  }

  std::stable_sort(overlayItems.begin(), overlayItems.end(), [](const DrawItem& x, const DrawItem& y) {
    if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
    if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
    if (x.depth != y.depth) return x.depth > y.depth;
    return x.sequence < y.sequence;
  });
  for (const DrawItem& d : overlayItems) {
    if (d.draw) d.draw(renderer);
    renderer.SetClip(nullptr);
    ++g_stats.collectorItems;
  }
}

struct Shown {
  detail::FrameList drawing, last;
  const Renderer* target = nullptr;  // the renderer that holds `last`, if any
  uint64_t serial = 0;               // its draw count just after `last` was drawn
};
Shown& Frames() {
  static Shown frames;
  return frames;
}
}  // namespace

void RenderFrame(Renderer& renderer) {
  auto& f = Frames();
  g_stats = {};
  f.drawing.Begin(renderer);
  DrawItems(f.drawing);
  g_stats.backendCalls = f.drawing.DrawOnto(renderer);
  g_stats.drawn = true;
  g_stats.redrawnPixels = f.drawing.RedrawnPixels();
  std::swap(f.drawing, f.last);
  f.target = &renderer;
  f.serial = renderer.DrawSerial();
}

bool RenderFrameIfChanged(Renderer& renderer) {
  auto& f = Frames();
  g_stats = {};
  f.drawing.Begin(renderer);
  DrawItems(f.drawing);
  const bool holdsLast = f.target == &renderer;
  if (holdsLast && f.drawing.SameAs(f.last)) return false;
  // What the target holds is the last frame unless something else drew on it meanwhile.
  const bool keeps = holdsLast && renderer.KeepsPixels() && renderer.DrawSerial() == f.serial;
  g_stats.backendCalls = f.drawing.DrawOnto(renderer, keeps ? &f.last : nullptr);
  g_stats.drawn = true;
  g_stats.redrawnPixels = f.drawing.RedrawnPixels();
  std::swap(f.drawing, f.last);
  f.target = &renderer;
  f.serial = renderer.DrawSerial();
  return true;
}

void ForgetShownFrame() { Frames().target = nullptr; }

}  // namespace RenderSystem
}  // namespace eng
