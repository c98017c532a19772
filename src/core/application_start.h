// The start-up hook: runs once per process before the first scene is loaded.
#pragma once
#include <memory>
#include <string>

#include "core/singleton.h"
#include "platform/object.h"

namespace plv {

namespace ApplicationStart {
void OnStartBeforeSceneLoad();
// Registers the router and the scene handlers that reset it (and then the registry) whenever a
// scene unloads.
void RegisterSceneEvent();
void RegisterServices();
// Starts a plain-object service held in SingletonClass<T>.
template <class T>
T& RegisterService() {
  T& service = SingletonClass<T>::Instance();
  service.Init();
  return service;
}
// Makes a persistent object named after T holding a new T component.
template <class T>
T* RegisterMonoService(const std::string& typeName) {
  auto* object = eng::GameObject::Create(typeName.empty() ? "MonoService" : typeName);
  eng::DontDestroyOnLoad(object);
  return object->AddComponent<T>();
}
// Tests: whether the hook already ran in this process, and a way to run it again.
bool HasRun();
void ResetForTests();
}  // namespace ApplicationStart

}  // namespace plv
