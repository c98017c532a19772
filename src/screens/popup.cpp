/*
 * Drives a pop-up's open and close cycle through the scale of its panel. Activation clears the
 * closing state, sets up the content and scales in. ClosePopUp queues its action and scales out,
 * and FinishClose then runs the queue, deactivates the object and reopens it if that was asked for
 * meanwhile.
 */
#include "screens/popup.h"

#include "platform/tween.h"

namespace plv {

void PopUpBase::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.Read(f, "appearDuration", appearDuration);
  reader.Read(f, "disappearDuration", disappearDuration);
  reader.Read(f, "startScale", startScale);
  reader.Read(f, "endScale", endScale);
  reader.ReadRef(f, "panel", panel);
}

void PopUpBase::OnEnable() {
  closing = false;
  SetUp();
  ShowPopUp();
}

void PopUpBase::ShowPopUp() {
  eng::CanvasGroup* group = panel.get();
  if (!group) return;
  group->interactable = true;
  eng::Transform* t = group->transform();
  eng::Tweens::Kill(t);
  t->SetLocalScale(0.f);
  eng::Tweens::Scale(t, startScale, kScaleDuration)->SetEase(eng::Ease::OutBack);
}

void PopUpBase::ClosePopUp(Action action) {
  if (action) closeActions.push_back(std::move(action));
  if (closing) return;  // the running scale-out carries this action too
  closing = true;
  eng::CanvasGroup* group = panel.get();
  if (!group) {
    FinishClose();
    return;
  }
  group->interactable = false;
  eng::Transform* t = group->transform();
  eng::Tweens::Kill(t);
  eng::Tweens::Scale(t, endScale, kScaleDuration)
      ->SetEase(eng::Ease::InBack)
      ->OnComplete(eng::Bind(this, &PopUpBase::FinishClose));
}

void PopUpBase::FinishClose() {
  eng::Ref<PopUpBase> self(this);
  std::vector<Action> actions;
  // Swapping the queue out keeps this loop valid when an action calls ClosePopUp, which pushes
  // onto closeActions.
  actions.swap(closeActions);
  for (auto& a : actions)
    if (a) a();
  PopUpBase* p = self.get();
  if (!p) return;  // an action ended the scene
  p->closing = false;
  p->gameObject()->SetActive(false);
  if (p->reopenAfterClose) {
    p->reopenAfterClose = false;
    // Switching off and on again makes OnEnable run, so the content is set up afresh.
    p->gameObject()->SetActive(true);
  }
}

}  // namespace plv
