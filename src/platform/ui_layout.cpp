// Layout groups and the content-size fitter, run once a frame before drawing.
#include <algorithm>
#include <cmath>

#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace eng {

namespace {

// Once a frame this sizes fitted rects to their content and then arranges the active children of
// layout groups in rows or grids. RunLayout drives both passes: fitters measure through
// GroupPreferredSize or a text, and groups then position children through Place, which writes
// straight into their rect transforms. Measuring and placing share the same child list and the
// same column count, so a change to one has to be matched in the other. Rect sizes carry results
// between the passes, which is why their order matters.
std::vector<RectTransform*> LayoutChildren(const Component& group) {
  std::vector<RectTransform*> out;
  Transform* t = group.transform();
  if (!t) return out;
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* c = t->GetChild(i);
    if (!c->gameObject()->activeSelf()) continue;
    if (auto* rt = c->gameObject()->rectTransform()) out.push_back(rt);
  }
  return out;
}

// What a child would like to be when the group controls its size: a text its text, an image
// its sprite, anything else the size it has.
Vec2 PreferredOf(RectTransform* rt) {
  GameObject* o = rt->gameObject();
  // A nested group answers its current size, even if the object also has a text or an image. If it
  // carries a fitter, that size is the one fitted earlier in the same pass.
  if (auto* fitterGroup = o->GetComponent<LayoutGroup>()) {
    (void)fitterGroup;
    return rt->size();
  }
  if (auto* text = o->GetComponent<Text>()) return text->PreferredSize();
  if (auto* image = o->GetComponent<Image>())
    if (image->sprite) return {image->sprite->rect.w, image->sprite->rect.h};
  return rt->size();
}

// Places a child by its top-left corner at (x, y) below the parent's top-left corner.
void Place(RectTransform* child, float x, float yFromTop, Vec2 size) {
  // Both anchors on the parent's top-left corner make sizeDelta the child's full size, so anchors
  // set by hand are overwritten.
  child->anchorMin = {0, 1};
  child->anchorMax = {0, 1};
  child->sizeDelta = size;
  // The anchored position locates the pivot, with y up. A 100x40 child with a centred pivot placed
  // at (10, 20) gets (10 + 50, -(20 + 20)) = (60, -40).
  child->anchoredPosition = {x + child->pivot.x * size.x, -(yFromTop + (1 - child->pivot.y) * size.y)};
}

// Content larger than its space gets offset 0 whatever the alignment, so it overflows at the far
// end and its start stays in place.
float AlignOffset(int axisAlign, float free) {  // 0 start, 1 middle, 2 end
  if (free <= 0) return 0;
  return axisAlign == 1 ? free * 0.5f : axisAlign == 2 ? free : 0;
}

// The result is at least 1, because callers divide by it.
int GridColumns(const GridLayoutGroup& g, int count, float innerWidth) {
  switch (g.constraint) {
    case GridLayoutGroup::Constraint::FixedColumnCount: return std::max(1, g.constraintCount);
    case GridLayoutGroup::Constraint::FixedRowCount: {
      int rows = std::max(1, g.constraintCount);
      // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
      return std::max(1, (count + rows - 1) / rows);
    }
    case GridLayoutGroup::Constraint::Flexible:
    default: {
      float step = g.cellSize.x + g.gridSpacing.x;
      // A row of k cells has k - 1 gaps, so one gap is added to the width before dividing. With
      // cells of 100, gaps of 10 and a width of 320, 330 / 110 gives 3. The 0.001 keeps float
      // rounding from dropping a column that fits exactly.
      int cols = step > 0 ? static_cast<int>(std::floor((innerWidth + g.gridSpacing.x + 0.001f) / step)) : 1;
      return std::max(1, std::min(cols, std::max(1, count)));
    }
  }
}

}  // namespace

// The preferred size of a group's content, padding included (for fitters).
static Vec2 GroupPreferredSize(const LayoutGroup& group) {
  auto children = LayoutChildren(group);
  const auto& pad = group.padding;
  if (auto* h = dynamic_cast<const HorizontalLayoutGroup*>(&group)) {
    float w = 0, hMax = 0;
    for (auto* c : children) {
      // An axis the group doesn't control falls back to the child's current size, the same choice
      // LayoutNow makes.
      Vec2 s = h->controlChildWidth || h->controlChildHeight ? PreferredOf(c) : c->size();
      if (!h->controlChildWidth) s.x = c->size().x;
      if (!h->controlChildHeight) s.y = c->size().y;
      w += s.x;
      hMax = std::max(hMax, s.y);
    }
    if (children.size() > 1) w += h->spacing * static_cast<float>(children.size() - 1);
    return {pad.left + pad.right + w, pad.top + pad.bottom + hMax};
  }
  if (auto* g = dynamic_cast<const GridLayoutGroup*>(&group)) {
    int n = static_cast<int>(children.size());
    RectTransform* rt = group.gameObject()->rectTransform();
    // For a flexible grid the column count, and so the fitted height, follows from the width the
    // rect has now.
    float inner = rt ? rt->size().x - pad.left - pad.right : 0;
    int cols = GridColumns(*g, n, inner);
    int rows = n > 0 ? (n + cols - 1) / cols : 0;
    if (g->constraint == GridLayoutGroup::Constraint::FixedRowCount) rows = std::max(1, g->constraintCount);
    // Columns left without children take no width: 2 children under a fixed count of 5 measure as
    // 2 columns.
    int usedCols = std::min(cols, std::max(n, 0));
    float w = usedCols * g->cellSize.x + std::max(0, usedCols - 1) * g->gridSpacing.x;
    float hh = rows * g->cellSize.y + std::max(0, rows - 1) * g->gridSpacing.y;
    return {pad.left + pad.right + w, pad.top + pad.bottom + hh};
  }
  return {};
}

void LayoutGroup::Deserialize(const Json& fields, TemplateReader& reader) {
  // ReadEnum casts the index of a name to the enum, so this order must match the enum's. The
  // layout code also relies on rows of three, top to bottom.
  static const char* const aligns[] = {"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                       "Right",   "BottomLeft", "Bottom",   "BottomRight"};
  if (fields.contains("padding")) {
    const Json& p = fields["padding"];
    if (p.is_array() && p.size() == 4 && p[0].is_number() && p[1].is_number() && p[2].is_number() &&
        p[3].is_number()) {
      padding.left = p[0].get<float>();
      padding.right = p[1].get<float>();
      padding.top = p[2].get<float>();
      padding.bottom = p[3].get<float>();
    } else if (p.is_object()) {
      reader.Read(p, "left", padding.left);
      reader.Read(p, "right", padding.right);
      reader.Read(p, "top", padding.top);
      reader.Read(p, "bottom", padding.bottom);
    } else {
      reader.Fail("\"padding\" must be [left, right, top, bottom]");
    }
  }
  // A grid accepts a pair under the same key and reads it itself, so only a plain number is taken
  // here.
  if (fields.contains("spacing") && fields["spacing"].is_number()) reader.Read(fields, "spacing", spacing);
  ui::ReadEnum(reader, fields, "childAlignment", aligns, childAlignment);
}

void HorizontalLayoutGroup::LayoutNow() {
  RectTransform* rt = gameObject() ? gameObject()->rectTransform() : nullptr;
  if (!rt) return;
  auto children = LayoutChildren(*this);
  if (children.empty()) return;
  const Vec2 size = rt->size();
  const float innerW = size.x - padding.left - padding.right;
  const float innerH = size.y - padding.top - padding.bottom;
  const int align = static_cast<int>(childAlignment);
  // The alignment is a cell of a 3x3 table: "Right" is 5, so 5 % 3 = 2 aligns to the right end and
  // 5 / 3 = 1 to the vertical middle.
  const int hAlign = align % 3, vAlign = align / 3;
  const size_t n = children.size();

  std::vector<Vec2> sizes(n);
  // The early return on an empty list keeps the unsigned n - 1 from wrapping around.
  float total = spacing * static_cast<float>(n - 1);
  for (size_t i = 0; i < n; ++i) {
    Vec2 cur = children[i]->size();
    Vec2 pref = (controlChildWidth || controlChildHeight) ? PreferredOf(children[i]) : cur;
    sizes[i].x = controlChildWidth ? pref.x : cur.x;
    // Force-expanding the height counts only when the group controls it; each child then fills the
    // inner height.
    sizes[i].y = controlChildHeight ? (childForceExpandHeight ? innerH : pref.y) : cur.y;
    total += sizes[i].x;
  }
  // Force-expand hands out the free width: to the children's widths when the group controls
  // them, otherwise to equal slots each child is aligned in.
  float free = innerW - total;
  float slotExtra = 0;
  // Three children of 100 with spacing 20 in an inner width of 400 leave 60 free, 20 each.
  // Controlled children become 120 wide; others stay 100 in slots of 120. A negative remainder is
  // not shared out, so children don't shrink.
  if (childForceExpandWidth && free > 0) {
    if (controlChildWidth)
      for (auto& s : sizes) s.x += free / static_cast<float>(n);
    else
      slotExtra = free / static_cast<float>(n);
    // The space is already handed out; leaving it would make the alignment below shift the row by
    // it a second time.
    free = 0;
  }
  float x = padding.left + AlignOffset(hAlign, free);
  for (size_t i = 0; i < n; ++i) {
    float slot = sizes[i].x + slotExtra;
    float cx = x + AlignOffset(hAlign, slot - sizes[i].x);
    float cy = padding.top + AlignOffset(vAlign, innerH - sizes[i].y);
    Place(children[i], cx, cy, sizes[i]);
    x += slot + spacing;
  }
}

void HorizontalLayoutGroup::Deserialize(const Json& fields, TemplateReader& reader) {
  LayoutGroup::Deserialize(fields, reader);
  reader.Read(fields, "controlChildWidth", controlChildWidth);
  reader.Read(fields, "controlChildHeight", controlChildHeight);
  reader.Read(fields, "childForceExpandWidth", childForceExpandWidth);
  reader.Read(fields, "childForceExpandHeight", childForceExpandHeight);
}

// Children's own sizes are ignored: each one gets cellSize.
void GridLayoutGroup::LayoutNow() {
  RectTransform* rt = gameObject() ? gameObject()->rectTransform() : nullptr;
  if (!rt) return;
  auto children = LayoutChildren(*this);
  if (children.empty()) return;
  const int n = static_cast<int>(children.size());
  const Vec2 size = rt->size();
  const float innerW = size.x - padding.left - padding.right;
  const float innerH = size.y - padding.top - padding.bottom;
  const int cols = GridColumns(*this, n, innerW);
  const int rows = (n + cols - 1) / cols;
  const int usedCols = std::min(cols, n);
  // The block is aligned as a whole, so a partly filled last row still starts at the block's left
  // edge. Seven children in 3 columns make 3 rows, with the last child in column 0.
  const float blockW = usedCols * cellSize.x + (usedCols - 1) * gridSpacing.x;
  const float blockH = rows * cellSize.y + (rows - 1) * gridSpacing.y;
  const int align = static_cast<int>(childAlignment);
  const float x0 = padding.left + AlignOffset(align % 3, innerW - blockW);
  const float y0 = padding.top + AlignOffset(align / 3, innerH - blockH);
  // Rows fill first, from the upper-left corner.
  for (int i = 0; i < n; ++i) {
    int col = i % cols, row = i / cols;
    Place(children[i], x0 + col * (cellSize.x + gridSpacing.x), y0 + row * (cellSize.y + gridSpacing.y),
          cellSize);
  }
}

void GridLayoutGroup::Deserialize(const Json& fields, TemplateReader& reader) {
  LayoutGroup::Deserialize(fields, reader);
  static const char* const constraints[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
  reader.Read(fields, "cellSize", cellSize);
  if (fields.contains("spacing")) {
    // One number sets both axes; any other form is read as a pair.
    if (fields["spacing"].is_number()) {
      float s = fields["spacing"].get<float>();
      gridSpacing = {s, s};
    } else
      reader.Read(fields, "spacing", gridSpacing);
  }
  reader.Read(fields, "gridSpacing", gridSpacing);
  ui::ReadEnum(reader, fields, "constraint", constraints, constraint);
  reader.Read(fields, "constraintCount", constraintCount);
}

// The first enabled layout group on the object decides the size, and its text is asked only when
// there is none. With neither, the rect is left alone.
void ContentSizeFitter::FitNow() {
  RectTransform* rt = gameObject() ? gameObject()->rectTransform() : nullptr;
  if (!rt || (!horizontalFit && !verticalFit)) return;
  Vec2 preferred;
  bool known = false;
  for (auto* g : gameObject()->GetComponents<LayoutGroup>())
    if (g->enabled()) {
      preferred = GroupPreferredSize(*g);
      known = true;
      break;
    }
  if (!known)
    if (auto* text = GetComponent<Text>()) {
      preferred = text->PreferredSize();
      known = true;
    }
  if (!known) return;
  Vec2 size = rt->size();
  // An axis that isn't fitted keeps its present size.
  if (horizontalFit) size.x = preferred.x;
  if (verticalFit) size.y = preferred.y;
  if (size == rt->size()) return;
  rt->SetSizeWithCurrentAnchors(size);
}

void ContentSizeFitter::Deserialize(const Json& fields, TemplateReader& reader) {
  reader.Read(fields, "horizontalFit", horizontalFit);
  reader.Read(fields, "verticalFit", verticalFit);
  // Short spellings of the same two settings, read into the same fields after the long ones.
  reader.Read(fields, "horizontal", horizontalFit);
  reader.Read(fields, "vertical", verticalFit);
}

namespace ui {

void RunLayout() {
  // Root rects are updated first, since sizes read further down can depend on them.
  for (Canvas* c : FindObjectsOfType<Canvas>()) c->UpdateRootRect();
  // Fitters size from their children, deepest first; then groups place children, outermost
  // first, so a fitted content is laid out at its new size.
  auto fitters = FindObjectsOfType<ContentSizeFitter>();
  // Walking the list backwards gives deepest first only as long as the search returns parents
  // before their children. An outer fitter measures inner rects, so those must already have their
  // new size.
  for (auto it = fitters.rbegin(); it != fitters.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) (*it)->FitNow();
  // A parent group may resize a nested group's rect, so the nested one has to run later to divide
  // up the final space.
  for (LayoutGroup* g : FindObjectsOfType<LayoutGroup>())
    if (g->isActiveAndEnabled()) g->LayoutNow();
}

}  // namespace ui

REGISTER_COMPONENT(HorizontalLayoutGroup);
REGISTER_COMPONENT(GridLayoutGroup);
REGISTER_COMPONENT(ContentSizeFitter);

}  // namespace eng
