/*
 * Lays a textured plane over a sticker, bends it to a right angle and flattens it again over a
 * given time. SetupEffect comes first: it remembers the target, fits the plane to the sticker,
 * gives it a material and picks a bend direction. PlayEffect then reads that remembered target,
 * shows the object and drives the bend angle down to zero. When the time is up it starts
 * EndEffect, which destroys the object after a short hold, and reports completion to the caller.
 */
#include "gameplay/stick_effect.h"

#include "gameplay/level.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/random.h"
#include "platform/tween.h"

namespace plv {

REGISTER_COMPONENT(StickEffect);

void StickEffect::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "fliter", fliter);
  reader.ReadRef(f, "renderer", renderer);
  reader.ReadRef(f, "transform", effectTransform);
  reader.ReadRef(f, "bender", bender);
  reader.Read(f, "isFree", isFree);
  // An absent or null field leaves the material empty without a message, while one that fails to
  // load logs a warning. Either way SetupEffect later falls back to a fresh material.
  if (f.contains("bothSideMaterial") && !f["bothSideMaterial"].is_null()) {
    std::string error;
    bothSideMaterial = eng::Material::FromField(f["bothSideMaterial"], error);
    if (!bothSideMaterial) eng::Log::Warning(reader.file + ": StickEffect: " + error);
  }
}

void StickEffect::Awake() {
  // A copy made in code gets its parts from its own object.
  if (!fliter) fliter.Reset(GetComponent<eng::MeshFilter>());
  if (!renderer) renderer.Reset(GetComponent<eng::MeshRenderer>());
  if (!bender) bender.Reset(GetComponent<eng::Bend>());
  if (!effectTransform) effectTransform.Reset(transform());
}

void StickEffect::Init() {
  isFree = true;
  gameObject()->SetActive(false);
}

// The mesh lies in x and z, so the picture's height is matched against the mesh's depth. A sticker
// 2 wide and 3 high over a 10 by 10 mesh gives (0.2, 1, 0.3).
eng::Vec3 StickEffect::CalcScale(const eng::SpriteRenderer* slotRenderer) const {
  const eng::MeshFilter* filter = fliter.get();
  if (!slotRenderer || !filter || !filter->sharedMesh) return {1, 1, 1};
  eng::Rect b = slotRenderer->bounds();
  eng::Vec3 size = filter->sharedMesh->bounds().size();
  // A mesh flat in one direction cannot be sized along it: that side keeps its scale.
  return {size.x > 0 ? b.w / size.x : 1, 1, size.z > 0 ? b.h / size.z : 1};
}

// Records the direction even when there is no bend modifier. The sign of the offset picks the edge
// and the gizmo's turn picks the axis: Downward gives -10 and 90 degrees, Upward 10 and 90,
// Leftward 10 and 0, Rightward -10 and 0.
void StickEffect::BenderProfile(BendDirection d) {
  direction = d;
  eng::Bend* bend = bender.get();
  if (!bend) return;
  // This is the starting angle; PlayEffect animates from whatever is set here down to 0.
  bend->angle = 90;
  bool lowEnd = d == BendDirection::Downward || d == BendDirection::Rightward;
  bend->offset = {lowEnd ? -10.f : 10.f, 0, 0};
  bool alongDepth = d == BendDirection::Downward || d == BendDirection::Upward;
  bend->gizmoRotation = {0, alongDepth ? 90.f : 0.f, 0};
}

void StickEffect::SetupEffect(ObjectTarget* slot) {
  // Stored before the sticker check, so a null slot also clears the previous target.
  objectTarget.Reset(slot);
  eng::SpriteRenderer* sticker = slot ? slot->sticker.get() : nullptr;
  if (!sticker) {
    eng::Log::Warning("StickEffect: a target without a sticker; nothing to bend");
    return;
  }
  transform()->SetLocalScale(CalcScale(sticker));
  eng::Vec3 p = sticker->transform()->position();
  transform()->SetPosition({p.x, p.y, p.z - 0.001f});
  // The effect works on its own copy, because setting mainTexture on bothSideMaterial itself would
  // change the picture for everything sharing it.
  auto material = bothSideMaterial ? std::make_shared<eng::Material>(*bothSideMaterial)
                                   : std::make_shared<eng::Material>();
  if (sticker->sprite) material->mainTexture = sticker->sprite->texture;
  if (eng::MeshRenderer* r = renderer.get()) r->material = material;
  // Wide pictures bend sideways, tall ones up or down, square ones any way.
  int w = material->mainTexture ? material->mainTexture->width : 1;
  int h = material->mainTexture ? material->mainTexture->height : 1;
  // The upper bound of Range is exclusive and the numbers are BendDirection values. A 200 by 100
  // texture draws 2 or 3, Leftward or Rightward; with no texture both sides count as 1, so any of
  // the four may come up.
  int pick = w > h ? eng::Random::Range(2, 4) : h > w ? eng::Random::Range(0, 2) : eng::Random::Range(0, 4);
  BenderProfile(static_cast<BendDirection>(pick));
}

void StickEffect::PlayEffect(float effectTime, std::function<void()> onComplete) {
  gameObject()->SetActive(true);
  ObjectTarget* target = objectTarget.get();
  eng::SpriteRenderer* sticker = target ? target->sticker.get() : nullptr;
  if (target) transform()->SetParent(target->transform(), true);
  if (sticker) {
    auto* group = GetComponent<eng::SortingGroup>();
    // An existing group is reused, so playing again does not add a second one. It takes the
    // sticker's layer and order so that the plane sorts where the sticker does.
    if (!group) group = gameObject()->AddComponent<eng::SortingGroup>();
    group->sortingLayerName = sticker->sortingLayerName;
    group->sortingOrder = sticker->sortingOrder;
    transform()->SetPosition(sticker->transform()->position());
  }
  eng::Ref<StickEffect> self(this);
  // The effect may be gone by the time this runs, so it is looked up again through the reference.
  // The caller's callback does not depend on that check, and it runs before the hold in EndEffect
  // has passed.
  auto finish = [self, onComplete] {
    if (StickEffect* e = self.get()) e->StartRoutine(e->EndEffect());
    if (onComplete) onComplete();
  };
  eng::Bend* bend = bender.get();
  if (!bend) {
    // Nothing to unbend: the effect still ends on time.
    eng::Tweens::DelayedCall(effectTime, finish)->SetTarget(this);
    return;
  }
  eng::Ref<eng::Bend> bendRef(bend);
  // If the modifier disappears during the tween, the getter answers 0, which is also the end
  // value, and the setter does nothing.
  eng::Tweens::To([bendRef] { return bendRef ? bendRef->angle : 0.f; },
                  [bendRef](float v) {
                    if (auto* b = bendRef.get()) b->angle = v;
                  },
                  0.f, effectTime)
      ->SetEase(eng::Ease::Linear)
      ->SetTarget(this)
      ->OnComplete(finish);
}

// Keeps the flattened plane for 0.3 seconds more, then marks the effect free and destroys its
// whole object, not just this component.
eng::Routine StickEffect::EndEffect() {
  eng::WaitSeconds wait(0.3f);
  co_await wait;
  isFree = true;
  currentId = -1;
  eng::Destroy(gameObject());
}

}  // namespace plv
