// The service registry and its message router. The start-up hook registers the router as a
// service that survives scene changes; every scene unload resets the router (all handlers
// dropped) and then the registry (per-scene services dropped). Nothing in the game sends
// messages on it today: the event bus carries the traffic. GameUtils is the thin facade.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace plv {

class MessageRouter {
 public:
  using Token = int;
  template <class T>
  Token AddHandler(std::function<void(const T&)> handler) {
    Token token = next++;
    handlers[std::type_index(typeid(T))].push_back(
        {token, [h = std::move(handler)](const std::any& m) { h(std::any_cast<const T&>(m)); }});
    return token;
  }
  template <class T>
  void RemoveHandler(Token token) {
    RemoveHandler(std::type_index(typeid(T)), token);
  }
  template <class T>
  void Raise(const T& message) {
    Raise(std::type_index(typeid(T)), std::any(message));
  }
  void Raise(std::type_index type, const std::any& message);
  void RemoveHandler(std::type_index type, Token token);
  void Reset() { handlers.clear(); }
  int HandlerCount() const;

 private:
  struct Entry {
    Token token;
    std::function<void(const std::any&)> call;
  };
  std::map<std::type_index, std::vector<Entry>> handlers;
  Token next = 1;
};

class ServiceRegistry {
 public:
  static ServiceRegistry& Get();
  template <class T>
  void Register(std::shared_ptr<T> service, bool survivesSceneChanges) {
    services[std::type_index(typeid(T))] = {service, survivesSceneChanges};
  }
  template <class T>
  std::shared_ptr<T> Resolve() const {
    auto it = services.find(std::type_index(typeid(T)));
    return it == services.end() ? nullptr : std::static_pointer_cast<T>(it->second.service);
  }
  // Drops every per-scene service; the surviving ones stay.
  void Reset();
  void Clear() { services.clear(); }  // tests

 private:
  struct Entry {
    std::shared_ptr<void> service;
    bool survives = false;
  };
  std::map<std::type_index, Entry> services;
};

// A subscription to the router made through GameUtils::AsObservable; Dispose removes it.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> dispose) : disposer(std::move(dispose)) {}
  void Dispose() {
    if (disposer) disposer();
    disposer = nullptr;
  }

 private:
  std::function<void()> disposer;
};

template <class T>
class Observable {
 public:
  Subscription Subscribe(std::function<void(const T&)> handler);
};

namespace GameUtils {
// The router registered at start-up (made and registered on first use when missing).
MessageRouter& Router();
template <class T>
void RaiseMessage(const T& msg) {
  Router().Raise(msg);
}
template <class T>
MessageRouter::Token AddHandler(std::function<void(const T&)> handler) {
  return Router().AddHandler<T>(std::move(handler));
}
template <class T>
void RemoveHandler(MessageRouter::Token token) {
  Router().RemoveHandler<T>(token);
}
template <class T>
Observable<T> AsObservable() {
  return {};
}
}  // namespace GameUtils

template <class T>
Subscription Observable<T>::Subscribe(std::function<void(const T&)> handler) {
  auto token = GameUtils::AddHandler<T>(std::move(handler));
  return Subscription([token] { GameUtils::RemoveHandler<T>(token); });
}

}  // namespace plv
