/*
 * Translates the key once, at construction, so a table installed later does not alter existing
 * messages.
 */
#include "framework/MessageType.h"

namespace pellum::common {

MessageType::MessageType(const std::string& text, engine::Transform* target)
    : Text(table_ ? table_->LocalText(text) : text), Target(target) {}

}  // namespace pellum::common
