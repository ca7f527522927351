#include "framework/GlobalEvent.h"

namespace pellum::common {

GlobalEvent& GlobalEvent::Instance() {
    static GlobalEvent* _Instance = new GlobalEvent();  // never destroyed: handlers may outlive static teardown
    return *_Instance;
}

}  // namespace pellum::common
