#pragma once
// Payload of the screen channel's ShowMessage id: a localised text shown
// over a target.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <functional>
#include <string>

namespace pellum::common {

class MessageType {
public:
    // Full dotted class name; the payload's default text form.
    static constexpr const char* kFullTypeName = "pellum.common.MessageType";

    // Looks `text` up as a localisation key. The localisation component sets
    // LocalTextLookup when it loads; until then (and for a missing key, by
    // the lookup's own rule) the key is kept as the text.
    MessageType(const std::string& text, engine::Transform* target);

    std::string Text;
    engine::Ref<engine::Transform> Target;

    std::string ToString() const { return kFullTypeName; }

    // Key -> localised text. Main thread only.
    static inline std::function<std::string(const std::string& key)> LocalTextLookup;
};

}  // namespace pellum::common
