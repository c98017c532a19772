// The shared play state of a level. Every gameplay part and the in-level pop-ups
// read it through GamePlayController::Instance()->gameState.
#pragma once

namespace plv {

enum class StateGame : int { Loading = 0, Playing = 1, Win = 2, Lose = 3, Pause = 4 };

const char* ToString(StateGame state);

}  // namespace plv
