// A headless UI world for the toolkit's tests: the engine on a software surface, canvases
// built in code, and scripted fingers stepped frame by frame.
#pragma once
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace eng::test {

class UiWorld : public ::testing::Test {
 protected:
  void SetUp() override { Boot(1080, 1920); }
  void TearDown() override {
    EventSystem::SetDragThreshold(-1);
    Engine::SetRenderingEnabled(true);
    Engine::Shutdown();
  }
  void Boot(int w, int h) {
    EngineOptions o;
    o.headless = true;
    o.width = w;
    o.height = h;
    Engine::Init(o);
    Engine::SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    // Logic tests step hundreds of frames; rasterising them in software would only cost time.
    Engine::SetRenderingEnabled(draws);
  }
  bool draws = false;  // tests of drawing and text shaping turn it on before Boot
  static void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) Engine::Step(1.0 / 60.0);
  }
  // A root canvas, already sized to the screen.
  static Canvas* MakeCanvas(const std::string& name, int order = 0,
                            Canvas::RenderMode mode = Canvas::RenderMode::ScreenSpaceOverlay) {
    GameObject* o = GameObject::Create(name, nullptr, true);
    auto* c = o->AddComponent<Canvas>();
    c->renderMode = mode;
    c->sortingOrder = order;
    c->UpdateRootRect();
    return c;
  }
  // A child rect of `size` at `position` (anchored at the parent's centre).
  static GameObject* MakeRect(const std::string& name, Transform* parent, Vec2 position, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent, true);
    RectTransform* rt = o->rectTransform();
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return o;
  }
  static Image* MakeImage(const std::string& name, Transform* parent, Vec2 position, Vec2 size) {
    return MakeRect(name, parent, position, size)->AddComponent<Image>();
  }
  // Screen point of the centre of a reference-space position on a canvas.
  static Vec2 Screen(Canvas* c, Vec2 canvasPoint) { return c->CanvasToScreen(canvasPoint); }

  static void Down(Vec2 p, int finger = 0) {
    Input::FeedDown(finger, p);
    Frame();
  }
  static void Move(Vec2 p, int finger = 0) {
    Input::FeedMove(finger, p);
    Frame();
  }
  static void Up(Vec2 p, int finger = 0) {
    Input::FeedUp(finger, p);
    Frame();
  }
};

}  // namespace eng::test
