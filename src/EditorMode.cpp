/*
 * Wires the level editor and the play-test run into the game. StartEditor builds the editor object
 * with its process launcher, opens the level, then adds gizmos and a panel that point back at the
 * editor. A play-test runs this same program again with --play; the launcher polls that child in
 * Update and tells the editor when it has ended. In the child, StartPlayMode leaves a driver that
 * waits for the start menu, enters the level and asks the engine to quit once the level is left.
 */
#include "EditorMode.h"

#include "editor/DownloadHelper.h"
#include "editor/EditorGizmos.h"
#include "editor/EditorPanel.h"
#include "editor/LevelEditor.h"
#include "editor/LevelFile.h"
#include "game/flow/GameFlow.h"
#include "game/FlowPort.h"
#include "game/GameParam.h"
#include "game/RuntimeGlobalValue.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/AppPaths.h"

#include <filesystem>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace game_main {

namespace {

using pellum::levelmaker::LevelEditor;

// Play-test in a child game process; polled by the editor's frame.
class ChildPlayTest : public engine::Component, public pellum::levelmaker::PlayTestPort {
public:
    engine::Ref<LevelEditor> editor;
    std::string contentDir;

    bool StartPlayTest(const std::string& level) override {
        // One child at a time: a new request is refused until Update has collected the last one.
        if (child_ > 0) return false;
        char exe[4096];
        // readlink adds no terminator, so one of the 4096 bytes is held back; exe[n] = 0 below
        // lands on index 4095 at the furthest.
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0) {
            engine::Log::Error("Play-test: cannot find the game program");
            return false;
        }
        exe[n] = 0;
        const std::string data = (std::filesystem::temp_directory_path() / "quiet-rooms-playtest").string();
        std::vector<std::string> args = {exe, "--play", level, "--data-dir", data};
        if (!contentDir.empty()) args.insert(args.end(), {"--content", contentDir});
        std::vector<char*> argv;
        // argv points into the strings of args, so args must be complete before this loop and must
        // outlive the spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        // posix_spawn returns an error number, not -1, and takes exe as a path without searching
        // PATH.
        if (posix_spawn(&pid, exe, nullptr, nullptr, argv.data(), environ) != 0) {
            engine::Log::Error("Play-test: the game did not start");
            return false;
        }
        child_ = pid;
        engine::Log::Info("Play-test: started " + level);
        return true;
    }

    void Update() override {
        if (child_ <= 0) return;
        int status = 0;
        // WNOHANG makes waitpid return 0 at once while the child runs, so the editor's frame is
        // not held up.
        if (waitpid(child_, &status, WNOHANG) != child_) return;
        child_ = 0;
        engine::Log::Info("Play-test: ended");
        if (editor) editor->ReturnFromPlayTest();
    }

private:
    pid_t child_ = 0;
};

// In a `--play` run: starts the level once the start menu is up, and ends
// the run when the level is left.
class PlayModeDriver : public engine::Component {
public:
    std::string level;

    void Update() override {
        orvane::indiegame::GameFlow* flow = orvane::indiegame::GameFlow::Instance.Get();
        if (!flow || !flow->FSM) return;
        const int state = flow->FSM->CurrentStateId();
        const int start = static_cast<int>(orvane::indiegame::GameState::Start);
        const int gaming = static_cast<int>(orvane::indiegame::GameState::Gaming);
        if (!requested_ && state == start) {
            requested_ = true;
            engine::Log::Info("Play-test: entering " + level);
            orvane::indiegame::FlowPort::StartLevel(level);
            return;
        }
        // Between the request and Gaming the state also differs from Gaming; without entered_ the
        // run would quit during that wait.
        if (requested_ && state == gaming) entered_ = true;
        const std::string& current = orvane::indiegame::RuntimeGlobalValue::CurrentLevelName;
        // An empty current name does not count as leaving. With level "Level-1-1", a current name
        // of "Level-1-2" ends the run even while the state is Gaming.
        if (entered_ && (state != gaming || (!current.empty() && current != level))) {
            engine::Log::Info("Play-test: left " + level);
            engine::Engine::Get().RequestQuit();
        }
    }

private:
    bool requested_ = false, entered_ = false;
};

}  // namespace

bool StartEditor(const std::string& level, const std::string& contentDir) {
    // Tested before anything is created, so a refused name leaves no objects behind.
    if (level.empty() || !pellum::levelmaker::IsPlainAssetName(level)) {
        engine::Log::Error("--edit: \"" + level + "\" is not a level name");
        return false;
    }
    engine::SceneObject* root = engine::SceneObject::Create("LevelEditor");
    auto* editor = root->AddComponent<LevelEditor>();
    auto* play = root->AddComponent<ChildPlayTest>();
    play->editor = editor;
    play->contentDir = contentDir;
    editor->playTest = play;
    editor->Open(level, pellum::levelmaker::LevelFile::PathOf(level));
    // editor->camera is dereferenced here, so it has to be set by the time Open returns.
    editor->camera->Owner()->AddComponent<pellum::levelmaker::EditorGizmos>()->editor = editor;
    engine::SceneObject* ui = engine::SceneObject::Create("EditorPanel");
    ui->DontDestroyOnLoad();
    auto* panel = ui->AddComponent<pellum::levelmaker::EditorPanel>();
    panel->editor = editor;
    panel->Build();
    return true;
}

void StartPlayMode(const std::string& level) {
    engine::SceneObject* host = engine::SceneObject::Create("PlayTestDriver");
    host->DontDestroyOnLoad();
    host->AddComponent<PlayModeDriver>()->level = level;
}

}  // namespace game_main
