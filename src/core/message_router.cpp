/*
 * Delivers each message to the handlers filed under its exact type, in the order they were added,
 * and holds the services that a registry reset drops or spares.
 */
#include "core/message_router.h"

namespace plv {

void MessageRouter::Raise(std::type_index type, const std::any& message) {
  auto it = handlers.find(type);
  if (it == handlers.end()) return;
  // With the copy, a handler removed during delivery still gets this message, and one added then
  // waits for the next.
  auto chain = it->second;  // handlers may change while a message is out
  for (auto& e : chain) e.call(message);
}

void MessageRouter::RemoveHandler(std::type_index type, Token token) {
  auto it = handlers.find(type);
  if (it == handlers.end()) return;
  auto& v = it->second;
  for (auto e = v.begin(); e != v.end(); ++e)
    if (e->token == token) {
      v.erase(e);
      return;
    }
}

int MessageRouter::HandlerCount() const {
  int n = 0;
  for (auto& [type, v] : handlers) n += static_cast<int>(v.size());
  return n;
}

ServiceRegistry& ServiceRegistry::Get() {
  static ServiceRegistry registry;
  return registry;
}

void ServiceRegistry::Reset() {
  for (auto it = services.begin(); it != services.end();) {
    if (it->second.survives)
      ++it;
    else
      it = services.erase(it);
  }
}

namespace GameUtils {
MessageRouter& Router() {
  auto router = ServiceRegistry::Get().Resolve<MessageRouter>();
  if (!router) {
    router = std::make_shared<MessageRouter>();
    // Marked as surviving, so Reset keeps it and later calls resolve the same router.
    ServiceRegistry::Get().Register(router, true);
  }
  return *router;
}
}  // namespace GameUtils

}  // namespace plv
