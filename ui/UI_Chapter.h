#pragma once
// The chapter title card, shown once per save on the first level of each
// chapter. Chapters 1, 3 and 6 use the black card (UI_Chapter_Black), the
// others the white one (UI_Chapter_White); the parameter is the chapter
// number. The card (game time): background in over 0.5 s, the line fills
// over the next 0.5 s, the two titles unfold over the next 0.5 s, 5 s of
// rest, the panel fades out over 0.5 s, and at 7 s the card closes and
// unloads itself.
#include "ui/UIBase.h"

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Widget.h"

#include <string>

namespace orvane::indiegame {

class UI_Chapter : public UIBase {
public:
    engine::Ref<engine::Label> title1;
    engine::Ref<engine::Label> title2;
    engine::Ref<engine::Sprite> line;
    engine::Ref<engine::TextureWidget> bg;
    engine::Ref<engine::Panel> panel;
    engine::Sequence sequence;

    // Shows the card of the current level's chapter when the level is the
    // chapter's first and the card has not been shown in this save; marks it
    // shown ("Chapter-c-1" in the save store).
    static void Show();
    // "UI_Chapter_Black" for chapters 1, 3 and 6, else "UI_Chapter_White".
    static std::string CardFor(int chapter);
    // The chapter name key ("#Nascent" for 1 ... "#End" for 6); empty for
    // other numbers.
    static std::string ChapterNameKey(int chapter);

    void OnShow() override;
    void OnHide() override;
};

class UI_Chapter_Black : public UI_Chapter {};
class UI_Chapter_White : public UI_Chapter {};

}  // namespace orvane::indiegame
