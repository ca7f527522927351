#pragma once
// A fresh engine with the input and widget systems, a UI root on a
// 1280x720 screen (so one virtual pixel is one screen pixel and the root's
// origin is the screen centre), and helpers to build widgets and touch them.
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetSystem.h"
#include "engine/widgets/WidgetTypes.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

namespace widget_test {

class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() {
        engine::RegisterWidgetTypes();
        engine::Input::Reset();
        engine::Input::SetScreenSize({1280, 720});
        h.engine.AddSystem(&input);
        h.engine.AddSystem(&widgets);
        root = engine::SceneObject::Create("UIRootAnchor");
        root->AddComponent<engine::UIRoot>();
    }
    ~WidgetTest() override { engine::Input::Reset(); }

    // A child of `parent` (default: the root) at a local position, with a
    // plain widget of the given size when w > 0.
    engine::SceneObject* Make(const std::string& name, engine::SceneObject* parent = nullptr, engine::Vector2 pos = {},
                              float w = 0, float hgt = 0) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->GetTransform()->SetParent((parent ? parent : root)->GetTransform(), false);
        o->GetTransform()->SetLocalPosition({pos.x, pos.y, 0});
        if (w > 0) o->AddComponent<engine::Widget>()->SetSize(w, hgt);
        return o;
    }
    // Screen pixel of a root-local point (1280x720: centre at 640, 360).
    static engine::Vector2 Screen(engine::Vector2 local) { return {640 + local.x, 360 + local.y}; }

    void Push(engine::InputEvent::Kind kind, int id, engine::Vector2 screen) {
        engine::InputEvent e;
        e.kind = kind;
        e.id = id;
        e.position = screen;
        engine::Input::Push(e);
    }
    void Down(int id, engine::Vector2 s) { Push(engine::InputEvent::Kind::TouchDown, id, s); }
    void Move(int id, engine::Vector2 s) { Push(engine::InputEvent::Kind::TouchMove, id, s); }
    void Up(int id, engine::Vector2 s) { Push(engine::InputEvent::Kind::TouchUp, id, s); }
    void Key(const std::string& name, bool down) {
        engine::InputEvent e;
        e.kind = down ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp;
        e.name = name;
        engine::Input::Push(e);
    }
    void Tap(const std::string& target) {
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::Tap;
        e.name = target;
        engine::Input::Push(e);
    }
    void Pad(const std::string& axis, float v) {
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::PadAxis;
        e.name = axis;
        e.value = v;
        engine::Input::Push(e);
    }
    void Frames(int n = 1) { h.RunFrames(n); }

    // Systems first: the engine (in h) goes before them.
    engine::InputSystem input;
    engine::WidgetSystem widgets;
    testing_support::EngineHarness h;
    engine::SceneObject* root = nullptr;
};

}  // namespace widget_test
