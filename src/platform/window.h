// The window back end and its headless twin. Engine::Init picks one.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/render.h"

namespace eng {

namespace Window {
// Opens a resizable window of the given size in screen points with an SDL_Renderer (hardware
// when available, software otherwise). Answers nullptr (logged) when no display is available.
std::unique_ptr<Renderer> Open(const std::string& title, int width, int height);
void Close();
// Reads window events: mouse as one finger, the emulated second finger for pinch (Ctrl + wheel,
// or right-drag around the window centre), SDL finger events as touches, resize, focus, quit.
// Feeds Input; answers false once the user asked to quit. It first presents the frame drawn
// since the last Renderer::Present, so a loop that never presents still shows every frame.
bool PumpEvents();
bool IsVisible();  // false while hidden or minimised: the loop draws nothing then
// Whether presenting waits for the display (the loop then need not sleep to hold the rate).
bool HasVsync();
// Focus lost (the app goes to the background) and regained reach Engine::NotifyPause; a handler
// set here hears them too (tools).
void SetPauseHandler(std::function<void(bool paused)> handler);
}  // namespace Window

// Software renderer onto an RGBA surface of the given pixel size (headless runs, tests, PNGs).
std::unique_ptr<Renderer> CreateHeadlessRenderer(int width, int height);

}  // namespace eng
