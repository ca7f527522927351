/*
 * Builds the table that ties each clip path to a peak level and a function that makes the sound.
 * Building it synthesises nothing: the entries hold callables, and the work happens when a caller
 * invokes `make`. The peak is only stored here, so applying it is up to the caller as well.
 */
#include "Catalog.h"

#include "Effects.h"
#include "Music.h"

namespace soundgen {
namespace {
// Linear peaks per group, which the entries scale further: kEffect * 0.6f gives 0.42 for the box
// scrape.
constexpr float kEffect = 0.7f;      // -3 dBFS
constexpr float kInstrument = 0.6f;
constexpr float kInterface = 0.4f;
constexpr float kMusic = 0.3f;       // about -10 dBFS
}  // namespace

const std::vector<ClipRecipe>& Catalog() {
    // Filled by the lambda on the first call and kept for the life of the program, so later calls
    // return the same list and references into it stay valid.
    static const std::vector<ClipRecipe> list = [] {
        std::vector<ClipRecipe> l = {
            {"effect/tuixiangzi", kEffect * 0.6f, PushLoop},
            {"effect/lagan", kEffect, WoodenClunk},
            {"effect/qiangtixian", kEffect, WallHum},
            {"effect/qiangtikai", kEffect * 0.8f, BrightChime},
            {"effect/caishiban", kEffect, SlateHum},
            {"effect/anjian", kEffect * 0.8f, ButtonClick},
            {"effect/rentibowen", kEffect * 0.8f, SoulWave},
            {"effect/caishui", kEffect * 0.7f, WaterSplash},
            {"effect/fanweigongji", kEffect, AreaAttack},
            {"effect/troll_hitwall2_v2", kEffect, WallHit},
            {"effect/footstep", kEffect * 0.5f, Footstep},
            {"effect/gulp", kEffect, Gulp},
            {"effect/ui_click", kInterface, UiClick},
            {"effect/ui_confirm", kInterface, UiConfirm},
            {"story/hum", kEffect * 0.7f, StoryHum},
            {"story/wake", kEffect * 0.6f, StoryWake},
            {"effect/Drum-1", kInstrument, [] { return DrumNote(1); }},
            {"effect/Drum-2", kInstrument, [] { return DrumNote(2); }},
            {"effect/Horn-1", kInstrument, [] { return HornNote(1); }},
            {"effect/Horn-2", kInstrument, [] { return HornNote(2); }},
            {"effect/Triangle-1", kInstrument * 0.8f, [] { return TriangleNote(1); }},
            {"effect/Triangle-2", kInstrument * 0.8f, [] { return TriangleNote(2); }},
            {"effect/Water-1", kInstrument, [] { return WaterHarpNote(1); }},
            {"effect/Water-2", kInstrument, [] { return WaterHarpNote(2); }},
        };
        // These names must match the ones PieceFor tests for: a name it does not know gets the
        // ending piece, not an error. The last name here takes that path on purpose.
        for (std::string name : {"zuriro_ui", "zuriro_chapter1", "zuriro_chapter2", "zuriro_chapter3", "zuriro_chapter4",
                                 "zuriro_chapter5", "zuriro_chapter6", "Duvivo Zavuzoze Dazeda"})
            l.push_back({"music/" + name, kMusic, [name] { return MakeMusic(name); }});
        return l;
    }();
    return list;
}

}  // namespace soundgen
