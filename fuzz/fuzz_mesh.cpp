// Mesh file readers (.obj and the JSON form): any bytes give a mesh or an
// error without a crash, and a mesh that is read can be drawn: every
// triangle index names a vertex and the per-vertex arrays match.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/Mesh.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    return 0;
}

namespace {
void CheckMesh(const engine::Mesh& m) {
    const size_t n = m.vertices.size();
    for (const auto& s : m.submeshes) {
        fuzzing::Check(s.size() % 3 == 0, "a sub-mesh is not whole triangles");
        for (uint32_t i : s) fuzzing::Check(i < n, "an index past the vertices");
    }
    fuzzing::Check(m.normals.size() == n && m.uv.size() == n && m.colors.size() == n, "vertex arrays differ in size");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    engine::Mesh obj;
    if (engine::Mesh::ParseObj(text, obj, error)) CheckMesh(obj);
    engine::Mesh json;
    if (engine::Mesh::ParseMeshJson(text, json, error)) CheckMesh(json);
    return 0;
}
