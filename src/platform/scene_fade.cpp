#include "platform/scene_fade.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace eng {

SceneFade* SceneFade::Start(const std::string& scene, Color color, float speed) {
  auto* root = GameObject::Create("SceneFade", nullptr, true);
  DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 32767;  // above every other canvas
  auto* cover = GameObject::Create("Overlay", root->transform(), true);
  cover->rectTransform()->Stretch();
  auto* fade = root->AddComponent<SceneFade>();
  fade->scene = scene;
  fade->speed = speed;
  fade->overlay = cover->AddComponent<Image>();
  color.a = 0;
  fade->overlay->color = color;
  return fade;
}

float SceneFade::Alpha() const { return overlay ? overlay->color.a : 0; }

void SceneFade::Update() {
  if (loading) {
    // The switch ran at the end of the last frame: the new scene shows, the cover goes.
    Destroy(gameObject());
    return;
  }
  if (!overlay) return;
  overlay->color.a = std::min(1.0f, overlay->color.a + speed * Time::deltaTime());
  if (overlay->color.a >= 1) {
    loading = true;
    SceneManager::LoadScene(scene);
  }
}

}  // namespace eng
