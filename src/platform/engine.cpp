// STUB: filled in shortly.
#include "platform/engine.h"

#include "platform/audio.h"
#include "platform/render.h"

namespace eng::Engine {
static std::unique_ptr<Renderer> g_renderer;
static std::unique_ptr<AudioDevice> g_audio;
bool Init(const EngineOptions&) { return true; }
void Shutdown() {}
bool IsHeadless() { return true; }
void Step(double) {}
void Run(int) {}
void Quit() {}
bool QuitRequested() { return false; }
HookToken AddHook(Phase, std::function<void()>, int) { return 0; }
void RemoveHook(HookToken) {}
Renderer* GetRenderer() { return g_renderer.get(); }
AudioDevice* GetAudio() { return g_audio.get(); }
void SetRenderer(std::unique_ptr<Renderer> renderer) { g_renderer = std::move(renderer); }
void SetAudio(std::unique_ptr<AudioDevice> audio) { g_audio = std::move(audio); }
Vec2 ScreenSize() { return {540, 960}; }
Rect SafeArea() { return {0, 0, 540, 960}; }
void SetSafeArea(Rect) {}
void SetScreenSize(Vec2) {}
void AddPauseListener(std::function<void(bool)>) {}
}  // namespace eng::Engine
