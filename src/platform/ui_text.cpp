// Texts: laid out and shaped once into a white texture (text_shaper), tinted when drawn.
#include <algorithm>
#include <cmath>

#include "platform/render.h"
#include "platform/text_shaper.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace eng {

namespace {

// Turns a string and its style into a shaped picture and draws it as a tinted quad placed in the
// text's rect. RequestFor builds the shaping request in pixels, FitPixels searches for the size
// when bestFit is on, and DrawUI shapes again only when the request's key changes or no picture is
// held. Enabled texts register in one static list, through which those with the same sizeGroup
// under one root canvas agree on the smallest fitted size. Lengths are multiplied by the canvas
// scale on the way to the shaper and divided by it on the way back, so a missing canvas or a scale
// not above zero counts as 1.
float CanvasScale(const Component& c) {
  Canvas* canvas = c.GetComponentInParent<Canvas>();
  float s = canvas ? canvas->scaleFactor() : 1;
  return s > 0 ? s : 1;
}

// Rounds to the nearest pixel but never below 1, so a thin outline of 0.2 units at scale 2 still
// gets one pixel.
int ToPixels(float units, float scale) { return std::max(1, static_cast<int>(std::lround(units * scale))); }

}  // namespace

namespace {

// Texts that belong to a size group, while enabled.
std::vector<Text*>& GroupMembers() {
  static std::vector<Text*> members;
  return members;
}

}  // namespace

// Joins whatever its sizeGroup is, so the group can change while the text is enabled; DrawUI does
// the filtering. The search prevents a second entry.
void Text::OnEnable() {
  auto& m = GroupMembers();
  if (std::find(m.begin(), m.end(), this) == m.end()) m.push_back(this);
}

// The list holds plain pointers, so a text must leave it before it goes away.
void Text::OnDisable() {
  auto& m = GroupMembers();
  m.erase(std::remove(m.begin(), m.end(), this), m.end());
}

namespace {

TextRequest RequestFor(const Text& t, const Rect& r, float s) {
  const int h = static_cast<int>(t.alignment) % 3;
  TextRequest req;
  req.text = t.text;
  req.face = t.font;
  req.bold = t.bold;
  req.align = h;
  // 0 stands for no wrapping. Rounding down keeps lines inside the rect: 100.5 units at scale 1.5
  // are 150.75 pixels, so lines wrap at 150.
  req.wrapWidth = t.wrap ? std::max(1, static_cast<int>(std::floor(r.w * s))) : 0;
  req.outline = (t.outlineColor.a > 0 && t.outlineWidth > 0) ? ToPixels(t.outlineWidth, s) : 0;
  req.pixelSize = ToPixels(t.fontSize, s);
  return req;
}

}  // namespace

int Text::FitPixels() {
  RectTransform* rt = rectTransform();
  if (!rt) return 0;
  const float s = CanvasScale(*this);
  const Rect r = rt->rect();
  TextRequest req = RequestFor(*this, r, s);
  if (!bestFit || text.empty()) return req.pixelSize;
  // The rect's size and minSize join the key because the search depends on them too; anything new
  // that it reads must be added here.
  std::string key =
      req.Key() + "|" + std::to_string(r.w) + "x" + std::to_string(r.h) + "|" + std::to_string(minSize);
  if (key == fitKey) return fitPixels;
  // The largest pixel size between minSize and fontSize whose layout fits the rect.
  int lo = std::min(ToPixels(minSize, s), req.pixelSize), hi = req.pixelSize;
  // Half a pixel of slack keeps rounding from rejecting a layout that just fits.
  const float maxW = r.w * s + 0.5f, maxH = r.h * s + 0.5f;
  auto fits = [&](int px) {
    TextRequest t = req;
    t.pixelSize = px;
    Vec2 size = TextShaper::Measure(t);
    return size.x <= maxW && size.y <= maxH;
  };
  int best = lo;
  // The full size is tried first, so text that fits needs a single measurement.
  if (fits(hi))
    best = hi;
  else {
    // hi is known not to fit and lo is the best so far. From 10 and 20 with 14 as the true limit,
    // it tries 15, 12, 13 and 14 and ends with lo at 14.
    while (lo < hi - 1) {
      int mid = (lo + hi) / 2;
      if (fits(mid))
        lo = mid;
      else
        hi = mid;
    }
    // If even the smallest size does not fit, it is used all the same and the text overflows.
    best = lo;
  }
  fitKey = key;
  fitPixels = best;
  return best;
}

void Text::DrawUI(Renderer& renderer, float groupAlpha) {
  RectTransform* rt = rectTransform();
  if (!rt || text.empty()) return;
  Color fillColor = ui::Premix(*this, groupAlpha);
  // Fully transparent text returns before any shaping is done.
  if (fillColor.a <= 0) return;
  const float s = CanvasScale(*this);
  const Rect r = rt->rect();
  // Alignments are numbered row by row: 5 is column 2 and row 1, the right end of the middle row.
  const int index = static_cast<int>(alignment);
  const int h = index % 3, v = index / 3;  // h: left, centre, right; v: top, middle, bottom

  // Shaped at the pixel size the canvas shows it at, so glyphs land on whole pixels.
  TextRequest req = RequestFor(*this, r, s);
  if (bestFit) {
    req.pixelSize = FitPixels();
    if (!sizeGroup.empty()) {
      // One size for the group: as large as its tightest member allows.
      Canvas* canvas = GetComponentInParent<Canvas>();
      Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
      for (Text* other : GroupMembers()) {
        if (other == this || other->sizeGroup != sizeGroup || !other->bestFit || other->text.empty())
          continue;
        // Hidden members do not hold the group's size down.
        if (!other->gameObject()->activeInHierarchy()) continue;
        Canvas* oc = other->GetComponentInParent<Canvas>();
        if ((oc ? oc->rootCanvas() : nullptr) != root) continue;
        // FitPixels remembers its result, so asking each member on each draw measures again only
        // after a change.
        req.pixelSize = std::min(req.pixelSize, other->FitPixels());
      }
    }
  }
  std::string key = req.Key();
  // A failed shaping leaves shaped empty and is tried again at the next draw.
  if (key != shapedKey || !shaped) {
    shaped.reset();  // let go of the old picture first: it is freed when no one else shows it
    shaped = TextShaper::Shape(req);
    shapedKey = std::move(key);
  }
  shapedPixels = req.pixelSize;
  if (!shaped || !shaped->fill) return;

  // The quad is pushed out by the outline's width so that the letters, not their outline, line up
  // with the rect's edge: 2 pixels at scale 2 move a left-aligned quad 1 unit left.
  const float o = static_cast<float>(req.outline) / s;
  const float qw = shaped->pixelSize.x / s, qh = shaped->pixelSize.y / s;
  float qx = h == 0 ? r.x - o : h == 1 ? r.x + (r.w - qw) * 0.5f : r.xMax() - qw + o;
  float qy = v == 0 ? r.yMax() - qh + o : v == 1 ? r.y + (r.h - qh) * 0.5f : r.y - o;
  Transform::Affine m = rt->WorldMatrix();
  if (std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f) {
    // Unrotated: snap the picture to whole screen pixels so it stays crisp.
    Vec3 p = m.Apply({qx, qy, 0});
    // Only the translation changes: a corner at 10.3 moves the picture 0.3 to the left, and its
    // size stays the same.
    m.tx += std::round(p.x) - p.x;
    m.ty += std::round(p.y) - p.y;
  }
  const Rect quad{qx, qy, qw, qh};
  drawnQuad = quad;
  // The outline goes under the fill and fades with it: alpha 0.8 with a fill of 0.5 draws at 0.4.
  if (shaped->outline) {
    Color oc = outlineColor;
    oc.a *= fillColor.a;
    ui::DrawLocalQuad(renderer, shaped->outline.get(), m, quad, {}, oc);
  }
  ui::DrawLocalQuad(renderer, shaped->fill.get(), m, quad, {}, fillColor);
}

// Empty until a draw has produced a picture. All four corners are transformed so that the box also
// covers rotated text.
Rect Text::DrawnScreenRect() const {
  RectTransform* rt = rectTransform();
  if (!rt || !shaped || !shaped->fill) return {};
  Transform::Affine m = rt->WorldMatrix();
  const Rect& q = drawnQuad;
  Vec3 c[4] = {m.Apply({q.x, q.y, 0}), m.Apply({q.xMax(), q.y, 0}), m.Apply({q.x, q.yMax(), 0}),
               m.Apply({q.xMax(), q.yMax(), 0})};
  return BoundingRect(c);
}

int Text::MissingGlyphs() const { return shaped ? shaped->missingGlyphs : 0; }

void Text::SetLanguage(const std::string& language) { TextShaper::SetLanguage(language); }

// The size in canvas units at the full fontSize; neither wrap nor bestFit is consulted.
Vec2 Text::PreferredSize() const {
  if (text.empty()) return {};
  const float s = CanvasScale(*this);
  TextRequest req;
  req.text = text;
  req.face = font;
  req.bold = bold;
  req.pixelSize = ToPixels(fontSize, s);
  req.outline = (outlineColor.a > 0 && outlineWidth > 0) ? ToPixels(outlineWidth, s) : 0;
  Vec2 px = TextShaper::Measure(req);
  return {px.x / s, px.y / s};
}

void Text::Deserialize(const Json& fields, TemplateReader& reader) {
  Graphic::Deserialize(fields, reader);
  // Listed row by row, in the order DrawUI splits into column and row.
  static const char* const aligns[] = {"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                       "Right",   "BottomLeft", "Bottom",   "BottomRight"};
  reader.Read(fields, "text", text);
  reader.Read(fields, "fontSize", fontSize);
  reader.Read(fields, "font", font);
  ui::ReadEnum(reader, fields, "alignment", aligns, alignment);
  reader.Read(fields, "wrap", wrap);
  reader.Read(fields, "bestFit", bestFit);
  reader.Read(fields, "minSize", minSize);
  reader.Read(fields, "bold", bold);
  reader.Read(fields, "outlineColor", outlineColor);
  reader.Read(fields, "outlineWidth", outlineWidth);
  reader.Read(fields, "sizeGroup", sizeGroup);
}

REGISTER_COMPONENT(Text);

}  // namespace eng
