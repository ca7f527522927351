/*
 * Turns logical sound names into clip paths by joining a category folder, a gender folder and a
 * clip name; it keeps no state.
 */
#include "assets/SoundType.h"

#include "engine/core/Random.h"

namespace orvane::indiegame {

std::string SoundType::GenderFolder(SoundGender gender) {
    switch (gender) {
    case SoundGender::Male: return "man/";
    case SoundGender::Female: return "woman/";
    default: return "";
    }
}

std::string SoundType::GetEffect(const std::string& type, SoundGender gender) {
    const bool shared = type == EffectType::Win || type == EffectType::Lose;
    // GetEffect("Win", Male) gives "effect/man/troll_hitwall2_v2".
    return "effect/" + GenderFolder(gender) + (shared ? std::string("troll_hitwall2_v2") : type);
}

std::string SoundType::GetMusic(const std::string& type, SoundGender gender) {
    std::string clip = type;
    if (type == MusicType::UI) clip = "zuriro_ui";
    else if (type == MusicType::End) clip = "Duvivo Zavuzoze Dazeda";
    // GetMusic("UI", Female) gives "music/woman/zuriro_ui".
    return "music/" + GenderFolder(gender) + clip;
}

std::string SoundType::GetRandom(const std::vector<std::string>& names) {
    // An empty list has no element to index, so it returns before a number is drawn.
    if (names.empty()) return "";
    return names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}

}  // namespace orvane::indiegame
