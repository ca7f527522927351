#pragma once
// GirlUIPosUpdate: keeps the start menu's girl figure clear of the menu on
// very wide screens. Every frame its local x becomes a / 465 - 277.5, where
// a = (int(height * 16 / 9) - width) * 61 on screens at least twice as wide
// as high (integer width / height >= 2) and 0 otherwise: x = -277.5 up to
// 2:1, about -308.98 on 2160 x 1080. Local y and z are kept.
#include "engine/core/Component.h"

namespace orvane::indiegame {

class GirlUIPosUpdate : public engine::Component {
public:
    static float LocalXFor(int width, int height);
    void Update() override;
};

}  // namespace orvane::indiegame
