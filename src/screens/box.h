// Stacked modal boxes: a box pushes itself on the scene's BoxController when it opens, gets its
// canvas order from its place on the stack, and is taken off the stack when it closes. Saved
// boxes can be re-opened after a scene load. Boxes come from their windows through the boxes'
// own static Setup operations.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/template.h"
#include "platform/ui.h"

namespace plv {

using Action = std::function<void()>;
class BoxController;

class BaseBox : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> mainPanel;
  eng::Ref<eng::RectTransform> contentPanel;
  bool isNotStack = false;
  bool isPopup = false;
  bool isAnim = true;
  eng::Ref<eng::Canvas> popupCanvas;
  eng::Ref<eng::CanvasGroup> canvasGroupPanel;
  bool isBoxSave = false;
  std::string iDPopup;
  Action OnCloseBox;
  std::function<void(int)> OnChangeLayer;
  Action actionOpenSaveBox;

  static constexpr float kAppearDuration = 0.5f;

  virtual void SetIDPopup();
  const std::string& GetIDPopup() const { return iDPopup; }
  void InitBoxSave(bool saveBox, Action openSaveBox);
  virtual void SetupBase(bool isSaveBox, Action actionOpenBoxSave) {
    InitBoxSave(isSaveBox, std::move(actionOpenBoxSave));
  }
  virtual void DoAppear();
  virtual void Show();
  virtual void SaveBox();
  virtual void RemoveSaveBox();
  virtual void Close();
  virtual void CloseToPoint(eng::Transform* point);
  virtual void DoClose();
  virtual void DoCloseToPoint(eng::Transform* point);
  virtual bool IsActive() const { return true; }
  void DestroyBox();
  // One re-ordering step (see BoxController::SettingOderLayerPopup).
  void ChangeLayerHandle(int& indexInStack);
  // The box's class name, its id and the key of its saved re-open action.
  virtual std::string ClassName() const = 0;

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  virtual void OnAwake() {}
  virtual void OnStart() {}
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

// The scene-side partner that receives a back request when no box is open.
class BaseScene : public eng::Component {
 public:
  virtual void OnEscapeWhenStackBoxEmpty() = 0;
};

class GameScene : public BaseScene {
 public:
  eng::Ref<eng::Text> levelTxt;
  virtual void Init() {}
  virtual void OnClickReplay() {}
  virtual void OnClickSkip() {}
  virtual void OnClickSetting() {}
  virtual void OnClickVibration() {}
  virtual void OnClickSound() {}
  virtual void OnClickMusic() {}
  void OnEscapeWhenStackBoxEmpty() override {}
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;
};

class BoxController : public eng::Component {
 public:
  static constexpr int BASE_INDEX_LAYER = 20;
  static constexpr int kLayerStep = 40;
  // The scene's controller; a weak handle, empty once its scene has ended. Ensure() makes one
  // in the active scene when a box opens in a scene that has none.
  static BoxController* Instance();
  static BoxController* Ensure();

  eng::Ref<BaseScene> currentScene;
  std::vector<eng::Ref<BaseBox>> boxStack;  // back() is the top
  // Saved re-open actions, in the order they were saved.
  std::vector<std::pair<std::string, Action>> lstActionSaveBox;
  bool isLoadingShow = false;
  bool isLockEscape = false;
  Action actionStackEmty;
  Action actionOnClosedOneBox;

  void AddNewBackObj(BaseBox* box);
  // Takes `box` off the stack (wherever it sits), then re-orders. Without a box: the top.
  void Remove(BaseBox* box = nullptr);
  void SettingOderLayerPopup();
  virtual void ProcessBackBtn();
  virtual void OnPressEscapeStackEmpty();
  bool OpenBoxSave();
  void AddBoxSave(const std::string& idPopup, Action actionOpen);
  void RemoveBoxSave(const std::string& idPopup);
  bool IsShowingPopup() const;
  bool IsEmptyStackBox() const;
  void OnStackEmpty();
  void DebugStack() const;
  // Loads a box window (when `instance` is empty) and hands it to the callbacks.
  void GetBoxAsync(BaseBox* instance, std::function<void(BaseBox*)> OnLoadedFirst,
                   std::function<void(BaseBox*)> OnLoaded, const std::string& resourcePath);
  // The engine's scene-loaded notice: the stack empties and saved boxes re-open.
  void OnSceneLoaded();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Prune();
  int sceneToken = 0;
};

// Makes a box from its window the first time (Resources, synchronous), keeping it in `slot`.
// Answers the box, or nullptr (logged) when the window is missing or holds no such box.
template <class T>
T* MakeBoxOnce(eng::Ref<T>& slot, const std::string& path) {
  if (T* existing = slot.get()) return existing;
  eng::TemplatePtr tmpl = eng::Resources::LoadTemplate(path);
  if (!tmpl) {
    eng::Log::Error("Box: the window \"" + path + "\" is missing; the box does not open");
    return nullptr;
  }
  BoxController::Ensure();
  eng::GameObject* object = eng::Instantiate(tmpl);
  if (!object) {
    eng::Log::Error("Box: the window \"" + path + "\" was refused; the box does not open");
    return nullptr;
  }
  T* box = object->GetComponent<T>();
  if (!box) {
    eng::Log::Error("Box: the window \"" + path + "\" has no box component on its root");
    eng::Destroy(object);
    return nullptr;
  }
  slot.Reset(box);
  return box;
}

}  // namespace plv
