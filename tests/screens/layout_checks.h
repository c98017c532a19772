// What a look at a drawn frame finds wrong with a window, as a player would see it: a button
// or text (partly) outside the window, two buttons on top of each other, a title under a
// button, a caption running out of its button or over its gloss band, a fitted text out of
// its box, a character no font has, a full-screen picture stretched out of its aspect ratio.
// Call after the frame is drawn: texts are measured as last drawn.
#pragma once
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/render.h"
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

// Where a pill button's picture has its raised face and its gloss band, in picture pixels (y
// down), read from the picture itself so the check follows the art as drawn: down the middle
// column the face is the stretch between the white rim and the darker lip under it; the gloss
// is the rows and columns where the face is lighter than the same row further out.
struct PillArt {
  bool found = false;
  eng::Rect face, gloss;
};

inline PillArt MeasurePill(const std::string& assetPath) {
  PillArt art;
  auto texture = eng::Texture::LoadFile(std::string(PLIVANE_SOURCE_ASSETS) + "/" + assetPath);
  SDL_Surface* s = texture ? texture->surface : nullptr;
  if (!s || s->w < 64 || s->h < 32) return art;
  SDL_LockSurface(s);
  auto at = [&](int x, int y) {
    uint32_t px = 0;
    std::memcpy(&px, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    SDL_Color c;
    SDL_GetRGBA(px, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  };
  auto light = [](SDL_Color c) { return c.r + c.g + c.b; };
  auto white = [](SDL_Color c) { return c.a > 200 && c.r > 245 && c.g > 245 && c.b > 245; };
  const int mid = s->w / 2;
  int y = 0;
  while (y < s->h && !white(at(mid, y))) ++y;  // the shadow's fringe above the rim
  while (y < s->h && white(at(mid, y))) ++y;   // the rim
  const int faceTop = y;
  y = s->h - 1;
  while (y > faceTop && !white(at(mid, y))) --y;  // the shadow under the button
  while (y > faceTop && white(at(mid, y))) --y;   // the rim
  const int lip = light(at(mid, y));
  while (y > faceTop && light(at(mid, y - 1)) < lip + 60) --y;
  const int faceBottom = y;  // the first row of the lip
  const int row = (faceTop + faceBottom) / 2;
  int left = mid, right = mid;
  while (left > 0 && !white(at(left - 1, row))) --left;
  while (right < s->w && !white(at(right, row))) ++right;
  art.face = {static_cast<float>(left), static_cast<float>(faceTop), static_cast<float>(right - left),
              static_cast<float>(faceBottom - faceTop)};
  // A gloss lies on the upper half of the face. Compared with the face near its end, where the
  // upper half is already face and no gloss reaches.
  const int probe = left + (faceBottom - faceTop) / 4 + 8;
  auto glossy = [&](int x, int yy) {
    return !white(at(x, yy)) && light(at(x, yy)) > light(at(probe, yy)) + 24;
  };
  int g0 = -1, g1 = -1, gx0 = mid, gx1 = mid;
  for (int yy = faceTop; yy < row; ++yy) {
    if (white(at(probe, yy)) || at(probe, yy).a < 250 || !glossy(mid, yy)) continue;
    if (g0 < 0) g0 = yy;
    g1 = yy + 1;
    int x0 = mid, x1 = mid;
    while (x0 > left && glossy(x0 - 1, yy)) --x0;
    while (x1 < right && glossy(x1, yy)) ++x1;
    gx0 = std::min(gx0, x0);
    gx1 = std::max(gx1, x1);
  }
  if (g0 >= 0)
    art.gloss = {static_cast<float>(gx0), static_cast<float>(g0), static_cast<float>(gx1 - gx0),
                 static_cast<float>(g1 - g0)};
  SDL_UnlockSurface(s);
  art.found = faceBottom > faceTop && g0 >= 0;
  return art;
}

inline const PillArt& PillArtOf(const std::string& assetPath) {
  static std::map<std::string, PillArt> cache;
  auto it = cache.find(assetPath);
  if (it == cache.end()) it = cache.emplace(assetPath, MeasurePill(assetPath)).first;
  return it->second;
}

// A rect of the picture (pixels, y down) where the image draws it on screen, through the
// nine-slice the way the image lays its slices out.
inline eng::Rect PictureToScreen(const eng::Image& img, const eng::Rect& px) {
  const eng::Sprite& s = *img.sprite;
  const eng::Rect r = img.gameObject()->rectTransform()->rect();
  const float fw = std::max(1.f, s.rect.w), fh = std::max(1.f, s.rect.h);
  float l = 0, b = 0, rt = 0, t = 0;
  if (img.type == eng::Image::Type::Sliced)
    l = s.border[0], b = s.border[1], rt = s.border[2], t = s.border[3];
  const float sx = (l + rt > r.w && l + rt > 0) ? r.w / (l + rt) : 1;
  const float sy = (b + t > r.h && b + t > 0) ? r.h / (b + t) : 1;
  auto map = [](float v, float size, float lo, float hi, float k, float start, float length) {
    if (v <= lo) return start + v * k;
    if (v >= size - hi) return start + length - (size - v) * k;
    float inner = size - lo - hi;
    return start + lo * k + (inner > 0 ? (v - lo) / inner : 0) * (length - (lo + hi) * k);
  };
  const float x0 = map(px.x, fw, l, rt, sx, r.x, r.w), x1 = map(px.xMax(), fw, l, rt, sx, r.x, r.w);
  // Picture rows count down from the top; the rect's y counts up from its bottom.
  const float y0 = map(fh - px.yMax(), fh, b, t, sy, r.y, r.h), y1 = map(fh - px.y, fh, b, t, sy, r.y, r.h);
  eng::Transform::Affine m = img.gameObject()->rectTransform()->WorldMatrix();
  eng::Vec3 c[4] = {m.Apply({x0, y0, 0}), m.Apply({x1, y0, 0}), m.Apply({x0, y1, 0}), m.Apply({x1, y1, 0})};
  return eng::BoundingRect(c);
}

// The pill sprites whose caption sits on the face: the picture has a gloss band to keep clear.
inline bool IsPill(const eng::Image* img) {
  return img && img->sprite && img->sprite->name.rfind("UI/Common/button_", 0) == 0 &&
         img->sprite->name.find("_round_") == std::string::npos &&
         img->sprite->name != "UI/Common/button_close.png";
}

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
      // On a pill the caption reads on the raised face, clear of the light gloss band.
      auto* img = owner->object->GetComponent<eng::Image>();
      if (IsPill(img)) {
        const PillArt& art = PillArtOf(img->sprite->name);
        if (!art.found) {
          findings.push_back("button picture " + img->sprite->name + " shows no face with a gloss band");
        } else {
          const eng::Rect gloss = PictureToScreen(*img, art.gloss), raised = PictureToScreen(*img, art.face);
          if (Overlap(drawn, gloss, 0.5f))
            findings.push_back(name + " " + Show(drawn) + " runs over the gloss band " + Show(gloss) +
                               " of its button");
          if (!Inside(drawn, raised, tolerance))
            findings.push_back(name + " " + Show(drawn) + " runs out of its button's face " + Show(raised));
        }
      }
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
