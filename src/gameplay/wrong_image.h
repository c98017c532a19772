// The wrong mark shown where a piece was let go off its target: it shrinks away after half a
// second and destroys itself.
#pragma once
#include "platform/object.h"

namespace plv {

class WrongImage : public eng::Component {
 protected:
  void OnEnable() override;
};

}  // namespace plv
