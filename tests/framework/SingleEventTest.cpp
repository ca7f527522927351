/*
 * Tests the event channel that maps an id to an ordered list of handlers, the process-wide string
 * channel built on it, and the message type whose text passes through a localisation table.
 * Receivers record their calls, so a test subscribes, notifies and then compares the records. Much
 * of the care goes into lists that change while a notification is running: changes made by a
 * handler count from the next Notify on. The channel and the text table hold references to objects
 * they do not own, so tests on shared state remove what they installed.
 */
#include "framework/GlobalEvent.h"
#include "framework/MessageType.h"
#include "framework/SingleEvent.h"

#include "engine/core/SceneObject.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using pellum::common::GlobalEvent;
using pellum::common::GlobalEventKey_C;
using pellum::common::MessageType;
using pellum::common::SingleEvent;

namespace {

using IntEvent = SingleEvent<int>;

// A target for bound member handlers. Each call is noted in calls and, when shared is set, also in
// a list common to several receivers, which shows the order between them.
struct Receiver {
    IntEvent* channel = nullptr;
    std::vector<std::string> calls;
    std::string name;
    std::vector<std::string>* shared = nullptr;
    void On(const int& id, const std::any& para) {
        calls.push_back(name + ":" + std::to_string(id));
        if (shared) shared->push_back(calls.back());
    }
    // Unsubscribes itself while the channel is in the middle of calling it. The handler built here
    // is a new object, and it matches the subscribed one because receiver and method are the same.
    void OnOnce(int id, std::any) {  // parameters by value bind too
        calls.push_back(name + ":once");
        channel->Unsubscribe(id, IntEvent::EventHandler(this, &Receiver::OnOnce));
    }
    IntEvent::EventHandler Handler() { return {this, &Receiver::On}; }
};

class SingleEventTest : public ::testing::Test {
protected:
    // Declared before the receivers, since they store its address when they are initialised.
    IntEvent channel;
    Receiver a{&channel, {}, "a"};
    Receiver b{&channel, {}, "b"};
};

}  // namespace

TEST_F(SingleEventTest, SameHandlerTwiceIsCalledTwiceAndOneUnsubscribeLeavesOne) {
    // Subscriptions are not merged: the same handler is listed twice, and each Unsubscribe takes
    // away one entry.
    channel.Subscribe(1, a.Handler());
    channel.Subscribe(1, a.Handler());
    channel.Notify(1);
    EXPECT_EQ(a.calls.size(), 2u);
    channel.Unsubscribe(1, a.Handler());  // a fresh handler finds the subscribed one
    a.calls.clear();
    channel.Notify(1);
    EXPECT_EQ(a.calls.size(), 1u);
}

TEST_F(SingleEventTest, HandlersRunInSubscriptionOrderWithIdAndPayload) {
    std::any seen;
    channel.Subscribe(7, b.Handler());
    channel.Subscribe(7, a.Handler());
    // The payload is copied out, because the handler only gets a reference to it for the length of
    // the call.
    channel.Subscribe(7, IntEvent::EventHandler([&](const int&, const std::any& p) { seen = p; }));
    channel.Notify(7, std::string("payload"));
    EXPECT_EQ(b.calls, std::vector<std::string>{"b:7"});
    EXPECT_EQ(a.calls, std::vector<std::string>{"a:7"});
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(std::any_cast<std::string>(seen), "payload");
}

TEST_F(SingleEventTest, UnsubscribeRemovesTheLastOccurrence) {
    std::vector<std::string> order;
    a.shared = b.shared = &order;
    channel.Subscribe(1, a.Handler());
    channel.Subscribe(1, b.Handler());
    channel.Subscribe(1, a.Handler());
    // The list a, b, a loses its last entry and becomes a, b. Removing the first match would leave
    // b, a, which the shared order would reveal.
    channel.Unsubscribe(1, a.Handler());
    channel.Notify(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a:1", "b:1"})) << "a's first subscription, before b, is kept";
}

TEST_F(SingleEventTest, LastHandlerRemovesTheIdAndLaterSubscribeStartsFresh) {
    channel.Subscribe(3, a.Handler());
    channel.Unsubscribe(3, a.Handler());
    // An id with no handlers left is dropped from the channel, not kept with an empty list.
    EXPECT_FALSE(channel.HasEvent(3));
    channel.Subscribe(3, b.Handler());
    channel.Notify(3);
    EXPECT_TRUE(a.calls.empty());
    EXPECT_EQ(b.calls, std::vector<std::string>{"b:3"});
}

TEST_F(SingleEventTest, UnknownIdsAndStrangersAreSilent) {
    channel.Notify(99);
    channel.Unsubscribe(99, a.Handler());
    channel.Subscribe(1, a.Handler());
    // The id exists but b is not in its list, so a's entry must stay.
    channel.Unsubscribe(1, b.Handler());  // never subscribed
    EXPECT_EQ(channel.HandlerCount(1), 1u);
}

TEST_F(SingleEventTest, SelfUnsubscribeDuringNotifyKeepsThatCallAndDropsTheNext) {
    channel.Subscribe(5, IntEvent::EventHandler(&a, &Receiver::OnOnce));
    channel.Subscribe(5, b.Handler());
    // The removal must not make the running loop skip b, which stands right after the handler that
    // leaves.
    channel.Notify(5);
    EXPECT_EQ(a.calls, std::vector<std::string>{"a:once"});
    EXPECT_EQ(b.calls, std::vector<std::string>{"b:5"}) << "the rest of the list still runs";
    channel.Notify(5);
    EXPECT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(b.calls.size(), 2u);
}

TEST_F(SingleEventTest, SubscribeDuringNotifyTakesEffectNextTime) {
    bool added = false;
    channel.Subscribe(1, IntEvent::EventHandler([&](const int& id, const std::any&) {
        // The flag limits this to one subscription; otherwise each Notify would add another entry
        // for a.
        if (!added) { added = true; channel.Subscribe(id, a.Handler()); }
    }));
    channel.Notify(1);
    EXPECT_TRUE(a.calls.empty());
    channel.Notify(1);
    EXPECT_EQ(a.calls.size(), 1u);
}

TEST_F(SingleEventTest, ThrowingHandlerEndsTheNotificationWithALogLine) {
    // The exception does not reach the caller of Notify but goes to the log, and the harness is
    // here to capture it.
    testing_support::EngineHarness h;
    channel.Subscribe(1, IntEvent::EventHandler([](const int&, const std::any&) { throw std::runtime_error("boom"); }));
    channel.Subscribe(1, a.Handler());
    channel.Notify(1);
    // The handler after the throwing one is not called, as the exception ends the whole
    // notification.
    EXPECT_TRUE(a.calls.empty());
    EXPECT_TRUE(h.log.Contains("boom"));
}

TEST(GlobalEvent, OneProcessWideStringChannel) {
    EXPECT_EQ(&GlobalEvent::Instance(), &GlobalEvent::Instance());
    std::string level;
    pellum::common::SingleEvent<std::string>::EventHandler h(
        [&](const std::string&, const std::any& p) { level = std::any_cast<std::string>(p); });
    GlobalEvent::Instance().Subscribe(GlobalEventKey_C::LoadInteractObjects, h);
    // The literal and the key constant have the same text, so they address the same entry.
    GlobalEvent::Instance().Notify("LoadInteractObjects", std::string("Level-1-1"));
    // The channel outlives this test while the handler refers to the local level, so it must be
    // removed before the test returns.
    GlobalEvent::Instance().Unsubscribe(GlobalEventKey_C::LoadInteractObjects, h);
    EXPECT_EQ(level, "Level-1-1");
    EXPECT_FALSE(GlobalEvent::Instance().HasEvent(GlobalEventKey_C::LoadInteractObjects));
}

TEST(MessageType, TextComesFromTheLocalisationHook) {
    testing_support::EngineHarness h;
    auto* target = engine::SceneObject::Create("Bubble")->GetTransform();
    EXPECT_EQ(MessageType("#Hello", target).Text, "#Hello") << "no table installed: the key stands";
    struct Table : MessageType::ITextTable {
        std::string LocalText(const std::string& key) override { return key == "#Hello" ? std::string("Hi") : key; }
    } table;
    MessageType::InstallTextTable(&table);
    MessageType m("#Hello", target);
    // The table is a local object, so it has to be taken out before it goes out of scope.
    MessageType::RemoveTextTable(&table);
    EXPECT_EQ(MessageType("#Hello", target).Text, "#Hello") << "removed: the key stands again";
    // The text is looked up once, when the message is built, so m keeps Hi after the table is
    // gone.
    EXPECT_EQ(m.Text, "Hi");
    EXPECT_EQ(m.Target.Get(), target);
    EXPECT_EQ(m.ToString(), "pellum.common.MessageType");
}
