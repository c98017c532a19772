/*
 * Calls the loading panel once when the component starts, passing no scene object, and does
 * nothing without a panel.
 */
#include "core/placeholder_scene.h"

#include "core/loading_panel.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/template.h"

namespace plv {

REGISTER_COMPONENT(PlaceholderSceneController);

void PlaceholderSceneController::Start() {
  if (auto* panel = LoadingPanel::Instance()) panel->ActiveScene(nullptr);
}

}  // namespace plv
