// The other way a sticker can stick: a textured plane over the sticker, bent by a bend modifier
// and unbent over the effect's time, so the sticker seems to lay itself down from one edge. Play
// uses the peel (StickerEffect) for every placement; this effect stands ready beside it.
#pragma once
#include <functional>
#include <memory>

#include "platform/mesh.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/template.h"

namespace eng {
class Material;
}

namespace plv {

class ObjectTarget;

enum class BendDirection : int { Downward = 0, Upward = 1, Leftward = 2, Rightward = 3 };

class StickEffect : public eng::Component {
 public:
  eng::Ref<eng::MeshFilter> fliter;
  eng::Ref<eng::MeshRenderer> renderer;
  eng::Ref<eng::Transform> effectTransform;  // its own transform
  std::shared_ptr<eng::Material> bothSideMaterial;
  eng::Ref<eng::Bend> bender;
  bool isFree = true;
  int currentId = 0;
  eng::Ref<ObjectTarget> objectTarget;

  void Init();
  void SetupEffect(ObjectTarget* slot);
  // (renderer width / mesh width, 1, renderer height / mesh depth): the plane's size becomes the
  // sticker's. A missing renderer or mesh answers (1, 1, 1).
  eng::Vec3 CalcScale(const eng::SpriteRenderer* slotRenderer) const;
  void BenderProfile(BendDirection direction);
  void PlayEffect(float effectTime, std::function<void()> onComplete);
  eng::Routine EndEffect();

  BendDirection direction = BendDirection::Downward;  // the last profile set (tests)
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

}  // namespace plv
