// The parts of a points fly-up that scene data wires together; it does nothing by itself.
#pragma once
#include "platform/object.h"
#include "platform/render.h"
#include "platform/template.h"
#include "platform/ui.h"

namespace plv {

class AnimPointUI : public eng::Component {
 public:
  eng::Ref<eng::Text> txtPoint;
  eng::Ref<eng::Transform> icon;
  eng::Ref<eng::Transform> path;
  eng::Ref<eng::GameObject> star;
  eng::Ref<eng::Transform> iconPointLevel;
  eng::Ref<eng::AnimationPlayer> anim;
  eng::Ref<eng::Text> txtCurrentPointLevel;

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;
};

}  // namespace plv
