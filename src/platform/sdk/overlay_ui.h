// Small builders for the stand-ins' own screens (the rewarded-ad overlay, the consent form),
// made from the UI toolkit and the game's interface art, above everything else.
#pragma once
#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/ui.h"

namespace eng::sdk::ui {

// A root overlay canvas on its own object, kept across scene changes, drawn above the game.
GameObject* MakeOverlayCanvas(const std::string& name, int sortingOrder);
// A child UI object; anchors and pivot default to the centre.
GameObject* MakeChild(GameObject* parent, const std::string& name, Vec2 size, Vec2 position = {});
// Fills its parent.
void Stretch(GameObject* object);
Image* AddImage(GameObject* object, const std::string& spritePath, Color color = {1, 1, 1, 1},
                const float* border = nullptr);
Text* AddText(GameObject* object, const std::string& text, float fontSize, Color color, bool bold = false);
Button* AddButton(GameObject* object, std::function<void()> onClick);
// The translation of `key`, or `fallback` when the language files have no such key.
std::string Localized(const std::string& key, const std::string& fallback);

}  // namespace eng::sdk::ui
