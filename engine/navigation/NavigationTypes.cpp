/*
 * Ties the navigation components to type names in the shared TypeRegistry, and their settings to
 * field names through member pointers.
 */
#include "engine/navigation/NavigationTypes.h"

#include "engine/core/FieldCodec.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshStatic.h"

namespace engine {

void RegisterNavigationTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<NavMeshStatic>("engine.NavMeshStatic").Field("walkable", &NavMeshStatic::walkable);
    // Settings alone are registered. Running state such as destination_, hasPath_ and crowdIndex_
    // is left out, so the registry does not know of it. The name strings stand apart from the
    // member names: renaming a member leaves its registered name as it was.
    r.Register<NavMeshAgent>("engine.NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("areaMask", &NavMeshAgent::areaMask);
    r.Register<NavMeshObstacle>("engine.NavMeshObstacle")
        .Field("shape", &NavMeshObstacle::shape)
        .Field("center", &NavMeshObstacle::center)
        .Field("size", &NavMeshObstacle::size)
        .Field("radius", &NavMeshObstacle::radius)
        .Field("height", &NavMeshObstacle::height)
        .Field("carving", &NavMeshObstacle::carving);
}

}  // namespace engine
