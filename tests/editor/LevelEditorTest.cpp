// The level editor driven headless: a scene and an item list on disk, a
// null renderer for the camera's projection, and the pointer fed through
// the engine's input like a mouse. Select by clicking, drag on the floor,
// turn, raise, add, duplicate, delete, edit fields, undo and redo, save
// atomically with a backup, and read the saved file back.
#include "EditorHarness.h"

#include "editor/EditorPanel.h"
#include "editor/LevelEditor.h"
#include "editor/LevelFile.h"
#include "game/IDataCell.h"
#include "game/IIParam_Collider.h"
#include "game/IIParam_Move.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/WidgetSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace editor_test;
using engine::Vector2;
using engine::Vector3;
namespace fs = std::filesystem;

// An enemy with a box collider and a two-point loop, then a star turned 90 degrees. The text is
// also compared byte for byte with the backup and with the untouched file, so even a change of
// spacing matters to those checks.
const char* kList =
    R"([{"type":"Enemy","position":{"x":0,"y":0,"z":0},"scale":{"x":1,"y":1,"z":1},"parameters":[)"
    R"({"paramType":"IIParam_Collider","colliderType":"Box","center":{"x":0,"y":1,"z":0},"size":{"x":1,"y":2,"z":1}},)"
    R"({"paramType":"IIParam_Move","moveMode":"Loop","costTime":4,"points":[{"x":0,"y":0,"z":0},{"x":3,"y":0,"z":0}]}]},)"
    R"({"type":"Star","position":{"x":-4,"y":0,"z":2},"rotation":{"x":0,"y":90,"z":0},"scale":{"x":1,"y":1,"z":1},)"
    R"("simpleData2":"1.5","parameters":[]}])";

// Binary mode keeps line endings as they are on disk, which the exact comparisons need. A file
// that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test starts with the two items of kList already open in an editor, a fixed camera and a
// folder of its own on disk. Pointer and key helpers queue engine events and run frames, so the
// editor is driven along the same path as real input.
class LevelEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterItemTypes();
        RegisterEditorTypes();
        for (auto& m : kModels) h.AddTemplate(m[0], m[1]);
        h.AddScene("Level-T", R"({"name":"Level-T","roots":[{"name":"Floor"}]})");
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("qr-level-editor-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = dir / "Level-T.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Open reads it.
        std::ofstream(file) << kList;
        // The same size is given to Input below. ScreenOf projects with the camera and Touch feeds
        // the result back as a pointer position, so the two sizes must agree.
        render = engine::RenderSystem::CreateNull(1280, 720);
        h.engine.AddSystem(render.get());
        h.engine.AddSystem(&input);
        h.engine.AddSystem(&widgets);
        engine::Input::SetScreenSize({1280, 720});
        auto* root = engine::SceneObject::Create("LevelEditor");
        editor = root->AddComponent<LevelEditor>();
        editor->Open("Level-T", file.string());
        // Opening takes a number of frames. The limit of 30 turns a load that never finishes into
        // a failed assertion instead of an endless loop.
        for (int i = 0; i < 30 && !editor->Ready(); ++i) h.RunFrames(1);
        ASSERT_TRUE(editor->Ready());
        // A fixed view makes the projected points repeatable. The frame run afterwards lets the
        // editor take up these values before a test asks for screen positions.
        editor->focus = {0, 0, 0};
        editor->yaw = 0;
        editor->pitch = 60;
        editor->distance = 14;
        h.RunFrames(1);
    }
    // The engine was given plain pointers to these members. They are declared after the harness
    // and so destroyed before it, which is why they must be taken out first, in the reverse order
    // of adding.
    void TearDown() override {
        h.engine.RemoveSystem(&widgets);
        h.engine.RemoveSystem(&input);
        h.engine.RemoveSystem(render.get());
        fs::remove_all(dir);
    }
    // Looks the item up on every call, so a check after undo or delete sees the list's current
    // entry. An index past the end throws instead of reading outside the list.
    LevelItem* Item(int i) { return editor->maker->_scenceInteractList.at(i).Get(); }
    Vector2 ScreenOf(Vector3 world) {
        const Vector3 s = editor->camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Sends one event and runs one frame, so press, moves and release arrive separately. A phase
    // other than "down" or "up" counts as a move, and the id stays 0 so that a gesture belongs to
    // one finger.
    void Touch(const char* phase, Vector2 at) {
        engine::InputEvent e;
        e.kind = std::string(phase) == "down" ? engine::InputEvent::Kind::TouchDown
                 : std::string(phase) == "up" ? engine::InputEvent::Kind::TouchUp
                                              : engine::InputEvent::Kind::TouchMove;
        e.id = 0;
        e.position = at;
        engine::Input::Push(e);
        h.RunFrames(1);
    }
    void Drag(Vector2 from, Vector2 to) {
        Touch("down", from);
        // Five even steps, the last one exactly on the target: a drag of 100 pixels moves to 20,
        // 40, 60, 80 and 100 before the release.
        for (int i = 1; i <= 5; ++i) Touch("move", from + (to - from) * (i / 5.f));
        Touch("up", to);
    }
    // Only queues the event; the caller has to run a frame for it to take effect.
    void Key(const std::string& name, bool down) {
        engine::InputEvent e;
        e.kind = down ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp;
        e.name = name;
        engine::Input::Push(e);
    }
    // A key chord, pressed and released over two frames.
    void Chord(std::vector<std::string> keys) {
        // The keys go down in the order given and within one frame, so modifiers are listed before
        // the key they modify.
        for (auto& k : keys) Key(k, true);
        h.RunFrames(1);
        // Without the release a modifier would still be held when the next chord begins.
        for (auto& k : keys) Key(k, false);
        h.RunFrames(1);
    }
    std::vector<std::shared_ptr<InteractItem>> Saved() {
        std::vector<std::shared_ptr<InteractItem>> list;
        // Reads the disk, not the editor's state. EXPECT is used because gtest's ASSERT macros
        // cannot be used in a function that returns a value.
        EXPECT_TRUE(LevelFile::Load(file.string(), list));
        return list;
    }

    testing_support::EngineHarness h;
    std::unique_ptr<engine::RenderSystem> render;
    engine::InputSystem input;
    engine::WidgetSystem widgets;
    LevelEditor* editor = nullptr;
    fs::path dir, file;
};

TEST_F(LevelEditorTest, ClickSelectsDragMovesUndoRestoresAndSaveReloads) {
    ASSERT_EQ(editor->maker->_scenceInteractList.size(), 2u);
    // Click the enemy (its body stands 0..2 above the origin).
    Touch("down", ScreenOf({0, 1, 0}));
    // Press and release at the same spot make a click, which selects without moving the item.
    Touch("up", ScreenOf({0, 1, 0}));
    ASSERT_EQ(editor->Selected(), Item(0));
    // Drag it along the floor by its front (clear of its patrol point at its
    // feet, which would be dragged instead): 3 units along +x, height kept.
    Drag(ScreenOf({0, 0, -0.45f}), ScreenOf({3, 0, -0.45f}));
    Vector3 moved = Item(0)->GetTransform()->Position();
    // x and z pass through the projection and back, so they get a tolerance of 0.05. The height
    // takes no part in a floor drag and is held to 1e-4.
    EXPECT_NEAR(moved.x, 3, 0.05);
    EXPECT_NEAR(moved.y, 0, 1e-4);
    EXPECT_NEAR(moved.z, 0, 0.05);
    EXPECT_TRUE(editor->Dirty());

    // Undo (Ctrl+Z) puts it back; redo (Ctrl+Shift+Z) moves it again.
    Chord({"Left Ctrl", "Z"});
    EXPECT_NEAR(Item(0)->GetTransform()->Position().x, 0, 1e-4);
    EXPECT_EQ(editor->Selected(), Item(0)) << "the selection survives undo";
    Chord({"Left Ctrl", "Left Shift", "Z"});
    EXPECT_NEAR(Item(0)->GetTransform()->Position().x, 3, 0.05);

    // Ctrl+S saves; the previous file stays as the backup.
    Chord({"Left Ctrl", "S"});
    EXPECT_FALSE(editor->Dirty());
    // The backup must hold the opened text unchanged, not a rewritten form of it.
    EXPECT_EQ(ReadFile(dir / "Level-T.json.bak"), kList);
    auto saved = Saved();
    ASSERT_EQ(saved.size(), 2u);
    // The moved item carries its new place, while the star, which was never touched, must come
    // through with its rotation and text intact.
    EXPECT_NEAR(saved[0]->position.x, 3, 0.05);
    EXPECT_EQ(saved[1]->rotation, (Vector3{0, 90, 0}));
    EXPECT_EQ(saved[1]->simpleData2, "1.5");
    // The canonical writer's form, as leveltool fmt prints it.
    EXPECT_EQ(ReadFile(file), IDataCell::SerializeList(saved) + "\n");
    // No temporary file may remain beside the level once the save has succeeded.
    EXPECT_FALSE(fs::exists(dir / "Level-T.json.tmp"));

    // Reading the file into a fresh editor gives the moved enemy.
    auto* again = engine::SceneObject::Create("LevelEditor2")->AddComponent<LevelEditor>();
    again->Open("Level-T", file.string());
    for (int i = 0; i < 30 && !again->Ready(); ++i) h.RunFrames(1);
    ASSERT_TRUE(again->Ready());
    EXPECT_NEAR(again->maker->_scenceInteractList[0]->GetTransform()->Position().x, 3, 0.05);
}

TEST_F(LevelEditorTest, ClickOnEmptyFloorClearsTheSelection) {
    // Selecting the star first gives the click something to clear. The point clicked is well away
    // from both the enemy at the origin and the star at (-4, 0, 2).
    editor->Select(Item(1));
    Touch("down", ScreenOf({8, 0, -3}));
    Touch("up", ScreenOf({8, 0, -3}));
    EXPECT_EQ(editor->Selected(), nullptr);
}

TEST_F(LevelEditorTest, TurnRaiseAddDuplicateDeleteAreEachOneUndoStep) {
    editor->Select(Item(0));
    Chord({"E"});
    Chord({"E"});
    // Each E turns by 15 degrees, so two give 30, and one Q takes it back to 15.
    EXPECT_NEAR(Item(0)->InnerData()->rotation.y, 30, 1e-3);
    Chord({"Q"});
    EXPECT_NEAR(Item(0)->InnerData()->rotation.y, 15, 1e-3);
    Chord({"R"});
    // One press of R raises by a quarter unit.
    EXPECT_NEAR(Item(0)->GetTransform()->Position().y, 0.25f, 1e-4);
    Chord({"Left Ctrl", "D"});
    ASSERT_EQ(editor->maker->_scenceInteractList.size(), 3u);
    // The copy goes to the end of the list, one unit along x from its source, and becomes the
    // selection. The Delete below therefore removes the copy and not the original.
    EXPECT_EQ(editor->Selected(), Item(2));
    EXPECT_NEAR(Item(2)->GetTransform()->Position().x, 1, 1e-4);
    EXPECT_EQ(Item(2)->_data->type, InteractItemType::Enemy);
    Chord({"Delete"});
    EXPECT_EQ(editor->maker->_scenceInteractList.size(), 2u);
    // Star2 has no model in kModels; the item must be added all the same.
    LevelItem* star = editor->Add(InteractItemType::Star2);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(editor->maker->_scenceInteractList.size(), 3u);
    EXPECT_EQ(star->_data->type, InteractItemType::Star2);
    // Back through every step: add, delete, duplicate, raise, turn, turn, turn.
    for (int i = 0; i < 7; ++i) editor->Undo();
    // Seven undos use up the history, so Select at the top of the test recorded no step of its
    // own.
    EXPECT_FALSE(editor->CanUndo());
    EXPECT_EQ(editor->maker->_scenceInteractList.size(), 2u);
    EXPECT_NEAR(Item(0)->InnerData()->rotation.y, 0, 1e-3);
    EXPECT_NEAR(Item(0)->GetTransform()->Position().y, 0, 1e-4);
    // Being back at the opened state counts as unchanged, even though edits were made on the way.
    EXPECT_FALSE(editor->Dirty());
}

TEST_F(LevelEditorTest, PatrolPointsAreDraggedOnTheFloor) {
    editor->Select(Item(0));
    ASSERT_EQ(Item(0)->LocalPoints().size(), 2u);
    // The enemy stands unturned at the origin, so the point has the same coordinates in the record
    // and in the world.
    const Vector3 p1 = Item(0)->LocalPoints()[1];  // (3, 0, 0)
    EXPECT_EQ(editor->PickPoint(ScreenOf(p1)), 1);
    Drag(ScreenOf(p1), ScreenOf({3, 0, 2}));
    EXPECT_EQ(editor->SelectedPoint(), 1);
    EXPECT_EQ(editor->Selected(), Item(0)) << "dragging a point keeps the item selected";
    auto* move = Item(0)->_param_Move.get();
    EXPECT_NEAR(move->points[1].x, 3, 0.05);
    EXPECT_NEAR(move->points[1].z, 2, 0.05);
    EXPECT_NEAR(Item(0)->GetTransform()->Position().x, 0, 1e-4) << "the item stays";
    editor->AddPoint();
    EXPECT_EQ(move->points.size(), 3u);
    editor->RemovePoint();
    EXPECT_EQ(move->points.size(), 2u);
    // Three steps to take back: the removed point, the added point and the drag.
    editor->Undo();
    editor->Undo();
    editor->Undo();
    // Fetched again through the item and not through `move`, so the check looks at the parameter
    // the item holds after the undos.
    EXPECT_NEAR(Item(0)->_param_Move->points[1].z, 0, 1e-4);
}

TEST_F(LevelEditorTest, FieldsTakeReadableTextOnly) {
    editor->Select(Item(0));
    EXPECT_EQ(editor->FieldText("type"), "Enemy");
    EXPECT_EQ(editor->FieldText("collider"), "Box");
    EXPECT_EQ(editor->FieldText("size"), "1,2,1");
    EXPECT_EQ(editor->FieldText("move"), "Loop");
    EXPECT_EQ(editor->FieldText("points"), "0,0,0; 3,0,0");
    struct Case {
        const char* field;
        const char* text;
        bool ok;
        const char* shown;
    };
    // The rows run in order on one item and build on each other. A rejected text must leave the
    // last accepted value showing: "2,3" has one number too few, so size still reads "2,3,4".
    // Accepted text is shown in its normal form, without the spaces after commas in vectors and
    // with "pingpong" as "Pingpong". The collider is set to None last because the rows before it
    // still need one.
    const Case cases[] = {
        {"size", "2, 3, 4", true, "2,3,4"},
        {"size", "2,3", false, "2,3,4"},
        {"center", "a,b,c", false, "0,1,0"},
        {"move", "pingpong", true, "Pingpong"},
        {"move", "sideways", false, "Pingpong"},
        {"costTime", "6.5", true, "6.5"},
        {"points", "0,0,0; 1,0,1; 2,0,0", true, "0,0,0; 1,0,1; 2,0,0"},
        {"points", "0,0,0; 1,0", false, "0,0,0; 1,0,1; 2,0,0"},
        {"simpleData", "hello, world", true, "hello, world"},
        {"isTrigger", "false", true, "false"},
        {"collider", "sphere", true, "Sphere"},
        {"radius", "0.75", true, "0.75"},
        {"camera", "{not json", false, ""},
        {"collider", "None", true, "None"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(editor->SetField(k.field, k.text), k.ok) << k.field << " = " << k.text;
        EXPECT_EQ(editor->FieldText(k.field), k.shown) << k.field << " = " << k.text;
    }
    auto rec = Item(0)->InnerData();
    EXPECT_EQ(rec->simpleData, "hello, world");
    EXPECT_EQ(rec->GetParam<IIParam_Collider>(), nullptr) << "collider None leaves the record";
    ASSERT_NE(rec->GetParam<IIParam_Move>(), nullptr);
    // The three points come from the accepted row; the malformed one after it must not have
    // replaced them.
    EXPECT_EQ(rec->GetParam<IIParam_Move>()->points.size(), 3u);
}

TEST_F(LevelEditorTest, ThePanelListsEveryTypeAndAppliesTypedFields) {
    auto* ui = engine::SceneObject::Create("EditorPanel");
    auto* panel = ui->AddComponent<EditorPanel>();
    panel->editor = editor;
    panel->Build();
    // Lets the new panel go through its first frames before a tap is aimed at one of its buttons
    // by path.
    h.RunFrames(2);
    // Replayed taps reach the panel's buttons.
    engine::InputEvent tap;
    tap.kind = engine::InputEvent::Kind::Tap;
    tap.name = "AddPanel/Add_MusicBody_YuanHao";
    engine::Input::Push(tap);
    h.RunFrames(2);
    ASSERT_NE(editor->Selected(), nullptr);
    EXPECT_EQ(editor->Selected()->_data->type, InteractItemType::MusicBody_YuanHao);
    EXPECT_FALSE(h.log.Contains("no active screen"));
    engine::InputField* name = panel->Field("displayName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, "");
    name->Focus();
    h.RunFrames(1);  // taken up: the panel empties it
    // One key per frame pair, so each letter arrives as its own press. R is among them on purpose,
    // since outside a field it would raise the item.
    for (const char* k : {"H", "O", "R", "N"}) {  // SDL key names
        Key(k, true);
        h.RunFrames(1);
        Key(k, false);
        h.RunFrames(1);
    }
    // Shortcuts wait while a field has the keyboard: "r" typed, not raised.
    Chord({"Return"});
    // Return applies the typed text. The key names are capitals, but with no Shift held the
    // letters come out small.
    EXPECT_EQ(editor->Selected()->_data->displayName, "horn");
    EXPECT_NEAR(editor->Selected()->GetTransform()->Position().y, 0, 1e-4);
    int buttons = 0;
    // Looks for one button per member of the enum, so a type left out of the panel lowers the
    // count.
    for (const auto& [name, type] : EnumInfo<InteractItemType>::kMembers)
        buttons += engine::SceneObject::Find("Add_" + std::string(name)) != nullptr;
    // The number has to be changed together with the enum's members.
    EXPECT_EQ(buttons, 31);
}

TEST_F(LevelEditorTest, PlayTestSavesFirstAndAsksThePort) {
    // Stands in for the game: it notes which level was asked for and reports success.
    struct Port : PlayTestPort {
        std::vector<std::string> asked;
        bool StartPlayTest(const std::string& level) override {
            asked.push_back(level);
            return true;
        }
    } port;
    // The editor is given the address of a local object, so the pointer is cleared at the end of
    // the test, before the port goes out of scope.
    editor->playTest = &port;
    editor->Select(Item(1));
    editor->Raise(0.5f);
    ASSERT_TRUE(editor->Dirty());
    Chord({"F5"});
    EXPECT_EQ(port.asked, (std::vector<std::string>{"Level-T"}));
    EXPECT_FALSE(editor->Dirty());
    // Read from disk, which shows that the save ran along with the request and not just that the
    // flag was cleared.
    EXPECT_NEAR(Saved()[1]->position.y, 0.5f, 1e-4);
    // Back from the play-test the saved list is laid out again.
    editor->ReturnFromPlayTest();
    // The level is loaded again over several frames, so the items must not be looked up before the
    // editor is ready.
    for (int i = 0; i < 30 && !editor->Ready(); ++i) h.RunFrames(1);
    ASSERT_TRUE(editor->Ready());
    EXPECT_NEAR(Item(1)->GetTransform()->Position().y, 0.5f, 1e-4);
    EXPECT_EQ(editor->Selected(), Item(1));
    editor->playTest = nullptr;
}

TEST_F(LevelEditorTest, ASaveThatCannotWriteKeepsThePreviousFile) {
    editor->Select(Item(0));
    editor->Raise(1);
    // The folder does not exist, so nothing can be written at this path.
    editor->filePath = (dir / "missing-folder" / "Level-T.json").string();
    EXPECT_FALSE(editor->Save());
    // The edit must stay marked as unsaved, since it is on no disk yet.
    EXPECT_TRUE(editor->Dirty());
    EXPECT_TRUE(h.log.Contains("cannot write"));
    EXPECT_EQ(ReadFile(file), kList);
}

}  // namespace
