// Shortcuts from the strip, the HUD and the level to the gameplay scene's controllers. Each
// answers null outside a level (the home screen, a test world without the scene). Main thread.
#pragma once

namespace eng {
class Camera;
}

namespace plv {

class CameraController;
class GamePlayController;
class UIGameController;

namespace gameplay {
GamePlayController* Controller();
UIGameController* Hud();
CameraController* GameCamera();
// The gameplay camera's camera, or the main camera where the scene has no gameplay camera.
eng::Camera* WorldCamera();
// Shows or hides the HUD's full-screen block that keeps taps off the HUD while a piece moves.
void SetBlockRaycast(bool on);
}  // namespace gameplay

}  // namespace plv
