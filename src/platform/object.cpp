// STUB: filled in shortly.
#include "platform/object.h"

#include <nlohmann/json.hpp>

namespace eng {
class ObjectSystem {};
static uint64_t g_nextId = 1;
Object::Object() : instanceId(g_nextId++) {}
Transform* Component::transform() const { return owner ? owner->transform() : nullptr; }
const std::string& Component::name() const { static std::string empty; return owner ? owner->name : empty; }
void Component::SetEnabled(bool value) { enabledSelf = value; }
bool Component::isActiveAndEnabled() const { return enabledSelf && owner && owner->activeInHierarchy(); }
RoutineHandle Component::StartRoutine(Routine) { return {}; }
void Component::StopRoutine(RoutineHandle&) {}
void Component::StopAllRoutines() {}
void Component::Invoke(const std::string&, std::function<void()>, float) {}
void Component::InvokeRepeating(const std::string&, std::function<void()>, float, float) {}
void Component::CancelInvoke(const std::string&) {}
void Component::CancelInvoke() {}
bool Component::IsInvoking(const std::string&) const { return false; }
void Component::Deserialize(const nlohmann::json&, TemplateReader&) {}
Vec3 Transform::position() const { return localPos; }
void Transform::SetPosition(Vec3 world) { localPos = world; }
float Transform::rotation() const { return localRot; }
void Transform::SetRotation(float degrees) { localRot = degrees; }
Vec3 Transform::lossyScale() const { return localScl; }
Vec3 Transform::TransformPoint(Vec3 local) const { return local; }
Vec3 Transform::InverseTransformPoint(Vec3 world) const { return world; }
void Transform::SetParent(Transform*, bool) {}
Transform* Transform::GetChild(int) const { return nullptr; }
int Transform::GetSiblingIndex() const { return 0; }
void Transform::SetSiblingIndex(int) {}
void Transform::SetAsLastSibling() {}
Transform* Transform::Find(const std::string&) const { return nullptr; }
Transform* Transform::root() const { return const_cast<Transform*>(this); }
bool Transform::IsChildOf(const Transform*) const { return false; }
Vec3 Transform::Affine::ApplyInverse(Vec3 p) const { return p; }
Transform::Affine Transform::Affine::operator*(const Affine& o) const { return o; }
Transform::Affine Transform::WorldMatrix() const { return {}; }
Transform::Affine Transform::LocalMatrix() const { return {}; }
Vec3 RectTransform::localPosition() const { return localPos; }
void RectTransform::SetLocalPosition(Vec3 value) { localPos = value; }
Rect RectTransform::rect() const { return {}; }
void RectTransform::SetSizeWithCurrentAnchors(Vec2) {}
Vec2 RectTransform::offsetMin() const { return {}; }
Vec2 RectTransform::offsetMax() const { return {}; }
void RectTransform::SetOffsets(Vec2, Vec2) {}
void RectTransform::Stretch() {}
void RectTransform::GetWorldCorners(Vec3 out[4]) const { for (int i = 0; i < 4; ++i) out[i] = {}; }
Rect RectTransform::WorldRect() const { return {}; }
Rect RectTransform::ParentRect() const { return rootRect; }
GameObject* GameObject::Create(const std::string&, Transform*, bool) { return nullptr; }
RectTransform* GameObject::rectTransform() const { return dynamic_cast<RectTransform*>(transformComponent); }
bool GameObject::activeInHierarchy() const { return activeSelfFlag; }
void GameObject::SetActive(bool value) { activeSelfFlag = value; }
GameObject* GameObject::Find(const std::string&) { return nullptr; }
void GameObject::AttachComponent(std::shared_ptr<Component> component) { components.push_back(std::move(component)); }
void Destroy(GameObject*) {}
void Destroy(Component*) {}
void Destroy(GameObject*, float) {}
void DestroyImmediate(GameObject*) {}
void DontDestroyOnLoad(GameObject*) {}
namespace detail {
void CollectObjects(std::vector<GameObject*>&, bool) {}
void CollectDescendants(const GameObject*, std::vector<GameObject*>&, bool) {}
}  // namespace detail
}  // namespace eng
