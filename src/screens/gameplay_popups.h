// The pop-ups the gameplay opens, behind its port (gameplay/popups_bridge.h); installed by
// src/services/services_wiring.cpp.
#pragma once
#include <memory>

#include "gameplay/popups_bridge.h"

namespace plv {

std::shared_ptr<IGameplayPopups> MakeGameplayPopups();

}  // namespace plv
