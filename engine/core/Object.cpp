/*
 * Gives each object the next instance id and a shared block whose pointer is cleared on
 * destruction.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++), refBlock_(std::make_shared<detail::RefBlock>()) {
    refBlock_->object = this;
}

Object::~Object() { refBlock_->object = nullptr; }

}  // namespace engine
