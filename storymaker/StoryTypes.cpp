#include "storymaker/StoryTypes.h"

#include "storymaker/StoryManager.h"

#include "engine/core/TypeRegistry.h"

namespace orvane::indiegame {

void RegisterStoryTypes() { engine::TypeRegistry::Instance().Register<StoryManager>("orvane.indiegame.StoryManager"); }

}  // namespace orvane::indiegame
