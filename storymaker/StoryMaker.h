#pragma once
// StoryMaker: the authoring holder of one story asset and its file name.
// It does nothing at run time.
#include "storymaker/SMAssets.h"

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace pellum::storymaker {

class StoryMaker : public engine::Component {
public:
    std::shared_ptr<SMAssets> data;
    std::string fileName = "Story-1-1";
};

}  // namespace pellum::storymaker
