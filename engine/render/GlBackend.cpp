#include "engine/render/RenderBackend.h"
namespace engine {
std::unique_ptr<RenderBackend> CreateGlBackend(const WindowOptions&) { return nullptr; }
}
