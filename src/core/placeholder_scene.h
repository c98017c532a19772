// Stand-in controller for scenes whose own controllers are not built yet: it hands the
// loading panel over at once so a scene change completes.
#pragma once
#include "platform/object.h"

namespace plv {

class PlaceholderSceneController : public eng::Component {
 protected:
  void Start() override;
};

}  // namespace plv
