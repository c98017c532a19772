// Every scene change goes through this full-screen panel of the first scene: it fades in over
// the old scene, fills its bar through three timed phases around the real load, holds the new
// scene's activation until the load is ready, and fades out once the new scene's controller
// calls ActiveScene. While it is up, it covers the screen and takes every touch.
#pragma once
#include <functional>
#include <string>

#include "platform/object.h"
#include "platform/template.h"
#include "platform/ui.h"

namespace plv {

class LoadingPanel : public eng::Component {
 public:
  static LoadingPanel* Instance();

  eng::Ref<eng::CanvasGroup> canvas;  // the visual root: faded, switched on and off
  eng::Ref<eng::Image> slider;        // the bar (fill amount)
  eng::Ref<eng::Text> loadingText;    // the percentage
  bool isLoad = false;                // the current change has loaded and run its start action
  bool isShowOpen = false;            // the first hand-off of the run has finished

  // Changes scene; `action` (may be empty) runs once the load is done. A change asked for
  // while another one is still loading is ignored (logged).
  void GotoScene(const std::string& scene, std::function<void()> action);
  // The change sequence itself (the game controller's first start calls it directly).
  void FadeOutScene(const std::string& scene, std::function<void()> action);
  // Called by the newly loaded scene's controller when it is ready: runs `action` after the
  // change's start action, then fades the panel out.
  void ActiveScene(std::function<void()> action);

  // True from the start of a change until its start action has run.
  bool IsChanging() const { return changing; }
  // Whether the panel is on screen (it then takes every touch).
  bool IsBlockingInput() const;
  // The bar's fill and its text, as the change sequence writes them.
  float Fill() const;
  void SetFill(float value);
  static std::string PercentText(float fill);  // round half to even of fill * 100, then "%"

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  eng::Routine ChangeSequence(std::string scene, std::function<void()> action, int generation);
  eng::Routine HandOff(std::function<void()> action, int generation);
  void SetCanvasActive(bool on);
  bool changing = false;
  int generation = 0;
  float fill = 0;  // kept here too, so the text follows even without a bar image
};

}  // namespace plv
