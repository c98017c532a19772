// Private to the UI toolkit: the per-frame walk of the canvases that drawing, hit testing and
// layout share.
#pragma once
#include <vector>

#include "platform/log.h"
#include "platform/ui.h"

namespace eng::ui {

// What the canvas groups above an object say about it.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
// Walks up from `object` (itself included), stopping after a group that ignores its parents.
GroupState GroupsAbove(const GameObject* object);

struct Entry {
  Graphic* graphic = nullptr;
  float groupAlpha = 1;
  bool blocksRaycasts = true;
  bool clipped = false;  // clip holds the RectMask2D intersection (screen pixels)
  Rect clip;
};

// One sorted unit: a root canvas, or a nested canvas that overrides sorting, with the graphics
// it draws in hierarchy order (later ones on top).
struct Batch {
  Canvas* canvas = nullptr;
  bool overlay = true;
  int sortingLayer = 0;
  int sortingOrder = 0;
  uint64_t sequence = 0;
  std::vector<Entry> entries;
};

// Every batch of the loaded scenes, bottom first: camera-mode batches (sorted among
// themselves), then overlay batches, each group by sorting layer, order and hierarchy.
std::vector<Batch> CollectBatches();

// Hooks the UI into the engine loop and the render system (once).
void EnsureRegistered();

// Layout pass: fitters, then layout groups, for every enabled one.
void RunLayout();

// Screen-pixel rectangle that an object clips its children to (RectMask2D, RecyclingList).
bool ClipsChildren(const GameObject* object);

// Screen pixels, y up: UI world space is screen space, so this is the world rect.
Rect ScreenRect(const RectTransform* rect);
bool Intersect(const Rect& a, const Rect& b, Rect& out);

// Walks up from an object to the first one with an enabled component of type T.
template <class T>
GameObject* NearestHandler(GameObject* object) {
  for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject()->Components())
      if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<T*>(c.get())) return t->gameObject();
  }
  return nullptr;
}

// Reads a named enumeration member; logs and keeps `out` on an unknown name.
template <class E, size_t N>
void ReadEnum(TemplateReader& reader, const Json& fields, const char* key, const char* const (&names)[N],
              E& out) {
  if (!fields.contains(key)) return;
  const Json& v = fields[key];
  if (v.is_number_integer()) {
    int i = v.get<int>();
    if (i >= 0 && i < static_cast<int>(N))
      out = static_cast<E>(i);
    else
      Log::Warning(reader.file + ": " + reader.objectPath + ": \"" + key + "\" is out of range");
    return;
  }
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    for (size_t i = 0; i < N; ++i)
      if (s == names[i]) {
        out = static_cast<E>(i);
        return;
      }
  }
  Log::Warning(reader.file + ": " + reader.objectPath + ": \"" + key + "\" has an unknown value " + v.dump() +
               "; keeping the default");
}

// Draws a quad given in an element's local space. uv: u0, v0 (at the bottom-left corner)
// to u1, v1 (top-right), v down as the renderer wants it.
struct UV {
  float u0 = 0, v0 = 1, u1 = 1, v1 = 0;
};
void DrawLocalQuad(Renderer& renderer, Texture* texture, const Transform::Affine& m, Rect local, UV uv,
                   Color color);
// A 1x1 white picture: plain colour rects draw through it so they blend like sprites do.
Texture* WhiteTexture();
Color Premix(const Graphic& g, float groupAlpha);  // color * tint, alpha * groups

// Reads a reference to a RectTransform: an object reference answers its rect transform.
void ReadRectRef(TemplateReader& reader, const Json& fields, const char* key, Ref<RectTransform>& out);

}  // namespace eng::ui
