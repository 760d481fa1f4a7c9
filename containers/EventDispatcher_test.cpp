/*
 * Exercises deferred delivery: DispatchArgument holds a value until OnUpdate passes it to the
 * handlers registered for its type. The fixture calls OnCreate before each of its tests, and the
 * handlers append to one shared call list, so comparing that list with literals checks both who
 * was called and in what order. The list outlives a test, so SetUp clears it, and tests clear it
 * again between updates they want to tell apart. A handler can also run a hook in the middle of a
 * delivery, which is how re-entrant calls and exceptions are tried.
 */
#include "containers/EventDispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace Qk {
namespace {

struct IntEvent {
    int value;
};
struct TextEvent {
    std::string text;
};

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records "<name>(<value>)"; can be told to throw on one value or to act on the dispatcher.
class Handler : public IEventHandler<IntEvent>, public IEventHandler<TextEvent> {
  public:
    explicit Handler(std::string name) : name_(std::move(name)) {}
    void OnRun(IntEvent e) override {
        Calls().push_back(name_ + "(" + std::to_string(e.value) + ")");
        // The call is recorded before the hook runs, so a hook that throws still leaves its entry
        // in the list. An unset std::function tests false; calling it would throw
        // std::bad_function_call.
        if (onInt) onInt(e);
    }
    void OnRun(TextEvent e) override { Calls().push_back(name_ + "(" + e.text + ")"); }
    std::function<void(IntEvent)> onInt;

  private:
    std::string name_;
};

class EventDispatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Calls().clear();
        dispatcher_.OnCreate();
    }
    // Declared before the handlers and so destroyed after them: its destructor must not call
    // through the handler pointers registered here.
    EventDispatcher dispatcher_;
    Handler a_{"A"}, b_{"B"}, c_{"C"};
};

TEST_F(EventDispatcherTest, EveryHandlerGetsEveryValueHandlerAfterHandler) {
    dispatcher_.AddEventHandler<IntEvent>(&a_);
    dispatcher_.AddEventHandler<IntEvent>(&b_);
    dispatcher_.DispatchArgument(IntEvent{1});
    dispatcher_.DispatchArgument(IntEvent{2});
    EXPECT_TRUE(Calls().empty());  // deferred until the owner updates
    dispatcher_.OnUpdate();
    // A receives both values before B sees the first one; delivery does not alternate as A(1),
    // B(1), A(2), B(2).
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A(1)", "A(2)", "B(1)", "B(2)"}));
    Calls().clear();
    dispatcher_.OnUpdate();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EventDispatcherTest, ValuesWithoutARunnerAreDropped) {
    dispatcher_.DispatchArgument(IntEvent{1});  // no runner yet: dropped
    dispatcher_.AddEventHandler<IntEvent>(&a_);
    dispatcher_.OnUpdate();
    EXPECT_TRUE(Calls().empty());

    dispatcher_.Remove<IntEvent>(&a_);
    dispatcher_.DispatchArgument(IntEvent{2});  // queued, nobody to receive it
    // This update finds an empty handler list and must still use up the 2; otherwise A, registered
    // again below, would receive it at the next update.
    dispatcher_.OnUpdate();
    dispatcher_.AddEventHandler<IntEvent>(&a_);
    dispatcher_.OnUpdate();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EventDispatcherTest, RemovalMovesTheLastHandlerAndTakesOneRegistration) {
    dispatcher_.AddEventHandler<IntEvent>(&a_);
    dispatcher_.AddEventHandler<IntEvent>(&b_);
    dispatcher_.AddEventHandler<IntEvent>(&c_);
    // Taking A out of [A, B, C] puts C in its place and gives [C, B], so registration order does
    // not survive a removal.
    dispatcher_.Remove<IntEvent>(&a_);
    dispatcher_.DispatchArgument(IntEvent{1});
    dispatcher_.OnUpdate();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"C(1)", "B(1)"}));

    Calls().clear();
    dispatcher_.AddEventHandler<IntEvent>(&b_);  // B twice
    dispatcher_.DispatchArgument(IntEvent{2});
    dispatcher_.OnUpdate();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"C(2)", "B(2)", "B(2)"}));
    Calls().clear();
    // From [C, B, B] this takes one B and leaves [C, B], so B still hears the 3 once.
    dispatcher_.Remove<IntEvent>(&b_);
    dispatcher_.Remove<IntEvent>(&a_);  // not registered: nothing happens
    dispatcher_.DispatchArgument(IntEvent{3});
    dispatcher_.OnUpdate();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"C(3)", "B(3)"}));
}

TEST_F(EventDispatcherTest, TypesAreVisitedInTheOrderOfFirstRegistration) {
    dispatcher_.AddEventHandler<TextEvent>(&a_);
    dispatcher_.AddEventHandler<IntEvent>(&b_);
    dispatcher_.DispatchArgument(IntEvent{1});
    dispatcher_.DispatchArgument(TextEvent{"x"});
    dispatcher_.OnUpdate();
    // The text comes first although the int was dispatched first, because TextEvent was registered
    // first.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A(x)", "B(1)"}));
    EXPECT_EQ(dispatcher_.runnerCount(), 2u);
}

TEST_F(EventDispatcherTest, HandlerListsCannotChangeDuringDelivery) {
    Platform::LogCapture capture;
    // The hook runs inside OnUpdate, where both calls are refused with a logged error and no
    // exception. B therefore still gets the 1 and C gets nothing.
    a_.onInt = [&](IntEvent) {
        dispatcher_.AddEventHandler<IntEvent>(&c_);
        dispatcher_.Remove<IntEvent>(&b_);
        EXPECT_TRUE(dispatcher_.isRunning());
    };
    dispatcher_.AddEventHandler<IntEvent>(&a_);
    dispatcher_.AddEventHandler<IntEvent>(&b_);
    dispatcher_.DispatchArgument(IntEvent{1});
    dispatcher_.OnUpdate();
    EXPECT_FALSE(dispatcher_.isRunning());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A(1)", "B(1)"}));
    EXPECT_TRUE(
        capture.Has(Platform::LogLevel::Error, "Add Handler error, is not allowed itering add"));
    EXPECT_TRUE(capture.Has(Platform::LogLevel::Error,
                            "Remove Handler error, is not allowed itering remove"));
}

TEST_F(EventDispatcherTest, AThrowingHandlerCausesNoRepeatsAndStarvesNoOne) {
    Platform::LogCapture capture;
    a_.onInt = [](IntEvent e) {
        if (e.value == 2) throw std::runtime_error("bad value 2");
    };
    dispatcher_.AddEventHandler<IntEvent>(&a_);
    dispatcher_.AddEventHandler<IntEvent>(&b_);
    dispatcher_.AddEventHandler<TextEvent>(&c_);
    dispatcher_.DispatchArgument(IntEvent{1});
    dispatcher_.DispatchArgument(IntEvent{2});
    dispatcher_.DispatchArgument(IntEvent{3});
    dispatcher_.DispatchArgument(TextEvent{"t"});
    dispatcher_.OnUpdate();
    // A(3) shows that the throw at 2 does not cost A its remaining values, B(1) to B(3) that the
    // next handler misses nothing, and C(t) that later types are still visited.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"A(1)", "A(2)", "A(3)", "B(1)", "B(2)", "B(3)", "C(t)"}));
    EXPECT_TRUE(capture.Has(Platform::LogLevel::Exception, "bad value 2"));
    EXPECT_EQ(capture.Count(Platform::LogLevel::Exception), 1u);
    Calls().clear();
    dispatcher_.OnUpdate();  // nothing is delivered again
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EventDispatcherTest, ValuesRaisedDuringTheirOwnDeliveryComeNextUpdateToEveryone) {
    a_.onInt = [&](IntEvent e) {
        // The test on 1 is needed because the 10 comes back to this same hook; without it each
        // update would raise another 10.
        if (e.value == 1) dispatcher_.DispatchArgument(IntEvent{10});
    };
    dispatcher_.AddEventHandler<IntEvent>(&a_);
    dispatcher_.AddEventHandler<IntEvent>(&b_);
    dispatcher_.DispatchArgument(IntEvent{1});
    dispatcher_.OnUpdate();
    // B runs after A has raised the 10 and still does not see it in this update.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A(1)", "B(1)"}));
    Calls().clear();
    dispatcher_.OnUpdate();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A(10)", "B(10)"}));
}

TEST_F(EventDispatcherTest, ValuesOfALaterTypeRaisedDuringDeliveryComeTheSameUpdate) {
    a_.onInt = [&](IntEvent) { dispatcher_.DispatchArgument(TextEvent{"later"}); };
    dispatcher_.AddEventHandler<IntEvent>(&a_);
    dispatcher_.AddEventHandler<TextEvent>(&b_);
    dispatcher_.DispatchArgument(IntEvent{1});
    dispatcher_.OnUpdate();
    // The TextEvent queue is visited after the IntEvent one, so it has not been emptied yet when A
    // raises the text.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A(1)", "B(later)"}));
}

// A plain TEST, since the fixture's SetUp would already have called OnCreate.
TEST(EventDispatcher, UseBeforeOnCreateIsANullReference) {
    EventDispatcher dispatcher;
    Handler a("A");
    EXPECT_THROW(dispatcher.AddEventHandler<IntEvent>(&a), NullReferenceException);
    EXPECT_THROW(dispatcher.DispatchArgument(IntEvent{1}), NullReferenceException);
    EXPECT_THROW(dispatcher.OnUpdate(), NullReferenceException);
}

}  // namespace
}  // namespace Qk
