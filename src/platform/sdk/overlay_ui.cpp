/*
 * Builds UI objects in code: a root canvas, child objects, and the image, text or button
 * components put on them. A caller starts with MakeOverlayCanvas, hangs objects from it with
 * MakeChild, then passes those to the Add functions, which return the new component for further
 * changes.
 */
#include "platform/sdk/overlay_ui.h"

#include "platform/assets.h"
#include "platform/localization.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace eng::sdk::ui {

GameObject* MakeOverlayCanvas(const std::string& name, int sortingOrder) {
  auto* object = GameObject::Create(name, nullptr, true);
  DontDestroyOnLoad(object);
  auto* canvas = object->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  return object;
}

GameObject* MakeChild(GameObject* parent, const std::string& name, Vec2 size, Vec2 position) {
  auto* object = GameObject::Create(name, parent ? parent->transform() : nullptr, true);
  auto* rect = object->rectTransform();
  rect->sizeDelta = size;
  rect->anchoredPosition = position;
  return object;
}

// Anchors on the parent's opposite corners with no extra size make the rectangle follow the
// parent. This overwrites the size and position given to MakeChild.
void Stretch(GameObject* object) {
  auto* rect = object->rectTransform();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  rect->anchoredPosition = {0, 0};
}

// `border`, when given, must point to four floats. With an empty path, or a sprite that does not
// load, the Image keeps its colour and gets no sprite.
Image* AddImage(GameObject* object, const std::string& spritePath, Color color, const float* border) {
  auto* image = object->AddComponent<Image>();
  image->color = color;
  if (!spritePath.empty()) {
    if (auto loaded = Resources::LoadSprite(spritePath)) {
      if (border) {
        // The cache shares sprites: slice a copy.
        auto sliced = std::make_shared<Sprite>(*loaded);
        for (int i = 0; i < 4; ++i) sliced->border[i] = border[i];
        image->sprite = sliced;
        image->type = Image::Type::Sliced;
      } else {
        image->sprite = loaded;
      }
    }
  }
  return image;
}

Text* AddText(GameObject* object, const std::string& value, float fontSize, Color color, bool bold) {
  auto* text = object->AddComponent<Text>();
  text->text = value;
  text->fontSize = fontSize;
  text->color = color;
  text->bold = bold;
  text->bestFit = true;
  text->minSize = fontSize * 0.5f;
  // Keeps a label laid over a button from catching the button's clicks.
  text->raycastTarget = false;
  return text;
}

Button* AddButton(GameObject* object, std::function<void()> onClick) {
  auto* button = object->AddComponent<Button>();
  button->onClick.AddListener(std::move(onClick));
  return button;
}

std::string Localized(const std::string& key, const std::string& fallback) {
  return Localization::HasKey(key) ? Localization::Get(key) : fallback;
}

}  // namespace eng::sdk::ui
