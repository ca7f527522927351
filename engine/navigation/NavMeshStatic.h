#pragma once
// Marks level geometry as a source of the navigation mesh. Put it on the
// root of a level's static geometry (or on single pieces): every enabled,
// non-trigger collider on its object and its descendants is used when the
// mesh is built, unless a nearer NavMeshStatic says otherwise.
//   walkable = true   the tops of the shapes are walked on (floors, steps,
//                     ramps up to the build's slope limit); their sides block
//   walkable = false  the shapes only block: their footprint is cut out
// Box and mesh colliders give their exact triangles; spheres and capsules
// their bounding boxes. A mesh triangle is walked on from its front (the
// side the renderer draws: clockwise seen from the front, as in every mesh
// of the game), so a floor's triangles must face up; a box is walked on
// on its top only. The mesh is built when a scene containing one is
// loaded (NavigationSystem), so the geometry must be in place by then.
// In a template: {"type": "engine.NavMeshStatic", "walkable": true}.
#include "engine/core/Component.h"

namespace engine {

class NavMeshStatic : public Component {
public:
    bool walkable = true;
};

}  // namespace engine
