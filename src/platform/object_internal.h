// The object system's engine side: lifecycle passes, destruction, scene attachment.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine_internal.h"
#include "platform/scene.h"

namespace eng {

class ObjectSystem {
 public:
  // A new object with its transform, attached nowhere (no scene, no parent) and so not active
  // in the hierarchy: templates build trees like this, then attach and activate them.
  static std::shared_ptr<GameObject> NewDetached(const std::string& name, bool rectTransform);
  // Attaches a detached object under a parent (or as a root of `scene`, the active scene when
  // null) without running hooks.
  static void Attach(const std::shared_ptr<GameObject>& object, Transform* parent, Scene* scene = nullptr);
  // Runs awake and enable over the subtree, in tree order, where it is active in the hierarchy.
  static void Activate(GameObject* root);
  // Runs disable over the subtree where it is no longer active in the hierarchy.
  static void Deactivate(GameObject* root);
  // Frees a detached tree that never went live (a refused template).
  static void Discard(const std::shared_ptr<GameObject>& root);

  // The frame's passes.
  static void RunFixedUpdate();
  static void RunFixedRoutines();
  static void RunStart();
  static void RunUpdate();
  static void RunRoutines();
  static void RunInvokes();  // delayed and repeating calls, delayed destruction
  static void RunLateUpdate();
  static void RunEndOfFrameRoutines();
  static void ProcessDestroyed();  // end of frame: hooks of Destroy()ed objects and components
  static void FreeGraveyard();     // after the frame: memory of destroyed objects

  // Scene switches: disables then destroys every object of the scene, hooks now.
  static void TearDown(Scene& scene);
  static void MoveRoot(GameObject* root, Scene& to);

  static void SetInFrame(bool inFrame);
  static bool InFrame();
  static void ResetAll();  // shutdown and tests: forgets every list (scenes are torn down first)

  static int EnabledCount();

  // Internals shared by object.cpp's free functions and members.
  static void EnableComponent(Component* c);
  static void DisableComponent(Component* c);
  static void AwakeComponent(Component* c);
  static void MarkDestroyed(GameObject* object);
  static void MarkComponentDestroyed(Component* c);
  static void RunDestroyHooks(GameObject* root);
  static void RunComponentDestroyHooks(Component* c);
  static std::shared_ptr<GameObject> Unlink(GameObject* object);
  static void SetSceneRecursive(GameObject* object, Scene* scene);
  static void RemoveFromInvokeOwners(Component* c);
  static void AddInvokeOwner(Component* c);
  static void CompactLists();
};

}  // namespace eng
