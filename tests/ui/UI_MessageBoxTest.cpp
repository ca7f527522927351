/*
 * Exercises the message box through its static Show call: a set of button flags goes in, and
 * labels with names and captions, a callback or a timed hide come out. The fixture builds a box
 * with three generic buttons and the backdrop it lies on. Showing gives the buttons the names of
 * their flags, so tests tap paths such as UI_MessageBox/No. Calls to Show are followed by frames
 * or seconds before the result is read.
 */
#include "UiTestKit.h"

#include "ui/UI_MessageBox.h"

#include "framework/Helper.h"

#include "engine/core/TypeRegistry.h"
#include "engine/widgets/Label.h"

using namespace orvane::indiegame;
using MB = UI_MessageBox::MessageButton;
using Strings = std::vector<std::string>;

namespace {

// Counts the hover notices a button label receives.
struct HoverProbe : engine::Component {
    // One entry per notice in order of arrival, true for hover on and false for hover off.
    std::vector<bool> hovers;
    HoverProbe() {
        // any_cast throws unless the notice carries exactly a bool.
        OnNotice("OnHover", [this](const std::any& a) { hovers.push_back(std::any_cast<bool>(a)); });
    }
};

class MessageBox : public ui_test::UiTest {
protected:
    MessageBox() {
        engine::TypeRegistry::Instance().Register<HoverProbe>("test.HoverProbe");
        // The box is declared with useBlackBottom, so the backdrop needs a template of its own.
        // Its Back object carries the button that the backdrop test reaches as UI_MessageBox/Back.
        h.AddTemplate("UI/UI_BlackBottom", R"({"name":"UI_BlackBottom","components":[{"type":"engine.Panel"},
            {"type":"orvane.indiegame.UI_BlackBottom","backSprite":{"ref":"Back"}}],
            "children":[{"name":"Back","components":[{"type":"engine.Sprite"},{"type":"engine.Button"}]}]})");
        std::string kids = R"({"name":"Message","components":[{"type":"engine.Label","text":""}]},
            {"name":"Buttons","components":[{"type":"engine.Grid","cellWidth":220}],"children":[)";
        std::string refs;
        // Builds the button objects and the references to them side by side, so both lists keep
        // the same order. For i = 1 the children gain an object named Button1 and the references
        // gain Buttons/Button1, each with a leading comma that i = 0 leaves out.
        for (int i = 0; i < 3; ++i) {
            std::string n = "Button" + std::to_string(i);
            kids += std::string(i ? "," : "") + R"({"name":")" + n +
                    R"(","components":[{"type":"engine.Label","text":"Button","width":200,"height":60},{"type":"engine.Button"}]})";
            refs += std::string(i ? "," : "") + R"({"ref":"Buttons/)" + n + "\"}";
        }
        // Closes the children array and then the Buttons object opened above the loop.
        kids += "]}";
        AddScreen("UI_MessageBox", "UI_MessageBox",
                  R"("useBlackBottom":true,"_buttons":[)" + refs +
                      R"(],"messageLabel":{"ref":"Message"},"buttonGrid":{"ref":"Buttons"})",
                  kids);
    }
    // Looks the box up afresh on each call. Visible uses the result unchecked, so the box must be
    // loaded by then.
    UI_MessageBox* Box() { return Manager()->GetUI<UI_MessageBox>(); }
    // Names and captions of the visible buttons, in template order.
    Strings Visible() {
        Strings out;
        for (auto& l : Box()->_buttons)
            if (l->Owner()->ActiveSelf()) out.push_back(l->Owner()->Name() + "=" + l->Text());
        return out;
    }
};

TEST_F(MessageBox, SetFlagsTakeTheLabelsInFixedOrderWithLocalisedCaptions) {
    // No is passed first, yet Yes must come out first: the order belongs to the box, not to the
    // caller.
    UI_MessageBox::Show("Leave?", MB::No | MB::Yes);
    Frames();
    EXPECT_EQ(Box()->messageLabel->Text(), "Leave?");
    const std::string yes = UI_Localization::GetLocalText("#Yes"), no = UI_Localization::GetLocalText("#No");
    // A missing key is shown as itself, so without this check the comparison below could pass on
    // raw keys.
    EXPECT_NE(yes, "#Yes") << "the captions are in the start-up language file";
    EXPECT_EQ(Visible(), (Strings{"Yes=" + yes, "No=" + no}));

    // Three flags use up all three labels, two of which were named Yes and No a moment ago.
    UI_MessageBox::Show("Done.", MB::OK | MB::Cancel | MB::IKnow);
    Frames();
    EXPECT_EQ(Visible(), (Strings{"OK=" + UI_MessageBox::Caption(MB::OK), "IKnow=" + UI_MessageBox::Caption(MB::IKnow),
                                  "Cancel=" + UI_MessageBox::Caption(MB::Cancel)}))
        << "whatever the labels were called before";
}

TEST_F(MessageBox, CaptionsComeFromTheFlagDescriptions) {
    const std::pair<MB, const char*> cases[] = {
        {MB::OK, "#OK"}, {MB::Cancel, "#Cancel"}, {MB::IKnow, "#Iknow"}, {MB::Yes, "#Yes"}, {MB::No, "#No"},
    };
    for (auto [flag, key] : cases) {
        EXPECT_EQ(pellum::common::Helper::GetDescription(flag), key);
        EXPECT_EQ(UI_MessageBox::Caption(flag), UI_Localization::GetLocalText(key));
    }
    EXPECT_EQ(pellum::common::Helper::GetDescription(MB::None), "无") << "not a key";
}

TEST_F(MessageBox, AButtonCallsBackWithItsFlagAndLeavesClosingToTheCaller) {
    std::vector<MB> got;
    UI_MessageBox::Show("Sure?", MB::Yes | MB::No, [&](MB b) { got.push_back(b); });
    Frames();
    Tap("UI_MessageBox/No");
    Frames();
    EXPECT_EQ(got, (std::vector<MB>{MB::No}));
    // With a callback the box only reports the button; it stays up until somebody closes it.
    EXPECT_TRUE(Manager()->IsShowing("UI_MessageBox"));

    UI_MessageBox::Show("Fine.", MB::OK);  // no callback: the box closes itself
    Frames();
    Tap("UI_MessageBox/OK");
    Frames();
    EXPECT_FALSE(Manager()->IsShowing("UI_MessageBox"));
}

TEST_F(MessageBox, WithoutButtonsItHidesItselfAfterThreeSeconds) {
    UI_MessageBox::Show("Saved.", MB::None);
    // 2.9 s and then 3.1 s bracket the three-second limit.
    Seconds(2.9f);
    EXPECT_TRUE(Manager()->IsShowing("UI_MessageBox"));
    Seconds(0.2f);
    EXPECT_FALSE(Manager()->IsShowing("UI_MessageBox"));
}

TEST_F(MessageBox, ATapOnTheBackdropFlashesTheFirstButtonThreeTimes) {
    UI_MessageBox::Show("Sure?", MB::Yes | MB::No);
    Frames();
    // Attached after the box is up, so only notices sent from here on are counted. The front label
    // is the first button, Yes in this case.
    auto* probe = Box()->_buttons.front()->Owner()->AddComponent<HoverProbe>();
    Tap("UI_MessageBox/Back");
    Seconds(0.65f);
    // Three flashes make six notices, on and off in turn, all within 0.65 s. The box must survive
    // the tap.
    EXPECT_EQ(probe->hovers, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_TRUE(Manager()->IsShowing("UI_MessageBox"));
}

TEST_F(MessageBox, ShownWithoutItsInfoItLogsAndHides) {
    // An int is not the info the box expects, so its show step has to give up.
    Manager()->ShowUI("UI_MessageBox", std::any(42));
    EXPECT_TRUE(h.log.Contains("error: MessageBoxInfo Is Null!"));
    EXPECT_FALSE(Manager()->IsShowing("UI_MessageBox"));
    // The screen is shown and then closed within the ShowUI call; no frame runs in between.
    EXPECT_EQ(trace, (Strings{"screen.show UI_MessageBox", "screen.close UI_MessageBox"}));
}

}  // namespace
