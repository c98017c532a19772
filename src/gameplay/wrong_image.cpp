#include "gameplay/wrong_image.h"

#include <algorithm>
#include <cmath>

#include "gameplay/camera_controller.h"
#include "gameplay/gameplay_access.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/hscroll_controller.h"
#include "gameplay/level.h"
#include "gameplay/ui_game_controller.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace plv {

REGISTER_COMPONENT(WrongImage);

using eng::Vec2;
using eng::Vec3;
using gameplay::Controller;
using gameplay::GameCamera;
using gameplay::Hud;
using gameplay::SetBlockRaycast;
using gameplay::WorldCamera;

void WrongImage::OnEnable() {
  eng::Transform* t = transform();
  eng::Tweens::Kill(t);
  t->SetLocalScale(0);
  eng::Tweens::Scale(t, 1, 0.3f)->SetEase(eng::Ease::OutBack);
  eng::Tweens::DelayedCall(
      0.5f,
      eng::Bind(this,
                [](WrongImage& w) {
                  eng::Tweens::Kill(w.transform());
                  eng::Tweens::Scale(w.transform(), 0, 0.3f)
                      ->SetEase(eng::Ease::InBack)
                      ->OnComplete(eng::Bind(&w, [](WrongImage& me) { eng::Destroy(me.gameObject()); }));
                }),
      true)
      ->SetTarget(this);
}

}  // namespace plv
