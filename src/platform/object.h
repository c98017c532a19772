// Scene objects with components and lifecycle hooks.
//
// Ownership: a scene owns its root objects, an object owns its children and its components
// (shared pointers inside the engine only). Everything else refers to objects through Ref<T>,
// a weak handle that reads empty once the object is destroyed, so nothing ever holds a dangling
// pointer into a scene that has gone. Raw pointers returned by the engine are valid for the
// current frame: destroyed objects are only freed at the end of the frame.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/math.h"
#include "platform/routine.h"

namespace eng {

class GameObject;
class Transform;
class Scene;
class TemplateReader;

namespace detail {
// A delayed or repeating call waiting on its component (Component::Invoke).
struct InvokeCall {
  uint64_t id = 0;
  std::string name;
  std::function<void()> call;
  double due = 0;  // scaled time
  float rate = 0;
  bool repeating = false;
};
}  // namespace detail

// Base of everything that lives in a scene and can be destroyed.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  bool IsDestroyed() const { return destroyed; }
  uint64_t InstanceId() const { return instanceId; }

 protected:
  Object();
  bool destroyed = false;

 private:
  uint64_t instanceId;
  friend class ObjectSystem;
};

// Weak handle: empty once its object is destroyed (or never set). Cheap to copy.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { Reset(object); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}
  void Reset(T* object = nullptr) {
    if (!object) {
      ptr.reset();
      raw = nullptr;
      return;
    }
    ptr = std::weak_ptr<const Object>(static_cast<const Object*>(object)->weak_from_this());
    raw = object;
  }
  T* get() const {
    if (!raw) return nullptr;
    auto strong = ptr.lock();
    if (!strong || strong->IsDestroyed()) return nullptr;
    return raw;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  std::weak_ptr<const Object> ptr;
  T* raw = nullptr;
};

// A callback bound to a component: it calls `f` with the component (a member function, or a
// callable taking the component first, then the callback's own arguments) while the component
// lives, and does nothing once it is destroyed. The one way to hand a member to an event, a
// delayed call or an SDK callback:
//   button->onClick.AddListener(eng::Bind(this, &PausePopUp::OnClose));
//   e.loaded = eng::Bind(this, [](AdsController& c, const std::string& unit) { c.OnLoaded(unit); });
template <class C, class F>
auto Bind(C* self, F f) {
  return [ref = Ref<C>(self), f = std::move(f)](auto&&... args) {
    if (C* c = ref.get()) std::invoke(f, *c, std::forward<decltype(args)>(args)...);
  };
}

// Base of all components. Hooks are called by the engine:
//   Awake     once, when the object is first active in the hierarchy (at creation if active)
//   OnEnable  every time the component becomes enabled and active in the hierarchy
//   Start     once, before the component's first Update
//   Update / LateUpdate / FixedUpdate   while enabled and active
//   OnDisable when it stops being enabled-and-active (also before destruction)
//   OnDestroy once, when destroyed (only if Awake ran)
class Component : public Object {
 public:
  GameObject* gameObject() const { return owner; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabledSelf; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Routines (coroutines) owned by this component: they stop when it is disabled or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Delayed and repeating calls by name, in scaled time; they also stop when the component is
  // destroyed (but, like the engine's own, keep running while it is disabled). Invoking a name
  // again adds another call; CancelInvoke(name) stops all calls of that name.
  void Invoke(const std::string& name, std::function<void()> call, float delay);
  void InvokeRepeating(const std::string& name, std::function<void()> call, float delay, float rate);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Reads the component's fields from a template (see docs/templates.md). Types that
  // templates name override it and register with REGISTER_COMPONENT.
  virtual void Deserialize(const nlohmann::json& fields, TemplateReader& reader);

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class ObjectSystem;
  GameObject* owner = nullptr;
  bool enabledSelf = true;
  bool awoken = false;
  bool started = false;
  bool enabledCalled = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued = false;
  bool finished = false;  // OnDestroy ran (or was never due)
  int updateSlot = -1;    // index in the object system's list of enabled components
  int invokeSlot = -1;    // index in the object system's list of components with calls
  std::vector<std::shared_ptr<detail::RoutineState>> routines;
  std::vector<detail::InvokeCall> invokes;
};

// 2D transform with z for depth: position in world units, y up, rotation in degrees about z.
class Transform : public Component {
 public:
  // Local values, relative to the parent.
  virtual Vec3 localPosition() const { return localPos; }
  virtual void SetLocalPosition(Vec3 value) { localPos = value; }
  float localRotation() const { return localRot; }  // degrees about z
  void SetLocalRotation(float degrees) { localRot = degrees; }
  Vec3 localScale() const { return localScl; }
  void SetLocalScale(Vec3 value) { localScl = value; }
  void SetLocalScale(float uniform) { localScl = {uniform, uniform, uniform}; }

  // World values.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotation() const;
  void SetRotation(float degrees);
  Vec3 lossyScale() const;

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Hierarchy. Children are kept in sibling order (later siblings draw on top in UI).
  Transform* parent() const { return parentTransform; }
  // Keeps the world position when worldPositionStays, as the engine convention goes.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* Find(const std::string& path) const;  // "A/B/C" below this transform
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;
  const std::vector<Transform*>& Children() const { return children; }

  // The world matrix of this transform: world = M * local (2D affine; z adds).
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx; y' = b x + d y + ty
    float tz = 0;
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Vec3 ApplyInverse(Vec3 p) const;
    Affine operator*(const Affine& o) const;
  };
  Affine WorldMatrix() const;
  Affine LocalMatrix() const;

 protected:
  Vec3 localPos;
  float localRot = 0;
  Vec3 localScl = Vec3::One();

 private:
  friend class GameObject;
  friend class ObjectSystem;
  Transform* parentTransform = nullptr;
  std::vector<Transform*> children;
};

// UI transform: a rectangle placed by anchors in its parent's rectangle. Units are canvas
// units. The local position is derived: anchor reference point + anchoredPosition.
class RectTransform : public Transform {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 anchoredPosition;

  Vec3 localPosition() const override;
  void SetLocalPosition(Vec3 value) override;

  // The rectangle in local space (relative to this transform's pivot).
  Rect rect() const;
  Vec2 size() const { return {rect().w, rect().h}; }
  void SetSizeWithCurrentAnchors(Vec2 size);  // sets sizeDelta so rect() has that size
  // offsetMin / offsetMax as the engine convention: lower-left and upper-right corner
  // offsets from the anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
  // Stretch to fill the parent.
  void Stretch();
  // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vec3 out[4]) const;
  Rect WorldRect() const;  // axis-aligned bounds of the world corners

  // The parent's rect, or the screen rect held by a root canvas.
  Rect ParentRect() const;
  // Set by root canvases on their own RectTransform each frame.
  void SetRootRect(Rect r) {
    rootRect = r;
    hasRootRect = true;
  }

 private:
  Rect rootRect;
  bool hasRootRect = false;
};

class GameObject : public Object {
 public:
  // Makes an active object at the origin, a root of the active scene unless a parent is given.
  static GameObject* Create(const std::string& name, Transform* parent = nullptr, bool rectTransform = false);

  std::string name;
  std::string tag;

  Transform* transform() const { return transformComponent; }
  RectTransform* rectTransform() const;  // nullptr for a plain transform

  bool activeSelf() const { return activeSelfFlag; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::shared_ptr<Component>>& Components() const { return components; }

  Scene* scene() const { return owningScene; }

  // Finds an active object by name or path ("Canvas/Panel/Button") in the loaded scenes.
  static GameObject* Find(const std::string& nameOrPath);

  void AttachComponent(std::shared_ptr<Component> component);

 private:
  friend class ObjectSystem;
  friend class Transform;
  friend class Scene;
  GameObject() = default;
  bool activeSelfFlag = true;
  Transform* transformComponent = nullptr;
  std::vector<std::shared_ptr<Component>> components;
  std::vector<std::shared_ptr<GameObject>> ownedChildren;  // sibling order is in Transform
  Scene* owningScene = nullptr;
};

// Destroys an object (with its children) or a component at the end of the frame: it is
// disabled and reads as destroyed at once; OnDestroy hooks run at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
void Destroy(GameObject* object, float delaySeconds);
// Destroys at once, running the hooks now. Not from inside the object's own hooks.
void DestroyImmediate(GameObject* object);
// Keeps a root object (and its subtree) across scene changes.
void DontDestroyOnLoad(GameObject* object);

// All live components of a type in the loaded scenes (active ones unless includeInactive).
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

// ---- implementation of the templates above ----

namespace detail {
void CollectObjects(std::vector<GameObject*>& out, bool includeInactive);
void CollectDescendants(const GameObject* root, std::vector<GameObject*>& out, bool includeInactive);
}  // namespace detail

template <class T>
T* Component::GetComponent() const {
  return owner ? owner->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner ? owner->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner ? owner->GetComponentInParent<T>() : nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<GameObject*> all;
  detail::CollectDescendants(this, all, includeInactive);
  for (auto* o : all)
    if (auto* c = o->GetComponent<T>()) return c;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<GameObject*> all;
  detail::CollectDescendants(this, all, includeInactive);
  std::vector<T*> out;
  for (auto* o : all)
    for (auto* c : o->GetComponents<T>()) out.push_back(c);
  return out;
}
template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<GameObject*> all;
  detail::CollectObjects(all, includeInactive);
  std::vector<T*> out;
  for (auto* o : all)
    for (auto* c : o->GetComponents<T>())
      if (includeInactive || c->enabled()) out.push_back(c);
  return out;
}

}  // namespace eng
