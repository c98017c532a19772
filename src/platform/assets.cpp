// STUB: filled in shortly. Resources::LoadSprite and Resources::LoadAudioClip live with the
// rendering and audio code, not here.
#include "platform/assets.h"

namespace eng {
namespace Resources {
static std::string g_root = PLIVANE_SOURCE_ASSETS;
void SetRoot(const std::string& dir) { g_root = dir; }
const std::string& Root() { return g_root; }
std::string Resolve(const std::string&) { return ""; }
bool Exists(const std::string&) { return false; }
TemplatePtr LoadTemplate(const std::string&) { return nullptr; }
std::optional<std::string> LoadText(const std::string&) { return std::nullopt; }
void ClearCache() {}
}  // namespace Resources
namespace AssetStore {
void LoadAsync(const std::string&, std::function<void(const AssetResult&)>) {}
void SetTestDelayFrames(int) {}
void SetTestFailure(const std::string&, const std::string&) {}
void ClearTestSettings() {}
}  // namespace AssetStore
namespace MainThread {
void Post(std::function<void()>) {}
void RunPending() {}
bool IsMainThread() { return true; }
}  // namespace MainThread
}  // namespace eng
