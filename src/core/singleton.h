// Single-instance bases of the game's shared managers.
//
// Singleton<T> is for components: the first one made becomes Instance(); a later copy takes its
// whole object down with it so two managers never answer at once. SingletonClass<T> is a plain
// holder for services that live for the whole run (made on first use, never replaced).
#pragma once
#include <memory>

#include "platform/object.h"
#include "platform/template.h"

namespace plv {

// A plain-object service: started once by the start-up hook.
class IService {
 public:
  virtual ~IService() = default;
  virtual void Init() = 0;
};

template <class T>
class Singleton : public eng::Component {
 public:
  static T* Instance() { return instance.get(); }

  // Set per component in the scene data: whether the surviving instance outlives its scene.
  bool m_KeepAcrossScenes = false;

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override {
    reader.Read(fields, "m_KeepAcrossScenes", m_KeepAcrossScenes);
  }

 protected:
  virtual void OnAwake() {}

  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!instance) {
      instance.Reset(self);
      if (m_KeepAcrossScenes && gameObject()->transform()->parent() == nullptr)
        eng::DontDestroyOnLoad(gameObject());
      OnAwake();
    } else if (instance.get() != self) {
      // A second manager would split the game's state in two. Destroy() makes the copy read as
      // destroyed and disabled at once, so it never starts or updates; its hooks end with the
      // frame (the engine does not allow an immediate destroy from inside its own Awake).
      eng::Destroy(gameObject());
    }
  }

  // Destroying the instance empties Instance() at once: the handle reads empty as soon as its
  // object is destroyed, so the next scene's copy can take the place.

 private:
  static inline eng::Ref<T> instance;
};

// A lazily made holder of one T for the whole run. Usable for any default-constructible T.
template <class T>
class SingletonClass {
 public:
  static T& Instance() {
    static T* value = new T();  // never released: services outlive every scene
    return *value;
  }
};

}  // namespace plv
