// Templates: JSON object trees turned into live objects (docs/templates.md).
//
// A copy is built detached (in no scene, so no hook runs while components read their fields),
// its references are resolved, and only then is it attached and woken, in tree order. A
// refused template is dropped before anything of it went live.
#include "platform/template.h"

#include <exception>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/object_internal.h"
#include "platform/render.h"
#include "platform/template_internal.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// Field helpers.

namespace {
// Prefixes a log line with the file and the object path, as in "menu.json: Menu/Button: ". With no
// path set yet, the middle part is empty and the line reads "menu.json: : ...".
std::string Where(const TemplateReader& r) { return r.file + ": " + r.objectPath + ": "; }

// Reports a value of the wrong type but does not mark the reader as failed, so the template is
// still built and the field keeps its default; only Fail refuses a template. It answers false so
// that a Read can return its result directly.
bool Wrong(TemplateReader& r, const char* key, const char* expected) {
  if (!r.quiet) Log::Error(Where(r) + "field \"" + key + "\" should be " + expected);
  return false;
}

// Checks the count and every element before writing, so a rejected array leaves `out` untouched.
// Only v.size() floats are written: `out` needs room for maxCount, and callers that accept shorter
// arrays must fill the tail beforehand.
bool ReadNumbers(const Json& v, float* out, size_t minCount, size_t maxCount) {
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
  for (auto& e : v)
    if (!e.is_number()) return false;
  for (size_t i = 0; i < v.size(); ++i) out[i] = v[i].get<float>();
  return true;
}
}  // namespace

// The Read overloads share this guard: a missing key or an explicit null counts as "not given" and
// answers true with `out` unchanged, so true does not mean a value was read. The contains test
// must come first, because operator[] on a const Json requires the key to exist.
bool TemplateReader::Read(const Json& j, const char* key, int& out) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return true;
  const Json& v = j[key];
  if (v.is_number_integer()) {
    out = v.get<int>();
    return true;
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // A whole number written as a float is accepted: 3.0 survives the round trip through long long
    // and gives 3, while 3.5 becomes 3, differs, and falls through to the error.
    if (d == static_cast<double>(static_cast<long long>(d))) {
      out = static_cast<int>(d);
      return true;
    }
  }
  return Wrong(*this, key, "an integer");
}

bool TemplateReader::Read(const Json& j, const char* key, float& out) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return true;
  if (!j[key].is_number()) return Wrong(*this, key, "a number");
  out = j[key].get<float>();
  return true;
}

bool TemplateReader::Read(const Json& j, const char* key, bool& out) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return true;
  if (!j[key].is_boolean()) return Wrong(*this, key, "true or false");
  out = j[key].get<bool>();
  return true;
}

bool TemplateReader::Read(const Json& j, const char* key, std::string& out) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return true;
  if (!j[key].is_string()) return Wrong(*this, key, "a string");
  out = j[key].get<std::string>();
  return true;
}

bool TemplateReader::Read(const Json& j, const char* key, Vec2& out) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return true;
  const Json& v = j[key];
  float f[2];
  if (ReadNumbers(v, f, 2, 2)) {
    out = {f[0], f[1]};
    return true;
  }
  // The object form needs both coordinates; {"x": 1} alone is reported as wrong instead of being
  // merged with the old value.
  if (v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() && v["y"].is_number()) {
    out = {v["x"].get<float>(), v["y"].get<float>()};
    return true;
  }
  return Wrong(*this, key, "[x, y]");
}

bool TemplateReader::Read(const Json& j, const char* key, Vec3& out) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return true;
  const Json& v = j[key];
  float f[3] = {0, 0, out.z};
  if (ReadNumbers(v, f, 2, 3)) {
    // Two numbers set z to 0 and do not keep the field's earlier depth: [3, 4] gives {3, 4, 0}.
    // Build relies on knowing this when it reads a scale.
    out = {f[0], f[1], v.size() == 3 ? f[2] : 0.f};
    return true;
  }
  if (v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() && v["y"].is_number()) {
    float z = v.contains("z") && v["z"].is_number() ? v["z"].get<float>() : 0.f;
    out = {v["x"].get<float>(), v["y"].get<float>(), z};
    return true;
  }
  return Wrong(*this, key, "[x, y] or [x, y, z]");
}

bool TemplateReader::Read(const Json& j, const char* key, Color& out) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return true;
  const Json& v = j[key];
  // Alpha is filled in before the read, so three numbers give an opaque colour: [1, 0, 0] becomes
  // {1, 0, 0, 1}.
  float f[4] = {1, 1, 1, 1};
  if (ReadNumbers(v, f, 3, 4)) {
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
  if (v.is_string()) {
    std::string text = v.get<std::string>();
    if (Color::FromHex(text.c_str(), out)) return true;
  }
  return Wrong(*this, key, "[r, g, b, a] or \"#RRGGBB\"");
}

bool TemplateReader::Read(const Json& j, const char* key, std::shared_ptr<Sprite>& out) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return true;
  const Json& v = j[key];
  std::string path;
  if (v.is_string()) {
    path = v.get<std::string>();
  } else if (v.is_object() && v.contains("path") && v["path"].is_string()) {
    path = v["path"].get<std::string>();
  } else {
    return Wrong(*this, key, "a picture path or {\"path\": ...}");
  }
  // An empty path clears the sprite on purpose, unlike a missing key or null, which keep the one
  // the component already had.
  if (path.empty()) {
    out = nullptr;
    return true;
  }
  auto sprite = Resources::LoadSprite(path);
  if (!sprite && missingPicturesAllowed) {
    Log::Error(Where(*this) + "picture \"" + path + "\" (field \"" + key +
               "\") cannot be loaded; shown without it");
    out = nullptr;
    return true;
  }
  if (!sprite) {
    // A missing picture refuses the template: a half-drawn level is worse than a clear refusal.
    Fail("picture \"" + path + "\" (field \"" + key + "\") cannot be loaded");
    return false;
  }
  if (v.is_object()) {
    // A sub-rectangle, pivot, density or border of the picture: a sprite of its own.
    auto custom = std::make_shared<Sprite>(*sprite);
    float r[4];
    if (v.contains("rect")) {
      if (!ReadNumbers(v["rect"], r, 4, 4)) return Wrong(*this, key, "a sprite with \"rect\": [x, y, w, h]");
      custom->rect = {r[0], r[1], r[2], r[3]};
    }
    if (v.contains("pivot")) {
      if (!ReadNumbers(v["pivot"], r, 2, 2)) return Wrong(*this, key, "a sprite with \"pivot\": [x, y]");
      custom->pivot = {r[0], r[1]};
    }
    if (v.contains("ppu")) {
      if (!v["ppu"].is_number() || v["ppu"].get<float>() <= 0)
        return Wrong(*this, key, "a sprite with \"ppu\" > 0");
      custom->pixelsPerUnit = v["ppu"].get<float>();
    }
    if (v.contains("border")) {
      if (!ReadNumbers(v["border"], r, 4, 4))
        return Wrong(*this, key, "a sprite with \"border\": [l, b, r, t]");
      for (int i = 0; i < 4; ++i) custom->border[i] = r[i];
    }
    // The customised copy replaces the plain sprite only after all its parts were accepted. The
    // early returns above therefore leave `out` as it was, and the sprite that LoadSprite returned
    // is never edited.
    sprite = custom;
  }
  out = sprite;
  return true;
}

bool TemplateReader::Read(const Json& j, const char* key, std::shared_ptr<AudioClip>& out) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return true;
  if (!j[key].is_string()) return Wrong(*this, key, "a sound path");
  std::string path = j[key].get<std::string>();
  if (path.empty()) {
    out = nullptr;
    return true;
  }
  // The clip goes through a local, so a failed load leaves the field with what it held before. The
  // false answered for it does not mark the reader as failed.
  auto clip = Resources::LoadAudioClip(path);
  if (!clip) {
    // Sounds are not worth refusing an object for: it plays silent.
    if (!quiet)
      Log::Warning(Where(*this) + "sound \"" + path + "\" (field \"" + key + "\") cannot be loaded");
    return false;
  }
  out = clip;
  return true;
}

// A nested template that cannot be loaded refuses the outer one through Fail, in contrast to a
// sound. An empty path has no special meaning here and goes to the loader like any other; leave
// the key out or use null to give none.
bool TemplateReader::Read(const Json& j, const char* key, TemplatePtr& out) {
  if (!j.is_object() || !j.contains(key) || j[key].is_null()) return true;
  if (!j[key].is_string()) return Wrong(*this, key, "a template path");
  std::string path = j[key].get<std::string>();
  auto tmpl = Resources::LoadTemplate(path);
  if (!tmpl) {
    Fail("template \"" + path + "\" (field \"" + key + "\") cannot be loaded");
    return false;
  }
  out = tmpl;
  return true;
}

// The line is built from the current objectPath, so whoever moves to another object must set that
// first. Only the first reason is kept in firstError, later ones are just logged, and `failed` is
// never reset, so a reader that failed once refuses everything built with it afterwards.
void TemplateReader::Fail(const std::string& reason) {
  std::string line = Where(*this) + reason;
  if (!failed) firstError = line;
  failed = true;
  if (!quiet) Log::Error(line);
}

// Stores the current objectPath with the reference, because by the time ResolveAll runs the reader
// has moved on to other objects. The callbacks made by ReadRef and ReadRefList hold a raw pointer
// to the field, so the component, or the vector holding the Ref, must not move or be resized
// before then.
void TemplateReader::Defer(const Json& ref, std::function<bool(Object*)> assign) {
  pending.push_back({ref, objectPath, std::move(assign)});
}

namespace {
// The components a template named by type, so {"component": "Type"} finds the right one.
thread_local std::vector<std::pair<Component*, std::string>>* t_namedComponents = nullptr;
}  // namespace

bool TemplateReader::ResolveAll() {
  // The list is taken out of the reader first, so a Defer made while resolving cannot invalidate
  // the loop; such an entry would stay in `pending` and is not handled by this call.
  auto list = std::move(pending);
  pending.clear();
  for (auto& p : list) {
    // Restores the path of the object that holds the reference, so a failure names that object and
    // not the last one built.
    objectPath = p.objectPath;
    std::string path;
    std::string componentType;
    if (p.ref.is_string()) {
      path = p.ref.get<std::string>();
    } else if (p.ref.is_object() && p.ref.contains("ref") && p.ref["ref"].is_string()) {
      path = p.ref["ref"].get<std::string>();
      if (p.ref.contains("component")) {
        if (!p.ref["component"].is_string()) {
          Fail("reference " + p.ref.dump() + ": \"component\" should be a type name");
          // A bad reference does not end the loop: the remaining ones are still tried, so one run
          // logs every broken reference.
          continue;
        }
        componentType = p.ref["component"].get<std::string>();
      }
    } else {
      Fail("reference " + p.ref.dump() + " should be {\"ref\": \"Path/From/Root\"}");
      continue;
    }
    if (!templateRoot) {
      Fail("reference \"" + path + "\" has no template to resolve in");
      continue;
    }
    // The path is looked up from the template's root, not from the object that holds the
    // reference.
    Transform* target = templateRoot->transform()->Find(path);
    if (!target) {
      Fail("reference \"" + path + "\" does not resolve: no such object in the template");
      continue;
    }
    GameObject* object = target->gameObject();
    bool assigned = false;
    if (!componentType.empty()) {
      // First choice: a component created under exactly this type name on the target object.
      // assign also has to accept it, since its cast checks the type of the field itself. With two
      // components of the same type, the one listed first wins.
      if (t_namedComponents)
        for (auto& [c, type] : *t_namedComponents)
          if (type == componentType && c->gameObject() == object && p.assign(c)) {
            assigned = true;
            break;
          }
      // The transform comes with the object from NewDetached and not from a "components" entry, so
      // it needs a case of its own.
      if (!assigned && (componentType == "Transform" || componentType == "RectTransform"))
        assigned = p.assign(object->transform());
      // Last resort: the name is no longer compared and the field's cast alone decides. This lets
      // a reference name a base type under which no component was registered.
      if (!assigned)
        for (auto& c : object->Components())
          if (p.assign(c.get())) {
            assigned = true;
            break;
          }
      if (!assigned) {
        Fail("reference \"" + path + "\" does not resolve: the object has no " + componentType +
             " of the field's type");
        continue;
      }
    } else {
      // Without a component name the object itself is offered first, which suits a field that
      // refers to a GameObject. If the cast rejects it, the first component that fits the field is
      // taken.
      assigned = p.assign(object);
      if (!assigned)
        for (auto& c : object->Components())
          if (p.assign(c.get())) {
            assigned = true;
            break;
          }
      if (!assigned) {
        Fail("reference \"" + path + "\" does not resolve: the object has nothing of the field's type");
        continue;
      }
    }
  }
  // Also false when the reader had already failed before this call, not just when a reference was
  // bad.
  return !failed;
}

// ---------------------------------------------------------------------------------------------
// Registry.

namespace ComponentRegistry {
namespace {
// Function-local: components register from static initialisers in any order.
std::map<std::string, Factory>& Factories() {
  static std::map<std::string, Factory> factories;
  return factories;
}
}  // namespace

// Registering a name a second time replaces the earlier factory.
void Register(const std::string& typeName, Factory factory) { Factories()[typeName] = std::move(factory); }

bool Has(const std::string& typeName) { return Factories().count(typeName) > 0; }

Component* Create(const std::string& typeName, GameObject& owner) {
  auto it = Factories().find(typeName);
  if (it == Factories().end()) return nullptr;
  // A factory may itself answer nullptr, so callers cannot take a known type name as proof that a
  // component was made; Build checks for both.
  return it->second(owner);
}
}  // namespace ComponentRegistry

// ---------------------------------------------------------------------------------------------
// Parsing.

namespace {
// Names the first structural problem of an object node ("" when none), with its path.
std::string CheckStructure(const Json& node, const std::string& path, std::string& where) {
  if (!node.is_object()) {
    where = path;
    return "an object should be a JSON object";
  }
  // A missing or non-string name is not an error here. It becomes an empty path segment, so an
  // unnamed child of "Menu" is reported as "Menu/", whereas Build would call it "Menu/GameObject".
  std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
  std::string here = path.empty() ? name : path + "/" + name;
  if (node.contains("components")) {
    const Json& list = node["components"];
    if (!list.is_array()) {
      where = here;
      return "\"components\" should be a list";
    }
    for (auto& c : list) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        where = here;
        return "a component should be {\"type\": \"TypeName\", ...}";
      }
      std::string type = c["type"].get<std::string>();
      // The answer depends on what is registered at this moment, so component types must be
      // registered before a template that uses them is checked.
      if (!ComponentRegistry::Has(type)) {
        where = here;
        return "unknown component type \"" + type + "\"";
      }
    }
  }
  if (node.contains("children")) {
    const Json& list = node["children"];
    if (!list.is_array()) {
      where = here;
      return "\"children\" should be a list";
    }
    for (auto& child : list) {
      // The deepest call that finds a problem sets `where`, and the callers above pass the reason
      // up without touching it, so the path names the faulty object and not its ancestors.
      std::string reason = CheckStructure(child, here, where);
      if (!reason.empty()) return reason;
    }
  }
  return "";
}

}  // namespace

namespace detail {
bool ParseJson(const std::string& text, Json& out, std::string& reason) {
  try {
    // Json::parse throws on bad text, before the assignment happens, so `out` keeps its old value
    // when this fails.
    out = Json::parse(text);
    return true;
  } catch (const std::exception& e) {
    reason = std::string("invalid JSON: ") + e.what();
    return false;
  }
}

std::string CheckTemplate(const std::string& name, const Json& root) {
  if (!root.is_object()) return name + ": : a template should be a JSON object";
  std::string where;
  // Scenes hold a list of object templates, each checked on its own.
  if (root.contains("objects") && root["objects"].is_array() && !root.contains("components")) {
    // A root counts as a scene only when it has an "objects" list and no "components"; otherwise
    // it is checked as a single object. Each scene object starts from an empty path, so its own
    // name comes first in the message.
    for (auto& object : root["objects"]) {
      std::string reason = CheckStructure(object, "", where);
      if (!reason.empty()) return name + ": " + where + ": " + reason;
    }
    return "";
  }
  std::string reason = CheckStructure(root, "", where);
  return reason.empty() ? "" : name + ": " + where + ": " + reason;
}
}  // namespace detail

TemplatePtr ParseTemplate(const std::string& name, const std::string& text) {
  Json root;
  std::string reason;
  if (!detail::ParseJson(text, root, reason)) {
    Log::Error(name + ": : " + reason);
    return nullptr;
  }
  reason = detail::CheckTemplate(name, root);
  if (!reason.empty()) {
    Log::Error(reason);
    return nullptr;
  }
  // The tree is moved into a const Template, which lets many copies read it at once without one
  // changing it for the others. The name becomes the path shown in later log lines.
  return std::make_shared<const Template>(name, std::move(root));
}

TemplatePtr LoadTemplate(const std::string& path) { return Resources::LoadTemplate(path); }

// ---------------------------------------------------------------------------------------------
// Building.

namespace {

std::shared_ptr<GameObject> Build(const Json& node, TemplateReader& reader, const std::string& parentPath,
                                  std::vector<std::pair<Component*, std::string>>& named) {
  // Builds one node depth first: its own values, then its components in list order, then its
  // children. A parent's components therefore read their fields before any child exists, which is
  // why references have to be deferred. Answering nullptr means the reader has failed, and each
  // level passes that up so that the whole tree is refused.
  if (!node.is_object()) {
    reader.objectPath = parentPath;
    reader.Fail("an object should be a JSON object");
    return nullptr;
  }
  std::string name = "GameObject";
  if (node.contains("name") && node["name"].is_string()) name = node["name"].get<std::string>();
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  reader.objectPath = path;

  // The kind of transform is fixed when the object is created, so this must be known first. A
  // "rect" that is not an object counts as absent and gives a plain transform.
  bool isRect = node.contains("rect") && node["rect"].is_object();
  auto object = ObjectSystem::NewDetached(name, isRect);
  bool active = true;
  reader.Read(node, "active", active);
  object->SetActive(active);  // detached: no hooks
  reader.Read(node, "tag", object->tag);

  Transform* t = object->transform();
  if (node.contains("transform")) {
    const Json& tr = node["transform"];
    if (!tr.is_object()) {
      reader.Fail("\"transform\" should be an object");
      return nullptr;
    }
    // Starts from the object's current values, so fields the template leaves out, or gives with a
    // wrong type, are written back unchanged.
    Vec3 position = t->localPosition();
    float rotation = t->localRotation();
    Vec3 scale = t->localScale();
    reader.Read(tr, "position", position);
    reader.Read(tr, "rotation", rotation);
    // A single number scales all axes alike: 2 gives {2, 2, 2}.
    if (tr.contains("scale") && tr["scale"].is_number()) {
      float s = tr["scale"].get<float>();
      scale = {s, s, s};
    } else {
      reader.Read(tr, "scale", scale);
      // The Vec3 read turns [2, 3] into {2, 3, 0}. A z scale of 0 would flatten the object and its
      // children in depth, so a two-number scale gets z 1.
      if (tr.contains("scale") && tr["scale"].is_array() && tr["scale"].size() == 2) scale.z = 1;
    }
    t->SetLocalRotation(rotation);
    t->SetLocalScale(scale);
    if (!isRect) {
      t->SetLocalPosition(position);
    } else if (tr.contains("position")) {
      // UI objects place by anchors; the transform's z still orders depth.
      Vec3 lp = t->localPosition();
      lp.z = position.z;
      t->SetLocalPosition(lp);
    }
  }
  if (isRect) {
    // Read after "transform", so a rotation or scale given in both places ends up as the one from
    // "rect".
    auto* rt = object->rectTransform();
    const Json& r = node["rect"];
    reader.Read(r, "anchorMin", rt->anchorMin);
    reader.Read(r, "anchorMax", rt->anchorMax);
    reader.Read(r, "pivot", rt->pivot);
    reader.Read(r, "size", rt->sizeDelta);
    reader.Read(r, "position", rt->anchoredPosition);
    float rotation = rt->localRotation();
    // Read also answers true when the key is absent; the rotation just fetched is then set again,
    // which changes nothing. Only a value of the wrong type skips the call.
    if (reader.Read(r, "rotation", rotation)) rt->SetLocalRotation(rotation);
    if (r.contains("scale")) {
      Vec3 scale = rt->localScale();
      if (r["scale"].is_number()) {
        float s = r["scale"].get<float>();
        scale = {s, s, s};
      } else if (reader.Read(r, "scale", scale) && r["scale"].is_array() && r["scale"].size() == 2) {
        scale.z = 1;
      }
      rt->SetLocalScale(scale);
    }
  }
  // Fields of the wrong type were only logged and do not stop the build here; a failure already
  // recorded in the reader does.
  if (reader.Failed()) return nullptr;

  if (node.contains("components")) {
    const Json& list = node["components"];
    if (!list.is_array()) {
      reader.Fail("\"components\" should be a list");
      return nullptr;
    }
    for (auto& fields : list) {
      // Set again for each component, because Deserialize gets the reader and may have changed the
      // path while reading the previous one.
      reader.objectPath = path;
      if (!fields.is_object() || !fields.contains("type") || !fields["type"].is_string()) {
        reader.Fail("a component should be {\"type\": \"TypeName\", ...}");
        return nullptr;
      }
      std::string type = fields["type"].get<std::string>();
      // Repeats the check of CheckTemplate, because a Template can also be constructed directly
      // from a Json value without passing through ParseTemplate.
      if (!ComponentRegistry::Has(type)) {
        reader.Fail("unknown component type \"" + type + "\"");
        return nullptr;
      }
      Component* c = nullptr;
      try {
        c = ComponentRegistry::Create(type, *object);
        if (!c) {
          reader.Fail("component type \"" + type + "\" could not be made");
          return nullptr;
        }
        // Remembers the name the template used, so ResolveAll can match {"component": "Type"}
        // exactly. The raw pointers are used only while the tree is being built and resolved.
        named.emplace_back(c, type);
        bool enabled = true;
        // Applied before Deserialize, so a component can still change its own enabled state while
        // reading its fields.
        reader.Read(fields, "enabled", enabled);
        c->SetEnabled(enabled);  // detached: no hooks
        c->Deserialize(fields, reader);
      } catch (const std::exception& e) {
        // The exception may have left another path in the reader, so it is put back before the
        // failure is reported.
        reader.objectPath = path;
        reader.Fail(type + ": " + e.what());
        return nullptr;
      }
      // Checked after Deserialize returns, so a component can report several bad fields at once,
      // but no further component is created after it.
      if (reader.Failed()) return nullptr;
    }
  }

  if (node.contains("children")) {
    const Json& list = node["children"];
    if (!list.is_array()) {
      reader.objectPath = path;
      reader.Fail("\"children\" should be a list");
      return nullptr;
    }
    for (auto& childNode : list) {
      // The child's whole subtree is finished before it is attached here. One refused child
      // refuses its parent as well, up to the root.
      auto child = Build(childNode, reader, path, named);
      if (!child) return nullptr;
      ObjectSystem::Attach(child, object->transform());
    }
  }
  return object;
}

// Builds the detached tree and resolves its references; nullptr (with `reader` failed) when refused.
std::shared_ptr<GameObject> BuildResolved(const TemplatePtr& tmpl, TemplateReader& reader) {
  reader.file = tmpl->path;
  std::vector<std::pair<Component*, std::string>> named;
  // The previous list is kept and put back below, so a template built from inside a Deserialize on
  // the same thread does not leave the outer build with a pointer to a vector that is gone.
  auto saved = t_namedComponents;
  t_namedComponents = &named;
  std::shared_ptr<GameObject> root;
  try {
    root = Build(tmpl->root, reader, "", named);
    if (root && !reader.Failed()) {
      // Must be set before ResolveAll, which fails every well-formed reference while there is no
      // root to search from.
      reader.templateRoot = root.get();
      reader.ResolveAll();
    }
  } catch (const std::exception& e) {
    reader.Fail(std::string("could not be built: ") + e.what());
  }
  t_namedComponents = saved;
  if (reader.Failed()) {
    // The root is set here when the tree itself was built but a reference failed. When Build
    // refused the tree, there is no root to discard.
    if (root) ObjectSystem::Discard(root);
    return nullptr;
  }
  return root;
}

GameObject* InstantiateAt(const TemplatePtr& tmpl, const Vec3* position, Transform* parent) {
  if (!tmpl) {
    Log::Error("Instantiate: no template (it failed to load)");
    return nullptr;
  }
  TemplateReader reader;
  auto root = BuildResolved(tmpl, reader);
  if (!root) return nullptr;
  // The order matters: the parent is in place before the position is set, and the position is set
  // before Activate, so the hooks see the object where it will stand.
  ObjectSystem::Attach(root, parent);  // (a destroyed parent takes it along, asleep)
  // A null position keeps the one the template gives.
  if (position) root->transform()->SetPosition(*position);
  // Hooks only now that the whole tree and its references exist; an inactive root stays asleep.
  ObjectSystem::Activate(root.get());
  // The caller gets a plain pointer and owns nothing; this function's own shared_ptr ends here.
  return root.get();
}

}  // namespace

std::shared_ptr<GameObject> detail::BuildDetached(const TemplatePtr& tmpl, TemplateReader& reader) {
  if (!tmpl) return nullptr;
  return BuildResolved(tmpl, reader);
}

GameObject* Instantiate(const TemplatePtr& tmpl, Transform* parent) {
  return InstantiateAt(tmpl, nullptr, parent);
}

GameObject* Instantiate(const TemplatePtr& tmpl, Vec3 position, Transform* parent) {
  // The address is that of the by-value parameter, which lives until this call returns, and
  // InstantiateAt does not keep it.
  return InstantiateAt(tmpl, &position, parent);
}

std::string ValidateTemplate(const TemplatePtr& tmpl) {
  if (!tmpl) return "no template";
  TemplateReader reader;
  // This is a real build: components are created, their Deserialize runs, and the pictures, sounds
  // and nested templates they name are loaded. It only stops short of attaching and activating the
  // result.
  reader.quiet = true;
  auto root = BuildResolved(tmpl, reader);
  // The fallback keeps a refusal from looking like success, since an empty answer means the
  // template is accepted.
  if (!root) return reader.firstError.empty() ? tmpl->path + ": : refused" : reader.firstError;
  // Needed only on this path: BuildResolved has already dropped whatever it built when it refuses.
  ObjectSystem::Discard(root);
  return "";
}

}  // namespace eng
