/*
 * Prepares the service registry before the first scene loads and resets it whenever a scene
 * unloads. A one-shot hook sets up the message router and scene handlers first, then starts the
 * services. File-level flags keep the hook and the handlers from taking effect twice until a test
 * reset clears them.
 */
#include "core/application_start.h"

#include "core/config.h"
#include "core/localize_service.h"
#include "core/message_router.h"
#include "core/services_bridge.h"
#include "core/use_profile.h"
#include "platform/scene.h"

namespace plv::ApplicationStart {

namespace {
bool s_ran = false;
eng::SceneManager::Token s_unloaded = 0, s_loaded = 0;
bool s_handlers = false;
}  // namespace

void OnStartBeforeSceneLoad() {
  if (s_ran) return;  // once per process
  s_ran = true;
  // Said now, while the log is still on: a maintainer sees it in every start's log.
  Config::LogMissingLinks();
  RegisterSceneEvent();
  RegisterServices();
}

void RegisterSceneEvent() {
  auto router = ServiceRegistry::Get().Resolve<MessageRouter>();
  if (!router) ServiceRegistry::Get().Register(std::make_shared<MessageRouter>(), true);
  // Tested after the router, so a repeated call can restore a missing router without adding a
  // second pair of handlers.
  if (s_handlers) return;
  s_handlers = true;
  s_unloaded = eng::SceneManager::OnSceneUnloaded([](eng::Scene&) {
    // The router is looked up through the registry, so it has to be reset first.
    if (auto r = ServiceRegistry::Get().Resolve<MessageRouter>()) r->Reset();
    ServiceRegistry::Get().Reset();
  });
  s_loaded = eng::SceneManager::OnSceneLoaded([](eng::Scene&) {});
}

void RegisterServices() {
  if (!UseProfile::IsFirstTimeInstall()) ServicesBridge::RemoteConfig().ReloadFirebaseKeys();
  ServicesBridge::GameServices().Init();
  RegisterService<LocalizeService>();
}

bool HasRun() { return s_ran; }

void ResetForTests() {
  s_ran = false;
  if (s_handlers) {
    eng::SceneManager::RemoveHandler(s_unloaded);
    eng::SceneManager::RemoveHandler(s_loaded);
    s_handlers = false;
  }
}

}  // namespace plv::ApplicationStart
