/*
 * Binds dotted type names to the story's component classes in the shared type registry, then calls
 * the two functions that register the action records and the executors.
 */
#include "storymaker/StoryTypes.h"

#include "storymaker/Executors.h"
#include "storymaker/SMAnimationCtr.h"
#include "storymaker/SMCameraCtr.h"
#include "storymaker/SMTimeLine.h"
#include "storymaker/StoryMaker.h"
#include "storymaker/StoryManager.h"

#include "engine/core/TypeRegistry.h"

namespace orvane::indiegame {

void RegisterStoryTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<StoryManager>("orvane.indiegame.StoryManager");
    r.Register<pellum::storymaker::SMTimeLine>("pellum.storymaker.SMTimeLine");
    // The name string is separate from the C++ member it is bound to, so renaming the member alone
    // leaves the registered field name as it was.
    r.Register<pellum::storymaker::SMAnimationCtr>("pellum.storymaker.SMAnimationCtr")
        .Field("defaultAnim", &pellum::storymaker::SMAnimationCtr::defaultAnim);
    r.Register<pellum::storymaker::SMCameraCtr>("pellum.storymaker.SMCameraCtr");
    r.Register<pellum::storymaker::StoryMaker>("pellum.storymaker.StoryMaker")
        .Field("fileName", &pellum::storymaker::StoryMaker::fileName);
    pellum::storymaker::RegisterActionRecords();
    pellum::storymaker::RegisterExecutors();
}

}  // namespace orvane::indiegame
