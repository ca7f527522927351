// A tiny game for the app tests: it traces what it sees each frame (input,
// random draws, clocks), so two runs can be compared line by line.
#include "engine/app/Application.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

#include <cstdio>

namespace {
struct Probe : engine::Component {
    void Start() override {
        char buf[64];
        // Traces the clock once, to three decimals, so a run whose clock starts elsewhere differs
        // from its first lines on.
        std::snprintf(buf, sizeof buf, "clock %.3f", engine::Clock::UtcNow());
        engine::EventTrace::Emit("probe", buf);
    }
    void Update() override {
        using engine::Input;
        for (const char* k : {"W", "Space"})
            if (Input::GetKeyDown(k)) engine::EventTrace::Emit("probe", std::string("key ") + k);
        // Coordinates are printed with one decimal and the phase as its number, which keeps equal
        // touches equal as text.
        for (auto& t : Input::Touches()) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "touch %d %.1f %.1f %d", t.fingerId, t.position.x, t.position.y,
                          static_cast<int>(t.phase));
            engine::EventTrace::Emit("probe", buf);
        }
        for (auto& tap : Input::Taps()) engine::EventTrace::Emit("probe", "tap " + tap);
        // Draws once every ten frames. Each draw depends on the generator's state, so runs with
        // different seeds or an extra draw in between drift apart visibly.
        if (engine::Time::FrameCount() % 10 == 0)
            engine::EventTrace::Emit("probe", "rand " + std::to_string(engine::Random::Range(0, 1000000)));
    }
    void OnApplicationPause(bool p) override { engine::EventTrace::Emit("probe", p ? "paused" : "resumed"); }
    void OnApplicationQuit() override { engine::EventTrace::Emit("probe", "quit"); }
};
}  // namespace

int main(int argc, char** argv) {
    engine::AppHooks hooks;
    // The name under which scene content can ask for this component; it must be registered before
    // the boot hook loads the scene.
    hooks.registerTypes = [] { engine::TypeRegistry::Instance().Register<Probe>("test.Probe"); };
    // Returns false when the scene cannot be loaded, which reports the failed boot to
    // RunApplication.
    hooks.boot = [](engine::Engine&, const engine::AppOptions&) {
        return engine::SceneManager::LoadScene("Boot") != nullptr;
    };
    return engine::RunApplication(argc, argv, hooks);
}
