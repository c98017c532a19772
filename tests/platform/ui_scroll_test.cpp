// The scroll view and the recycling list over scripted drags: following, inertia, elastic
// edges, clamping, switching off mid-gesture, and row reuse.
#include <cmath>
#include <map>

#include "platform/ui_test_world.h"

namespace eng::test {
namespace {

class ScrollTest : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    EventSystem::SetDragThreshold(10);
    canvas = MakeCanvas("Canvas");
    GameObject* view = MakeRect("Viewport", canvas->transform(), {}, {600, 400});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    scroll = view->AddComponent<ScrollRect>();
    GameObject* c = MakeRect("Content", view->transform(), {}, {1800, 400});
    content = c->rectTransform();
    content->anchorMin = content->anchorMax = {0, 0.5f};
    content->pivot = {0, 0.5f};
    scroll->content = content;
    Frame();
  }
  // Presses the centre, then moves `step` pixels a frame for `frames` frames.
  void Drag(Vec2 step, int frames, bool release = true) {
    Vec2 p{540, 960};
    Down(p);
    for (int i = 1; i <= frames; ++i) Move(p + step * static_cast<float>(i));
    if (release) Up(p + step * static_cast<float>(frames));
  }
  float X() const { return content->anchoredPosition.x; }

  Canvas* canvas = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollTest, ContentFollowsTheFingerThenCoastsAndSlowsDown) {
  int changes = 0;
  scroll->onValueChanged = [&](Vec2) { ++changes; };
  Drag({-20, 0}, 15, false);
  // The drag starts at the first move past the threshold; the content follows from there.
  EXPECT_NEAR(X(), -280, 0.01f);
  EXPECT_TRUE(scroll->IsDragging());
  Up({540 - 300, 960});
  EXPECT_FALSE(scroll->IsDragging());
  float v1 = scroll->velocity.x;
  EXPECT_LT(v1, -600);
  float x1 = X();
  Frame();
  float v2 = scroll->velocity.x;
  EXPECT_LT(X(), x1);
  EXPECT_NEAR(v2 / v1, std::pow(scroll->decelerationRate, 1 / 60.f), 1e-3f);
  Frame(600);
  EXPECT_EQ(scroll->velocity.x, 0);
  float rest = X();
  EXPECT_LT(rest, -400);
  EXPECT_GE(rest, -1200);
  Frame(10);
  EXPECT_EQ(X(), rest);
  EXPECT_GT(changes, 15);
}

TEST_F(ScrollTest, ElasticEdgeStretchesLessThanTheFingerAndSpringsBack) {
  Drag({20, 0}, 11, false);
  float stretched = X();
  EXPECT_GT(stretched, 50);
  EXPECT_LT(stretched, 200);  // the finger went 200 past the edge
  Up({540 + 220, 960});
  Frame(6);  // 0.1 s: the elasticity time
  EXPECT_LT(X(), stretched * 0.7f);
  float previous = X();
  for (int i = 0; i < 60; ++i) {
    Frame();
    EXPECT_LE(X(), previous + 1e-3f);  // smoothly back, never bouncing out again
    EXPECT_GT(X(), -1.f);
    previous = X();
  }
  EXPECT_NEAR(X(), 0, 0.5f);
}

TEST_F(ScrollTest, ClampedNeverLeavesTheBounds) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag({20, 0}, 11);
  EXPECT_NEAR(X(), 0, 0.01f);
  Drag({-60, 0}, 30);
  Frame(120);
  EXPECT_NEAR(X(), -1200, 0.01f);
}

TEST_F(ScrollTest, SwitchingOffMidGestureStopsCleanlyAndSwitchingOnDoesNotJump) {
  Drag({-20, 0}, 5, false);
  float held = X();
  EXPECT_NEAR(held, -80, 0.01f);
  scroll->SetEnabled(false);
  EXPECT_FALSE(scroll->IsDragging());
  Move({540 - 200, 960});
  EXPECT_EQ(X(), held);
  scroll->SetEnabled(true);
  Move({540 - 260, 960});
  EXPECT_EQ(X(), held);  // the finger that was already down does not yank the content
  Up({540 - 260, 960});
  Frame(30);
  EXPECT_EQ(X(), held);
  // The next gesture scrolls as usual.
  Drag({-20, 0}, 3);
  EXPECT_LT(X(), held - 30);
}

TEST_F(ScrollTest, NormalizedPositionIsWritable) {
  scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_NEAR(X(), -1200, 0.01f);
  EXPECT_NEAR(scroll->normalizedPosition().x, 1, 1e-4f);
  scroll->SetNormalizedPosition({0.25f, 0});
  EXPECT_NEAR(X(), -300, 0.01f);
  Frame(5);
  EXPECT_NEAR(X(), -300, 0.01f);  // inside the bounds: nothing moves it afterwards
}

class RecyclingListTest : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    EventSystem::SetDragThreshold(10);
    canvas = MakeCanvas("Canvas");
    GameObject* o = MakeRect("List", canvas->transform(), {}, {600, 1000});
    o->AddComponent<Image>();
    list = o->AddComponent<RecyclingList>();
    list->spacing = 10;
    list->source.numberOfCells = [this] { return count; };
    list->source.cellHeight = [](int) { return 120.f; };
    list->source.cellForIndex = [this](int index, GameObject* reuse, Transform* parent) {
      GameObject* cell = reuse;
      if (!cell) {
        cell = MakeRect("Cell", parent, {}, {600, 120});
        cell->AddComponent<Image>();
        ++made;
      }
      indexOf[cell] = index;
      return cell;
    };
  }
  std::vector<int> Indices() const {
    std::vector<int> out;
    for (GameObject* c : list->VisibleCells()) out.push_back(indexOf.at(c));
    return out;
  }
  Canvas* canvas = nullptr;
  RecyclingList* list = nullptr;
  int count = 100;
  int made = 0;
  std::map<GameObject*, int> indexOf;
};

std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

TEST_F(RecyclingListTest, OnlyVisibleRowsExistAndScrolledOutRowsAreReused) {
  list->ReloadData(0);
  EXPECT_EQ(Indices(), Range(0, 7));  // rows 130 apart in a 1000-tall view
  EXPECT_EQ(made, 8);
  EXPECT_NEAR(list->ContentHeight(), 100 * 120 + 99 * 10, 0.01f);

  list->SetScrollOffset(130 * 20);
  EXPECT_EQ(Indices(), Range(20, 27));
  EXPECT_EQ(made, 8);
  // Row 20 hangs from the list's top edge.
  GameObject* first = list->VisibleCells().front();
  Vec3 c[4];
  first->rectTransform()->GetWorldCorners(c);
  Vec3 lc[4];
  list->gameObject()->rectTransform()->GetWorldCorners(lc);
  EXPECT_NEAR(c[1].y, lc[1].y, 0.01f);

  list->SetScrollOffset(130 * 20 + 65);  // half a row: 9 rows show
  EXPECT_EQ(Indices(), Range(20, 28));
  EXPECT_EQ(made, 9);

  list->ReloadData(1);
  EXPECT_EQ(Indices().back(), 99);
  EXPECT_NEAR(list->scrollOffset(), list->ContentHeight() - 1000, 0.01f);
  EXPECT_LE(made, 9);

  count = 3;
  list->ReloadData(0);
  EXPECT_EQ(Indices(), Range(0, 2));
  int active = 0;
  for (Transform* t : list->transform()->Children()) active += t->gameObject()->activeSelf();
  EXPECT_EQ(active, 3);
}

TEST_F(RecyclingListTest, DragsWithInertiaAndSpringsBackAtTheTop) {
  list->ReloadData(0);
  Frame();
  Vec2 p{540, 960};
  Down(p);
  for (int i = 1; i <= 11; ++i) Move(p + Vec2{0, 30.f * i});
  EXPECT_NEAR(list->scrollOffset(), 300, 0.01f);
  Up(p + Vec2{0, 330});
  float released = list->scrollOffset();
  Frame(20);
  EXPECT_GT(list->scrollOffset(), released + 50);  // coasting
  Frame(600);
  float rest = list->scrollOffset();
  Frame(5);
  EXPECT_EQ(list->scrollOffset(), rest);
  EXPECT_EQ(Indices().front(), static_cast<int>(rest / 130));

  // Pulled down past the top: follows less than the finger, then returns to 0.
  list->SetScrollOffset(0);
  Down(p);
  for (int i = 1; i <= 11; ++i) Move(p - Vec2{0, 20.f * i});
  EXPECT_LT(list->scrollOffset(), -50);
  EXPECT_GT(list->scrollOffset(), -200);
  Up(p - Vec2{0, 220});
  Frame(90);
  EXPECT_NEAR(list->scrollOffset(), 0, 0.5f);
}

TEST_F(RecyclingListTest, ClipsRowsToItsRect) {
  list->ReloadData(0);
  list->SetScrollOffset(65);
  Frame();
  // Below the list's bottom edge the half-shown last row is not hit.
  GameObject* last = list->VisibleCells().back();
  Vec3 c[4];
  last->rectTransform()->GetWorldCorners(c);
  Vec3 lc[4];
  list->gameObject()->rectTransform()->GetWorldCorners(lc);
  ASSERT_LT(c[0].y, lc[0].y);
  EXPECT_EQ(EventSystem::RaycastUI({540, lc[0].y - 5}), nullptr);
  EXPECT_EQ(EventSystem::RaycastUI({540, lc[0].y + 5}), last);
}

}  // namespace
}  // namespace eng::test
