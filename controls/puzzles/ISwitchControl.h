#pragma once
// ISwitchControl: anything a switch can toggle (walls through their
// WallBorderCtr, colour boxes, star slates, bodies). Found on an item's
// scene object among its components. Main thread only.
//   Transform()  where the camera flies to when the switch visits it
//   Id()         matched against the switch's ids (an empty id matches "")
//   Switch()     toggles the target; may take a while (border blends run
//                2 s of real time)
#include <string>

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace orvane::indiegame {

class ISwitchControl {
public:
    virtual ~ISwitchControl() = default;
    virtual engine::Transform* Transform() = 0;
    virtual std::string Id() const = 0;
    virtual void Switch() = 0;
};

}  // namespace orvane::indiegame
