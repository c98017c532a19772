/*
 * Pops the mark up from nothing when it is enabled, then schedules the shrink, whose completion
 * destroys the object.
 */
#include "gameplay/wrong_image.h"

#include "platform/template.h"
#include "platform/tween.h"

namespace plv {

REGISTER_COMPONENT(WrongImage);

void WrongImage::OnEnable() {
  eng::Transform* t = transform();
  // An earlier tween still running would fight the scale set here.
  eng::Tweens::Kill(t);
  t->SetLocalScale(0);
  eng::Tweens::Scale(t, 1, 0.3f)->SetEase(eng::Ease::OutBack);
  eng::Tweens::DelayedCall(
      0.5f,
      eng::Bind(this,
                [](WrongImage& w) {
                  // The pop-up takes 0.3 s, so it has ended by now.
                  eng::Tweens::Kill(w.transform());
                  eng::Tweens::Scale(w.transform(), 0, 0.3f)
                      ->SetEase(eng::Ease::InBack)
                      ->OnComplete(eng::Bind(&w, [](WrongImage& me) { eng::Destroy(me.gameObject()); }));
                }),
      true)
      ->SetTarget(this);
}

}  // namespace plv
