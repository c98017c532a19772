// A holder component that scene data may name; it has no state of its own.
#pragma once
#include "platform/object.h"

namespace plv {

class PlayerContain : public eng::Component {
 public:
  void Init() {}
};

}  // namespace plv
