// The canvas walk shared by drawing, hit testing and layout; canvas groups, masks and the
// graphic base.
#include "platform/ui.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/render.h"
#include "platform/ui_internal.h"

namespace eng {

namespace ui {

// Walks from the object up through its parents, multiplying alphas and and-ing the two flags. An
// enabled group with ignoreParentGroups still counts itself but ends the climb after its object:
// alpha 0.5 under a parent of 0.8 gives 0.4, or 0.5 when the child ignores its parents. Walk folds
// the same rules from the top down, so the two must change together.
GroupState GroupsAbove(const GameObject* object) {
  GroupState state;
  for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      state.alpha *= g->alpha;
      state.interactable = state.interactable && g->interactable;
      state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return state;
}

Rect ScreenRect(const RectTransform* rect) { return rect->WorldRect(); }

// Answers true only for an overlap with area; rects that merely touch give false and a zero size
// in out. {0, 0, 100, 50} and {80, 10, 40, 100} give {80, 10, 20, 40}. All edges are read before
// out is written, so out may be one of the inputs, as Walk does.
bool Intersect(const Rect& a, const Rect& b, Rect& out) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  out = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  return x1 > x0 && y1 > y0;
}

bool ClipsChildren(const GameObject* object) {
  if (!object->rectTransform()) return false;
  for (auto* m : object->GetComponents<RectMask2D>())
    if (m->enabled()) return true;
  for (auto* l : object->GetComponents<RecyclingList>())
    if (l->enabled()) return true;
  return false;
}

namespace {

struct WalkState {
  GroupState groups;
  bool clipped = false;
  Rect clip;
};

Canvas* EnabledCanvas(const GameObject* o) {
  for (auto* c : o->GetComponents<Canvas>())
    if (c->enabled()) return c;
  return nullptr;
}

// Depth first, a parent's graphics before its children's, so entries stand in drawing order and
// later ones cover earlier ones. The state is passed by value: what one branch adds in groups or
// clips never reaches its siblings.
void Walk(GameObject* object, WalkState state, Batch* batch, std::vector<Batch>& out, bool isBatchRoot) {
  // Checking the object's own flag is enough, as an inactive parent has already ended the walk
  // above it and CollectBatches checks the root's whole hierarchy.
  if (!object->activeSelf()) return;
  // A batch root skips this test; otherwise the nested call below would find the same canvas again
  // and recurse without end.
  if (!isBatchRoot) {
    if (Canvas* nested = EnabledCanvas(object)) {
      if (nested->overrideSorting) {
        Batch b;
        b.canvas = nested;
        b.overlay = batch->overlay;
        b.sortingLayer = SortingLayers::IndexOf(nested->sortingLayerName);
        b.sortingOrder = nested->sortingOrder;
        // The slot is taken before the children are walked, so a nested batch gets a later index
        // than the batch around it. That index decides ties in the final sort.
        out.push_back(std::move(b));
        size_t index = out.size() - 1;
        // The nested batch collects into its own slot; `out` may grow meanwhile, so hand over
        // a batch that lives outside the vector and store it when done.
        Batch own = std::move(out[index]);
        // Inherited groups and clip go along: sorting of its own does not free a nested canvas
        // from the masks and fades above it.
        Walk(object, state, &own, out, true);
        out[index] = std::move(own);
        return;
      }
    }
  }
  // Canvas groups fold in first: they act on the object's own graphics too.
  bool reset = false;
  GroupState own;
  bool hasGroup = false;
  for (auto* g : object->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    hasGroup = true;
    own.alpha *= g->alpha;
    own.interactable = own.interactable && g->interactable;
    own.blocksRaycasts = own.blocksRaycasts && g->blocksRaycasts;
    reset = reset || g->ignoreParentGroups;
  }
  if (hasGroup) {
    // Only the group values start afresh here; the clip from masks above stays in force.
    if (reset)
      state.groups = own;
    else {
      state.groups.alpha *= own.alpha;
      state.groups.interactable = state.groups.interactable && own.interactable;
      state.groups.blocksRaycasts = state.groups.blocksRaycasts && own.blocksRaycasts;
    }
  }
  for (auto* g : object->GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    Entry e;
    e.graphic = g;
    e.groupAlpha = state.groups.alpha;
    e.blocksRaycasts = state.groups.blocksRaycasts;
    e.clipped = state.clipped;
    e.clip = state.clip;
    batch->entries.push_back(e);
  }
  // Set after the object's own graphics were recorded, so a mask clips its descendants but not
  // itself.
  if (ClipsChildren(object)) {
    Rect r = ScreenRect(object->rectTransform());
    // The answer can be ignored: an empty overlap leaves a zero-sized clip with clipped still
    // true, and DrawBatch drops such entries.
    if (state.clipped)
      Intersect(state.clip, r, state.clip);
    else
      state.clip = r;
    state.clipped = true;
  }
  Transform* t = object->transform();
  for (int i = 0; i < t->childCount(); ++i) Walk(t->GetChild(i)->gameObject(), state, batch, out, false);
}

}  // namespace

std::vector<Batch> CollectBatches() {
  std::vector<Batch> out;
  for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
    if (!canvas->isRootCanvas() || !canvas->gameObject()->activeInHierarchy()) continue;
    canvas->UpdateRootRect();
    Batch b;
    b.canvas = canvas;
    b.overlay = canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
    b.sortingLayer = SortingLayers::IndexOf(canvas->sortingLayerName);
    b.sortingOrder = canvas->sortingOrder;
    out.push_back(std::move(b));
    size_t index = out.size() - 1;
    Batch root = std::move(out[index]);
    Walk(canvas->gameObject(), WalkState{}, &root, out, true);
    out[index] = std::move(root);
  }
  // Numbered before sorting, to keep the collection order among batches of equal sorting. World
  // batches come before overlay ones whatever their layers, then layer, order and this number
  // decide.
  for (size_t i = 0; i < out.size(); ++i) out[i].sequence = i;
  std::stable_sort(out.begin(), out.end(), [](const Batch& a, const Batch& b) {
    if (a.overlay != b.overlay) return !a.overlay;
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.sequence < b.sequence;
  });
  return out;
}

// The group alpha scales only the alpha channel; red, green and blue are not multiplied by it.
Color Premix(const Graphic& g, float groupAlpha) {
  Color c = g.color * g.tint;
  c.a *= groupAlpha;
  return c;
}

// Built on the first call and kept by the static pointer, so callers only borrow it. A failed
// build is remembered too: the answer is then null each time and DrawLocalQuad goes on untextured.
Texture* WhiteTexture() {
  static std::shared_ptr<Texture> white = [] {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_memset(s->pixels, 0xFF, 4);
    return Texture::FromSurface(s, "ui:white");
  }();
  return white && white->surface ? white.get() : nullptr;
}

void DrawLocalQuad(Renderer& renderer, Texture* texture, const Transform::Affine& m, Rect local, UV uv,
                   Color color) {
  if (local.w == 0 || local.h == 0 || color.a <= 0) return;
  // Opaque plain rects fill fastest untextured; translucent ones go through the white picture
  // so they blend whatever the back end's plain-geometry blend mode is.
  if (!texture && color.a < 1) texture = WhiteTexture();
  Renderer::Vertex v[4];
  Vec3 p[4] = {{local.x, local.y, 0},
               {local.x, local.yMax(), 0},
               {local.xMax(), local.yMax(), 0},
               {local.xMax(), local.y, 0}};
  Vec2 t[4] = {{uv.u0, uv.v0}, {uv.u0, uv.v1}, {uv.u1, uv.v1}, {uv.u1, uv.v0}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = m.Apply(p[i]).xy();
    v[i].color = color;
    v[i].uv = t[i];
  }
  // Two triangles sharing the diagonal from corner 0 to corner 2. A local rect {0, 0, 10, 20} has
  // the corners (0,0), (0,20), (10,20), (10,0), and the texture coordinates must keep that same
  // order.
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  renderer.DrawGeometry(texture, v, 4, indices, 6);
}

namespace {

void DrawBatch(Renderer& renderer, const Batch& batch) {
  bool clipSet = false;
  Rect current;
  for (const Entry& e : batch.entries) {
    Graphic* g = e.graphic;
    // Drawing happens after collection, so a graphic switched off in between is left out here.
    if (g->IsDestroyed() || !g->isActiveAndEnabled()) continue;
    if (e.clipped) {
      if (e.clip.w <= 0 || e.clip.h <= 0) continue;  // wholly masked away
      // The clip is set only when it changes; current means something only while clipSet is true.
      if (!clipSet || !(current == e.clip)) {
        renderer.SetClip(&e.clip);
        current = e.clip;
        clipSet = true;
      }
    } else if (clipSet) {
      renderer.SetClip(nullptr);
      clipSet = false;
    }
    g->DrawUI(renderer, e.groupAlpha);
  }
  // The renderer is shared with the draw items that follow, which would otherwise inherit this
  // clip.
  if (clipSet) renderer.SetClip(nullptr);
}

}  // namespace

void EnsureRegistered() {
  static bool registered = false;
  if (registered) return;
  // Later calls return early; a second registration would process events, lay out and draw twice
  // per frame.
  registered = true;
  // The event system goes on while the game is held: the advertisement covering it takes taps.
  Engine::AddHook(
      Engine::Phase::BeforeUpdate, [] { EventSystem::Process(); }, 0, true);
  Engine::AddHook(Engine::Phase::AfterLateUpdate, [] { RunLayout(); });
  RenderSystem::AddCollector(
      [](std::vector<RenderSystem::DrawItem>& world, std::vector<RenderSystem::DrawItem>& overlay) {
        // The draw lambdas run after this collector has returned, so they share ownership of the
        // batches and each picks its own by index.
        auto batches = std::make_shared<std::vector<Batch>>(CollectBatches());
        for (size_t i = 0; i < batches->size(); ++i) {
          const Batch& b = (*batches)[i];
          RenderSystem::DrawItem item;
          item.sortingLayer = b.sortingLayer;
          item.sortingOrder = b.sortingOrder;
          item.sequence = (1ull << 40) + i;  // after world renderers of equal sorting
          item.draw = [batches, i](Renderer& r) { DrawBatch(r, (*batches)[i]); };
          (b.overlay ? overlay : world).push_back(std::move(item));
        }
      });
}

// Accepts a reference to a rect transform, a game object or any component on one that has a rect
// transform. A missing or null key leaves out untouched. The deferred call keeps the address of
// out, so out must neither move nor die before the reader resolves it.
void ReadRectRef(TemplateReader& reader, const Json& fields, const char* key, Ref<RectTransform>& out) {
  if (!fields.contains(key) || fields[key].is_null()) return;
  Ref<RectTransform>* target = &out;
  reader.Defer(fields[key], [target](Object* o) {
    if (auto* rt = dynamic_cast<RectTransform*>(o)) {
      target->Reset(rt);
      return true;
    }
    if (auto* go = dynamic_cast<GameObject*>(o)) {
      if (RectTransform* rt = go->rectTransform()) {
        target->Reset(rt);
        return true;
      }
    }
    if (auto* c = dynamic_cast<Component*>(o)) {
      if (RectTransform* rt = c->gameObject()->rectTransform()) {
        target->Reset(rt);
        return true;
      }
    }
    return false;
  });
}

}  // namespace ui

// ---- canvas groups, masks, graphics ----

void CanvasGroup::Deserialize(const Json& fields, TemplateReader& reader) {
  reader.Read(fields, "alpha", alpha);
  reader.Read(fields, "interactable", interactable);
  reader.Read(fields, "blocksRaycasts", blocksRaycasts);
  reader.Read(fields, "ignoreParentGroups", ignoreParentGroups);
}

// Nothing to read: ClipsChildren looks only at whether the mask is enabled, and the clip comes
// from the object's rect transform.
void RectMask2D::Deserialize(const Json&, TemplateReader&) {}

RectTransform* Graphic::rectTransform() const {
  return gameObject() ? gameObject()->rectTransform() : nullptr;
}

// Climbs the parents on each call, unlike drawing, which gets the group alpha already folded by
// Walk.
float Graphic::EffectiveAlpha() const { return color.a * tint.a * ui::GroupsAbove(gameObject()).alpha; }

void Graphic::Deserialize(const Json& fields, TemplateReader& reader) {
  reader.Read(fields, "color", color);
  reader.Read(fields, "raycastTarget", raycastTarget);
  if (fields.contains("material") && !fields["material"].is_null()) {
    // A broken material costs the effect, not the window: the element draws plainly.
    std::string error;
    material = Material::FromField(fields["material"], error);
    if (!material)
      Log::Warning(reader.file + ": " + reader.objectPath + ": \"material\": " + error +
                   "; drawing it plainly");
  }
}

// Fills the rect with the flat colour; the world matrix places the corners, so rotation and scale
// carry through. Without a rect transform nothing is drawn.
void Graphic::DrawUI(Renderer& renderer, float groupAlpha) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  ui::DrawLocalQuad(renderer, nullptr, rt->WorldMatrix(), rt->rect(), {}, ui::Premix(*this, groupAlpha));
}

// Takes the point into local space, so a rotated or scaled rect is tested by its true shape. This
// is geometry only: raycastTarget, group flags and clips play no part and are left to the caller.
bool Graphic::HitTest(Vec2 screen) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  Vec3 local = rt->InverseTransformPoint({screen.x, screen.y, 0});
  return rt->rect().Contains(local.xy());
}

REGISTER_COMPONENT(CanvasGroup);
REGISTER_COMPONENT(RectMask2D);

}  // namespace eng
