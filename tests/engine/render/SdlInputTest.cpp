// SDL events reach engine::Input through the window's event pump.
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "support/EngineHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        WindowOptions o;
        o.width = 200;
        o.height = 100;
        o.vsync = false;
        render = RenderSystem::CreateWindowed(o);
        ASSERT_TRUE(render);
        render->PumpEvents();  // start-up events
        Input::BeginFrame();
    }
    // PumpEvents() takes the queued SDL events and BeginFrame() makes them the current frame's
    // input, so each call is one input frame. Events pushed before the same call share that frame.
    void Pump() {
        render->PumpEvents();
        Input::BeginFrame();
    }
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void Key(Uint32 type, SDL_Keycode k, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // Declared before render so that it is built first and outlives it.
    testing_support::EngineHarness h;
    std::unique_ptr<RenderSystem> render;
};

// In the 200 x 100 window x = 0.25 becomes 0.25 * 200 = 50, and y is flipped to (1 - 0.25) * 100 =
// 75. SDL's ids 77 and 88 become 0 and 1 in order of arrival.
TEST_F(SdlInputTest, FingersBecomeTouchesInPixelsFromTheBottomLeft) {
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 88, 0.5f, 0.5f);
    Pump();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::Touches()[0].fingerId, 0);
    EXPECT_EQ(Input::Touches()[1].fingerId, 1);
    EXPECT_FLOAT_EQ(Input::Touches()[0].position.x, 50);
    EXPECT_FLOAT_EQ(Input::Touches()[0].position.y, 75);
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Began);
    // Moving from 0.25 to 0.3 of the width is 0.05 * 200 = 10 pixels.
    Finger(SDL_FINGERMOTION, 77, 0.3f, 0.25f);
    Finger(SDL_FINGERUP, 88, 0.5f, 0.5f);
    Pump();
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::Touches()[0].deltaPosition.x, 10);
    EXPECT_EQ(Input::Touches()[1].phase, TouchPhase::Ended);
    // A new finger takes the lowest free id.
    Finger(SDL_FINGERDOWN, 99, 0.9f, 0.9f);
    // The ended touch is gone by this frame and has freed id 1, while finger 77 still holds id 0,
    // so the count stays at two.
    Pump();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::Touches()[1].fingerId, 1);
}

TEST_F(SdlInputTest, LeftMouseButtonActsAsOneFinger) {
    SDL_Event e{};
    // SDL_PushEvent() copies the event, so one variable serves all three pushes. SDL_Event is a
    // union whose motion and button fields overlap, so the button is set again before the release.
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 20;
    e.button.y = 10;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 30;
    e.motion.y = 10;
    SDL_PushEvent(&e);
    Pump();
    ASSERT_EQ(Input::TouchCount(), 1);
    // Press and motion fall in one frame, so the touch shows the later position. Mouse coordinates
    // are scaled from window units to screen pixels and y is flipped: on a 200 x 100 screen, (30,
    // 90).
    EXPECT_FLOAT_EQ(Input::Touches()[0].position.x, 30 * Screen::Width() / 200.f);
    EXPECT_FLOAT_EQ(Input::Touches()[0].position.y, Screen::Height() - 10 * Screen::Height() / 100.f);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
    Pump();
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, KeysUseSdlNamesAndAltEnterIsNotPassedOn) {
    Key(SDL_KEYDOWN, SDLK_LSHIFT);
    Key(SDL_KEYDOWN, SDLK_a);
    Pump();
    EXPECT_TRUE(Input::GetKeyDown("Left Shift"));
    EXPECT_TRUE(Input::GetKey("A"));
    Key(SDL_KEYUP, SDLK_a);
    Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    Pump();
    EXPECT_TRUE(Input::GetKeyUp("A"));
    EXPECT_FALSE(Input::GetKeyDown("Return"));
}

TEST_F(SdlInputTest, WindowCloseAndPadsArriveAsEvents) {
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = -32767;
    SDL_PushEvent(&axis);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    SDL_PushEvent(&button);
    InputSystem input;
    h.engine.AddSystem(&input);
    // No BeginFrame() call here: the added InputSystem brings the pumped events in when the engine
    // runs its frame.
    render->PumpEvents();
    h.RunFrames(1);
    EXPECT_TRUE(h.engine.QuitRequested());
    // SDL's sense, as replays write it: the on-screen joystick reads -1 as up.
    EXPECT_FLOAT_EQ(Input::PadAxis("lefty"), -1.f) << "stick pushed up reads negative";
    EXPECT_TRUE(Input::GetKeyDown("pad:start"));
    // input is a local and the engine outlives it, so it must be taken out before the test
    // returns.
    h.engine.RemoveSystem(&input);
}

}  // namespace
