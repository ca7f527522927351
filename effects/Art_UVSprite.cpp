/*
 * Shows one cell of a sprite sheet at a time by moving the main texture offset. Start must fix
 * _TextureScale before the first Show, because CellOffset multiplies by it. Timed steps and the
 * key in Update, the cross-fade and ReStart then change _Index and pass it through Show to the
 * material.
 */
#include "effects/Art_UVSprite.h"

#include "effects/Art_MaterialControls.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"

#include <algorithm>

namespace orvane::indiegame {

void Art_UVSprite::Start() {
    _TextureScale = {1.f / std::max(1, Col), 1.f / std::max(1, Row)};
    if (_SetTextureScale)
        if (auto m = OwnMaterial(*this)) m->SetMainTextureScale(_TextureScale);
    ReStart();
}

// For a 4 x 4 horizontal sheet, index 5 is column 1, row 1, offset (0.25, 0.25); LeftBottom turns
// y into 1 - 0.25 - 0.25 = 0.5.
engine::Vector2 Art_UVSprite::CellOffset(int index) const {
    const int cols = std::max(1, Col), rows = std::max(1, Row);
    int column, row;
    if (Horizontal) {
        column = index % cols;
        row = index / cols;
    } else {
        column = index / rows;
        row = index % rows;
    }
    engine::Vector2 o{_TextureScale.x * column, _TextureScale.y * row};
    if (TextureOrigin == static_cast<int>(TextureOriginType::LeftBottom)) o.y = 1 - _TextureScale.y - o.y;
    return o;
}

void Art_UVSprite::Show() {
    _textOffset = CellOffset(_Index);
    if (auto m = OwnMaterial(*this)) m->SetMainTextureOffset(_textOffset);
}

bool Art_UVSprite::Next() {
    const int last = std::max(1, Row) * std::max(1, Col) - 1;
    if (_Index + 1 > last) {
        if (!Loop) return false;
        _Index = 0;
    } else {
        ++_Index;
    }
    Show();
    return true;
}

void Art_UVSprite::ReStart() {
    _Index = 0;
    Show();
}

void Art_UVSprite::SetAlpha(float a) {
    auto m = OwnMaterial(*this);
    if (!m) return;
    const std::string& slot = m->GetShader()->ColorSlot();
    if (slot.empty()) return;
    engine::Color c = m->GetColor(slot);
    c.a = a;
    m->SetColor(slot, c);
}

void Art_UVSprite::Trigger() {
    // Stopping the running fade keeps two routines from writing alpha in turn; if it had not
    // reached Next() yet, that frame step is dropped.
    if (_Switch) StopRoutine("Art_UVSpriteFade");
    _Switch = true;
    StartRoutine(CrossFade(), "Art_UVSpriteFade");
}

engine::Routine Art_UVSprite::CrossFade() {
    for (float t = 0; t < _FadeoutTime; t += engine::Time::DeltaTime()) {
        SetAlpha(1 - t / _FadeoutTime);
        co_await engine::NextFrame();
    }
    // The loop ends before t reaches the full time, so the end value is set here; a fade time of 0
    // skips the loop and its division.
    SetAlpha(0);
    Next();
    for (float t = 0; t < _FadeinTime; t += engine::Time::DeltaTime()) {
        SetAlpha(t / _FadeinTime);
        co_await engine::NextFrame();
    }
    SetAlpha(1);
    _Switch = false;
}

void Art_UVSprite::Update() {
    if (AutoPlay && Speed > 0) {
        mDelta += engine::Time::DeltaTime();
        const float step = 1.f / Speed;
        // The remainder carries over: at Speed 8 a 0.3 s frame makes two steps and leaves 0.05 s.
        while (mDelta >= step) {
            mDelta -= step;
            Next();
        }
    }
    if (debugKeyA && engine::Input::GetKeyDown("A")) Next();
}

}  // namespace orvane::indiegame
