// Scene objects, components and their lifecycle (transforms live in transform.cpp and
// rect_transform.cpp).
//
// The lists here hold raw pointers into live objects. They stay valid because nothing is freed
// during a frame: destroyed objects go to a graveyard that is emptied after the frame (or at
// once, outside a frame). Lists touched while they are iterated use tombstones (nullptr) and
// are compacted between passes.
#include "platform/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/log.h"
#include "platform/object_internal.h"
#include "platform/routine_internal.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace eng {

namespace {

// Runs the life of scene objects: links them into trees, wakes and enables their components, calls
// the per-frame hooks and takes destroyed objects down in stages. One shared State holds the lists
// of enabled components and of owners of timed calls, and a component remembers its place in them
// by slot number. Destroy marks and queues; ProcessDestroyed later runs the hooks and moves the
// remains to the graveyard, which FreeGraveyard empties. Hooks may change nearly all of this while
// it runs, so passes fix their length at the start, subtree walks hold strong references, and
// flags are tested again after hooks.
struct Queued {
  std::weak_ptr<Object> weak;
  Component* raw = nullptr;
};
// `raw` may be used only while `weak` has not expired; `due` is on the Time::time() clock.
struct DelayedDestroy {
  std::weak_ptr<Object> weak;
  GameObject* raw = nullptr;
  double due = 0;
};

struct State {
  std::vector<Component*> enabled;  // enabled and active components (not transforms)
  size_t enabledTombstones = 0;
  std::vector<Component*> invokeOwners;  // components with delayed or repeating calls
  size_t invokeTombstones = 0;
  int iterating = 0;  // > 0 while a pass walks the lists
  std::vector<Queued> startQueue;
  // Weak, so that waiting here does not keep an object alive that was freed by another route, such
  // as DestroyImmediate.
  std::vector<std::weak_ptr<Object>> pendingObjects;
  std::vector<std::weak_ptr<Object>> pendingComponents;
  std::vector<DelayedDestroy> delayedDestroys;
  std::vector<std::shared_ptr<Object>> graveyard;
  bool inFrame = false;
  uint64_t nextInvokeId = 1;
};
State g;

std::atomic<uint64_t> g_nextInstanceId{1};

// Compares identity, not type; a component without an owner is not counted as a transform.
bool IsTransform(const Component* c) { return c->gameObject() && c->gameObject()->transform() == c; }

std::string TypeName(const Component* c) {
  const char* mangled = typeid(*c).name();
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangled;
  // The demangler allocates its result with malloc, so it is released with free; on failure the
  // pointer is null, which free accepts.
  std::free(readable);
  return name;
}

std::string Describe(const Component* c) {
  std::string type = TypeName(c);
  return c->gameObject() ? c->gameObject()->name + " (" + type + ")" : type;
}

// Stops exceptions at the hook, so one failing component cannot end the pass for the others. The
// component must outlive the call, because its description is read after a throw.
template <class Fn>
void Guarded(const Component* c, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of " + Describe(c) + " threw: " + e.what());
  } catch (...) {
    Log::Error(std::string(hook) + " of " + Describe(c) + " threw");
  }
}

// A count rather than a flag, so a pass started inside another does not unlock compaction when it
// ends.
struct IterationScope {
  IterationScope() { ++g.iterating; }
  ~IterationScope() { --g.iterating; }
};

// Pre-order list of a subtree, strong references so that hooks may destroy anything.
void CollectSubtree(GameObject* root, std::vector<std::shared_ptr<GameObject>>& out, bool onlyActiveSelf) {
  // Needs an object already owned by a shared_ptr. The root is added without an active test; the
  // filter below applies to children and cuts off their whole subtree.
  out.push_back(std::static_pointer_cast<GameObject>(root->shared_from_this()));
  for (Transform* child : root->transform()->Children()) {
    GameObject* o = child->gameObject();
    if (onlyActiveSelf && !o->activeSelf()) continue;
    CollectSubtree(o, out, onlyActiveSelf);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The object system.

void ObjectSystem::CompactLists() {
  // Moving entries during a pass would make it skip or repeat components, so the tombstones wait
  // for a later call.
  if (g.iterating > 0) return;
  if (g.enabledTombstones > 0) {
    size_t out = 0;
    for (Component* c : g.enabled)
      if (c) {
        // The slot must follow the move: [A, null, B] becomes [A, B] and B's slot goes from 2 to
        // 1. A stale slot would later blank another component's entry.
        c->updateSlot = static_cast<int>(out);
        g.enabled[out++] = c;
      }
    g.enabled.resize(out);
    g.enabledTombstones = 0;
  }
  if (g.invokeTombstones > 0) {
    size_t out = 0;
    for (Component* c : g.invokeOwners)
      if (c) {
        c->invokeSlot = static_cast<int>(out);
        g.invokeOwners[out++] = c;
      }
    g.invokeOwners.resize(out);
    g.invokeTombstones = 0;
  }
}

// The result has no parent and no scene, so it does not count as active and hooks stay quiet until
// Attach links it and it is activated.
std::shared_ptr<GameObject> ObjectSystem::NewDetached(const std::string& name, bool rectTransform) {
  std::shared_ptr<GameObject> object(new GameObject());
  object->name = name;
  std::shared_ptr<Transform> t =
      rectTransform ? std::make_shared<RectTransform>() : std::make_shared<Transform>();
  t->owner = object.get();
  // Marked as already woken and started, so a transform gets neither Awake nor Start.
  t->awoken = true;
  t->started = true;
  object->transformComponent = t.get();
  object->components.push_back(std::move(t));
  return object;
}

void ObjectSystem::SetSceneRecursive(GameObject* object, Scene* scene) {
  object->owningScene = scene;
  for (Transform* child : object->transformComponent->children) SetSceneRecursive(child->owner, scene);
}

// Links only; running Awake and OnEnable is left to the caller. With a parent the scene argument
// is ignored and the parent's scene is used, which is null while a tree is still being built.
void ObjectSystem::Attach(const std::shared_ptr<GameObject>& object, Transform* parent, Scene* scene) {
  if (parent) {
    object->transformComponent->parentTransform = parent;
    parent->children.push_back(object->transformComponent);
    // `children` holds raw transforms for walking, `ownedChildren` the strong references that keep
    // the objects alive; the two must change together.
    parent->owner->ownedChildren.push_back(object);
    SetSceneRecursive(object.get(), parent->owner->owningScene);
  } else {
    if (!scene) scene = SceneManager::ActiveScene();
    object->transformComponent->parentTransform = nullptr;
    scene->roots.push_back(object);
    SetSceneRecursive(object.get(), scene);
  }
}

// Hands the owning reference to the caller, so dropping the result may free the object. Null means
// it was not linked to a parent or scene.
std::shared_ptr<GameObject> ObjectSystem::Unlink(GameObject* object) {
  std::shared_ptr<GameObject> self;
  Transform* t = object->transformComponent;
  if (Transform* parent = t->parentTransform) {
    std::erase(parent->children, t);
    auto& owned = parent->owner->ownedChildren;
    for (auto it = owned.begin(); it != owned.end(); ++it)
      if (it->get() == object) {
        // Moved out before the erase, which would otherwise release what may be the last
        // reference.
        self = std::move(*it);
        owned.erase(it);
        break;
      }
    t->parentTransform = nullptr;
  } else if (Scene* scene = object->owningScene) {
    auto& roots = scene->roots;
    for (auto it = roots.begin(); it != roots.end(); ++it)
      if (it->get() == object) {
        self = std::move(*it);
        roots.erase(it);
        break;
      }
  }
  if (self) SetSceneRecursive(object, nullptr);
  return self;
}

void ObjectSystem::MoveRoot(GameObject* root, Scene& to) {
  // Unlink clears the scene on the whole subtree, so it is set again after the move. No enable or
  // disable hooks run.
  if (root->owningScene == &to) return;
  auto self = Unlink(root);
  if (!self) return;
  to.roots.push_back(self);
  SetSceneRecursive(root, &to);
}

void ObjectSystem::AwakeComponent(Component* c) {
  if (c->awoken) return;
  // Set before the hook, so an Awake that leads back here, or one that throws, is not run a second
  // time.
  c->awoken = true;
  Guarded(c, "Awake", [c] { c->Awake(); });
}

void ObjectSystem::EnableComponent(Component* c) {
  if (!c->awoken) AwakeComponent(c);
  // Awake may have disabled, deactivated or destroyed it.
  if (c->enabledCalled || !c->enabledSelf || c->destroyed || !c->owner || !c->owner->activeInHierarchy())
    return;
  // Records that an OnDisable is now owed; the disable and destroy paths test it, so the two hooks
  // stay paired.
  c->enabledCalled = true;
  if (!IsTransform(c)) {
    c->updateSlot = static_cast<int>(g.enabled.size());
    g.enabled.push_back(c);
    // A component switched off and on before its Start has run is already queued and must not be
    // queued twice.
    if (!c->started && !c->startQueued) {
      c->startQueued = true;
      g.startQueue.push_back({c->weak_from_this(), c});
    }
  }
  Guarded(c, "OnEnable", [c] { c->OnEnable(); });
}

void ObjectSystem::DisableComponent(Component* c) {
  if (!c->enabledCalled) return;
  c->enabledCalled = false;
  if (c->updateSlot >= 0) {
    // Blanked rather than erased, since a pass may be walking the list by index.
    g.enabled[c->updateSlot] = nullptr;
    c->updateSlot = -1;
    ++g.enabledTombstones;
  }
  Guarded(c, "OnDisable", [c] { c->OnDisable(); });
  // Routines end for good when a component is disabled. Delayed and repeating calls are left alone
  // and go on firing.
  c->StopAllRoutines();
}

void ObjectSystem::Activate(GameObject* root) {
  if (!root || !root->activeInHierarchy()) return;
  std::vector<std::shared_ptr<GameObject>> list;
  CollectSubtree(root, list, true);
  for (auto& object : list) {
    if (!object->activeInHierarchy()) continue;  // an earlier hook changed it
    // Awake may add components and reallocate the vector, so the loop indexes, reads the size
    // again and holds its own reference.
    for (size_t i = 0; i < object->components.size(); ++i) {
      std::shared_ptr<Component> c = object->components[i];
      if (c->destroyed || IsTransform(c.get())) continue;
      if (!object->activeInHierarchy()) break;
      // Awake runs even for a disabled component on an active object; OnEnable waits until it is
      // enabled.
      if (!c->awoken) AwakeComponent(c.get());
      if (c->enabledSelf && !c->enabledCalled && !c->destroyed && object->activeInHierarchy())
        EnableComponent(c.get());
    }
  }
}

void ObjectSystem::Deactivate(GameObject* root) {
  if (!root) return;
  std::vector<std::shared_ptr<GameObject>> list;
  // Children that are inactive themselves are skipped: their components were disabled when they
  // were switched off. The root's own flag is already cleared by now.
  CollectSubtree(root, list, true);
  for (auto& object : list) {
    if (object->activeInHierarchy()) continue;  // reactivated by a hook
    for (size_t i = 0; i < object->components.size(); ++i) {
      std::shared_ptr<Component> c = object->components[i];
      if (c->enabledCalled) DisableComponent(c.get());
    }
  }
}

void ObjectSystem::AddInvokeOwner(Component* c) {
  // A component is listed once however many calls it has pending; slot -1 means not listed.
  if (c->invokeSlot >= 0) return;
  c->invokeSlot = static_cast<int>(g.invokeOwners.size());
  g.invokeOwners.push_back(c);
}

void ObjectSystem::RemoveFromInvokeOwners(Component* c) {
  if (c->invokeSlot < 0) return;
  g.invokeOwners[c->invokeSlot] = nullptr;
  c->invokeSlot = -1;
  ++g.invokeTombstones;
}

// Silences the component without running its hooks. `enabledCalled` stays set, which is how the
// destroy hooks know that OnDisable is still owed.
void ObjectSystem::MarkComponentDestroyed(Component* c) {
  if (c->destroyed) return;
  c->destroyed = true;
  // Off the update lists at once; OnDisable still runs at the end of the frame.
  if (c->updateSlot >= 0) {
    g.enabled[c->updateSlot] = nullptr;
    c->updateSlot = -1;
    ++g.enabledTombstones;
  }
  RemoveFromInvokeOwners(c);
  c->invokes.clear();
  // Moved out first, so the component's own list is already empty while its routines are being
  // stopped.
  auto routines = std::move(c->routines);
  c->routines.clear();
  for (auto& r : routines) detail::Routines::Stop(r);
  if (!c->awoken) c->finished = true;  // OnDestroy only for components that woke
}

void ObjectSystem::MarkDestroyed(GameObject* object) {
  std::vector<std::shared_ptr<GameObject>> list;
  // Inactive children are included, because they go with their parent.
  CollectSubtree(object, list, false);
  for (auto& o : list) {
    o->destroyed = true;
    for (auto& c : o->components) MarkComponentDestroyed(c.get());
  }
}

// Flags are cleared or set before the hooks, so a component reached twice, say by its own Destroy
// and by its object's, gets each hook once.
void ObjectSystem::RunComponentDestroyHooks(Component* c) {
  if (c->enabledCalled) {
    c->enabledCalled = false;
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
  }
  if (!c->finished) {
    c->finished = true;
    Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
  }
}

// OnDisable over the whole subtree, then OnDestroy over it; parents before children.
void ObjectSystem::RunDestroyHooks(GameObject* root) {
  std::vector<std::shared_ptr<GameObject>> list;
  // Both passes share this list, so objects that a hook adds under the root get no hooks here.
  CollectSubtree(root, list, false);
  for (auto& o : list)
    for (size_t i = 0; i < o->components.size(); ++i) {
      std::shared_ptr<Component> c = o->components[i];
      if (c->enabledCalled) {
        c->enabledCalled = false;
        Guarded(c.get(), "OnDisable", [&c] { c->OnDisable(); });
      }
    }
  for (auto& o : list)
    for (size_t i = 0; i < o->components.size(); ++i) {
      std::shared_ptr<Component> c = o->components[i];
      if (!c->finished) {
        c->finished = true;
        Guarded(c.get(), "OnDestroy", [&c] { c->OnDestroy(); });
      }
    }
}

// Does not unlink the root, which suits a tree that was never attached. Outside a frame it is
// freed at once, unless a routine is running whose owner could be among the dead.
void ObjectSystem::Discard(const std::shared_ptr<GameObject>& root) {
  if (!root) return;
  MarkDestroyed(root.get());
  RunDestroyHooks(root.get());  // only components that woke (none, for a refused template)
  g.graveyard.push_back(root);
  if (!g.inFrame && !detail::Routines::Running()) FreeGraveyard();
}

void ObjectSystem::TearDown(Scene& scene) {
  // The limit ends the loop when hooks keep creating roots; what remains after eight rounds is
  // buried below without hooks.
  for (int round = 0; round < 8 && !scene.roots.empty(); ++round) {
    auto roots = scene.roots;  // hooks may add roots; those go in the next round
    for (auto& r : roots)
      if (!r->destroyed) MarkDestroyed(r.get());
    // One list for all roots, so OnDisable has run across the whole scene before the first
    // OnDestroy.
    std::vector<std::shared_ptr<GameObject>> all;
    for (auto& r : roots) CollectSubtree(r.get(), all, false);
    for (auto& o : all)
      for (size_t i = 0; i < o->components.size(); ++i) {
        std::shared_ptr<Component> c = o->components[i];
        if (c->enabledCalled) {
          c->enabledCalled = false;
          Guarded(c.get(), "OnDisable", [&c] { c->OnDisable(); });
        }
      }
    for (auto& o : all)
      for (size_t i = 0; i < o->components.size(); ++i) {
        std::shared_ptr<Component> c = o->components[i];
        if (!c->finished) {
          c->finished = true;
          Guarded(c.get(), "OnDestroy", [&c] { c->OnDestroy(); });
        }
      }
    for (auto& r : roots) {
      auto self = Unlink(r.get());
      // Null when a hook has already removed this root, for instance through DestroyImmediate,
      // which buries it itself.
      if (self) g.graveyard.push_back(std::move(self));
    }
  }
  if (!scene.roots.empty()) {
    Log::Error("scene \"" + scene.name() + "\": objects kept creating objects while it was unloaded");
    for (auto& r : scene.roots) {
      MarkDestroyed(r.get());
      g.graveyard.push_back(r);
    }
    scene.roots.clear();
  }
}

void ObjectSystem::RunFixedUpdate() {
  IterationScope scope;
  // The length is fixed here, so components enabled by a hook wait for the next pass. Indexing
  // survives the reallocation their arrival may cause.
  size_t n = g.enabled.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = g.enabled[i];
    // A component gets no FixedUpdate before its Start; RunUpdate and RunLateUpdate keep the same
    // rule.
    if (c && c->started) Guarded(c, "FixedUpdate", [c] { c->FixedUpdate(); });
  }
}

void ObjectSystem::RunFixedRoutines() {
  IterationScope scope;
  size_t n = g.enabled.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = g.enabled[i];
    // Unlike the update hooks, routines tick whether or not Start has run, so one launched from
    // Awake is not held up.
    if (c && !c->routines.empty()) detail::Routines::TickList(c->routines, detail::Routines::Pass::FixedStep);
  }
}

void ObjectSystem::RunRoutines() {
  IterationScope scope;
  size_t n = g.enabled.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = g.enabled[i];
    if (c && !c->routines.empty()) detail::Routines::TickList(c->routines, detail::Routines::Pass::Frame);
  }
}

void ObjectSystem::RunEndOfFrameRoutines() {
  IterationScope scope;
  size_t n = g.enabled.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = g.enabled[i];
    if (c && !c->routines.empty())
      detail::Routines::TickList(c->routines, detail::Routines::Pass::EndOfFrame);
  }
}

void ObjectSystem::RunStart() {
  // Taken out whole, so a component enabled by another's Start goes into a fresh queue and starts
  // on the next call.
  auto queue = std::move(g.startQueue);
  g.startQueue.clear();
  for (auto& q : queue) {
    // Proves the raw pointer is still good and keeps the component alive through its own Start.
    auto keep = q.weak.lock();
    if (!keep) continue;
    Component* c = q.raw;
    c->startQueued = false;
    // Not enabled now: queued again when it is.
    if (c->started || !c->enabledCalled || c->destroyed) continue;
    c->started = true;
    Guarded(c, "Start", [c] { c->Start(); });
  }
  ObjectSystem::CompactLists();
}

void ObjectSystem::RunUpdate() {
  {
    // The inner block ends this scope before CompactLists is called, which would otherwise refuse
    // to work.
    IterationScope scope;
    size_t n = g.enabled.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = g.enabled[i];
      if (c && c->started) Guarded(c, "Update", [c] { c->Update(); });
    }
  }
  ObjectSystem::CompactLists();
}

void ObjectSystem::RunLateUpdate() {
  {
    IterationScope scope;
    size_t n = g.enabled.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = g.enabled[i];
      if (c && c->started) Guarded(c, "LateUpdate", [c] { c->LateUpdate(); });
    }
  }
  ObjectSystem::CompactLists();
}

void ObjectSystem::RunInvokes() {
  // Counts a call as due up to a microsecond early, so rounding in the sums of delays does not
  // push it back a frame.
  constexpr double kEpsilon = 1e-6;
  {
    IterationScope scope;
    double now = Time::time();
    size_t n = g.invokeOwners.size();
    std::vector<uint64_t> due;
    for (size_t i = 0; i < n; ++i) {
      Component* c = g.invokeOwners[i];
      if (!c || c->destroyed) continue;
      due.clear();
      for (auto& call : c->invokes)
        if (call.due <= now + kEpsilon) due.push_back(call.id);
      // Ids are gathered first because a call may add or cancel entries and move the vector. Each
      // is looked up again, and calls added meanwhile wait for the next pass.
      for (uint64_t id : due) {
        if (c->destroyed) break;
        auto it = std::find_if(c->invokes.begin(), c->invokes.end(),
                               [id](const detail::InvokeCall& k) { return k.id == id; });
        if (it == c->invokes.end()) continue;  // cancelled by an earlier call
        // Copied out, since the entry may be erased or moved while its own function runs.
        std::function<void()> fn = it->call;
        if (it->repeating) {
          // Counts on from the last due time, not from now, so lateness does not add up: due 1.0
          // at rate 0.5, run at 1.2, is next due at 1.5. A rate of 0 or less fires once per pass.
          it->due = it->rate > 0 ? it->due + it->rate : now;
        } else {
          c->invokes.erase(it);
        }
        // The entry is rescheduled before the call, so a call that cancels and restarts its
        // own name leaves exactly one schedule behind.
        Guarded(c, "Invoke", [&fn] {
          if (fn) fn();
        });
      }
      // Tested after the calls, so a component that scheduled itself again keeps its place.
      if (c->invokes.empty() && !c->destroyed) RemoveFromInvokeOwners(c);
    }
    if (!g.delayedDestroys.empty()) {
      // Moved out so that entries not yet due can be pushed back while the old list is walked.
      // Destroy only marks and queues, so no destroy hooks run here.
      auto list = std::move(g.delayedDestroys);
      g.delayedDestroys.clear();
      for (auto& d : list) {
        if (d.weak.expired()) continue;
        if (d.due <= now + kEpsilon)
          Destroy(d.raw);
        else
          g.delayedDestroys.push_back(d);
      }
    }
  }
  ObjectSystem::CompactLists();
}

void ObjectSystem::ProcessDestroyed() {
  // Hooks may destroy more, which the next round picks up. Anything left after 16 rounds stays
  // queued for the next call.
  for (int round = 0; round < 16 && (!g.pendingObjects.empty() || !g.pendingComponents.empty()); ++round) {
    auto components = std::move(g.pendingComponents);
    g.pendingComponents.clear();
    auto objects = std::move(g.pendingObjects);
    g.pendingObjects.clear();
    for (auto& weak : components) {
      auto keep = std::static_pointer_cast<Component>(weak.lock());
      if (!keep) continue;
      RunComponentDestroyHooks(keep.get());
      if (GameObject* owner = keep->owner) {
        auto& list = owner->components;
        // Searched after the hooks, since they may have changed the list. The owning reference
        // goes to the graveyard, so the component outlives the erase.
        for (auto it = list.begin(); it != list.end(); ++it)
          if (it->get() == keep.get()) {
            g.graveyard.push_back(std::move(*it));
            list.erase(it);
            break;
          }
      }
    }
    for (auto& weak : objects) {
      auto keep = std::static_pointer_cast<GameObject>(weak.lock());
      if (!keep) continue;
      // If a child was queued and then its parent too, the child is unlinked first and the flags
      // keep its hooks from running again.
      RunDestroyHooks(keep.get());
      auto self = Unlink(keep.get());
      if (self) g.graveyard.push_back(std::move(self));
    }
  }
  ObjectSystem::CompactLists();
}

void ObjectSystem::FreeGraveyard() {
  // Destructors of freed objects may not touch the lists, but may free more objects.
  while (!g.graveyard.empty()) {
    // Moved to a local list so that destructors can add to the graveyard while this batch is
    // freed; the loop takes those next.
    auto dead = std::move(g.graveyard);
    g.graveyard.clear();
    dead.clear();
  }
  ObjectSystem::CompactLists();
}

void ObjectSystem::SetInFrame(bool inFrame) { g.inFrame = inFrame; }
bool ObjectSystem::InFrame() { return g.inFrame; }

void ObjectSystem::ResetAll() {
  // Survivors must forget their slots before the lists are cleared, or disabling one later would
  // write through a stale index. No hooks run here.
  for (Component* c : g.enabled)
    if (c) c->updateSlot = -1;
  for (Component* c : g.invokeOwners)
    if (c) c->invokeSlot = -1;
  g.enabled.clear();
  g.invokeOwners.clear();
  g.enabledTombstones = g.invokeTombstones = 0;
  g.startQueue.clear();
  g.pendingObjects.clear();
  g.pendingComponents.clear();
  g.delayedDestroys.clear();
  FreeGraveyard();
}

int ObjectSystem::EnabledCount() { return static_cast<int>(g.enabled.size() - g.enabledTombstones); }

// ---------------------------------------------------------------------------------------------
// Object and Component.

Object::Object() : instanceId(g_nextInstanceId.fetch_add(1)) {}

Transform* Component::transform() const { return owner ? owner->transform() : nullptr; }

const std::string& Component::name() const {
  // A reference is returned, so a component without an owner needs a string that outlives the
  // call.
  static const std::string empty;
  return owner ? owner->name : empty;
}

void Component::SetEnabled(bool value) {
  if (enabledSelf == value) return;
  // Stored even when nothing can run yet; on an inactive object it takes effect when the object is
  // activated.
  enabledSelf = value;
  if (destroyed || !owner || IsTransform(this)) return;
  if (value) {
    if (owner->activeInHierarchy()) ObjectSystem::EnableComponent(this);
  } else {
    ObjectSystem::DisableComponent(this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabledSelf && !destroyed && owner && owner->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  auto state = std::move(routine.state);
  if (!state || !state->handle) return {};
  if (!isActiveAndEnabled()) {
    Log::Warning("StartRoutine on " + Describe(this) + ", which is inactive or disabled: not started");
    detail::Routines::Stop(state);
    return {};
  }
  // Listed before the first resume, so StopAllRoutines called from inside that first stretch finds
  // it too.
  routines.push_back(state);
  detail::Routines::Resume(state);  // runs to its first wait
  if (state->done || state->stopped) {
    // A routine that finished at once must not stay listed for the passes. One that was stopped
    // during the stretch is passed to Stop again now that Resume has returned.
    std::erase(routines, state);
    if (state->stopped && !state->done) detail::Routines::Stop(state);
  }
  return RoutineHandle{state};
}

void Component::StopRoutine(RoutineHandle& handle) {
  auto state = handle.state.lock();
  // The handle is emptied in every case, but a routine that belongs to another component is not
  // found below and keeps running.
  handle.state.reset();
  if (!state) return;
  auto it = std::find(routines.begin(), routines.end(), state);
  if (it == routines.end()) return;
  routines.erase(it);
  detail::Routines::Stop(state);
}

void Component::StopAllRoutines() {
  auto list = std::move(routines);
  routines.clear();
  for (auto& state : list) detail::Routines::Stop(state);
}

void Component::Invoke(const std::string& name, std::function<void()> call, float delay) {
  if (destroyed) return;
  detail::InvokeCall entry;
  entry.id = g.nextInvokeId++;
  entry.name = name;
  entry.call = std::move(call);
  // A negative delay counts as zero. The call still waits for the next RunInvokes rather than
  // running here.
  entry.due = Time::time() + std::max(0.f, delay);
  // Names need not be unique: a second Invoke with the same name adds another call, and
  // CancelInvoke by name removes them all.
  invokes.push_back(std::move(entry));
  ObjectSystem::AddInvokeOwner(this);
}

void Component::InvokeRepeating(const std::string& name, std::function<void()> call, float delay,
                                float rate) {
  if (destroyed) return;
  detail::InvokeCall entry;
  entry.id = g.nextInvokeId++;
  entry.name = name;
  entry.call = std::move(call);
  entry.due = Time::time() + std::max(0.f, delay);
  entry.rate = rate;
  entry.repeating = true;
  invokes.push_back(std::move(entry));
  ObjectSystem::AddInvokeOwner(this);
}

void Component::CancelInvoke(const std::string& name) {
  // The component stays in the owners' list; RunInvokes drops it once it finds no calls left.
  std::erase_if(invokes, [&name](const detail::InvokeCall& k) { return k.name == name; });
}

void Component::CancelInvoke() { invokes.clear(); }

bool Component::IsInvoking(const std::string& name) const {
  return std::any_of(invokes.begin(), invokes.end(),
                     [&name](const detail::InvokeCall& k) { return k.name == name; });
}

void Component::Deserialize(const nlohmann::json&, TemplateReader&) {}

// ---------------------------------------------------------------------------------------------
// GameObject.

GameObject* GameObject::Create(const std::string& name, Transform* parent, bool rectTransform) {
  auto object = ObjectSystem::NewDetached(name, rectTransform);
  ObjectSystem::Attach(object, parent);
  return object.get();  // nothing to wake: a new object has only its transform
}

RectTransform* GameObject::rectTransform() const { return dynamic_cast<RectTransform*>(transformComponent); }

// Climbs to the root, since one inactive or destroyed ancestor is enough to make this false. The
// scene is checked on the root alone.
bool GameObject::activeInHierarchy() const {
  const GameObject* o = this;
  while (true) {
    if (o->destroyed || !o->activeSelfFlag) return false;
    Transform* parent = o->transformComponent ? o->transformComponent->parentTransform : nullptr;
    if (!parent) return o->owningScene != nullptr;  // a tree still being built is not live
    o = parent->owner;
  }
}

void GameObject::SetActive(bool value) {
  if (activeSelfFlag == value || destroyed) return;
  // Compares the effective state before and after, so a change beneath an inactive parent is
  // recorded but runs no hooks.
  bool was = activeInHierarchy();
  activeSelfFlag = value;
  bool now = activeInHierarchy();
  if (was && !now)
    ObjectSystem::Deactivate(this);
  else if (!was && now)
    ObjectSystem::Activate(this);
}

void GameObject::AttachComponent(std::shared_ptr<Component> component) {
  if (!component) return;
  Component* c = component.get();
  c->owner = this;
  components.push_back(std::move(component));
  // A component added to a destroyed object is marked too and never wakes, so it owes no
  // OnDestroy.
  if (destroyed) {
    ObjectSystem::MarkComponentDestroyed(c);
    return;
  }
  if (activeInHierarchy()) {
    ObjectSystem::AwakeComponent(c);
    // Awake may have disabled or destroyed the component or switched off the object, so all three
    // are tested again.
    if (c->enabledSelf && !c->destroyed && activeInHierarchy()) ObjectSystem::EnableComponent(c);
  }
}

namespace {
// The active scene comes first, so searches by name prefer it to the persistent one.
std::vector<Scene*> LoadedScenes() {
  std::vector<Scene*> scenes;
  if (Scene* s = SceneManager::ActiveScene()) scenes.push_back(s);
  if (Scene* s = SceneManager::PersistentScene()) scenes.push_back(s);
  return scenes;
}

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Start may equal the size after a trailing slash, where substr gives an empty part. Empty parts
  // are dropped: "/A//B/" gives A and B.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

bool PathEndsWith(const GameObject* o, const std::vector<std::string>& parts) {
  const Transform* t = o->transform();
  // Compares from the last part upwards: for Panel/Button the object must be named Button and its
  // parent Panel. Ancestors above that do not matter.
  for (size_t i = parts.size(); i-- > 0;) {
    if (!t || t->gameObject()->name != parts[i]) return false;
    t = t->parent();
  }
  return true;
}
}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
  if (nameOrPath.find('/') == std::string::npos) {
    std::vector<GameObject*> all;
    // Inactive objects are left out, so a name held only by an inactive object gives null.
    detail::CollectObjects(all, false);
    for (GameObject* o : all)
      if (o->name == nameOrPath) return o;
    return nullptr;
  }
  bool fromRoot = nameOrPath.front() == '/';
  auto parts = SplitPath(nameOrPath);
  if (parts.empty()) return nullptr;
  // What follows the first name is looked up below the matching root: "/A/B" searches root A for
  // "/B".
  std::string rest = nameOrPath.substr(nameOrPath.find(parts.front()) + parts.front().size());
  for (Scene* scene : LoadedScenes())
    for (auto& root : scene->roots) {
      if (root->destroyed || !root->activeSelfFlag || root->name != parts.front()) continue;
      Transform* t = root->transform()->Find(rest);
      // A match below an inactive object is passed over, as in the search by plain name.
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
  if (fromRoot) return nullptr;
  // "Panel/Button" also names a Button under a Panel anywhere, as the engine convention goes.
  std::vector<GameObject*> all;
  detail::CollectObjects(all, false);
  for (GameObject* o : all)
    if (PathEndsWith(o, parts)) return o;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Destruction and keep-across-scenes.

void Destroy(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  // Takes effect at once for queries and updates; the hooks wait for ProcessDestroyed. The test
  // above keeps a second Destroy from queueing it again.
  ObjectSystem::MarkDestroyed(object);
  g.pendingObjects.push_back(object->weak_from_this());
}

void Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  if (IsTransform(component)) {
    Log::Error("Destroy: the transform of " + component->name() + " goes only with its object");
    return;
  }
  ObjectSystem::MarkComponentDestroyed(component);
  g.pendingComponents.push_back(component->weak_from_this());
}

void Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->IsDestroyed()) return;
  if (delaySeconds <= 0) {
    Destroy(object);
    return;
  }
  // Until then the object lives on unmarked; RunInvokes makes the real Destroy call once the time
  // has come.
  g.delayedDestroys.push_back({object->weak_from_this(), object, Time::time() + delaySeconds});
}

void DestroyImmediate(GameObject* object) {
  if (!object) return;
  auto keep = std::static_pointer_cast<GameObject>(object->shared_from_this());
  // An object already waiting from Destroy is taken down now. Its queue entry does no harm: the
  // pointer has expired, or the flags stop a second run of the hooks.
  if (!object->IsDestroyed()) ObjectSystem::MarkDestroyed(object);
  ObjectSystem::RunDestroyHooks(object);
  auto self = ObjectSystem::Unlink(object);
  if (self) g.graveyard.push_back(std::move(self));
  // Dropped before the graveyard is emptied, so this reference does not keep the object alive past
  // that point.
  keep.reset();
  if (!g.inFrame && !detail::Routines::Running()) ObjectSystem::FreeGraveyard();  // else after the frame
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  // Only a root can move, since a child is owned by its parent and not by the scene's root list.
  if (object->transform()->parent()) {
    Log::Warning("DontDestroyOnLoad: " + object->name + " is not a root object; it stays with its scene");
    return;
  }
  if (Scene* persistent = SceneManager::PersistentScene()) ObjectSystem::MoveRoot(object, *persistent);
}

namespace detail {

namespace {
void CollectFrom(GameObject* o, std::vector<GameObject*>& out, bool includeInactive) {
  // A destroyed or left-out inactive object takes its whole subtree with it.
  if (o->IsDestroyed()) return;
  if (!includeInactive && !o->activeSelf()) return;
  out.push_back(o);
  for (Transform* child : o->transform()->Children()) CollectFrom(child->gameObject(), out, includeInactive);
}
}  // namespace

void CollectObjects(std::vector<GameObject*>& out, bool includeInactive) {
  for (Scene* scene : LoadedScenes())
    for (GameObject* root : scene->RootObjects()) CollectFrom(root, out, includeInactive);
}

void CollectDescendants(const GameObject* root, std::vector<GameObject*>& out, bool includeInactive) {
  if (!root || root->IsDestroyed()) return;
  // Ancestors count here because the walk starts mid-tree; further down, testing each object's own
  // flag is enough. The root itself is part of the result.
  if (!includeInactive && !root->activeInHierarchy()) return;
  CollectFrom(const_cast<GameObject*>(root), out, includeInactive);
}

}  // namespace detail

}  // namespace eng
