// Named scenes built from templates ("Scenes/<Name>.scene"), switched as a whole.
//
// A switch runs in this order, at the end of a frame: the old scene's objects are disabled and
// destroyed (keep-across-scenes objects survive), the unloaded notice fires, the new scene's
// objects are created (awake, enable, in template order), the loaded notice fires; start runs
// before each component's first update on the next frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : sceneName(std::move(name)) {}
  const std::string& name() const { return sceneName; }
  std::vector<GameObject*> RootObjects() const;

 private:
  friend class GameObject;
  friend class Transform;
  friend class ObjectSystem;
  friend class SceneManager;
  std::string sceneName;
  std::vector<std::shared_ptr<GameObject>> roots;
};

class AsyncOperation {
 public:
  float progress = 0;  // stops at 0.9 while activation is held
  bool isDone = false;
  bool allowSceneActivation = true;
  bool failed = false;                           // the scene's template could not be read (logged)
  std::vector<std::function<void()>> completed;  // run when isDone becomes true
};

class SceneManager {
 public:
  // Template lookup: "Scenes/" + name + ".scene" under the assets root. A scene may also be
  // registered from code (tests, tools): the builder makes its objects.
  static void RegisterScene(const std::string& name, std::function<void()> builder);

  // Starts loading; the switch happens once the template is read and activation is allowed.
  // Loading the scene that is already loaded reloads it (a replay).
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Switches at the end of this frame.
  static void LoadScene(const std::string& name);

  static Scene* ActiveScene();
  static Scene* PersistentScene();  // the keep-across-scenes objects

  // Notices. Handlers added here stay until removed; the token removes one.
  using Token = int;
  static Token OnSceneLoaded(std::function<void(Scene&)> handler);
  static Token OnSceneUnloaded(std::function<void(Scene&)> handler);
  static void RemoveHandler(Token token);

  // Engine side.
  static void ProcessPendingLoads();  // once per frame, at the end of the frame
  static void UnloadAll();            // shutdown and tests
};

}  // namespace eng
