/*
 * Builds rows and grids of plain rects under a canvas, runs their layout and compares where the
 * children end up with positions worked out by hand. The parameterized tests take their settings
 * and expected results from case tables and force the pass with LayoutNow(), while the fitter test
 * also relies on the pass that runs in Frame(). Results are read through ChildRects, which turns
 * world corners into units measured from the group's top-left corner, so expected values read like
 * a page layout, with y growing downwards. Children are matched to expected entries by index, in
 * sibling order with inactive ones left out.
 */
#include <ostream>
// Layout positions of horizontal and grid groups with padding and spacing, and the fitter.
#include <vector>

#include "platform/ui_test_world.h"
#include "support/case_names.h"

namespace eng::test {
namespace {

// Children's rects relative to the group's top-left corner: x right, y down.
std::vector<Rect> ChildRects(GameObject* group) {
  // Corner 0 is the bottom left, 1 the top left and 2 the top right. World y grows upwards, so the
  // child's top is subtracted from the group's to make y grow downwards. Dividing by the scale
  // turns world lengths back into reference units; the x scale serves both axes, which needs a
  // uniform scale and no rotation.
  std::vector<Rect> out;
  RectTransform* g = group->rectTransform();
  Vec3 gc[4];
  g->GetWorldCorners(gc);
  const float s = g->lossyScale().x;
  for (Transform* t : group->transform()->Children()) {
    // Skipped children take no slot, so an index in the result counts active children and can
    // differ from the sibling index.
    if (!t->gameObject()->activeSelf()) continue;
    Vec3 c[4];
    t->gameObject()->rectTransform()->GetWorldCorners(c);
    out.push_back(
        {(c[1].x - gc[1].x) / s, (gc[1].y - c[1].y) / s, (c[2].x - c[1].x) / s, (c[1].y - c[0].y) / s});
  }
  return out;
}

// One row setup with its result. Padding is given as left, right, top, bottom, and expected needs
// one entry per child in the same order.
struct LayoutCase {
  const char* name;
  Vec2 groupSize;
  LayoutGroup::Padding padding;
  float spacing;
  Text::Align align;
  std::vector<Vec2> children;
  std::vector<Rect> expected;  // x, y from the top-left, w, h
};
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class HorizontalLayoutTest : public UiWorld, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(HorizontalLayoutTest, PlacesChildren) {
  const LayoutCase& lc = GetParam();
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* row = MakeRect("Row", canvas->transform(), {}, lc.groupSize);
  auto* layout = row->AddComponent<HorizontalLayoutGroup>();
  layout->padding = lc.padding;
  layout->spacing = lc.spacing;
  layout->childAlignment = lc.align;
  // The children start at an offset of (33, 44), so one that the layout failed to move would not
  // match its expected place.
  for (size_t i = 0; i < lc.children.size(); ++i)
    MakeRect("C" + std::to_string(i), row->transform(), {33, 44}, lc.children[i]);
  layout->LayoutNow();
  auto rects = ChildRects(row);
  // A fatal check, because the loop below indexes both lists with the same i.
  ASSERT_EQ(rects.size(), lc.expected.size());
  for (size_t i = 0; i < rects.size(); ++i) {
    EXPECT_NEAR(rects[i].x, lc.expected[i].x, 0.01f) << lc.name << " child " << i;
    EXPECT_NEAR(rects[i].y, lc.expected[i].y, 0.01f) << lc.name << " child " << i;
    EXPECT_NEAR(rects[i].w, lc.expected[i].w, 0.01f) << lc.name << " child " << i;
    EXPECT_NEAR(rects[i].h, lc.expected[i].h, 0.01f) << lc.name << " child " << i;
  }
}

// In TopLeft, x runs 10, then 10 + 100 + 15 = 125, then 125 + 200 + 15 = 340. Center leaves (970 -
// 315) / 2 = 327.5 on either side of the block and centres each child vertically by its own
// height. In Overflow the block is 210 wide in an inner width of 140; centring would start it at
// -30, but it starts at the left padding of 5 and runs out on the right.
INSTANTIATE_TEST_SUITE_P(
    Cases, HorizontalLayoutTest,
    ::testing::Values(LayoutCase{"TopLeft",
                                 {1000, 300},
                                 {10, 20, 30, 40},
                                 15,
                                 Text::Align::TopLeft,
                                 {{100, 50}, {200, 80}, {50, 50}},
                                 {{10, 30, 100, 50}, {125, 30, 200, 80}, {340, 30, 50, 50}}},
                      LayoutCase{"Center",
                                 {1000, 300},
                                 {10, 20, 30, 40},
                                 15,
                                 Text::Align::Center,
                                 {{100, 50}, {200, 80}},
                                 // inner 970 x 230 from (10, 30); block 315 wide
                                 {{10 + 327.5f, 30 + 90, 100, 50}, {10 + 327.5f + 115, 30 + 75, 200, 80}}},
                      LayoutCase{"BottomRight",
                                 {500, 200},
                                 {0, 25, 0, 5},
                                 10,
                                 Text::Align::BottomRight,
                                 {{100, 50}, {100, 100}},
                                 {{500 - 25 - 210, 145, 100, 50}, {500 - 25 - 100, 95, 100, 100}}},
                      LayoutCase{"Overflow",
                                 {150, 100},
                                 {5, 5, 0, 0},
                                 10,
                                 Text::Align::Center,
                                 {{100, 40}, {100, 40}},
                                 {{5, 30, 100, 40}, {115, 30, 100, 40}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct GridCase {
  const char* name;
  GridLayoutGroup::Constraint constraint;
  int count;
  int children;
  // Expected corners alone; the size is the same for each cell and is checked against the layout's
  // cellSize.
  std::vector<Vec2> topLefts;
};
void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }

class GridLayoutTest : public UiWorld, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayoutTest, FillsRowsFromTheTopLeft) {
  const GridCase& gc = GetParam();
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* grid = MakeRect("Grid", canvas->transform(), {}, {700, 900});
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->padding = {20, 20, 10, 0};
  layout->cellSize = {200, 150};
  layout->gridSpacing = {25, 30};
  layout->constraint = gc.constraint;
  layout->constraintCount = gc.count;
  // Children are made 10 x 10 so that the size checks show the layout giving them the full cell
  // size.
  for (int i = 0; i < gc.children; ++i) MakeRect("C" + std::to_string(i), grid->transform(), {}, {10, 10});
  layout->LayoutNow();
  auto rects = ChildRects(grid);
  ASSERT_EQ(rects.size(), gc.topLefts.size());
  for (size_t i = 0; i < rects.size(); ++i) {
    EXPECT_NEAR(rects[i].x, gc.topLefts[i].x, 0.01f) << gc.name << " cell " << i;
    EXPECT_NEAR(rects[i].y, gc.topLefts[i].y, 0.01f) << gc.name << " cell " << i;
    EXPECT_NEAR(rects[i].w, 200, 0.01f);
    EXPECT_NEAR(rects[i].h, 150, 0.01f);
  }
}

// Columns lie 200 + 25 = 225 apart and rows 150 + 30 = 180, so the second row starts at y = 10 +
// 180 = 190. TwoColumns wraps after two although a third would fit. TwoRows spreads 4 children
// over 2 rows, giving 2 columns, and still fills along the row first.
INSTANTIATE_TEST_SUITE_P(Cases, GridLayoutTest,
                         ::testing::Values(
                             // 660 inner width fits three 200-wide columns with 25 between them (650).
                             GridCase{"Flexible",
                                      GridLayoutGroup::Constraint::Flexible,
                                      0,
                                      4,
                                      {{20, 10}, {245, 10}, {470, 10}, {20, 190}}},
                             GridCase{"TwoColumns",
                                      GridLayoutGroup::Constraint::FixedColumnCount,
                                      2,
                                      3,
                                      {{20, 10}, {245, 10}, {20, 190}}},
                             GridCase{"TwoRows",
                                      GridLayoutGroup::Constraint::FixedRowCount,
                                      2,
                                      4,
                                      {{20, 10}, {245, 10}, {20, 190}, {245, 190}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiWorld, FitterSizesContentToItsRowAndSkipsInactiveChildren) {
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* content = MakeRect("Content", canvas->transform(), {}, {10, 200});
  auto* layout = content->AddComponent<HorizontalLayoutGroup>();
  layout->padding = {30, 40, 0, 0};
  layout->spacing = 20;
  auto* fitter = content->AddComponent<ContentSizeFitter>();
  for (int i = 0; i < 4; ++i) MakeRect("C" + std::to_string(i), content->transform(), {}, {100, 100});
  // The third of four children is switched off, so width and spacing must count three: 30 + 300 +
  // 40 + 40 = 410. The last child closes the gap and becomes rects[2] at x = 270.
  content->transform()->GetChild(2)->gameObject()->SetActive(false);
  Frame();  // the once-a-frame pass fits, then lays out
  EXPECT_NEAR(content->rectTransform()->size().x, 30 + 3 * 100 + 2 * 20 + 40, 0.01f);
  EXPECT_NEAR(content->rectTransform()->size().y, 200, 0.01f);
  auto rects = ChildRects(content);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_NEAR(rects[2].x, 30 + 2 * 120, 0.01f);

  // Switched off, neither moves anything; a forced pass still places the children.
  layout->SetEnabled(false);
  fitter->SetEnabled(false);
  // An offset far from anything the layout would produce shows whether the per-frame pass touched
  // the child.
  content->transform()->GetChild(0)->gameObject()->rectTransform()->anchoredPosition = {999, 0};
  Frame();
  EXPECT_NEAR(content->transform()->GetChild(0)->gameObject()->rectTransform()->anchoredPosition.x, 999,
              0.01f);
  layout->LayoutNow();
  EXPECT_NEAR(ChildRects(content)[0].x, 30, 0.01f);
}

}  // namespace
}  // namespace eng::test
