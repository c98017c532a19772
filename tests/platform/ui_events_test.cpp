// Hit testing order, blocking, click versus drag, bubbling and buttons.
#include <vector>

#include "platform/ui_test_world.h"

namespace eng::test {
namespace {

// Records what reaches it.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // Callback names in order of arrival, so a test can compare the whole sequence at once; a click
  // that went to another object shows as a missing entry.
  std::vector<std::string> log;
  // Movement carried by the latest OnDrag; the other callbacks leave it as it was.
  Vec2 lastDelta;
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(PointerEventData& e) override {
    log.push_back("drag");
    lastDelta = e.delta;
  }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

// Handles clicks and nothing else, so a press or a drag that starts on it finds no handler here
// and goes to an ancestor that has one.
class ClickOnly : public Component, public IPointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

using HitTest = UiWorld;

// The images overlap around the canvas origin: First reaches 200 units out, Second 150. So (180,
// 180) is past Second but still on First, and (500, 500) is past them all and gives null. Top
// covers y from 50 to 150, which leaves the centre to the canvases below it.
TEST_F(HitTest, TopmostFirstAcrossCanvasesAndSiblings) {
  Canvas* low = MakeCanvas("Low", 0);
  Canvas* high = MakeCanvas("High", 5);
  Canvas* camera = MakeCanvas("Camera", 100, Canvas::RenderMode::ScreenSpaceCamera);
  Image* onCamera = MakeImage("OnCamera", camera->transform(), {}, {400, 400});
  Image* first = MakeImage("First", low->transform(), {}, {400, 400});
  Image* second = MakeImage("Second", low->transform(), {}, {300, 300});
  Image* top = MakeImage("Top", high->transform(), {0, 100}, {100, 100});
  Frame();
  const Vec2 centre{540, 960};
  // The higher sorting order wins where both are; then the later sibling; camera-mode
  // canvases lie below every overlay canvas whatever their order.
  EXPECT_EQ(EventSystem::RaycastUI(Screen(high, {0, 100})), top->gameObject());
  EXPECT_EQ(EventSystem::RaycastUI(centre), second->gameObject());
  EXPECT_EQ(EventSystem::RaycastUI(Screen(low, {180, 180})), first->gameObject());
  EXPECT_EQ(EventSystem::RaycastUI(Screen(low, {500, 500})), nullptr);

  // Moving Second to the front of the sibling list puts First later, and so on top. No Frame()
  // runs between these changes and the queries, so RaycastUI has to answer from the current
  // hierarchy and flags.
  second->gameObject()->transform()->SetAsFirstSibling();
  EXPECT_EQ(EventSystem::RaycastUI(centre), first->gameObject());
  first->raycastTarget = false;
  EXPECT_EQ(EventSystem::RaycastUI(centre), second->gameObject());
  // An inactive object and a disabled component both drop out of hit testing, which uncovers the
  // camera-mode canvas beneath.
  second->gameObject()->SetActive(false);
  first->SetEnabled(false);
  EXPECT_EQ(EventSystem::RaycastUI(centre), onCamera->gameObject());
  EXPECT_TRUE(EventSystem::IsPointerOverUI(centre));
  onCamera->gameObject()->SetActive(false);
  EXPECT_FALSE(EventSystem::IsPointerOverUI(centre));
}

// Inner and Later cover the same area, so the result depends on order alone. With sorting
// overridden, order 1 on the nested canvas beats the root's 0, although Holder is the earlier
// sibling.
TEST_F(HitTest, NestedCanvasOverridingSortingRisesAboveLaterSiblings) {
  Canvas* root = MakeCanvas("Root", 0);
  GameObject* holder = MakeRect("Holder", root->transform(), {}, {400, 400});
  Image* inner = MakeImage("Inner", holder->transform(), {}, {400, 400});
  Image* later = MakeImage("Later", root->transform(), {}, {400, 400});
  Frame();
  EXPECT_EQ(EventSystem::RaycastUI({540, 960}), later->gameObject());
  auto* nested = holder->AddComponent<Canvas>();
  nested->overrideSorting = true;
  nested->sortingOrder = 1;
  EXPECT_EQ(EventSystem::RaycastUI({540, 960}), inner->gameObject());
  nested->overrideSorting = false;  // draws with its parent again, in hierarchy order
  EXPECT_EQ(EventSystem::RaycastUI({540, 960}), later->gameObject());
}

TEST_F(HitTest, CanvasGroupsAndMasks) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* back = MakeImage("Back", canvas->transform(), {}, {800, 800});
  GameObject* popup = MakeRect("PopUp", canvas->transform(), {}, {600, 600});
  Image* panel = popup->AddComponent<Image>();
  Image* child = MakeImage("Child", popup->transform(), {}, {100, 100});
  auto* group = popup->AddComponent<CanvasGroup>();
  Frame();
  EXPECT_EQ(EventSystem::RaycastUI({540, 960}), child->gameObject());

  // Not interactable still catches the finger (a pop-up fading in shields what is behind).
  group->interactable = false;
  EXPECT_EQ(EventSystem::RaycastUI({540, 960}), child->gameObject());
  // Not blocking lets hits through the whole subtree...
  group->blocksRaycasts = false;
  EXPECT_EQ(EventSystem::RaycastUI({540, 960}), back->gameObject());
  // ...unless a group below ignores its parents.
  auto* own = child->gameObject()->AddComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  EXPECT_EQ(EventSystem::RaycastUI({540, 960}), child->gameObject());
  // Both group flags go back to their defaults first, so the mask alone decides the two hits that
  // follow.
  own->ignoreParentGroups = false;
  group->blocksRaycasts = true;

  // A RectMask2D clips hits of its children to its rect, not only their drawing.
  popup->rectTransform()->sizeDelta = {60, 60};
  // The 60-unit mask reaches 30 units from the centre while the child reaches 50. At x = 45 the
  // point is on the child but outside the mask, so Back gets the hit; at x = 25 it is inside both.
  popup->AddComponent<RectMask2D>();
  EXPECT_EQ(EventSystem::RaycastUI(Screen(canvas, {45, 0})), back->gameObject());
  EXPECT_EQ(EventSystem::RaycastUI(Screen(canvas, {25, 0})), child->gameObject());
  (void)panel;
}

using PointerTest = UiWorld;

// A spans x from -300 to -100 and B from 100 to 300. The second gesture goes down on A and up on
// B, so neither gets a click and A keeps the count of 1 from the first gesture.
TEST_F(PointerTest, ClickNeedsPressAndReleaseOnTheSameHandler) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* a = MakeImage("A", canvas->transform(), {-200, 0}, {200, 200});
  Image* b = MakeImage("B", canvas->transform(), {200, 0}, {200, 200});
  auto* ra = a->gameObject()->AddComponent<ClickOnly>();
  auto* rb = b->gameObject()->AddComponent<ClickOnly>();
  Frame();
  Vec2 pa = Screen(canvas, {-200, 0}), pb = Screen(canvas, {200, 0});
  Down(pa);
  Up(pa);
  EXPECT_EQ(ra->clicks, 1);
  Down(pa);
  Move(pb);
  Up(pb);
  EXPECT_EQ(ra->clicks, 1);
  EXPECT_EQ(rb->clicks, 0);
}

// The list takes presses and drags while the item inside it takes clicks, as in a scrolling list
// of buttons. One gesture can therefore involve two objects, and the pointer's travel decides
// whether the item still gets its click.
TEST_F(PointerTest, DragPastTheThresholdCancelsTheClick) {
  EventSystem::SetDragThreshold(10);
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* list = MakeRect("List", canvas->transform(), {}, {800, 800});
  list->AddComponent<Image>();
  auto* drag = list->AddComponent<Recorder>();
  Image* item = MakeImage("Item", list->transform(), {}, {200, 200});
  auto* click = item->gameObject()->AddComponent<ClickOnly>();
  Frame();
  const Vec2 p{540, 960};

  // Under the threshold: still a click, no drag.
  Down(p);
  Move(p + Vec2{6, 0});
  Up(p + Vec2{6, 0});
  EXPECT_EQ(click->clicks, 1);
  EXPECT_EQ(drag->log, (std::vector<std::string>{"down", "up"}));  // the drag handler bubbles the press

  // Past it: the drag goes to the nearest drag handler above the pressed object.
  drag->log.clear();
  // The 8-pixel move stays under the threshold of 10 and logs nothing. The move to 30 crosses it
  // and gives both "begin" and the first "drag"; the move to 45 gives the second, with a delta of
  // 45 - 30 = 15. On release "up" comes before "end", and the item's count stays at 1 from the
  // earlier tap.
  Down(p);
  Move(p + Vec2{0, 8});
  Move(p + Vec2{0, 30});
  Move(p + Vec2{0, 45});
  Up(p + Vec2{0, 45});
  EXPECT_EQ(click->clicks, 1);
  EXPECT_EQ(drag->log, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
  EXPECT_EQ(drag->lastDelta, (Vec2{0, 15}));
}

TEST_F(PointerTest, EveryFingerHasItsOwnPress) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* a = MakeImage("A", canvas->transform(), {-200, 0}, {200, 200});
  Image* b = MakeImage("B", canvas->transform(), {200, 0}, {200, 200});
  auto* ra = a->gameObject()->AddComponent<ClickOnly>();
  auto* rb = b->gameObject()->AddComponent<ClickOnly>();
  Frame();
  // Both presses are fed before a single Frame(), so two fingers go down in the same frame. Finger
  // 1 lifts first and must click B without ending or clicking the press that finger 0 still holds
  // on A.
  Input::FeedDown(0, Screen(canvas, {-200, 0}));
  Input::FeedDown(1, Screen(canvas, {200, 0}));
  Frame();
  Up(Screen(canvas, {200, 0}), 1);
  EXPECT_EQ(rb->clicks, 1);
  EXPECT_EQ(ra->clicks, 0);
  Up(Screen(canvas, {-200, 0}), 0);
  EXPECT_EQ(ra->clicks, 1);
}

TEST_F(PointerTest, ButtonListenersInteractabilityAndTint) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* image = MakeImage("Button", canvas->transform(), {}, {300, 120});
  auto* button = image->gameObject()->AddComponent<Button>();
  int clicks = 0, others = 0;
  // The token identifies this one listener, so removing it later leaves the other in place: the
  // next click raises others to 2 while clicks stays at 1.
  auto token = button->onClick.AddListener([&] { ++clicks; });
  button->onClick.AddListener([&] { ++others; });
  Frame();
  const Vec2 p{540, 960};

  Down(p);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(image->tint, button->pressedColor);
  Up(p);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(image->tint, button->normalColor);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(others, 1);

  button->onClick.RemoveListener(token);
  Down(p);
  Up(p);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(others, 2);

  // A canvas group above that is not interactable switches the button off.
  auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  Frame();
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_EQ(image->tint, button->disabledColor);
  Down(p);
  EXPECT_FALSE(button->IsPressed());
  Up(p);
  EXPECT_EQ(others, 2);
  // The two switches are tested apart: the group is interactable again and the button's own flag
  // is off, which is enough by itself to stop the click.
  group->interactable = true;
  button->interactable = false;
  Down(p);
  Up(p);
  EXPECT_EQ(others, 2);

  // The button is made interactable again first, so the unchanged count is due to the empty
  // listener list and not to a button that is switched off.
  button->interactable = true;
  button->onClick.RemoveAllListeners();
  EXPECT_EQ(button->onClick.ListenerCount(), 0);
  Down(p);
  Up(p);
  EXPECT_EQ(others, 2);
}

TEST_F(PointerTest, DisabledEventSystemDeliversNothing) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* a = MakeImage("A", canvas->transform(), {}, {200, 200});
  auto* ra = a->gameObject()->AddComponent<ClickOnly>();
  Frame();
  EventSystem::SetEnabled(false);
  Down({540, 960});
  Up({540, 960});
  // Input is switched back on before the count is read, so a press made while it was off must not
  // turn into a late click. The second press then shows that delivery resumes.
  EventSystem::SetEnabled(true);
  EXPECT_EQ(ra->clicks, 0);
  Down({540, 960});
  Up({540, 960});
  EXPECT_EQ(ra->clicks, 1);
}

}  // namespace
}  // namespace eng::test
