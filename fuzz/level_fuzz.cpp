// Fuzzes the way a level reaches play: template text is parsed, built into a headless world,
// refused or checked by the level's own rules, and torn down again. Any object tree may come
// in (any component type with any field values), so this also covers the template loader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gameplay/level.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/store.h"
#include "platform/template.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The loaders log every refusal; thousands of inputs a second would drown the fuzzer's output.
  eng::Log::SetSink([](eng::LogLevel, const std::string&) {});
  eng::Store::Install(eng::CreateMemoryStore());
  eng::EngineOptions options;
  options.headless = true;
  eng::Engine::Init(options);
  eng::Engine::SetRenderingEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  eng::TemplatePtr tmpl = eng::ParseTemplate("Levels/Level_1.prefab", text);
  if (!tmpl) return 0;
  eng::GameObject* placed = eng::Instantiate(tmpl);
  if (!placed) {
    (void)eng::ValidateTemplate(tmpl);
    return 0;
  }
  if (auto* level = placed->GetComponent<plv::Level>()) {
    (void)level->Validate(nullptr);
    (void)level->TargetCount();
    (void)level->AllTargets();
  }
  // One frame runs start and update on whatever was built, then the destruction at its end.
  eng::Engine::Step(kFrame);
  eng::Destroy(placed);
  eng::Engine::Step(kFrame);
  return 0;
}
