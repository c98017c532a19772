// The two window frameworks: a pop-up's opening, scale timeline and closing (with the cases
// where a close or an open arrives during a scale-out), a missing window, and the box stack's
// canvas orders, removal by identity and saved boxes.
#include <gtest/gtest.h>

#include "platform/tween.h"
#include "screens/box.h"
#include "screens/ingame_popups.h"
#include "screens_support.h"

using namespace plv;
using namespace screenstest;

namespace {

// Reads x alone as the panel's scale; the tests take 0 as just opened and 1 as fully open.
float PanelScale(PopUpBase* p) { return p->panel->transform()->localScale().x; }

// A pop-up whose window does not exist.
class MissingPopUp : public PopUp<MissingPopUp> {
 public:
  // The lookup path is built from this name: the missing-window test expects
  // "UI/PopUps/NoSuchPopUp" in the log.
  static const char* ClassName() { return "NoSuchPopUp"; }
};

TEST(PopUpFramework, OpensOnceAndScalesIn) {
  WindowWorld world;
  auto* quit = PopUp<QuitGamePopUp>::Init();
  ASSERT_NE(quit, nullptr);
  EXPECT_TRUE(quit->gameObject()->activeInHierarchy());
  // Read before any frame runs, so Init() itself must put the panel at 0; otherwise the window
  // would flash at full size first.
  EXPECT_FLOAT_EQ(PanelScale(quit), 0);
  world.StepSeconds(0.2);
  float mid = PanelScale(quit);
  EXPECT_GT(mid, 0.2f);
  world.StepSeconds(0.35);
  EXPECT_FLOAT_EQ(PanelScale(quit), 1);
  // Opening what is open answers the same pop-up and starts nothing again.
  EXPECT_EQ(PopUp<QuitGamePopUp>::Init(), quit);
  // No frame has run since the second Init(), so a restarted timeline would show here as a scale
  // of 0.
  EXPECT_FLOAT_EQ(PanelScale(quit), 1);
  EXPECT_EQ(eng::FindObjectsOfType<QuitGamePopUp>(true).size(), 1u);
}

TEST(PopUpFramework, CloseRunsItsActionAfterTheScaleOutThenHides) {
  WindowWorld world;
  auto* quit = PopUp<QuitGamePopUp>::Init();
  // The scale-in is over by 0.55 s, so the close starts from a fully open window.
  world.StepSeconds(0.6);
  int ran = 0;
  quit->ClosePopUp([&] { ++ran; });
  // The panel stops taking input within the ClosePopUp() call itself, before any frame of the
  // scale-out.
  EXPECT_FALSE(quit->panel->interactable);
  world.StepSeconds(0.3);
  // At 0.3 s the window is still up and the action has not run; by 0.55 s both must have happened,
  // which brackets the end of the scale-out.
  EXPECT_TRUE(quit->gameObject()->activeSelf());
  EXPECT_EQ(ran, 0);
  world.StepSeconds(0.25);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(quit->gameObject()->activeSelf());
  EXPECT_EQ(PopUp<QuitGamePopUp>::Instance(), quit);  // kept for the next opening
}

TEST(PopUpFramework, NoCallerActionIsDroppedDuringAScaleOut) {
  struct Case {
    const char* what;
    bool secondClose, initDuringClose;
    // One action per close call: the first close always adds one, a second close another, and an
    // open adds none. So "both" expects 1 + 1 = 2 and still ends open.
    int actionsExpected;
    bool openAtEnd;
  } cases[] = {
      {"a second close", true, false, 2, false},
      {"an open during the close", false, true, 1, true},
      {"both", true, true, 2, true},
  };
  for (auto& c : cases) {
    WindowWorld world;
    auto* quit = PopUp<QuitGamePopUp>::Init();
    world.StepSeconds(0.6);
    int ran = 0;
    quit->ClosePopUp([&] { ++ran; });
    // Still inside the scale-out, which runs beyond 0.3 s, so the calls below arrive midway.
    world.StepSeconds(0.2);
    if (c.secondClose) quit->ClosePopUp([&] { ++ran; });
    if (c.initDuringClose) {
      EXPECT_EQ(PopUp<QuitGamePopUp>::Init(), quit) << c.what;
    }
    world.StepSeconds(0.6);
    EXPECT_EQ(ran, c.actionsExpected) << c.what;
    EXPECT_EQ(quit->gameObject()->activeSelf(), c.openAtEnd) << c.what;
    if (c.openAtEnd) {
      // The reopened window may still be scaling in at the check above, so its final scale is read
      // only after another 0.6 s.
      world.StepSeconds(0.6);
      EXPECT_FLOAT_EQ(PanelScale(quit), 1) << c.what;
      // The close switched this off; a reopening that left it off would show a window whose
      // buttons are dead.
      EXPECT_TRUE(quit->panel->interactable) << c.what;
    }
  }
}

TEST(PopUpFramework, AMissingWindowIsLoggedAndAnswersNothing) {
  WindowWorld world;
  eng::LogCapture log;
  EXPECT_EQ(PopUp<MissingPopUp>::Init(), nullptr);
  EXPECT_TRUE(log.Contains("UI/PopUps/NoSuchPopUp"));
}

TEST(PopUpFramework, TheInstanceEndsWithItsScene) {
  WindowWorld world;
  auto* first = PopUp<QuitGamePopUp>::Init();
  ASSERT_NE(first, nullptr);
  eng::SceneManager::RegisterScene("ScreensOther", [] {});
  eng::SceneManager::LoadScene("ScreensOther");
  world.StepFrames(2);
  // The instance must read as null here, not as a pointer to the ended scene's pop-up, or the next
  // Init() would answer a dead object. `first` is not used again for the same reason.
  EXPECT_EQ(PopUp<QuitGamePopUp>::Instance(), nullptr);
  auto* second = PopUp<QuitGamePopUp>::Init();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->gameObject()->activeInHierarchy());
}

// ---- boxes ----

class TestBox : public BaseBox {
 public:
  std::string ClassName() const override { return "TestBox"; }
};

// The object is inactive while it is put together, so the canvas and isPopup are in place before
// Show() first activates it.
TestBox* MakeBox(const std::string& name, bool popup = true) {
  auto* object = eng::GameObject::Create(name, nullptr, true);
  object->SetActive(false);
  if (popup) object->AddComponent<eng::Canvas>();
  auto* box = object->AddComponent<TestBox>();
  box->isPopup = popup;
  return box;
}

// Dereferences popupCanvas unchecked, so call it on pop-up boxes, after Show().
int Order(TestBox* b) { return b->popupCanvas->sortingOrder; }

TEST(BoxStack, OrdersByStackPlaceAndRemovesTheClosingBox) {
  struct Case {
    int close;  // index of A, B, C to close
    // Indices of the boxes left, bottom first. Closing B (1) leaves A and C, and C drops from
    // order 100 to 20 + 40 * 1 = 60.
    std::vector<int> remaining;
  } cases[] = {{2, {0, 1}}, {1, {0, 2}}, {0, {1, 2}}};
  for (auto& c : cases) {
    ScreenWorld world;
    TestBox* boxes[] = {MakeBox("A"), MakeBox("B"), MakeBox("C")};
    for (auto* b : boxes) b->Show();
    EXPECT_EQ(Order(boxes[0]), 20);
    EXPECT_EQ(Order(boxes[1]), 60);
    EXPECT_EQ(Order(boxes[2]), 100);
    boxes[c.close]->Close();
    auto* controller = BoxController::Instance();
    // An assertion that ends the test, since the loop below indexes two entries.
    ASSERT_EQ(controller->boxStack.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(controller->boxStack[i].get(), boxes[c.remaining[i]]) << "closing " << c.close;
      EXPECT_EQ(Order(boxes[c.remaining[i]]), 20 + 40 * static_cast<int>(i)) << "closing " << c.close;
    }
    EXPECT_FALSE(boxes[c.close]->gameObject()->activeSelf());
  }
}

TEST(BoxStack, HooksSavedBoxesAndBackRequests) {
  ScreenWorld world;
  auto* a = MakeBox("A");
  int closedHook = 0, anyClosed = 0, emptied = 0;
  a->Show();
  auto* controller = BoxController::Instance();
  ASSERT_NE(controller, nullptr);
  // The hooks are set after Show() and counted right after Close() with no frame stepped, so all
  // three must run inside the call. A was the only box, so its close also empties the stack.
  controller->actionOnClosedOneBox = [&] { ++anyClosed; };
  controller->actionStackEmty = [&] { ++emptied; };
  a->OnCloseBox = [&] { ++closedHook; };
  a->Close();
  EXPECT_EQ(closedHook, 1);
  EXPECT_EQ(anyClosed, 1);
  EXPECT_EQ(emptied, 1);
  EXPECT_FALSE(a->OnCloseBox);  // run once, then cleared

  EXPECT_FALSE(controller->OpenBoxSave());
  int first = 0, second = 0;
  // Two actions under one name: the first one added is the one that runs, and the second does not
  // replace it.
  controller->AddBoxSave("TestBox", [&] { ++first; });
  controller->AddBoxSave("TestBox", [&] { ++second; });
  EXPECT_TRUE(controller->OpenBoxSave());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  controller->RemoveBoxSave("TestBox");
  EXPECT_FALSE(controller->OpenBoxSave());

  // The back request is held while the controller says a load is showing (always, here).
  a->Show();
  controller->ProcessBackBtn();
  EXPECT_TRUE(a->gameObject()->activeSelf());
  // With the flag cleared, the same request on the same box now closes it, which shows that the
  // flag alone held it back.
  controller->isLoadingShow = false;
  controller->ProcessBackBtn();
  EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST(BoxStack, TheStackHandleEndsWithItsScene) {
  ScreenWorld world;
  MakeBox("A")->Show();
  ASSERT_NE(BoxController::Instance(), nullptr);
  eng::SceneManager::RegisterScene("ScreensOther", [] {});
  eng::SceneManager::LoadScene("ScreensOther");
  // The handle is checked only after two frames, so it need not be empty the moment LoadScene()
  // returns.
  world.StepFrames(2);
  EXPECT_EQ(BoxController::Instance(), nullptr);
}

}  // namespace
