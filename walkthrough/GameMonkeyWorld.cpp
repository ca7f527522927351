#include "walkthrough/GameMonkeyWorld.h"

#include "game/FlowPort.h"
#include "game/LevelName.h"
#include "game/RuntimeGlobalValue.h"
#include "game/RuntimeGlobalValue_C.h"
#include "game/flow/GameFlow.h"
#include "ui/UIManager.h"
#include "assets/AssetPoolingItem.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/resources/AppPaths.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>

namespace orvane::indiegame::walk {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kStoryEndGrace = 5;   // s after a story's end for time scale to be 1 again
constexpr double kSlowLimit = 60;      // s below 1 at most, in a level, without pause menu or story
constexpr float kBoundsSlack = 1.f;
constexpr float kFloorSlack = 0.5f;

engine::SceneObject* Girl() { return pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj.Get(); }

int FlowState() {
    GameFlow* flow = GameFlow::Instance.Get();
    return flow && flow->FSM ? flow->FSM->CurrentStateId() : -1;
}

bool IsUnder(const engine::SceneObject* o, const engine::SceneObject* root) {
    for (const engine::Transform* t = o->GetTransform(); t; t = t->Parent())
        if (t->Owner() == root) return true;
    return false;
}

std::string Vec(engine::Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

// "Level-C-L" sorts by chapter and level; other names after them.
bool PlayOrder(const std::string& a, const std::string& b) {
    LevelName la(a), lb(b);
    const bool sa = a.starts_with("Level-") && la.Chapter() && la.Level();
    const bool sb = b.starts_with("Level-") && lb.Chapter() && lb.Level();
    if (sa != sb) return sa;
    if (sa && (*la.Chapter() != *lb.Chapter())) return *la.Chapter() < *lb.Chapter();
    if (sa && (*la.Level() != *lb.Level())) return *la.Level() < *lb.Level();
    return a < b;
}

}  // namespace

GameMonkeyWorld::GameMonkeyWorld(std::string onlyLevel) : onlyLevel_(std::move(onlyLevel)) {
    listener_ = engine::EventTrace::AddListener(
        [this](std::string_view kind, std::string_view detail) { OnTrace(kind, detail); });
}

GameMonkeyWorld::~GameMonkeyWorld() {
    if (listener_ >= 0) engine::EventTrace::RemoveListener(listener_);
}

std::vector<std::string> GameMonkeyWorld::PlayableLevels() {
    std::set<std::string> names;
    std::error_code ec;
    for (const std::string& root : engine::AppPaths::ContentRoots()) {
        for (const auto& e : std::filesystem::directory_iterator(root + "/Scenes", ec)) {
            if (e.path().extension() != ".json") continue;
            const std::string name = e.path().stem().string();
            if (name.find("Level") == std::string::npos) continue;
            bool items = false;
            for (const std::string& r : engine::AppPaths::ContentRoots())
                items = items || std::filesystem::is_regular_file(r + "/Resources/" + name + ".json", ec);
            if (items) names.insert(name);
        }
    }
    std::vector<std::string> out(names.begin(), names.end());
    std::sort(out.begin(), out.end(), PlayOrder);
    return out;
}

std::vector<std::string> GameMonkeyWorld::Levels() {
    if (!onlyLevel_.empty()) return {onlyLevel_};
    return PlayableLevels();
}

std::string GameMonkeyWorld::CurrentLevel() {
    if (FlowState() != static_cast<int>(GameState::Gaming) || !Girl()) return {};
    return RuntimeGlobalValue::CurrentLevelName;
}

bool GameMonkeyWorld::GoToLevel(const std::string& level) {
    const int state = FlowState();
    // As the level map does from the menu, or the flow's own level change
    // (a story's next level) while she is in a level; never mid-load.
    if (state == static_cast<int>(GameState::Start) || (state == static_cast<int>(GameState::Gaming) && Girl()))
        return FlowPort::StartLevel(level);
    return false;
}

std::vector<engine::MonkeyTap> GameMonkeyWorld::TapTargets() {
    std::vector<engine::MonkeyTap> out;
    engine::WidgetSystem* widgets = engine::WidgetSystem::Current();
    if (!widgets || !engine::WidgetSystem::InputEnabled()) return out;
    for (engine::Button* b : engine::SceneObject::FindObjectsOfType<engine::Button>(false)) {
        engine::SceneObject* o = b->Owner();
        if (!b->isEnabled || !engine::WidgetSystem::IsShown(o)) continue;
        const engine::Widget* w = o->GetComponent<engine::Widget>();
        if (!w) continue;
        // Where a finger would go: the button's centre, and only when the
        // button is what it would touch there.
        const engine::Vector2 point = w->LocalToScreen(w->LocalRect().Center());
        const engine::Widget* hit = widgets->HitTest(point);
        if (!hit || !IsUnder(hit->Owner(), o)) continue;
        out.push_back({engine::WidgetSystem::TapNameFor(o), point});
    }
    // The generator's pick must not hang on object order.
    std::sort(out.begin(), out.end(), [](const engine::MonkeyTap& a, const engine::MonkeyTap& b) {
        return a.name != b.name ? a.name < b.name : (a.point.x != b.point.x ? a.point.x < b.point.x : a.point.y < b.point.y);
    });
    return out;
}

void GameMonkeyWorld::OnTrace(std::string_view kind, std::string_view detail) {
    if (kind == "screen.show") {
        screenShown_[std::string(detail)] = true;
    } else if (kind == "screen.close") {
        screenShown_[std::string(detail)] = false;
    } else if (kind == "story") {
        if (detail.ends_with(" begin")) {
            ++storiesRunning_;
            storyEndDeadline_ = -1;
        } else if (detail.ends_with(" end")) {
            storiesRunning_ = std::max(0, storiesRunning_ - 1);
            if (storiesRunning_ == 0)
                storyEndDeadline_ = static_cast<double>(engine::Engine::Get().TimeData().frameCount) * kFrame +
                                    kStoryEndGrace;
        }
    } else if (kind == "level.enter") {
        entryPending_ = true;
        entryStart_ = -1;
        entryLevel_ = std::string(detail);
        boundsKnown_ = false;
        storiesRunning_ = 0;
        storyEndDeadline_ = -1;
        slowSince_ = -1;
    } else if (kind == "state") {
        boundsKnown_ = false;
        storiesRunning_ = 0;
        storyEndDeadline_ = -1;
        slowSince_ = -1;
    }
}

bool GameMonkeyWorld::PauseMenuUp() const {
    // Shown and not closed: up, or covered by the options it opened.
    auto it = screenShown_.find("UI_PauseMenu");
    return it != screenShown_.end() && it->second;
}

std::string GameMonkeyWorld::CheckFlow() {
    GameFlow* flow = GameFlow::Instance.Get();
    if (flow) flowSeen_ = true;
    if (!flowSeen_) return {};
    if (!flow) return "the game flow is gone";
    if (checks_ % 60 == 0) {
        const size_t flows = engine::SceneObject::FindObjectsOfType<GameFlow>(true).size();
        if (flows != 1) return std::to_string(flows) + " game flows";
    }
    const int state = FlowState();
    if (state >= 0) stateSeen_ = true;
    if (!stateSeen_) return {};
    if (state < 0 || !flow->FSM->GetState(state))
        return std::string("the game flow is in no state (") + GameStateName(state) + ")";
    return {};
}

std::string GameMonkeyWorld::CheckGirl() {
    engine::SceneObject* girl = Girl();
    if (!girl || FlowState() != static_cast<int>(GameState::Gaming)) return {};
    const engine::Vector3 p = girl->GetTransform()->Position();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return "the girl is at " + Vec(p);
    if (!boundsKnown_) {
        bool any = false;
        for (engine::Collider* c : engine::SceneObject::FindObjectsOfType<engine::Collider>(false)) {
            if (c->isTrigger || dynamic_cast<engine::CharacterController*>(c) || IsUnder(c->Owner(), girl)) continue;
            const engine::Bounds b = c->WorldBounds();
            if (!any) bounds_ = b;
            else bounds_.Encapsulate(b);
            any = true;
        }
        if (!any) return {};
        boundsKnown_ = true;
    }
    const engine::Vector3 lo = bounds_.Min(), hi = bounds_.Max();
    if (p.y < lo.y - kFloorSlack)
        return "the girl is below the floor of " + RuntimeGlobalValue::CurrentLevelName + ": " + Vec(p) +
               ", floor at y " + std::to_string(lo.y);
    if (p.x < lo.x - kBoundsSlack || p.x > hi.x + kBoundsSlack || p.z < lo.z - kBoundsSlack ||
        p.z > hi.z + kBoundsSlack || p.y > hi.y + kBoundsSlack)
        return "the girl is outside " + RuntimeGlobalValue::CurrentLevelName + ": " + Vec(p) + ", bounds " + Vec(lo) +
               " to " + Vec(hi);
    return {};
}

std::string GameMonkeyWorld::CheckScreens() {
    UIManager* ui = UIManager::Existing();
    if (!ui) return {};
    // A shown screen may be covered (the options hide the pause menu under
    // them); a closed one must not be up.
    for (const auto& [name, shown] : screenShown_) {
        if (shown) continue;
        UIBase* screen = ui->GetUI(name);
        if (screen && screen->IsShowing()) return "screen " + name + " was closed and is showing";
    }
    return {};
}

std::string GameMonkeyWorld::CheckTime(double now) {
    const float scale = engine::Time::TimeScale();
    const bool inLevel = FlowState() == static_cast<int>(GameState::Gaming) && Girl();
    if (scale >= 1.f) {
        storyEndDeadline_ = -1;
        slowSince_ = -1;
        return {};
    }
    const bool excused = PauseMenuUp() || storiesRunning_ > 0 || !inLevel;
    if (excused) {
        storyEndDeadline_ = -1;
        slowSince_ = -1;
        return {};
    }
    if (storyEndDeadline_ >= 0 && now > storyEndDeadline_) {
        char buf[120];
        std::snprintf(buf, sizeof buf, "time scale is %.2f %.0f s after the last story ended", scale, kStoryEndGrace);
        return buf;
    }
    if (slowSince_ < 0) slowSince_ = now;
    if (now - slowSince_ > kSlowLimit) {
        char buf[120];
        std::snprintf(buf, sizeof buf, "time scale has been %.2f for %.0f s with no story and no pause menu", scale,
                      kSlowLimit);
        return buf;
    }
    return {};
}

namespace {

constexpr double kEntryWindow = 2.0;  // s after a level's entry for the leftovers to go

// Live objects (the loaded scenes and the kept ones, not the templates)
// by the name of their root and the child below it. Pooled objects (in or out of their pool) are
// left out: a pool keeps what it made and hands it out again.
// Only objects up to `maxId` (made before it) are counted; *maxIdOut gets
// the highest id seen.
std::map<std::string, size_t> ObjectsByRoot(int maxId, int* maxIdOut) {
    std::vector<engine::SceneObject*> all;
    engine::Engine::Get().CollectObjects(all, true);
    std::map<std::string, size_t> out;
    for (engine::SceneObject* o : all) {
        if (maxIdOut) *maxIdOut = std::max(*maxIdOut, o->GetInstanceID());
        if (o->GetInstanceID() > maxId) continue;
        const engine::Transform* t = o->GetTransform();
        bool pooled = false;
        for (const engine::Transform* up = t; up && !pooled; up = up->Parent())
            pooled = up->Owner()->GetComponent<AssetPoolingItem>() != nullptr;
        if (pooled) continue;
        // By root and the child below it ("UIRootAnchor/UI_Main"): a grown
        // group then names the screen or the part that grew.
        const engine::Transform* below = nullptr;
        while (t->Parent()) {
            below = t;
            t = t->Parent();
        }
        ++out[t->Owner()->Name() + (below ? "/" + below->Owner()->Name() : std::string())];
    }
    return out;
}

size_t Total(const std::map<std::string, size_t>& counts) {
    size_t n = 0;
    for (const auto& [name, c] : counts) n += c;
    return n;
}

}  // namespace

std::string GameMonkeyWorld::CheckCounts() {
    if (!entryPending_) return {};
    Baseline& b = baselines_[entryLevel_];
    const bool first = entryStart_ < 0;
    int maxId = 0;
    std::map<std::string, size_t> objects =
        ObjectsByRoot(first ? std::numeric_limits<int>::max() : entryMaxId_, first ? &maxId : nullptr);
    engine::RoutineScheduler& scheduler = engine::Engine::Get().Routines();
    if (first) entryRoutineId_ = scheduler.NextId() - 1;
    const size_t total = Total(objects), routines = scheduler.CountUpTo(entryRoutineId_);
    if (first) {
        entryStart_ = engine::Time::GameTime();
        entryMaxId_ = maxId;
        ++b.entries;
        char buf[200];
        std::snprintf(buf, sizeof buf, "monkey: %s entry %d: objects %zu, routines %zu", entryLevel_.c_str(),
                      b.entries, total, routines);
        engine::Log::Info(buf);
        if (b.entries <= 2) {
            for (const auto& [name, c] : objects) b.objects[name] = std::max(b.objects[name], c);
            b.routines = std::max(b.routines, routines);
            entryPending_ = false;
            return {};
        }
    }
    std::string grown;
    for (const auto& [name, c] : objects) {
        const size_t was = b.objects.count(name) ? b.objects.at(name) : 0;
        if (c > was) grown += (grown.empty() ? "" : ", ") + name + " " + std::to_string(was) + " -> " + std::to_string(c);
    }
    if (routines > b.routines) {
        std::string names;
        for (const std::string& n : scheduler.NamesUpTo(entryRoutineId_)) names += (names.empty() ? "" : ", ") + n;
        grown += (grown.empty() ? "" : ", ") + std::string("routines ") + std::to_string(b.routines) + " -> " +
                 std::to_string(routines) + " (" + names + ")";
    }
    if (grown.empty()) {
        entryPending_ = false;
        return {};
    }
    // What the last level left on its way out (effects on a timer, a
    // fading routine) may take a moment to go; what the new level makes in
    // that time (the girl, her camera, the main screen) is not counted.
    // The window is game time: what waits on it stands while the pause
    // menu is up.
    if (engine::Time::GameTime() - entryStart_ < kEntryWindow) return {};
    entryPending_ = false;
    return entryLevel_ + " entry " + std::to_string(b.entries) + " is above the level's baseline " +
           std::to_string(kEntryWindow).substr(0, 3) + " s after it began: " + grown;
}

std::string GameMonkeyWorld::Check() {
    const double now = static_cast<double>(engine::Engine::Get().TimeData().frameCount) * kFrame;
    ++checks_;
    for (std::string broken : {CheckFlow(), CheckCounts(), CheckGirl(), CheckScreens(), CheckTime(now)})
        if (!broken.empty()) return broken;
    return {};
}

std::string GameMonkeyWorld::Describe() {
    std::string level = CurrentLevel();
    return std::string("state ") + GameStateName(FlowState()) + (level.empty() ? "" : ", level " + level);
}

std::unique_ptr<engine::MonkeyWorld> MakeGameMonkeyWorld(const engine::AppOptions& options) {
    auto level = options.extra.find("--level");
    return std::make_unique<GameMonkeyWorld>(level != options.extra.end() ? level->second : std::string());
}

}  // namespace orvane::indiegame::walk
