#pragma once
// FootEffect: one footprint, animated as a 16-frame sprite sheet: the
// material float "_Frame" runs 0..15, one frame every `interval` seconds of
// game time. Stays on the pooled effect object and restarts on reuse.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>

namespace engine {
class Material;
}

namespace orvane::indiegame {

class FootEffect : public engine::Component {
public:
    static constexpr int kFrames = 16;

    // The own material of the first renderer in this object's hierarchy.
    std::shared_ptr<engine::Material> mat;
    // Seconds per sprite frame.
    float interval = 0;

    void Awake() override;
    // interval = duration / 16; (re)starts the sprite routine.
    void StartEffect(float duration);

private:
    engine::Routine Frames();
    engine::RoutineHandle running_;
};

}  // namespace orvane::indiegame
