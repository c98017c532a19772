#include "core/screen_message.h"

#include "core/loading_panel.h"
#include "platform/math.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace plv {

REGISTER_COMPONENT(ScreenMessage);

void ScreenMessage::Show(const std::string& message, float seconds) {
  auto* root = eng::GameObject::Create("ScreenMessage", nullptr, true);
  eng::DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<eng::Canvas>();
  canvas->sortingOrder = 5000;  // above the loading panel
  root->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
  auto* panel = eng::GameObject::Create("Panel", root->transform(), true);
  auto* prt = panel->rectTransform();
  prt->anchorMin = prt->anchorMax = {0.5f, 0.5f};
  prt->sizeDelta = {920, 230};
  prt->anchoredPosition = {0, -520};
  auto* bg = panel->AddComponent<eng::Image>();
  bg->color = {0.12f, 0.12f, 0.16f, 0.88f};
  bg->raycastTarget = false;
  auto* label = eng::GameObject::Create("Text", panel->transform(), true);
  label->rectTransform()->Stretch();
  label->rectTransform()->SetOffsets({40, 20}, {-40, -20});
  auto* text = label->AddComponent<eng::Text>();
  text->text = message;
  text->fontSize = 52;
  text->color = eng::Color::White();
  text->raycastTarget = false;
  root->AddComponent<ScreenMessage>()->secondsLeft = seconds;
}

void ScreenMessage::Update() {
  // It counts down once the way home is over: the loading panel of the change back takes
  // several seconds, and the message is meant for the home screen.
  auto* panel = LoadingPanel::Instance();
  if (!panel || !(panel->IsChanging() || panel->IsBlockingInput()))
    secondsLeft -= eng::Time::unscaledDeltaTime();
  if (auto* group = GetComponent<eng::CanvasGroup>()) group->alpha = eng::Mathf::Clamp01(secondsLeft / 0.5f);
  if (secondsLeft <= 0) eng::Destroy(gameObject());
}

}  // namespace plv
