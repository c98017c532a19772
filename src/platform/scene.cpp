// STUB: filled in shortly.
#include "platform/scene.h"

#include "platform/object.h"

namespace eng {
std::vector<GameObject*> Scene::RootObjects() const { return {}; }
void SceneManager::RegisterScene(const std::string&, std::function<void()>) {}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string&) { return std::make_shared<AsyncOperation>(); }
void SceneManager::LoadScene(const std::string&) {}
Scene* SceneManager::ActiveScene() { return nullptr; }
Scene* SceneManager::PersistentScene() { return nullptr; }
SceneManager::Token SceneManager::OnSceneLoaded(std::function<void(Scene&)>) { return 0; }
SceneManager::Token SceneManager::OnSceneUnloaded(std::function<void(Scene&)>) { return 0; }
void SceneManager::RemoveHandler(Token) {}
void SceneManager::ProcessPendingLoads() {}
void SceneManager::UnloadAll() {}
}  // namespace eng
