#include "core/event_dispatcher.h"

#include <string>

#include "platform/log.h"
#include "platform/template.h"

namespace plv {

namespace {
eng::Ref<EventDispatcher> s_instance;
EventDispatcher* s_raw = nullptr;  // to know, in OnDestroy, whether the dying bus was the bus
}  // namespace

REGISTER_COMPONENT(EventDispatcher);

EventDispatcher* EventDispatcher::Instance() {
  if (auto* bus = s_instance.get()) return bus;
  auto* object = eng::GameObject::Create("Singleton - EventDispatcher");
  auto* bus = object->AddComponent<EventDispatcher>();
  // AddComponent on an active object runs Awake, which claims the bus; claim it here too in
  // case the object system defers Awake.
  if (!s_instance) {
    s_instance.Reset(bus);
    s_raw = bus;
  }
  return bus;
}

bool EventDispatcher::HasInstance() { return static_cast<bool>(s_instance); }

void EventDispatcher::Awake() {
  EventDispatcher* existing = s_instance.get();
  if (existing && existing != this && existing->InstanceId() != InstanceId()) {
    eng::Log::Info("An instance of EventDispatcher already exist : " + existing->gameObject()->name +
                   " So destroy this instance : " + gameObject()->name);
    eng::Destroy(gameObject());
    return;
  }
  s_instance.Reset(this);
  s_raw = this;
}

void EventDispatcher::OnDestroy() {
  if (s_raw == this) {
    ClearAllListener();
    s_instance.Reset();
    s_raw = nullptr;
  }
}

void EventDispatcher::RegisterListener(EventID eventID, const Callback& callback) {
  listeners[static_cast<int>(eventID)].push_back(callback);
}

void EventDispatcher::RemoveListener(EventID eventID, const Callback& callback) {
  auto it = listeners.find(static_cast<int>(eventID));
  if (it == listeners.end()) return;
  auto& chain = it->second;
  for (auto r = chain.rbegin(); r != chain.rend(); ++r) {
    if (*r == callback) {
      chain.erase(std::next(r).base());
      break;
    }
  }
  // The entry stays even when its chain is now empty; the next post removes it.
}

void EventDispatcher::PostEvent(EventID eventID, const std::any& param) {
  auto it = listeners.find(static_cast<int>(eventID));
  if (it == listeners.end()) return;
  if (it->second.empty()) {
    listeners.erase(it);
    return;
  }
  // Listeners may register or remove others while we post: call the chain as it stood.
  // A listener that throws ends the post and the failure reaches the poster.
  std::vector<Callback> chain = it->second;
  for (const auto& cb : chain)
    if (cb && *cb) (*cb)(param);
}

void EventDispatcher::ClearAllListener() { listeners.clear(); }

int EventDispatcher::ListenerCount(EventID eventID) const {
  auto it = listeners.find(static_cast<int>(eventID));
  return it == listeners.end() ? -1 : static_cast<int>(it->second.size());
}

}  // namespace plv
