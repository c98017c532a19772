// Single-instance pop-ups: each class T derives from PopUp<T> and is made once per scene from
// the window "UI/PopUps/" + T's class name, scaled in when it opens and out when it closes.
//
//   PopUp<PausePopUp>::Init();                 // opens (or finds) the pause pop-up
//   if (auto* p = PopUp<TimeOutPopUp>::Init()) p->SetProcessValue(placed);
//
// Init answers nullptr (logged) when the window cannot be made; every caller checks it. The
// static instance is a weak handle, so it reads empty once the scene that held it has ended and
// the next Init makes a fresh copy.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/template.h"
#include "platform/ui.h"

namespace plv {

using Action = std::function<void()>;

// The part every pop-up shares; PopUp<T> adds the per-class instance and Init.
class PopUpBase : public eng::Component {
 public:
  float appearDuration = 0.4f;  // kept for the window data; the animations use 0.45 s
  float disappearDuration = 0.3f;
  float startScale = 1;
  float endScale = 0;
  eng::Ref<eng::CanvasGroup> panel;

  static constexpr float kScaleDuration = 0.45f;

  virtual void SetUp() {}
  // The scale-in.
  virtual void ShowPopUp();
  // The scale-out, then `action`, then the object is deactivated.
  virtual void ClosePopUp(Action action = nullptr);

  // Between ClosePopUp and the end of its scale-out.
  bool IsClosing() const { return closing; }
  bool IsOpen() const { return gameObject() && gameObject()->activeInHierarchy() && !closing; }

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  // The activation hook: every opening sets the content up, then shows it.
  void OnEnable() override;
  // Deactivates at once and runs the queued close actions (a pop-up without the scale-out).
  void FinishClose();
  // An Init that arrives while the scale-out runs: the close finishes (its actions run), then
  // the pop-up opens again, so neither the caller of the close nor the opener is let down.
  bool reopenAfterClose = false;
  bool closing = false;
  std::vector<Action> closeActions;

  template <class T>
  friend class PopUp;
};

template <class T>
class PopUp : public PopUpBase {
 public:
  static T* Instance() { return instance.get(); }

  static T* Init() {
    T* self = instance.get();
    if (!self) {
      const std::string path = "UI/PopUps/" + std::string(T::ClassName());
      eng::TemplatePtr tmpl = eng::Resources::LoadTemplate(path);
      if (!tmpl) {
        eng::Log::Error("PopUp: the window \"" + path + "\" is missing; the pop-up does not open");
        return nullptr;
      }
      eng::GameObject* object = eng::Instantiate(tmpl);
      if (!object) {
        eng::Log::Error("PopUp: the window \"" + path + "\" was refused; the pop-up does not open");
        return nullptr;
      }
      self = object->GetComponent<T>();
      if (!self) {
        eng::Log::Error("PopUp: the window \"" + path + "\" has no " + T::ClassName() + " on its root");
        eng::Destroy(object);
        return nullptr;
      }
      instance.Reset(self);
    }
    if (self->closing) {
      self->reopenAfterClose = true;
      return self;
    }
    self->gameObject()->SetActive(true);
    return self;
  }

 private:
  static inline eng::Ref<T> instance;
};

}  // namespace plv
