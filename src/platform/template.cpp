// STUB: filled in shortly.
#include "platform/template.h"

namespace eng {
bool TemplateReader::Read(const Json&, const char*, int&) { return true; }
bool TemplateReader::Read(const Json&, const char*, float&) { return true; }
bool TemplateReader::Read(const Json&, const char*, bool&) { return true; }
bool TemplateReader::Read(const Json&, const char*, std::string&) { return true; }
bool TemplateReader::Read(const Json&, const char*, Vec2&) { return true; }
bool TemplateReader::Read(const Json&, const char*, Vec3&) { return true; }
bool TemplateReader::Read(const Json&, const char*, Color&) { return true; }
bool TemplateReader::Read(const Json&, const char*, std::shared_ptr<Sprite>&) { return true; }
bool TemplateReader::Read(const Json&, const char*, std::shared_ptr<AudioClip>&) { return true; }
bool TemplateReader::Read(const Json&, const char*, TemplatePtr&) { return true; }
void TemplateReader::Fail(const std::string&) { failed = true; }
void TemplateReader::Defer(const Json&, std::function<bool(Object*)>) {}
bool TemplateReader::ResolveAll() { return true; }
namespace ComponentRegistry {
void Register(const std::string&, Factory) {}
bool Has(const std::string&) { return false; }
Component* Create(const std::string&, GameObject&) { return nullptr; }
}  // namespace ComponentRegistry
TemplatePtr LoadTemplate(const std::string&) { return nullptr; }
TemplatePtr ParseTemplate(const std::string&, const std::string&) { return nullptr; }
GameObject* Instantiate(const TemplatePtr&, Transform*) { return nullptr; }
GameObject* Instantiate(const TemplatePtr&, Vec3, Transform*) { return nullptr; }
std::string ValidateTemplate(const TemplatePtr&) { return "not implemented"; }
}  // namespace eng
