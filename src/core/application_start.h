// The start-up hook: runs once per process before the first scene is loaded.
#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/singleton.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/template.h"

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
// T's full type name, namespaces included ("plv::MusicManager"); "" when it cannot be read.
template <class T>
std::string FullTypeName() {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : "";
  std::free(name);
  return out;
}
// Makes a persistent object named after T's full type name holding a new T component.
template <class T>
T* RegisterMonoService() {
  const std::string typeName = FullTypeName<T>();
  auto* object = eng::GameObject::Create(typeName.empty() ? "MonoService" : typeName);
  eng::DontDestroyOnLoad(object);
  return object->AddComponent<T>();
}
// Builds a new copy of the template at `path` and answers its root's T; nullptr (logged, and
// nothing left behind) when the template is missing or its root holds no T.
template <class T>
T* RegisterPrefabService(const std::string& path) {
  auto tmpl = eng::LoadTemplate(path);
  if (!tmpl) return nullptr;  // LoadTemplate logged why
  auto* object = eng::Instantiate(tmpl);
  if (!object) return nullptr;
  if (auto* service = object->GetComponent<T>()) return service;
  eng::Log::Error("ApplicationStart: " + path + " holds no " + FullTypeName<T>());
  eng::Destroy(object);
  return nullptr;
}
// Tests: whether the hook already ran in this process, and a way to run it again.
bool HasRun();
void ResetForTests();
}  // namespace ApplicationStart

}  // namespace plv
