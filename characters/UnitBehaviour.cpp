/*
 * Binds a character to its animation controller and its pawn, and swaps its visible model. The
 * controller found in Awake is the link between the two halves: ChangeModel uses it to find the
 * old model and then points it at the new one.
 */
#include "characters/UnitBehaviour.h"

#include "assets/AssetLoader.h"

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace orvane::indiegame {

namespace {
const std::string kModelFolder = "Player/";
}

void UnitBehaviour::Awake() {
    FSMOwner::Awake();
    AnimStats = GetComponent<AnimationController>();
}

IPawn* UnitBehaviour::PawnContorl() {
    // The raw interface pointer cannot tell whether its component still exists, so the Ref beside
    // it is tested too; if either is empty, the lookup is repeated.
    if (pawnContorl && pawnComponent_) return pawnContorl;
    pawnContorl = GetComponent<IPawn>();
    pawnComponent_ = dynamic_cast<engine::Component*>(pawnContorl);
    return pawnContorl;
}

void UnitBehaviour::ChangeModel(const std::string& name) {
    AnimationController* controller = AnimStats.Get();
    if (controller)
        if (engine::Animation* old = controller->_animation.Get())
            if (old->Owner() != Owner()) engine::SceneObject::DestroyImmediate(old->Owner());

    AssetLoader* loader = AssetLoader::Instance();
    engine::SceneObject* templ = loader ? loader->LoadAsset<engine::SceneObject>(name, kModelFolder) : nullptr;
    if (templ) {
        engine::SceneObject* model = engine::SceneObject::Instantiate(templ, GetTransform());
        engine::Transform* t = model->GetTransform();
        t->SetLocalPosition(engine::Vector3::Zero());
        t->SetLocalRotation(engine::Quaternion::Identity());
        t->SetLocalScale(engine::Vector3::One());
        Owner()->SetLayerRecursively(Owner()->Layer());
    } else {
        engine::Log::Warning("Not Find Resource \"" + kModelFolder + name + "\" for " + Owner()->Name() + ".");
    }
    if (controller) controller->_animation = Owner()->GetComponentInChildren<engine::Animation>(true);
}

BaseBehaviour* BaseBehaviour::Clone(const std::string& childType) {
    // The cast only decides what is returned.
    return dynamic_cast<BaseBehaviour*>(Owner()->AddComponent(childType));
}

}  // namespace orvane::indiegame
