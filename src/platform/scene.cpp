// Scenes: a switch tears the active scene down and builds the next from its template (or
// builder) at the end of a frame. The template is read and its objects built on the main
// thread; its pictures decode on worker threads while the switch is held. Headless runs wait
// for those workers, so they switch scenes on the same frame every time.
#include "platform/scene.h"

#include <deque>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/object_internal.h"
#include "platform/render.h"
#include "platform/template.h"
#include "platform/template_internal.h"
#include "platform/time.h"

namespace eng {

namespace {

struct PendingLoad {
  std::string name;
  std::shared_ptr<AsyncOperation> op;
  bool async = true;
  bool read = false;
  uint64_t readFrame = 0;
  std::function<void()> builder;
  std::vector<TemplatePtr> objects;
  std::shared_ptr<Resources::PictureBatch> pictures;  // the scene's pictures, decoding
};

// Main-thread time a frame may spend handing a held scene's decoded pictures to the renderer.
constexpr double kUploadBudgetMs = 4.0;

struct Handler {
  SceneManager::Token token;
  std::function<void(Scene&)> call;
};

struct SceneState {
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> persistent;
  // Scenes that were switched away: kept so that a Scene* read during their last frame stays
  // valid (they are empty).
  std::vector<std::unique_ptr<Scene>> retired;
  std::map<std::string, std::function<void()>> builders;
  std::deque<PendingLoad> queue;
  std::vector<Handler> loaded, unloaded;
  SceneManager::Token nextToken = 1;
};

SceneState& S() {
  static SceneState s;
  return s;
}

void Notify(const std::vector<Handler>& handlers, Scene& scene, const char* what) {
  auto copy = handlers;  // handlers may add or remove handlers
  for (auto& h : copy) {
    try {
      if (h.call) h.call(scene);
    } catch (const std::exception& e) {
      Log::Error(std::string("scene ") + what + " handler threw: " + e.what());
    }
  }
}

void Finish(PendingLoad& load, bool failed) {
  auto& op = *load.op;
  op.failed = failed;
  op.progress = failed ? op.progress : 1.f;
  op.isDone = true;
  auto callbacks = op.completed;
  for (auto& call : callbacks) {
    try {
      if (call) call();
    } catch (const std::exception& e) {
      Log::Error(std::string("scene load completion threw: ") + e.what());
    }
  }
}

// Reads the scene's template (or finds its builder). Answers false, logged, when it cannot.
bool Read(PendingLoad& load) {
  load.read = true;
  load.readFrame = Time::frameCount();
  auto& s = S();
  if (auto it = s.builders.find(load.name); it != s.builders.end()) {
    load.builder = it->second;
    load.op->progress = 0.9f;
    return true;
  }
  const std::string file = "Scenes/" + load.name + ".scene";
  auto text = Resources::LoadText(file);
  if (!text) {
    Log::Error(file + ": : no such scene");
    return false;
  }
  Json root;
  std::string reason;
  if (!detail::ParseJson(*text, root, reason)) {
    Log::Error(file + ": : " + reason);
    return false;
  }
  if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
    Log::Error(file + ": : a scene is {\"objects\": [...]}");
    return false;
  }
  reason = detail::CheckTemplate(file, root);
  if (!reason.empty()) {
    Log::Error(reason);
    return false;
  }
  for (auto& object : root["objects"]) load.objects.push_back(std::make_shared<const Template>(file, object));
  // The pictures decode on the workers while activation is held, so building the objects
  // decodes nothing on this thread.
  load.pictures = Resources::LoadPicturesAsync(Resources::PicturesNamedIn(root));
  bool ready = load.async ? load.pictures->Upload(kUploadBudgetMs) : load.pictures->WaitDecoded();
  load.op->progress = ready ? 0.9f : 0.9f * load.pictures->Progress();
  return true;
}

// Builds the new scene's objects (asleep, attached nowhere) before anything of the old one
// goes, so a scene that is refused leaves the current one as it was.
bool BuildObjects(PendingLoad& load, std::vector<std::shared_ptr<GameObject>>& out) {
  for (auto& tmpl : load.objects) {
    TemplateReader reader;
    reader.missingPicturesAllowed = true;
    auto root = detail::BuildDetached(tmpl, reader);
    if (!root) {
      for (auto& built : out) ObjectSystem::Discard(built);
      out.clear();
      return false;
    }
    out.push_back(std::move(root));
  }
  return true;
}

void Switch(PendingLoad& load) {
  auto& s = S();
  std::vector<std::shared_ptr<GameObject>> built;
  if (!load.builder && !BuildObjects(load, built)) {
    Finish(load, true);
    return;
  }
  Scene* old = SceneManager::ActiveScene();
  ObjectSystem::TearDown(*old);
  Notify(s.unloaded, *old, "unloaded");
  s.retired.push_back(std::move(s.active));
  s.active = std::make_unique<Scene>(load.name);
  if (load.builder) {
    try {
      load.builder();
    } catch (const std::exception& e) {
      Log::Error("scene \"" + load.name + "\": builder threw: " + e.what());
    }
  } else {
    // Every object is in the scene before the first wakes (an Awake may look up a later one);
    // then they wake in template order.
    for (auto& root : built) ObjectSystem::Attach(root, nullptr, s.active.get());
    for (auto& root : built) ObjectSystem::Activate(root.get());
  }
  Notify(s.loaded, *s.active, "loaded");
  Finish(load, false);
}

}  // namespace

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots.size());
  for (auto& r : roots)
    if (!r->IsDestroyed()) out.push_back(r.get());
  return out;
}

void SceneManager::RegisterScene(const std::string& name, std::function<void()> builder) {
  S().builders[name] = std::move(builder);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  PendingLoad load;
  load.name = name;
  load.op = std::make_shared<AsyncOperation>();
  load.async = true;
  auto op = load.op;
  S().queue.push_back(std::move(load));
  return op;
}

void SceneManager::LoadScene(const std::string& name) {
  PendingLoad load;
  load.name = name;
  load.op = std::make_shared<AsyncOperation>();
  load.async = false;
  S().queue.push_back(std::move(load));
}

Scene* SceneManager::ActiveScene() {
  auto& s = S();
  if (!s.active) s.active = std::make_unique<Scene>("");
  return s.active.get();
}

Scene* SceneManager::PersistentScene() {
  auto& s = S();
  if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  return s.persistent.get();
}

SceneManager::Token SceneManager::OnSceneLoaded(std::function<void(Scene&)> handler) {
  auto& s = S();
  Token token = s.nextToken++;
  s.loaded.push_back({token, std::move(handler)});
  return token;
}

SceneManager::Token SceneManager::OnSceneUnloaded(std::function<void(Scene&)> handler) {
  auto& s = S();
  Token token = s.nextToken++;
  s.unloaded.push_back({token, std::move(handler)});
  return token;
}

void SceneManager::RemoveHandler(Token token) {
  auto& s = S();
  std::erase_if(s.loaded, [token](const Handler& h) { return h.token == token; });
  std::erase_if(s.unloaded, [token](const Handler& h) { return h.token == token; });
}

void SceneManager::ProcessPendingLoads() {
  auto& s = S();
  if (s.queue.empty()) return;
  // A plain LoadScene switches this frame even behind a held asynchronous load.
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    if (it->async) continue;
    PendingLoad load = std::move(*it);
    s.queue.erase(it);
    if (Read(load))
      Switch(load);
    else
      Finish(load, true);
    return;
  }
  // Otherwise the first asynchronous load: read on its first frame, switch on a later one
  // once activation is allowed. One switch a frame.
  PendingLoad& head = s.queue.front();
  if (!head.read) {
    if (!Read(head)) {
      PendingLoad load = std::move(head);
      s.queue.pop_front();
      Finish(load, true);
    }
    return;
  }
  if (head.pictures && head.op->progress < 0.9f) {
    bool ready = head.pictures->Upload(kUploadBudgetMs);
    head.op->progress = ready ? 0.9f : 0.9f * head.pictures->Progress();
    return;
  }
  if (head.op->allowSceneActivation && Time::frameCount() > head.readFrame) {
    PendingLoad load = std::move(head);
    s.queue.pop_front();
    Switch(load);
  }
}

void SceneManager::UnloadAll() {
  auto& s = S();
  s.queue.clear();
  if (s.active) ObjectSystem::TearDown(*s.active);
  if (s.persistent) ObjectSystem::TearDown(*s.persistent);
  ObjectSystem::ResetAll();
  s.active.reset();
  s.persistent.reset();
  s.retired.clear();
}

}  // namespace eng
