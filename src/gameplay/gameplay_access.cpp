/*
 * Finds the scene's controllers through the GamePlayController singleton on each call, so nothing
 * is cached here and a missing link gives null.
 */
#include "gameplay/gameplay_access.h"

#include "gameplay/camera_controller.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/ui_game_controller.h"
#include "platform/render.h"

namespace plv::gameplay {

GamePlayController* Controller() { return GamePlayController::Instance(); }

UIGameController* Hud() {
  auto* gc = Controller();
  return gc ? gc->uiGameController.get() : nullptr;
}

CameraController* GameCamera() {
  auto* gc = Controller();
  return gc ? gc->cameraController.get() : nullptr;
}

eng::Camera* WorldCamera() {
  if (auto* c = GameCamera())
    if (auto* cam = c->_camera.get()) return cam;
  return eng::Camera::main();
}

// Does nothing when the controller, the HUD or its block is missing, so callers need no check of
// their own.
void SetBlockRaycast(bool on) {
  if (auto* hud = Hud())
    if (auto* block = hud->blockRaycast.get()) block->SetActive(on);
}

}  // namespace plv::gameplay
