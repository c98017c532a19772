// What a look at a drawn frame finds wrong with a window, as a player would see it: a button
// or text (partly) outside the window, two buttons on top of each other, a title under a
// button, a caption running out of its button, a fitted text out of its box, a character no
// font has, a full-screen picture stretched out of its aspect ratio. Call after the frame is
// drawn: texts are measured as last drawn.
#pragma once
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace layoutcheck {

inline std::string PathOf(const eng::GameObject* o) {
  std::string path;
  for (const eng::Transform* t = o ? o->transform() : nullptr; t; t = t->parent())
    path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
  return path;
}

inline std::string Show(const eng::Rect& r) {
  std::ostringstream s;
  s << "(" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.w) << "x"
    << std::lround(r.h) << ")";
  return s.str();
}

inline bool Overlap(const eng::Rect& a, const eng::Rect& b, float margin) {
  float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > margin && h > margin;
}

inline bool Inside(const eng::Rect& inner, const eng::Rect& outer, float tolerance) {
  return inner.x >= outer.x - tolerance && inner.y >= outer.y - tolerance &&
         inner.xMax() <= outer.xMax() + tolerance && inner.yMax() <= outer.yMax() + tolerance;
}

inline eng::Rect Intersection(const eng::Rect& a, const eng::Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

inline bool IsAncestor(const eng::GameObject* a, const eng::GameObject* b) {
  for (const eng::Transform* t = b->transform()->parent(); t; t = t->parent())
    if (t->gameObject() == a) return true;
  return false;
}

// The part of the screen an object may show in: the screen cut by the masks above it.
inline eng::Rect ClipOf(const eng::GameObject* o, eng::Rect screen) {
  for (const eng::Transform* t = o->transform()->parent(); t; t = t->parent()) {
    const eng::GameObject* g = t->gameObject();
    bool clips = false;
    for (auto* m : g->GetComponents<eng::RectMask2D>()) clips = clips || m->enabled();
    for (auto* l : g->GetComponents<eng::RecyclingList>()) clips = clips || l->enabled();
    if (clips && g->rectTransform()) screen = Intersection(screen, g->rectTransform()->WorldRect());
  }
  return screen;
}

inline bool Shown(const eng::Graphic* g) {
  return g && g->enabled() && g->gameObject()->activeInHierarchy() &&
         g->EffectiveAlpha() * g->color.a > 0.02f;
}

struct Shape {
  const eng::GameObject* object;
  eng::Rect rect;  // on screen, the masked-off part cut away
};

inline std::vector<std::string> Check(eng::GameObject* root, eng::Vec2 screenSize) {
  std::vector<std::string> findings;
  const eng::Rect screen{0, 0, screenSize.x, screenSize.y};
  const float slack = 1.5f;  // pixels of rounding

  // Buttons a player can see (an invisible full-window catcher is a blocker, not a button).
  std::vector<Shape> buttons;
  for (auto* b : root->GetComponentsInChildren<eng::Button>()) {
    if (!b->enabled() || !b->gameObject()->activeInHierarchy()) continue;
    auto* graphic = b->targetGraphic.get();
    if (!graphic) graphic = b->gameObject()->GetComponent<eng::Graphic>();
    if (!Shown(graphic)) continue;
    eng::Rect full = b->gameObject()->rectTransform()->WorldRect();
    eng::Rect clip = ClipOf(b->gameObject(), {-1e6f, -1e6f, 2e6f, 2e6f});
    eng::Rect r = Intersection(full, clip);
    if (r.w <= 0 || r.h <= 0) continue;  // scrolled away
    if (!Inside(r, screen, slack))
      findings.push_back("button " + PathOf(b->gameObject()) + " " + Show(r) +
                         " is not wholly inside the window " + Show(screen));
    buttons.push_back({b->gameObject(), r});
  }
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const auto &a = buttons[i], &b = buttons[j];
      if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
      // Sprites carry a little padding around the face: a sliver shared by two rects is not seen.
      if (Overlap(a.rect, b.rect, std::max(2.f, 0.06f * std::min(a.rect.h, b.rect.h))))
        findings.push_back("buttons " + PathOf(a.object) + " " + Show(a.rect) + " and " + PathOf(b.object) +
                           " " + Show(b.rect) + " overlap");
    }

  for (auto* t : root->GetComponentsInChildren<eng::Text>()) {
    if (t->text.empty() || !Shown(t)) continue;
    eng::Rect drawn = t->DrawnScreenRect();
    if (drawn.w <= 0 || drawn.h <= 0) continue;
    const std::string name = "text \"" + t->text + "\" at " + PathOf(t->gameObject());
    if (int missing = t->MissingGlyphs())
      findings.push_back(name + " has " + std::to_string(missing) + " characters no font has");
    eng::Rect clip = ClipOf(t->gameObject(), {-1e6f, -1e6f, 2e6f, 2e6f});
    eng::Rect seen = Intersection(drawn, clip);
    if (seen.w <= 0 || seen.h <= 0) continue;
    if (!Inside(seen, screen, slack))
      findings.push_back(name + " " + Show(seen) + " is not wholly inside the window " + Show(screen));
    const eng::Rect own = t->gameObject()->rectTransform()->WorldRect();
    const float scale = own.h > 0 && t->gameObject()->rectTransform()->rect().h > 0
                            ? own.h / t->gameObject()->rectTransform()->rect().h
                            : 1;
    const float tolerance = slack + (t->outlineColor.a > 0 ? t->outlineWidth * scale : 0);
    if (t->bestFit && !Inside(drawn, own, tolerance))
      findings.push_back(name + " " + Show(drawn) + " runs out of its box " + Show(own));
    const Shape* owner = nullptr;
    for (const auto& b : buttons)
      if (b.object == t->gameObject() || IsAncestor(b.object, t->gameObject()))
        if (!owner || IsAncestor(owner->object, b.object)) owner = &b;
    if (owner) {
      eng::Rect face = owner->object->rectTransform()->WorldRect();
      if (!Inside(drawn, face, tolerance))
        findings.push_back(name + " " + Show(drawn) + " runs out of its button " + Show(face));
      continue;
    }
    for (const auto& b : buttons)
      if (!IsAncestor(t->gameObject(), b.object) && Overlap(seen, b.rect, 2))
        findings.push_back(name + " " + Show(seen) + " lies under the button " + PathOf(b.object) + " " +
                           Show(b.rect));
  }

  // Pictures that cover the window keep the sprite's shape (cropped or fitted, not stretched).
  for (auto* img : root->GetComponentsInChildren<eng::Image>()) {
    if (!Shown(img) || !img->sprite || img->type != eng::Image::Type::Simple) continue;
    eng::Rect r = img->gameObject()->rectTransform()->WorldRect();
    eng::Rect seen = Intersection(r, screen);
    if (seen.w * seen.h < 0.6f * screen.w * screen.h) continue;
    if (img->preserveAspect || img->coverAspect) continue;
    float spriteAspect = img->sprite->rect.w / std::max(1.f, img->sprite->rect.h);
    float drawnAspect = r.w / std::max(1.f, r.h);
    if (std::fabs(drawnAspect / spriteAspect - 1) > 0.03f)
      findings.push_back("picture " + PathOf(img->gameObject()) + " is stretched: drawn at aspect " +
                         std::to_string(drawnAspect) + ", its picture has " + std::to_string(spriteAspect));
  }
  return findings;
}

}  // namespace layoutcheck
