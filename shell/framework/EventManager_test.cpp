/*
 * Tests the event bus through its singleton: which callbacks a raise reaches, in what order, and
 * how its arguments are read back. Most callbacks append a word to a shared list, so the list's
 * contents show both who was called and when. The cases cover identity and duplicates, bindings
 * changed in the middle of a raise, a throwing callback, and reading arguments by index and exact
 * type.
 */
#include "shell/framework/EventManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/vec2.hpp>

namespace {

using namespace Framework::Core;

class EventManagerTest : public testing::Test {
  protected:
    // The bus outlives each test while its callbacks point at the fixture and at locals of the
    // test, so the bindings are dropped both before and after.
    void SetUp() override { bus().Initialize(); }
    void TearDown() override { bus().Initialize(); }
    static EventManager& bus() { return EventManager::Instance(); }
    std::vector<std::string> calls;
};

struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void On(const EventArg&) { calls->push_back(name); }
};

TEST_F(EventManagerTest, BindsOncePerCodeAndComparesByIdentity) {
    Listener a{&calls, "a"}, b{&calls, "b"};
    bus().Binding(1, EventCallback(&a, &Listener::On));
    bus().Binding(1, EventCallback(&a, &Listener::On));  // same method on the same object
    bus().Binding(1, EventCallback(&b, &Listener::On));
    bus().Binding(2, EventCallback(&a, &Listener::On));
    bus().Distribute(1);
    bus().Distribute(2);
    EXPECT_THAT(calls, testing::ElementsAre("a", "b", "a"));

    // A callable keeps its identity through copies.
    EventCallback lambda([this](const EventArg&) { calls.push_back("l"); });
    bus().Binding(3, lambda);
    bus().Binding(3, lambda);
    bus().Distribute(3);
    bus().Unbinding(3, lambda);
    bus().Distribute(3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "l"), 1);

    EXPECT_FALSE(bus().Contains(4));
    bus().Unbinding(1, EventCallback(&a, &Listener::On));
    bus().Unbinding(1, EventCallback(&b, &Listener::On));
    // Unbinding empties the code's list but keeps its record, and Contains looks only for the
    // record.
    EXPECT_TRUE(bus().Contains(1));
    bus().Unbinding(9, lambda);  // nothing bound: nothing happens
}

TEST_F(EventManagerTest, ChangesDuringARaise) {
    EventCallback second([this](const EventArg&) { calls.push_back("second"); });
    EventCallback late([this](const EventArg&) { calls.push_back("late"); });
    EventCallback first;
    // The lambda refers to first by reference because it needs the finished callback to unbind
    // itself. The bus holds a copy, which shares the identity token, so the unbinding still finds
    // it.
    first = EventCallback([&, this](const EventArg&) {
        calls.push_back("first");
        bus().Unbinding(7, first);  // unbinding itself must not skip "second"
        bus().Binding(7, late);     // bound during the raise: runs in this raise, last
    });
    bus().Binding(7, first);
    bus().Binding(7, second);
    bus().Binding(7, EventCallback([this](const EventArg&) { calls.push_back("third"); }));
    bus().Distribute(7);
    // The list goes from first, second, third to an empty entry, second, third, late. The walk
    // passes on to index 1 as usual, and the empty entry is removed once the raise ends.
    EXPECT_THAT(calls, testing::ElementsAre("first", "second", "third", "late"));
    calls.clear();
    bus().Distribute(7);
    EXPECT_THAT(calls, testing::ElementsAre("second", "third", "late"));

    // Unbinding a later callback during the raise: it is not called.
    calls.clear();
    bus().Binding(8, EventCallback([&, this](const EventArg&) {
                      calls.push_back("x");
                      bus().Unbinding(8, second);
                  }));
    bus().Binding(8, second);
    bus().Distribute(8);
    EXPECT_THAT(calls, testing::ElementsAre("x"));
}

TEST_F(EventManagerTest, ThrowingCallbackEndsTheRaise) {
    bus().Binding(5, EventCallback([](const EventArg&) { throw std::runtime_error("boom"); }));
    bus().Binding(5, EventCallback([this](const EventArg&) { calls.push_back("after"); }));
    EXPECT_THROW(bus().Distribute(5), std::runtime_error);
    EXPECT_TRUE(calls.empty());
    // The second raise must reach the same throwing callback again; the depth count was restored
    // while the first error unwound.
    EXPECT_THROW(bus().Distribute(5), std::runtime_error);  // bindings unchanged
}

TEST_F(EventManagerTest, ArgumentsReadByIndexAndExactType) {
    EventArg seen;
    // The argument object lives only as long as the raise, so the callback copies it for the
    // checks that follow.
    bus().Binding(20008, EventCallback([&](const EventArg& a) { seen = a; }));
    bus().Distribute(20008, 3, 1.5f, true, "text", glm::vec2(1, 2), nullptr);
    EXPECT_EQ(seen.Get<int>(0), 3);
    EXPECT_EQ(seen.Get<float>(1), 1.5f);
    EXPECT_TRUE(seen.Get<bool>(2));
    EXPECT_EQ(seen.Get<std::string>(3), "text");
    EXPECT_EQ(seen.Get<glm::vec2>(4), glm::vec2(1, 2));
    EXPECT_EQ(seen.Get<std::string>(5), "");  // null text
    // Passes for a Value that holds nothing as well as for one that holds a nullptr_t.
    EXPECT_FALSE(seen.Get<Value>(5).has_value() &&
                 seen.Get<Value>(5).type() != typeid(std::nullptr_t));
    EXPECT_THROW(seen.Get<int>(5), NullReferenceError);
    EXPECT_THROW(seen.Get<float>(0), InvalidCastError);  // an int is not read as a float
    EXPECT_EQ(seen.Get<int>(-1), 0);
    EXPECT_EQ(seen.Get<glm::vec2>(99), glm::vec2(0, 0));

    bus().Distribute(20008);
    EXPECT_EQ(seen.count(), 0);
    EXPECT_EQ(seen.Get<int>(0), 0);
    EXPECT_EQ(seen.Get<std::string>(0), "");
}

}  // namespace
