/*
 * Builds a small enemy level in code, so a test needs only to place the girl, walls and enemies
 * and run frames. The constructor registers the types, sets fixed tuning values, adds the JSON
 * templates, lays the floor and builds the navigation mesh from it. AddEnemy then describes an
 * item and hands it to the scene's object manager, which builds the enemy from its template. While
 * frames run, a trace listener gathers state changes, which StatesOf sorts out per enemy. The
 * destructor undoes what reaches beyond the object: the listener, the navigation system and the
 * level-clear flag.
 */
#pragma once
// The characters' harness plus what the enemies need: navigation, a 40 x 40
// walkable floor, walls on demand, enemy templates in memory (body, mouth
// and eyes; every clip at its length; an eat trigger), the ground effect of
// the area attack, tuning values, and the "enemy" trace in order.
//
//   EnemiesHarness h;
//   PlayerBehaviour* pb = h.Girl({0, 0, -4});
//   Enemy_Control* e = h.AddEnemy<Enemy_Control>(InteractItemType::Enemy, {0, 0, 0});
#include "characters/CharactersHarness.h"

#include "controls/enemies/EnemyControlTypes.h"
#include "controls/enemies/Enemy_Aoe_Control.h"
#include "controls/enemies/Enemy_Control.h"
#include "controls/enemies/Enemy_Invisible_Control.h"

#include "game/IIParam_Move.h"
#include "levelmaker/ItemTrace.h"
#include "levelmaker/ScenceInteractItem.h"
#include "controls/points/EndPoint_Control.h"
#include "controls/points/PointControlTypes.h"

#include "assets/EffectAssetManager.h"
#include "characters/PlayerState.h"
#include "game/LayerDefine.h"

#include "engine/navigation/NavMeshStatic.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"

#include <string>
#include <vector>

namespace enemies_test {

using namespace orvane::indiegame;
using namespace pellum::levelmaker;

// Clips named by the controllers, at the lengths they wait for.
inline std::string EnemyTemplate(const std::string& name, const std::string& bodyShader, bool aoe) {
    // Only the inside of the clips array, without its brackets, since it is spliced between
    // "clips":[ and ] below. The area attack has its own FW_ clips, whose 0.9 and 0.6 seconds the
    // tests add up to find the moment of the blast.
    const std::string clips = aoe ? R"(
      {"name":"Go","length":1,"wrapMode":2},{"name":"Standby","length":1,"wrapMode":2},
      {"name":"Run","length":0.5,"wrapMode":2},{"name":"FW_Action01","length":0.9,"wrapMode":1},
      {"name":"FW_Action02","length":0.5,"wrapMode":2},{"name":"FW_Action03","length":0.6,"wrapMode":1},
      {"name":"FW_Action04","length":0.5,"wrapMode":2},{"name":"FW_ActionEase","length":1,"wrapMode":2})"
                                  : R"(
      {"name":"Go","length":1,"wrapMode":2},{"name":"Standby","length":1,"wrapMode":2},
      {"name":"Run","length":0.5,"wrapMode":2},{"name":"Attack01","length":0.867,"wrapMode":1},
      {"name":"Attack02","length":0.6,"wrapMode":2},{"name":"Attack03","length":0.433,"wrapMode":1})";
    // The trigger box is centred at y = 0.5 and 1 high, so an enemy placed at y = 0 fills 0 to 1
    // above the floor. The body's name matters: the colour tests find its renderer by it.
    return R"({"name":")" + name + R"(","components":[
      {"type":"engine.BoxCollider","center":[0,0.5,0],"size":[0.6,1,0.6],"isTrigger":true},
      {"type":"engine.Animation","playAutomatically":false,"clips":[)" + clips + R"(]}],
     "children":[
      {"name":"Xiaoguai_jichu","components":[{"type":"engine.SkinnedMeshRenderer","mesh":"Sphere",
        "materials":{"shader":")" + bodyShader + R"(","_Color":[0.5,0.5,0.5,1]}}]},
      {"name":"Xiaoguai_jichu_ Zui","components":[{"type":"engine.SkinnedMeshRenderer","mesh":"Sphere",
        "materials":{"shader":"Custom/Glow","_TintColor":[0.4,0.1,0.1,0.9]}}]},
      {"name":"Xiaoguai_jichu_Eye","components":[{"type":"engine.SkinnedMeshRenderer","mesh":"Sphere",
        "materials":{"shader":"Custom/Glow","_TintColor":[1,0.9,0.5,1]}}]}]})";
}

// The two refs name children of this same template, so renaming a child means changing its ref
// too. The blast does not play by itself; it has to be started.
inline const char* kEffectTemplate = R"({"name":"Enemy_RangeAttack_Yuan","components":[
    {"type":"pellum.levelmaker.EnemyAoeEffectCtr","range":{"ref":"Ring"},"effect":{"ref":"Blast"}}],
   "children":[{"name":"Ring"},
               {"name":"Blast","components":[{"type":"engine.ParticleSystem","loop":false,"playOnAwake":false}]}]})";

class EnemiesHarness : public characters_test::CharactersHarness {
public:
    EnemiesHarness() {
        engine::RegisterNavigationTypes();
        RegisterPointControlTypes();
        RegisterEnemyControlTypes();
        engine.AddSystem(&nav);
        EndPoint_Control::SetIsClear(false);
        // The save table is looked up under this name; the colour tests store their levels in it.
        RuntimeGlobalValue::CurrentLevelName = "Level-9-9";

        // GameSetting is one shared instance, so these values are written afresh for each harness,
        // whatever an earlier test left in them. The four enemy colours differ so that a test can
        // tell the levels apart.
        auto& s = GameSetting::Instance();
        s.enemyRunSpeed = 3;
        s.enemyWalkSpeed = 1.5f;
        s.enemyTurnSpeed = 360;
        s.enemyEyeRange = 6;
        s.enemyEarRange = 4;
        s.enemyDieTime = 1;
        s.enemyColor1 = {10, 10, 10, 255};
        s.enemyColor2 = {60, 60, 60, 255};
        s.enemyColor3 = {120, 120, 120, 255};
        s.enemyColor4 = {250, 20, 20, 255};
        s.invisibleEnemyFadeTime = 1;
        s.aoeEnemyRunSpeed = 2.5f;
        s.aoeEnemyWalkSpeed = 1;
        s.aoeEnemyTurnSpeed = 360;
        s.aoeEnemyEyeRange = 6;
        s.aoeEnemyAttackDistance = 2;
        s.aoeEnemyAttackBeforeTime = 0.5f;
        s.aoeEnemyAttackTime = 0.5f;
        s.aoeEnemyAttackAfterTime = 1;
        s.aoeEnemyDamageRange = 2;
        s.aoeEnemyAttackEffectTime = 0.5f;

        // Her model with the clip she loops while eaten.
        std::string girl = characters_test::kGirlModel;
        // Replacing zero characters inserts the clip in front of Standby. The model must contain
        // that exact text: otherwise find gives npos and replace throws.
        girl.replace(girl.find("{\"name\":\"Standby\""), 0, R"({"name":"DeadForaging","length":1,"wrapMode":2},)");
        AddTemplate("Player/Girl", girl);
        AddTemplate("Interact/Enemy", EnemyTemplate("Enemy", "Custom/Enemy", false));
        AddTemplate("Interact/Enemy_Invisible", EnemyTemplate("Enemy_Invisible", "Custom/Fresnel", false));
        AddTemplate("Interact/Enemy_Aoe", EnemyTemplate("Enemy_Aoe", "Custom/Enemy", true));
        AddTemplate("Effect/Enemy_RangeAttack_Yuan", kEffectTemplate);

        auto* floor = engine::SceneObject::Create("Floor");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, and it reaches from -20
        // to 20 in x and z.
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
        floor->AddComponent<engine::NavMeshStatic>();
        nav.Build();

        // The listener captures this, so it must not outlive the harness.
        enemyTraceId = engine::EventTrace::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind == "enemy") enemyTrace.push_back(std::string(detail));
            if (kind == "item") itemTrace.push_back(std::string(detail));
        });
    }
    ~EnemiesHarness() {
        engine::EventTrace::RemoveListener(enemyTraceId);
        engine.RemoveSystem(&nav);
        EndPoint_Control::SetIsClear(false);
    }

    // A wall of `layer` (default: Wall, 11) standing on the floor; the mesh
    // is rebuilt around it.
    engine::SceneObject* Wall(engine::Vector3 centre, engine::Vector3 size, int layer = LayerDefine::Wall,
                              bool trigger = false) {
        auto* w = engine::SceneObject::Create("Wall");
        w->SetLayer(layer);
        w->GetTransform()->SetPosition(centre);
        auto* c = w->AddComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        // A trigger wall blocks no path, so it stays out of the navigation mesh.
        if (!trigger) w->AddComponent<engine::NavMeshStatic>()->walkable = false;
        nav.Build();
        return w;
    }

    // The girl standing at `pos` facing +z (yaw), prepared.
    PlayerBehaviour* Girl(engine::Vector3 pos, float yaw = 0) {
        AddStartPoint(pos, yaw, "1");
        PlayerBehaviour* pb = CreatePlayer();
        RunFrames(2);
        return pb;
    }

    // Texts copied onto the item as they are. LookAround puts its pause in the first and its turns
    // in the second; the third is the enemy's id, under which its colour level is saved, so
    // enemies sharing e1 share a level.
    struct Data {
        std::string simpleData = "1000";
        std::string simpleData2 = "0";
        std::string simpleData3 = "e1";
        std::vector<engine::Vector3> patrol;
        std::vector<std::string> waits;
    };
    static Data WithId(std::string id) {
        Data d;
        d.simpleData3 = std::move(id);
        return d;
    }
    static Data LookAround(std::string pause, std::string turns) {
        Data d;
        d.simpleData = std::move(pause);
        d.simpleData2 = std::move(turns);
        return d;
    }
    static Data Patrol(std::vector<engine::Vector3> points, std::vector<std::string> waits) {
        Data d;
        d.patrol = std::move(points);
        d.waits = std::move(waits);
        return d;
    }
    // A built enemy item; its controller (nullptr when it did not build).
    template <class C>
    C* AddEnemy(InteractItemType type, engine::Vector3 pos, float yaw = 0, Data d = {}) {
        // The pool is filled on the first enemy and not in the constructor, so a test can still
        // swap a template before adding one.
        if (!poolReady) {
            InteractAssetManager::Instance()->InitPool(1);
            RunFrames(1);
            poolReady = true;
        }
        auto item = std::make_shared<InteractItem>();
        item->type = type;
        item->position = pos;
        item->rotation = engine::Vector3(0, yaw, 0);
        item->scale = engine::Vector3(1, 1, 1);
        item->simpleData = d.simpleData;
        item->simpleData2 = d.simpleData2;
        item->simpleData3 = d.simpleData3;
        // Without points no move parameter is added, and waits given alone are ignored.
        if (!d.patrol.empty()) {
            auto m = item->AddParam<IIParam_Move>();
            m->points = d.patrol;
            m->pointParams = d.waits;
        }
        ScenceInteractObjectManager::Instance()->AddObject(item);
        // An enemy that is gone at colour level 5 is still in this list, with its object inactive,
        // so tests get a controller for it too.
        auto built = ScenceInteractObjectManager::Instance()->GetItemsByType({type});
        return built.empty() ? nullptr : built.back()->Owner()->GetComponent<C>();
    }

    static int StateOf(UnitBehaviour* ub) { return ub->FSM ? ub->FSM->CurrentStateId() : -1; }
    static engine::Vector3 Flat(engine::Vector3 p) { return {p.x, 0, p.z}; }
    // The trace lines of one enemy, without its tag.
    std::vector<std::string> StatesOf(const engine::Component* enemy) const {
        std::vector<std::string> out;
        // The trailing space ends the tag, so that #1 does not also match lines of #10; what
        // follows it is the bare state name, such as Searching.
        const std::string tag = pellum::levelmaker::ItemTag(*enemy->Owner()->GetComponent<ScenceInteractItem>()) + " ";
        for (const std::string& line : enemyTrace)
            if (line.rfind(tag, 0) == 0) out.push_back(line.substr(tag.size()));
        return out;
    }

    engine::NavigationSystem nav;
    std::vector<std::string> enemyTrace;
    std::vector<std::string> itemTrace;
    int enemyTraceId = 0;
};

}  // namespace enemies_test
