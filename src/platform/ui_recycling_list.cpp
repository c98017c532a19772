// The vertical recycling list: rows exist only while visible; rows scrolled out are handed
// back to the delegate for the next index that comes into view.
#include <algorithm>
#include <cmath>

#include "platform/time.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace eng {

namespace {

// Keeps a vertical list filled with just the cells that overlap its view. ReloadData,
// SetScrollOffset, OnDrag and LateUpdate set offset and then call Refresh, which asks source for
// the row count and heights, hides rows that left the view and gets cells for those that came in.
// The shown cells sit in rows by index and the hidden ones wait in spare. The offset runs down
// from the content's top edge and may pass either end during a drag; LateUpdate brings it back
// once the finger is up.
float RubberDelta(float over, float view) {
  if (view <= 0) return 0;
  return (1 - 1 / ((std::fabs(over) * 0.55f / view) + 1)) * view * (over < 0 ? -1.f : 1.f);
}

}  // namespace

static float ViewHeight(const RecyclingList& list) {
  RectTransform* rt = list.gameObject() ? list.gameObject()->rectTransform() : nullptr;
  return rt ? rt->size().y : 0;
}

// With no numberOfCells callback the list is empty, and a negative answer counts as zero.
static int Count(const RecyclingList& list) {
  return list.source.numberOfCells ? std::max(0, list.source.numberOfCells()) : 0;
}

// Rows are 100 units high when source gives no cellHeight; negative heights become zero so that a
// row cannot pull the next ones up.
static float CellHeight(const RecyclingList& list, int i) {
  return list.source.cellHeight ? std::max(0.f, list.source.cellHeight(i)) : 100.f;
}

// Spacing goes between rows only: three rows of 100 with spacing 10 and no padding make 320.
// Padding counts even with no rows.
float RecyclingList::ContentHeight() const {
  int n = Count(*this);
  float h = paddingTop + paddingBottom;
  for (int i = 0; i < n; ++i) h += CellHeight(*this, i);
  if (n > 1) h += spacing * static_cast<float>(n - 1);
  return h;
}

// Zero when the content is shorter than the view, so a short list rests at its top.
static float MaxOffset(const RecyclingList& list) {
  return std::max(0.f, list.ContentHeight() - ViewHeight(list));
}

void RecyclingList::ReloadData(float normalizedScroll) {
  // Every row goes back to the spare pile so it is filled again for its (maybe new) index.
  for (auto& r : rows)
    if (r.cell && !r.cell->IsDestroyed()) spare.push_back(r.cell);
  rows.clear();
  velocity = 0;
  // 0 shows the top and 1 the bottom: with 1000 units of content in a view of 400, 0.5 gives an
  // offset of 300.
  offset = Mathf::Clamp01(normalizedScroll) * MaxOffset(*this);
  Refresh();
}

// The value is not clamped here; LateUpdate springs an offset outside the range back while no drag
// is on.
void RecyclingList::SetScrollOffset(float value) {
  offset = value;
  Refresh();
}

std::vector<GameObject*> RecyclingList::VisibleCells() const {
  std::vector<GameObject*> out;
  for (auto& r : rows)
    if (r.cell && !r.cell->IsDestroyed()) out.push_back(r.cell);
  return out;
}

void RecyclingList::Refresh() {
  RectTransform* rt = gameObject() ? gameObject()->rectTransform() : nullptr;
  if (!rt) return;
  // Destroyed cells go first, because the steps below use the cells in both lists without checking
  // them again.
  std::erase_if(spare, [](GameObject* g) { return !g || g->IsDestroyed(); });
  std::erase_if(rows, [](const Row& r) { return !r.cell || r.cell->IsDestroyed(); });
  const int n = Count(*this);
  const float view = ViewHeight(*this);
  const float top = offset, bottom = offset + view;

  // Row tops from the content's top edge; the visible ones are those overlapping the view.
  std::vector<std::pair<int, float>> visible;
  // With no padding, rows of 100, spacing 10, offset 150 and a view of 200, the tops are 0, 110,
  // 220, 330 and 440: rows 1 to 3 overlap 150 to 350, and the walk stops at row 4.
  float y = paddingTop;
  for (int i = 0; i < n; ++i) {
    float h = CellHeight(*this, i);
    if (y + h > top && y < bottom) visible.push_back({i, y});
    if (y >= bottom) break;
    y += h + spacing;
  }
  auto isVisible = [&](int index) {
    for (auto& v : visible)
      if (v.first == index) return true;
    return false;
  };
  // Rows that left are released before new ones are asked for, so their cells can be reused in
  // this same pass.
  for (auto it = rows.begin(); it != rows.end();) {
    if (!isVisible(it->index) || it->index >= n) {
      it->cell->SetActive(false);
      spare.push_back(it->cell);
      it = rows.erase(it);
    } else
      ++it;
  }
  for (auto& [index, rowTop] : visible) {
    Row* row = nullptr;
    for (auto& r : rows)
      if (r.index == index) row = &r;
    // A cell already shown for this index is only placed again, not refilled; changed data needs
    // ReloadData.
    if (!row) {
      GameObject* reuse = nullptr;
      if (!spare.empty()) {
        reuse = spare.back();
        spare.pop_back();
      }
      GameObject* cell = source.cellForIndex ? source.cellForIndex(index, reuse, transform()) : nullptr;
      // The delegate may return another cell or none; the one it was offered then goes back to
      // spare, hidden.
      if (reuse && cell != reuse) reuse->SetActive(false), spare.push_back(reuse);
      // An index left without a cell is asked for again at the next Refresh.
      if (!cell) continue;
      if (cell->transform()->parent() != transform()) cell->transform()->SetParent(transform(), false);
      cell->SetActive(true);
      rows.push_back({index, cell});
      // Taken after push_back, which may move the rows in memory.
      row = &rows.back();
    }
    if (RectTransform* c = row->cell->rectTransform()) {
      float h = CellHeight(*this, index);
      // Rows hang from the list's top edge; the horizontal placement is the cell's own.
      c->anchorMin.y = c->anchorMax.y = 1;
      c->pivot.y = 1;
      c->sizeDelta.y = h;
      // A row top of 220 at offset 150 gives -70, which is 70 below the list's top edge.
      c->anchoredPosition.y = -(rowTop - offset);
    }
  }
  // New rows were appended at the end; sorting lets VisibleCells return them from top to bottom.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.index < b.index; });
  // Rows handed back by a reload that no visible index wanted wait hidden.
  for (GameObject* g : spare)
    if (g->activeSelf()) g->SetActive(false);
}

void RecyclingList::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled()) return;
  dragging = true;
  velocity = 0;
  dragStartY = e.position.y;
  dragStartOffset = offset;
  lastOffset = offset;
}

void RecyclingList::OnDrag(PointerEventData& e) {
  if (!dragging || !isActiveAndEnabled()) return;
  RectTransform* rt = gameObject()->rectTransform();
  // Pointer positions are in pixels and offset is in list units: at scale 2, 60 pixels of finger
  // travel scroll 30 units.
  float scale = rt ? std::fabs(rt->lossyScale().y) : 1;
  if (scale <= 0) scale = 1;
  // Finger up scrolls toward later rows; past either end the list follows less and less.
  float wanted = dragStartOffset + (e.position.y - dragStartY) / scale;
  float maxOffset = MaxOffset(*this);
  // Going 100 past an end in a view of 400 moves the list only about 48.
  if (wanted < 0)
    wanted = -RubberDelta(-wanted, ViewHeight(*this));
  else if (wanted > maxOffset)
    wanted = maxOffset + RubberDelta(wanted - maxOffset, ViewHeight(*this));
  offset = wanted;
  Refresh();
}

void RecyclingList::OnEndDrag(PointerEventData&) { dragging = false; }

void RecyclingList::LateUpdate() {
  float dt = Time::unscaledDeltaTime();
  if (dt <= 0) return;
  float maxOffset = MaxOffset(*this);
  if (dragging) {
    // Blending toward the measured speed keeps one uneven frame from deciding the whole fling.
    if (inertia)
      velocity = Mathf::LerpUnclamped(velocity, (offset - lastOffset) / dt, std::min(1.f, dt * 10));
  } else {
    // The signed way back into range: an offset of -30 gives 30, and 630 with a maximum of 600
    // gives -30.
    float out = offset < 0 ? -offset : offset > maxOffset ? maxOffset - offset : 0;
    if (out != 0) {
      offset = Mathf::SmoothDamp(offset, offset + out, velocity, elasticity, dt);
      if (std::fabs(velocity) < 1) velocity = 0;
    } else if (inertia && velocity != 0) {
      // Raising the rate to dt makes the slowdown independent of frame rate: a rate of 0.5 halves
      // the speed each second.
      velocity *= std::pow(decelerationRate, dt);
      if (std::fabs(velocity) < 1) velocity = 0;
      offset += velocity * dt;
    } else
      velocity = 0;
  }
  lastOffset = offset;
  Refresh();
}

void RecyclingList::OnDisable() {
  dragging = false;
  velocity = 0;
}

void RecyclingList::Deserialize(const Json& fields, TemplateReader& reader) {
  reader.Read(fields, "spacing", spacing);
  reader.Read(fields, "paddingTop", paddingTop);
  reader.Read(fields, "paddingBottom", paddingBottom);
  reader.Read(fields, "inertia", inertia);
  reader.Read(fields, "decelerationRate", decelerationRate);
  reader.Read(fields, "elasticity", elasticity);
}

REGISTER_COMPONENT(RecyclingList);

}  // namespace eng
