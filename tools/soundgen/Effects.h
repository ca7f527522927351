#pragma once
// Sound effects and instrument notes. Each returns the finished clip
// before level setting (the catalogue normalises it).
#include "Dsp.h"

namespace soundgen {

Buffer PushLoop();        // box scraping over the floor, loops seamlessly
Buffer WoodenClunk();     // lever thrown
Buffer WallHum();         // a wall rising or sinking
Buffer SlateHum();        // a slate stepped on
Buffer BrightChime();     // star slates, a wall opening
Buffer ButtonClick();     // body switch pressed
Buffer SoulWave();        // the soul passing into a body
Buffer WaterSplash();     // a step in water
Buffer Footstep();        // a soft step on a dry floor
Buffer AreaAttack();      // the heavy enemy's strike
Buffer WallHit();         // a dull bump
Buffer Gulp();            // an enemy's meal
Buffer UiClick();
Buffer UiConfirm();
Buffer StoryHum();        // the tune the girl hums in the story scenes
Buffer StoryWake();       // a soft swell and a bell: something stirs
Buffer DrumNote(int variant);
Buffer HornNote(int variant);
Buffer TriangleNote(int variant);
Buffer WaterHarpNote(int variant);

}  // namespace soundgen
