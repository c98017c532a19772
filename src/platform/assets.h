// Resources by path under the assets root, and the asynchronous asset store by address.
//
// Paths are relative to the assets root, with or without extension: "UI/PopUps/PausePopUp"
// finds "UI/PopUps/PausePopUp.prefab"; "Background/background_2.png" is exact. Loaded assets
// are cached and shared.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/template.h"

namespace eng {

class Sprite;
class AudioClip;

namespace Resources {
// The assets root: set from the command line or the build's source folder.
void SetRoot(const std::string& dir);
const std::string& Root();
// The full file path for a resource path, trying the known extensions when none is given;
// empty when no such file exists. Paths that climb out of the root ("..") are refused.
std::string Resolve(const std::string& path);
bool Exists(const std::string& path);

TemplatePtr LoadTemplate(const std::string& path);
std::shared_ptr<Sprite> LoadSprite(const std::string& path);
std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path);
std::optional<std::string> LoadText(const std::string& path);  // whole file, bytes as they are
void ClearCache();                                             // tests
// Other caches of loaded assets (pictures, sounds) register here to be cleared with ClearCache.
void AddCacheClearer(std::function<void()> clear);
}  // namespace Resources

// The asynchronous asset store: reads on a worker thread, answers on the main thread in a
// later frame, never inside the call.
struct AssetResult {
  bool ok = false;
  std::string error;
  TemplatePtr templ;               // templates (".prefab", ".json" objects)
  std::shared_ptr<Sprite> sprite;  // pictures (".png")
};

namespace AssetStore {
void LoadAsync(const std::string& address, std::function<void(const AssetResult&)> done);
// Tests: answer every load after this many frames (default 1), or fail the named address.
void SetTestDelayFrames(int frames);
void SetTestFailure(const std::string& address, const std::string& error);
void ClearTestSettings();
}  // namespace AssetStore

// Main-thread hand-over: work finished on any thread posts its continuation here; the engine
// runs posted calls at the start of the next frame, on the main thread.
namespace MainThread {
void Post(std::function<void()> call);
// Like Post, but dropped if `owner` is destroyed before the call runs: work handed back for an
// object that has gone is cancelled with it.
void PostFor(const Object* owner, std::function<void()> call);
void RunPending();  // engine side
bool IsMainThread();
}  // namespace MainThread

}  // namespace eng
