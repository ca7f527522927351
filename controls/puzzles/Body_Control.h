#pragma once
// Lifeless bodies a body switch can send the girl's soul into:
// Body_Control (item type Body, 22) and Body2_Control (Body2, 23), which
// differs only in its model. Record: simpleData the body's id, matched
// against the ids a BodySwitch names. As a switch target its Switch() does
// nothing and its Transform() is its own: the soul and the camera fly to
// it. Main thread only.
#include "controls/puzzles/ISwitchControl.h"

#include "levelmaker/SIIControlBase.h"

#include <string>

namespace pellum::levelmaker {

class Body_Control : public SIIControlBase, public orvane::indiegame::ISwitchControl {
public:
    std::string id;

    void Begin(ScenceInteractItem* item) override;
    void End() override;

    engine::Transform* Transform() override { return GetTransform(); }
    std::string Id() const override { return id; }
    void Switch() override {}
};

class Body2_Control : public Body_Control {};

}  // namespace pellum::levelmaker
