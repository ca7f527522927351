#pragma once
// Art_UVSprite: steps the main texture of its renderer's own material
// through the cells of a Col x Row sprite sheet.
//
// Start: _TextureScale = (1/Col, 1/Row), applied as the main texture scale
// when SetTextureScale; frame 0 is shown.
// Next(): _Index + 1; past Row x Col - 1 it wraps to 0 when Loop, otherwise
// the frame stays and Next() answers false. The cell is column = index mod
// Col, row = index div Col when Horizontal (column = index div Row, row =
// index mod Row otherwise); offset = (scale.x x column, scale.y x row), with
// y = 1 - scale.y - y for LeftBottom sheets; applied as the main offset.
// Trigger(): a cross-fade: the alpha of the shader's main colour falls from
// 1 to 0 over _FadeoutTime, the frame advances, the alpha rises back to 1
// over _FadeinTime (game time). ReStart(): frame 0.
// AutoPlay: Next() every 1/Speed seconds of game time (mDelta counts).
// The A key advances a frame too, but only while debugKeyA is set (the
// game's developer keys): A is also a walking key.
//
// Template form:
//   {"type": "orvane.indiegame.Art_UVSprite", "Row": 4, "Col": 4, "TextureOrigin": 1,
//    "Horizontal": true, "Loop": true, "AutoPlay": true, "Speed": 8}
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

namespace orvane::indiegame {

class Art_UVSprite : public engine::Component {
public:
    enum class TextureOriginType { LeftTop = 0, LeftBottom = 1 };

    // Set by the developer keys: the A key then advances every sprite sheet.
    static inline bool debugKeyA = false;

    int Row = 1;
    int Col = 1;
    int TextureOrigin = static_cast<int>(TextureOriginType::LeftBottom);
    bool AutoPlay = false;
    float Speed = 0;  // frames per second while AutoPlay
    bool Horizontal = true;
    bool Loop = false;
    int _Index = 0;
    engine::Vector2 _TextureScale{1, 1};
    bool _SetTextureScale = true;
    engine::Vector2 _textOffset;
    float _FadeinTime = 0.3f;
    float _FadeoutTime = 0.2f;
    bool _Switch = false;  // a cross-fade is running
    float mDelta = 0;
    int i = 0;

    bool SetTextureScale() const { return _SetTextureScale; }
    void SetTextureScale(bool on) { _SetTextureScale = on; }

    void Start() override;
    void Update() override;

    bool Next();
    void Trigger();
    void ReStart();
    // The offset of frame `index` (no side effects).
    engine::Vector2 CellOffset(int index) const;

private:
    void Show();
    void SetAlpha(float a);
    engine::Routine CrossFade();
};

}  // namespace orvane::indiegame
