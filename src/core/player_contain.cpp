/*
 * Holds only the registration of a component whose Init is empty.
 */
#include "core/player_contain.h"

#include "platform/template.h"

namespace plv {

REGISTER_COMPONENT(PlayerContain);

}  // namespace plv
