// Object templates: JSON object trees (see docs/templates.md) turned into live objects.
//
// Every component type that a template may name registers a factory under its type name
// (REGISTER_COMPONENT). A component reads its own fields in Deserialize; references to other
// objects of the template resolve after the whole tree is built.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/object.h"

namespace eng {

using Json = nlohmann::json;
class Sprite;
class AudioClip;

// A parsed template, shared by every copy made from it.
class Template {
 public:
  Template(std::string path, Json root) : path(std::move(path)), root(std::move(root)) {}
  std::string path;  // for log lines
  Json root;
};
using TemplatePtr = std::shared_ptr<const Template>;

// Handed to Deserialize: reads values and defers references.
class TemplateReader {
 public:
  // Field helpers: leave `out` unchanged when the key is absent; log and answer false when the
  // value has the wrong type.
  bool Read(const Json& j, const char* key, int& out);
  bool Read(const Json& j, const char* key, float& out);
  bool Read(const Json& j, const char* key, bool& out);
  bool Read(const Json& j, const char* key, std::string& out);
  bool Read(const Json& j, const char* key, Vec2& out);
  bool Read(const Json& j, const char* key, Vec3& out);
  bool Read(const Json& j, const char* key, Color& out);
  bool Read(const Json& j, const char* key, std::shared_ptr<Sprite>& out);
  bool Read(const Json& j, const char* key, std::shared_ptr<AudioClip>& out);
  bool Read(const Json& j, const char* key, TemplatePtr& out);  // a nested template by path

  // A reference to an object ({"ref": "path"}) or to one of its components
  // ({"ref": "path", "component": "Type"}); resolved after the tree is built.
  template <class T>
  void ReadRef(const Json& j, const char* key, Ref<T>& out) {
    if (!j.contains(key) || j[key].is_null()) return;
    Json value = j[key];
    Ref<T>* target = &out;
    Defer(value, [target](Object* o) {
      T* t = dynamic_cast<T*>(o);
      if (!t) return false;
      target->Reset(t);
      return true;
    });
  }
  template <class T>
  void ReadRefList(const Json& j, const char* key, std::vector<Ref<T>>& out) {
    if (!j.contains(key) || !j[key].is_array()) return;
    out.clear();
    out.resize(j[key].size());
    for (size_t i = 0; i < j[key].size(); ++i) {
      Ref<T>* target = &out[i];
      Defer(j[key][i], [target](Object* o) {
        T* t = dynamic_cast<T*>(o);
        if (!t) return false;
        target->Reset(t);
        return true;
      });
    }
  }
  // Reports a field problem with the file and object path; the template is refused.
  void Fail(const std::string& reason);
  bool Failed() const { return failed; }

  // Engine side.
  std::string file;
  std::string objectPath;
  GameObject* templateRoot = nullptr;
  bool quiet = false;  // ValidateTemplate: report, do not log
  // Scenes: a picture that cannot be read is logged and left out, so the screen still shows
  // (a level's template, with this off, is refused: a half-drawn level is worse).
  bool missingPicturesAllowed = false;
  std::string firstError;  // "<file>: <object path>: <reason>" of the first Fail
  void Defer(const Json& ref, std::function<bool(Object*)> assign);
  bool ResolveAll();

 private:
  struct Pending {
    Json ref;
    std::string objectPath;
    std::function<bool(Object*)> assign;
  };
  std::vector<Pending> pending;
  bool failed = false;
};

namespace ComponentRegistry {
using Factory = std::function<Component*(GameObject&)>;
void Register(const std::string& typeName, Factory factory);
bool Has(const std::string& typeName);
Component* Create(const std::string& typeName, GameObject& owner);
}  // namespace ComponentRegistry

#define PLV_CONCAT_INNER(a, b) a##b
#define PLV_CONCAT(a, b) PLV_CONCAT_INNER(a, b)
// Registers a component type under its own name. Use once, in the type's .cpp file.
#define REGISTER_COMPONENT(Type)                                                                            \
  static const bool PLV_CONCAT(registered_, __LINE__) = [] {                                                \
    ::eng::ComponentRegistry::Register(#Type, [](::eng::GameObject& o) { return o.AddComponent<Type>(); }); \
    return true;                                                                                            \
  }()

// Parses a template file (cached by path). Answers nullptr with a log line on failure.
TemplatePtr LoadTemplate(const std::string& path);
// Parses template text (tests, tools); `name` is used in log lines.
TemplatePtr ParseTemplate(const std::string& name, const std::string& text);

// Builds a live copy of a template under `parent` (or as a root of the active scene). An
// inactive template root stays inactive; an active one runs awake and enable before this
// returns. Answers nullptr (and builds nothing) when the template is refused.
GameObject* Instantiate(const TemplatePtr& tmpl, Transform* parent = nullptr);
GameObject* Instantiate(const TemplatePtr& tmpl, Vec3 position, Transform* parent = nullptr);
// Checks a template without keeping anything; answers the refusal reason or "".
std::string ValidateTemplate(const TemplatePtr& tmpl);

}  // namespace eng
