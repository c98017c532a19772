// The game's event bus: one ordered chain of listeners per event id, posted synchronously.
//
// The bus lives on an object of the active scene ("Singleton - EventDispatcher"), made on first
// use and destroyed with that scene, so listeners never outlive the scene they registered in.
#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/object.h"

namespace plv {

// Several members share a value on purpose: they are the same key on the bus.
enum class EventID : int {
  MOVE_COMPLETED = 0,
  CAT_MOVE_ON_BOARD_BEGIN = 1,
  CAT_MOVE_ON_BOARD_COMPLETED = 2,
  NONE = 3,
  PLAYER_DEAD = 1,
  PLAYER_RESPAWN = 2,
  DISABLE_OUTLINE_BIRD = 3,
  CHANGE_LANGUAGE = 6,
  SHOW_MREC = 24,
  FLY_OUT_RANDOM = 8,
  MINI_GAME_CONNECT_BIRD_EGG = 9,
  WATCH_EXTRA_COIN_ADS = 10,
  UPDATE_LEVEL_CONFIG = 100,
  DOWNLOAD_COMPLETE = 101,
  DOWNLOAD_START = 102,
  CHANGE_COIN = 11,
  SELECT_COLLECTION = 12,
  HINT_ITEM_CHANGED = 14,
};

// A listener has an identity so that it can be taken out again: keep the Callback you
// registered (MakeListener) and pass the same one to RemoveListener.
using ListenerFn = std::function<void(const std::any& param)>;
using Callback = std::shared_ptr<const ListenerFn>;
inline Callback MakeListener(ListenerFn fn) { return std::make_shared<const ListenerFn>(std::move(fn)); }

class EventDispatcher : public eng::Component {
 public:
  // The bus; makes one in the active scene when there is none.
  static EventDispatcher* Instance();
  static bool HasInstance();

  void RegisterListener(EventID eventID, const Callback& callback);
  void RemoveListener(EventID eventID, const Callback& callback);
  void PostEvent(EventID eventID, const std::any& param = {});
  void ClearAllListener();

  // Tests: the chain of an id, or -1 when the map has no entry for it.
  int ListenerCount(EventID eventID) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::map<int, std::vector<Callback>> listeners;
};

// Forwarding helpers callable from any component (the component itself is not used).
namespace EventDispatcherExtension {
inline void RegisterListener(const eng::Component*, EventID id, const Callback& cb) {
  EventDispatcher::Instance()->RegisterListener(id, cb);
}
inline void RemoveListener(const eng::Component*, EventID id, const Callback& cb) {
  EventDispatcher::Instance()->RemoveListener(id, cb);
}
inline void PostEvent(const eng::Component*, EventID id, const std::any& param = {}) {
  EventDispatcher::Instance()->PostEvent(id, param);
}
}  // namespace EventDispatcherExtension

}  // namespace plv
