/*
 * Checks the speech bubbles: each ShowText call adds a label that grows while it moves to an
 * offset from its target and vanishes after a time that depends on the given duration. The offset
 * is a function of the world position alone and is tested by itself. Lifetimes are read through
 * chatCache, where an expired bubble leaves an empty entry until the screen is hidden.
 */
#include "UiTestKit.h"

#include "ui/UI_ChatBubbles.h"

using namespace orvane::indiegame;

namespace {

class ChatBubbles : public ui_test::UiTest {
protected:
    ChatBubbles() {
        // The template label is inactive, so it does not show up as an empty bubble itself.
        AddScreen("UI_ChatBubbles", "UI_ChatBubbles", R"("chatTemplate":{"ref":"Bubble"})",
                  R"({"name":"Bubble","active":false,"components":[{"type":"engine.Label","text":""}]})");
    }
    engine::Transform* Target(engine::Vector3 world) {
        engine::SceneObject* o = engine::SceneObject::Create("Speaker");
        o->GetTransform()->SetPosition(world);
        return o->GetTransform();
    }
};

TEST_F(ChatBubbles, ABubbleOpensAwayFromTheScreenEdge) {
    // The vertical offset points against the sign of the height. The horizontal one turns
    // somewhere right of the centre: x = 0 still gives 125, x = 3 gives -125.
    const std::pair<engine::Vector3, engine::Vector3> cases[] = {
        {{-1, -1, 0}, {125, 50, 0}}, {{0, 2, 0}, {125, -50, 0}}, {{3, 2, 0}, {-125, -50, 0}}, {{3, -2, 0}, {-125, 50, 0}},
    };
    for (auto [world, offset] : cases) {
        engine::Vector3 got = UI_ChatBubbles::BubbleOffset(world);
        EXPECT_EQ(got.x, offset.x);
        EXPECT_EQ(got.y, offset.y);
    }
}

TEST_F(ChatBubbles, EachTextAddsABubbleThatGrowsMovesAndGoes) {
    // Left and low like the first case above, so the bubble should end at +125, +50.
    engine::Transform* target = Target({-2, -1, 0});
    UI_ChatBubbles::ShowText("Hello", target, 2.f);
    UI_ChatBubbles::ShowText("Again", target, 4.f);
    auto* screen = Manager()->GetUI<UI_ChatBubbles>();
    ASSERT_EQ(screen->chatCache.size(), 2u);
    engine::Label* first = screen->chatCache[0].Get();
    EXPECT_EQ(first->Text(), "Hello");
    EXPECT_EQ(first->GetTransform()->LocalScale().x, 0.f);

    Seconds(0.6f);  // 2 x 0.25 s of growing
    engine::Vector3 p = first->GetTransform()->LocalPosition(), start = target->LocalPosition();
    EXPECT_NEAR(p.x - start.x, 125.f, 1e-2f);
    EXPECT_NEAR(p.y - start.y, 50.f, 1e-2f);
    EXPECT_NEAR(first->GetTransform()->LocalScale().x, 1.f, 1e-3f);

    Seconds(2.0f);  // 2.6 s: past 1.25 x 2
    EXPECT_FALSE(screen->chatCache[0]) << "the first bubble is gone";
    // The second bubble was given 4 s, so it lasts 1.25 x 4 = 5 s.
    EXPECT_TRUE(screen->chatCache[1]);
    Manager()->CloseUI("UI_ChatBubbles", false);
    Frames();
    EXPECT_TRUE(screen->chatCache.empty()) << "hiding removes the rest";
}

}  // namespace
