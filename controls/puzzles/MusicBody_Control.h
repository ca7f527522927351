#pragma once
// Music bodies: instruments that sound whenever anything touches them.
// MusicBody_Control, with one subclass per item type that adds nothing:
//   MusicBody_Gu (26)          MusicBody_Gu_Control          drumList
//   MusicBody_SanJiaoTie (27)  MusicBody_SanJiaoTie_Control  triangleList
//   MusicBody_ShuiQin (28)     MusicBody_ShuiQin_Control     waterList
//   MusicBody_YuanHao (29)     MusicBody_YuanHao_Control     hornList
// The item type in the record picks the list.
//
// Record: simpleData = effectRange (a float; a text that is not a number
// gives 0, with a warning naming the item); simpleData2 = "0" hides the
// instrument's model (the item's first child), anything else shows it.
//
// PlaySound() runs for every collider that enters the item's own trigger
// volume, or touches it when the volume is solid (no cool-down): the list,
// shuffled in place with Helper::RandomList seeded with the whole real
// seconds since start-up, gives its first entry, played once as a sound
// effect; every active EyeClosed item nearer than effectRange opens; the
// first engine.Animation on the item or below it plays "Take 001" (none:
// skipped). Item trace: "sound NAME", then "opens TAG" per eye opened.
// The item's proximity notices to the girl's receiver are not used.
// Main thread only.
#include "levelmaker/SIIControlBase.h"

#include <string>
#include <vector>

namespace pellum::levelmaker {

class MusicBody_Control : public SIIControlBase {
public:
    static constexpr const char* kClip = "Take 001";

    float effectRange = 0;
    bool isVisible = true;
    std::vector<std::string> drumList{"Drum-1", "Drum-2"};
    std::vector<std::string> hornList{"Horn-1", "Horn-2"};
    std::vector<std::string> triangleList{"Triangle-1", "Triangle-2"};
    std::vector<std::string> waterList{"Water-1", "Water-2"};

    MusicBody_Control();
    void Begin(ScenceInteractItem* item) override;
    void PlaySound();
    // The sound the next PlaySound would pick at the given seed (empty for
    // an item of another type); shuffles the list as PlaySound does.
    std::string PickSound(int seed);
};

class MusicBody_Gu_Control : public MusicBody_Control {};
class MusicBody_SanJiaoTie_Control : public MusicBody_Control {};
class MusicBody_ShuiQin_Control : public MusicBody_Control {};
class MusicBody_YuanHao_Control : public MusicBody_Control {};

}  // namespace pellum::levelmaker
