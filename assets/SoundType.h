#pragma once
// Clip paths of the game's logical sounds, relative to the audio folder
// ("Audio/"): "effect/" or "music/", then the gender folder ("man/",
// "woman/" or nothing), then the clip's name.
#include <string>
#include <vector>

namespace orvane::indiegame {

class SoundType {
public:
    enum class SoundGender { None = 0, Male = 1, Female = 2 };

    struct MusicType {
        static constexpr const char* UI = "UI";
        static constexpr const char* End = "End";
    };
    struct EffectType {
        static constexpr const char* Win = "Win";
        static constexpr const char* Lose = "Lose";
    };

    // "Win" and "Lose" share one clip, "troll_hitwall2_v2"; other types are
    // clip names as they stand.
    static std::string GetEffect(const std::string& type, SoundGender gender = SoundGender::None);
    // "UI" is "zuriro_ui" and "End" is "Duvivo Zavuzoze Dazeda"; other types
    // are clip names as they stand.
    static std::string GetMusic(const std::string& type, SoundGender gender = SoundGender::None);
    static std::string GenderFolder(SoundGender gender);
    // One of the names, uniformly at random; "" for none.
    static std::string GetRandom(const std::vector<std::string>& names);
};

}  // namespace orvane::indiegame
