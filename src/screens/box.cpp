/*
 * Keeps the open boxes on a stack and drives closing, draw order and the back button from it.
 * Activating a box runs OnEnable, which pushes it on the controller unless isNotStack is set;
 * Close takes it off and then deactivates it, and OnDisable runs the close hooks. After a push or
 * a removal the controller walks the stack from the bottom and hands out canvas orders. The stack
 * holds weak handles, so entries of destroyed boxes are pruned or skipped. Saved re-open actions
 * sit in a separate list, which survives the clearing of the stack on a scene load.
 */
#include "screens/box.h"

#include <algorithm>
#include <memory>

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace plv {

REGISTER_COMPONENT(BoxController);
REGISTER_COMPONENT(GameScene);

namespace {
eng::Ref<BoxController> s_boxController;
}

// ---- BaseBox ----

void BaseBox::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "mainPanel", mainPanel);
  reader.ReadRef(f, "contentPanel", contentPanel);
  reader.Read(f, "isNotStack", isNotStack);
  reader.Read(f, "isPopup", isPopup);
  reader.Read(f, "isAnim", isAnim);
  reader.ReadRef(f, "canvasGroupPanel", canvasGroupPanel);
  reader.Read(f, "isBoxSave", isBoxSave);
}

void BaseBox::Awake() {
  popupCanvas.Reset(GetComponent<eng::Canvas>());
  OnAwake();
}

void BaseBox::OnEnable() {
  // The push comes first, so the box has its canvas order before DoAppear starts and OnStart runs.
  // A stacked box that is not a popup also turns off blocksRaycasts on its canvas group here;
  // DoClose turns it on again.
  if (!isNotStack) {
    if (!isPopup)
      if (auto* g = canvasGroupPanel.get()) g->blocksRaycasts = false;
    if (auto* controller = BoxController::Ensure()) controller->AddNewBackObj(this);
  }
  SetIDPopup();
  DoAppear();
  OnStart();
}

void BaseBox::OnDisable() {
  if (OnCloseBox) {
    // The hook is moved out and the member emptied before the call, so it runs once per close, and
    // a hook that sets a new OnCloseBox keeps it for the next one.
    Action hook = std::move(OnCloseBox);
    OnCloseBox = nullptr;
    hook();
  }
  // A box hidden by anything but Close (its scene ending, a parent switched off) leaves the
  // stack too, so the stack never holds a closed box.
  if (auto* controller = BoxController::Instance()) {
    auto& stack = controller->boxStack;
    // After Close the entry has already gone and this finds nothing. The callback below still
    // runs, for boxes that were never stacked too.
    if (std::any_of(stack.begin(), stack.end(),
                    [this](const eng::Ref<BaseBox>& b) { return b.get() == this; }))
      controller->Remove(this);
    if (controller->actionOnClosedOneBox) controller->actionOnClosedOneBox();
  }
}

void BaseBox::SetIDPopup() { iDPopup = ClassName(); }

void BaseBox::InitBoxSave(bool saveBox, Action openSaveBox) {
  isBoxSave = saveBox;
  actionOpenSaveBox = std::move(openSaveBox);
}

void BaseBox::DoAppear() {
  if (!isAnim) return;
  eng::RectTransform* panel = mainPanel.get();
  if (!panel) return;
  // A tween left from an earlier open or close of this panel would go on writing the scale, so it
  // is stopped before the panel restarts from zero.
  eng::Tweens::Kill(panel);
  panel->SetLocalScale(0.f);
  eng::Tweens::Scale(panel, 1.f, kAppearDuration)->SetEase(eng::Ease::OutBack)->SetUpdate(true);
}

void BaseBox::Show() {
  if (isPopup) {
    // A box shown before it was ever active has not taken its canvas yet.
    if (!popupCanvas) popupCanvas.Reset(GetComponent<eng::Canvas>());
    if (auto* canvas = popupCanvas.get()) {
      // The screens draw on overlay canvases, and camera canvases draw beneath every overlay:
      // a box on a camera canvas would sit behind the screen and never take a tap. It stays
      // on the overlay, where it sorts above the screens by its stack order.
      canvas->renderMode = eng::Canvas::RenderMode::ScreenSpaceOverlay;
      canvas->sortingLayerName = "Popup";
    }
  }
  gameObject()->SetActive(true);
}

void BaseBox::SaveBox() {
  if (!isBoxSave) return;
  // The key is iDPopup, which OnEnable fills through SetIDPopup, so a box has to have been active
  // once before it is saved under its own name.
  if (auto* controller = BoxController::Ensure()) controller->AddBoxSave(iDPopup, actionOpenSaveBox);
}

void BaseBox::RemoveSaveBox() {
  if (auto* controller = BoxController::Instance()) controller->RemoveBoxSave(iDPopup);
}

void BaseBox::Close() {
  // The entry leaves the stack before the box is deactivated, so OnDisable does not remove it a
  // second time.
  if (!isNotStack)
    if (auto* controller = BoxController::Instance()) controller->Remove(this);
  DoClose();
}

void BaseBox::CloseToPoint(eng::Transform* point) {
  if (!isNotStack)
    if (auto* controller = BoxController::Instance()) controller->Remove(this);
  DoCloseToPoint(point);
}

void BaseBox::DoClose() {
  gameObject()->SetActive(false);
  if (!isPopup)
    if (auto* g = canvasGroupPanel.get()) g->blocksRaycasts = true;
}

void BaseBox::DoCloseToPoint(eng::Transform*) { DoClose(); }

void BaseBox::DestroyBox() {
  if (OnCloseBox) OnCloseBox();
  eng::Destroy(gameObject());
}

// Takes the running layer offset and advances it only for a popup that has a canvas. With popup A,
// page B and popup C from the bottom up, A gets 0 + 20 = 20 and moves the offset to 40, B becomes
// the last sibling and leaves it at 40, and C gets 40 + 20 = 60.
void BaseBox::ChangeLayerHandle(int& indexInStack) {
  if (isPopup) {
    eng::Canvas* canvas = popupCanvas.get();
    if (!canvas) return;
    canvas->sortingOrder = indexInStack + BoxController::BASE_INDEX_LAYER;
    if (OnChangeLayer) OnChangeLayer(eng::SortingLayers::IndexOf(canvas->sortingLayerName));
    indexInStack += BoxController::kLayerStep;
  } else if (contentPanel) {
    transform()->SetAsLastSibling();
  }
}

void GameScene::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "levelTxt", levelTxt);
}

// ---- BoxController ----

BoxController* BoxController::Instance() { return s_boxController.get(); }

BoxController* BoxController::Ensure() {
  if (auto* c = s_boxController.get()) return c;
  auto* object = eng::GameObject::Create("BoxController");
  return object->AddComponent<BoxController>();
}

void BoxController::Awake() {
  if (s_boxController && s_boxController.get() != this) {
    eng::Log::Warning("BoxController: a second controller in the scene is ignored");
    // An ignored controller registers no scene handler, so its sceneToken stays 0 and OnDestroy
    // has nothing to remove.
    return;
  }
  s_boxController.Reset(this);
  gameObject()->name = "BoxController";
  // ProcessBackBtn drops presses until this is set back to false.
  isLoadingShow = true;
  // The handler holds a weak handle rather than `this`, so a notice that arrives after the
  // controller has gone does nothing.
  sceneToken = eng::SceneManager::OnSceneLoaded([self = eng::Ref<BoxController>(this)](eng::Scene&) {
    if (auto* c = self.get()) c->OnSceneLoaded();
  });
}

void BoxController::OnDestroy() {
  if (sceneToken) eng::SceneManager::RemoveHandler(sceneToken);
  sceneToken = 0;
}

void BoxController::Prune() {
  boxStack.erase(
      std::remove_if(boxStack.begin(), boxStack.end(), [](const eng::Ref<BaseBox>& b) { return !b; }),
      boxStack.end());
}

void BoxController::AddNewBackObj(BaseBox* box) {
  if (!box) return;
  Prune();
  // Opening an open box again does not stack it twice.
  for (auto& b : boxStack)
    if (b.get() == box) return;
  boxStack.emplace_back(box);
  SettingOderLayerPopup();
}

void BoxController::Remove(BaseBox* box) {
  Prune();
  if (boxStack.empty()) return;
  // The closing box leaves by identity: a box closing beneath the top must not take the top
  // box's entry with it.
  auto it = boxStack.end() - 1;
  if (box) {
    it = std::find_if(boxStack.begin(), boxStack.end(),
                      [box](const eng::Ref<BaseBox>& b) { return b.get() == box; });
    // A box that is not on the stack changes nothing: no callback runs and no order is rewritten.
    if (it == boxStack.end()) return;
  }
  boxStack.erase(it);
  // This runs before the re-ordering, so a box pushed by the callback is included in the pass
  // below.
  if (boxStack.empty() && actionStackEmty) actionStackEmty();
  SettingOderLayerPopup();
}

void BoxController::SettingOderLayerPopup() {
  Prune();
  // The offset starts again from 0 on each pass, so the orders close up after a box leaves the
  // middle of the stack.
  int index = 0;
  for (auto& b : boxStack)
    if (auto* box = b.get()) box->ChangeLayerHandle(index);
}

// One press is spent on one step: the top box closes, or with an empty stack the saved actions
// run, or with none of those to run the scene is told.
void BoxController::ProcessBackBtn() {
  if (isLoadingShow || isLockEscape) return;
  Prune();
  if (!boxStack.empty()) {
    if (auto* top = boxStack.back().get()) top->Close();
    return;
  }
  if (!OpenBoxSave()) OnPressEscapeStackEmpty();
}

void BoxController::OnPressEscapeStackEmpty() {
  // The handle empties when its scene object is destroyed, so the next press looks up the new
  // scene's partner.
  if (!currentScene) currentScene.Reset(eng::FindObjectOfType<BaseScene>());
  if (auto* scene = currentScene.get()) scene->OnEscapeWhenStackBoxEmpty();
}

bool BoxController::OpenBoxSave() {
  bool ran = false;
  auto saved = lstActionSaveBox;  // an action may save or remove boxes
  for (auto& [id, action] : saved)
    if (action) {
      // Entries stay in the list after running, so a saved box opens again on later calls until
      // RemoveBoxSave takes it out.
      action();
      ran = true;
    }
  return ran;
}

void BoxController::AddBoxSave(const std::string& idPopup, Action actionOpen) {
  for (auto& entry : lstActionSaveBox)
    if (entry.first == idPopup) return;  // the first action stays
  lstActionSaveBox.emplace_back(idPopup, std::move(actionOpen));
}

void BoxController::RemoveBoxSave(const std::string& idPopup) {
  lstActionSaveBox.erase(std::remove_if(lstActionSaveBox.begin(), lstActionSaveBox.end(),
                                        [&](const auto& e) { return e.first == idPopup; }),
                         lstActionSaveBox.end());
}

bool BoxController::IsShowingPopup() const {
  // This method is const and cannot prune, so handles of destroyed boxes are skipped one by one.
  for (auto& b : boxStack)
    if (auto* box = b.get(); box && box->isPopup) return true;
  return false;
}

bool BoxController::IsEmptyStackBox() const {
  for (auto& b : boxStack)
    if (b) return false;
  return true;
}

void BoxController::OnStackEmpty() {
  if (actionStackEmty) actionStackEmty();
}

void BoxController::DebugStack() const {
  for (auto& b : boxStack)
    if (auto* box = b.get())
      eng::Log::Info(" =============== " + box->gameObject()->name + " ===============");
}

namespace {
// The arguments are taken by value because the routine goes on after GetBoxAsync has returned. A
// live instance goes straight to onLoaded; a newly made box goes to onFirst and then onLoaded.
// When the load fails or the window holds no box, neither callback runs.
eng::Routine GetBoxRoutine(eng::Ref<BaseBox> instance, std::function<void(BaseBox*)> onFirst,
                           std::function<void(BaseBox*)> onLoaded, std::string path) {
  BaseBox* box = instance.get();
  if (!box) {
    // The answer lands in shared state: the routine may be stopped before the store answers.
    struct Answer {
      bool done = false;
      eng::AssetResult result;
    };
    auto answer = std::make_shared<Answer>();
    eng::AssetStore::LoadAsync(path, [answer](const eng::AssetResult& r) {
      answer->result = r;
      answer->done = true;
    });
    // Named first: GCC 12 destroys a temporary inside a co_await expression twice.
    eng::WaitUntil loaded([answer] { return answer->done; });
    co_await loaded;
    const eng::AssetResult& result = answer->result;
    if (!result.ok || !result.templ) {
      eng::Log::Error("BoxController: the box \"" + path + "\" could not be loaded: " + result.error);
      co_return;
    }
    eng::GameObject* object = eng::Instantiate(result.templ);
    box = object ? object->GetComponent<BaseBox>() : nullptr;
    if (!box) {
      eng::Log::Error("BoxController: \"" + path + "\" holds no box");
      // The window was already instantiated, so it is destroyed here rather than left in the scene
      // without an owner.
      if (object) eng::Destroy(object);
      co_return;
    }
    if (onFirst) onFirst(box);
  }
  if (onLoaded) onLoaded(box);
}
}  // namespace

void BoxController::GetBoxAsync(BaseBox* instance, std::function<void(BaseBox*)> OnLoadedFirst,
                                std::function<void(BaseBox*)> OnLoaded, const std::string& resourcePath) {
  StartRoutine(GetBoxRoutine(eng::Ref<BaseBox>(instance), std::move(OnLoadedFirst), std::move(OnLoaded),
                             resourcePath));
}

void BoxController::OnSceneLoaded() {
  if (!currentScene) currentScene.Reset(eng::FindObjectOfType<BaseScene>());
  // The old entries go before the saved actions run, because those actions may push boxes that
  // belong on the new stack. Clearing this way does not call actionStackEmty.
  boxStack.clear();
  OpenBoxSave();
}

}  // namespace plv
