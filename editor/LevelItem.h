#pragma once
// LevelItem: one level item laid out for editing. Converts between its
// object (transform, model child, collider, editing flags) and its record.
//
// Object to record (WriteParams):
//   1. position = the world position in the maker root's local space;
//      rotation = the Euler angles of the world rotation; scale = the world
//      scale (float noise below 1e-5 is rounded off, so a second pass
//      writes the same numbers).
//   2. parameters = [_param_Collider if enableCollider, _param_Move if
//      enableMove, _param_Camera if enableCamera], in that order.
//   3. the simple data of the type (below), from the model's children.
// Record to object (ReadParams):
//   1. world position = maker root applied to position; world rotation =
//      Euler rotation; local scale = scale.
//   2. the model resName is loaded (LoadItem); the object is named after
//      the type.
//   3. the enable flags follow the parameter records found (first of each
//      class); the records become _param_*.
//   4. the collider is applied once the model is there: Default fits the box
//      to the visible bounds (MeshUtility::GetBounds; a width below 0.01 becomes
//      0.5) and then, like Box, sets a box collider; Sphere a sphere
//      collider; Mesh a mesh collider of the combined meshes; no record
//      destroys the collider.
//   5. the simple data are applied to the model once it is there.
//
// Simple data:
//   Wall, NoBorderWall  simpleData3  SimpleData JSON: world positions of the
//                       children named wallNames, in order (written only
//                       when all four exist)
//   ColorBox            simpleData3  "r,g,b,a" bytes: the material colour of
//                       child "S03_Box01" and the "_TintColor" of
//                       "S03_Box01_Light"
//   Star, Star2         simpleData2  local height of child "Network_Point"
//                       simpleData3  "x,y,z" local position of child
//                       "Network_Point_Mirror"; empty: (0, -height, 0)
//                       (and written empty when the mirror is there)
// A text that cannot be read (a missing value, an unparsable number) is
// emptied with the log line "simpleData2已重置" / "simpleData3已重置". A
// missing child never drops stored text: the data are applied when the
// model arrives, and written only from the children that exist.
//
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace pellum::levelmaker {

class IIParam_Camera;
class IIParam_Collider;
class IIParam_Move;
class InteractItem;
class LevelMaker;

class LevelItem : public engine::Component {
public:
    LevelItem();

    std::shared_ptr<InteractItem> _data;
    std::shared_ptr<IIParam_Collider> _param_Collider;
    std::shared_ptr<IIParam_Move> _param_Move;
    std::shared_ptr<IIParam_Camera> _param_Camera;
    bool enableCollider = true;
    bool enableMove = false;
    bool enableCamera = false;
    bool enableDrawLine = false;
    engine::Color32 pathColor{0, 255, 255, 255};
    engine::Ref<engine::SceneObject> child;
    std::array<std::string, 4> wallNames{"GG_LeftDown", "GG_RightDown", "GG_UpLeft", "GG_UpRight"};

    // The maker on the parent object, else LevelMaker::Instances.
    LevelMaker* LMParent() const;
    bool pathVisible() const { return enableMove; }
    // The record type's member name ("ColorBox").
    std::string resName() const;

    // Runs WriteParams() and returns the record.
    std::shared_ptr<InteractItem> InnerData();
    // Stores the record (a null one is refused) and runs ReadParams().
    void SetInnerData(std::shared_ptr<InteractItem> data);
    void UpdateData();

    // The path points in world space.
    std::vector<engine::Vector3> LocalPoints() const;
    // Stores world points back in local space when there are as many as the path has.
    void SetLocalPoints(const std::vector<engine::Vector3>& worldPoints);
    void SetLocalPoint(int index, engine::Vector3 worldPoint);

    // Asks the maker's loader for the model `name` (not for "" or "None").
    void LoadItem(const std::string& name);

    void Awake() override;

    void WriteParams();
    void ReadParams();

    // Applies the collider record and the simple data to the current model
    // (run by ReadParams and again when a model arrives).
    void ApplyModelData();

private:
    engine::SceneObject* ModelChild(const std::string& name) const;
    void ApplyCollider();
    void WriteSimpleData();
    void ReadSimpleData();
    void OnModel(engine::SceneObject* model);
};

}  // namespace pellum::levelmaker
