/*
 * Tests the object lifecycle with two registered classes, one with three properly marked handlers
 * and one whose marked method has the wrong signature. Events raised on the real bus show when the
 * handlers are bound and when they are released. Failures are provoked at three points: a throw in
 * OnInitialize, a task that faults later, and the scan for marked methods.
 */
#include "shell/framework/FrameworkObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace FrameworkObjectTest {

using namespace Framework::Core;

class Controller : public FrameworkObject {
  public:
    std::vector<std::string> calls;
    bool failInit = false;
    TaskPtr pending;  // when set, OnInitialize completes later
    bool boundDuringDispose = false;

    void OnCoinsA(const EventArg&) { calls.push_back("a"); }
    void OnCoinsB(const EventArg& arg) { calls.push_back("b" + std::to_string(arg.Get<int>(0))); }
    void OnOther(const EventArg&) { calls.push_back("other"); }

  protected:
    TaskPtr OnInitialize() override {
        if (failInit) throw std::runtime_error("bad template");
        return pending ? pending : Task::Completed();
    }
    void OnDispose() override {
        // Raised from inside the hook to learn whether the handlers are still bound. The answer is
        // read from calls, so a test must clear that list before it disposes the object.
        EventManager::Instance().Distribute(20009, 1);
        boundDuringDispose = !calls.empty();
    }
};

class Broken : public FrameworkObject {
  public:
    void Bad(int) {}
};

CLIENT_CLASS(Controller, "Tests.Controller", FrameworkObject) {
    c.Method("OnCoinsA", &Controller::OnCoinsA).Mark(EventAttribute{20009});
    c.Method("OnCoinsB", &Controller::OnCoinsB).Mark(EventAttribute{20009});
    c.Method("OnOther", &Controller::OnOther).Mark(EventAttribute{20010});
}
// The mark itself is accepted here; the int parameter is found out only when Initialize tries to
// bind the method.
CLIENT_CLASS(Broken, "Tests.Broken", FrameworkObject) {
    c.Method("Bad", &Broken::Bad).Mark(EventAttribute{1});
}

}  // namespace FrameworkObjectTest

namespace {

using namespace Framework::Core;
using FrameworkObjectTest::Broken;
using FrameworkObjectTest::Controller;

class FrameworkObjectFixture : public testing::Test {
  protected:
    void SetUp() override { EventManager::Instance().Initialize(); }
};

TEST_F(FrameworkObjectFixture, MarkedMethodsAreBoundUntilDispose) {
    Controller ctl;
    TaskPtr t = ctl.Initialize();
    ASSERT_TRUE(t->isDone());
    EXPECT_FALSE(t->isFaulted());
    EXPECT_EQ(ctl.events().size(), 3u);

    EventManager::Instance().Distribute(20009, 5);
    // Both handlers share code 20009 and run in the order in which the class registered them; the
    // 5 is the raised argument.
    EXPECT_THAT(ctl.calls, testing::ElementsAre("a", "b5"));

    ctl.calls.clear();
    ctl.Dispose();
    EXPECT_TRUE(ctl.boundDuringDispose);  // OnDispose ran before the release
    // Removes what the raise inside OnDispose added, so that the final check sees only calls made
    // after the release.
    ctl.calls.clear();
    EventManager::Instance().Distribute(20009, 5);
    EventManager::Instance().Distribute(20010);
    EXPECT_TRUE(ctl.calls.empty());
}

TEST_F(FrameworkObjectFixture, FailingOnInitializeIsLoggedAndCompletes) {
    Platform::LogCapture log;
    Controller ctl;
    ctl.failInit = true;
    TaskPtr t = ctl.Initialize();
    EXPECT_TRUE(t->isDone());
    EXPECT_FALSE(t->isFaulted());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("OnInitialize报错：bad template, StackTrace:"));
    // The handlers were bound before OnInitialize failed, and the bus holds a plain pointer to
    // this local object, so they have to be released before it goes out of scope.
    ctl.Dispose();
}

TEST_F(FrameworkObjectFixture, InitializeWaitsForAsynchronousOnInitialize) {
    Platform::LogCapture log;
    Controller ctl;
    ctl.pending = Task::Create();
    TaskPtr t = ctl.Initialize();
    EXPECT_FALSE(t->isDone());
    // Faulting the inner task completes the outer one within this call, without an engine tick.
    ctl.pending->SetException(std::make_exception_ptr(std::runtime_error("late")));
    EXPECT_TRUE(t->isDone());
    EXPECT_FALSE(t->isFaulted());
    EXPECT_TRUE(log.Contains("OnInitialize报错：late"));
    ctl.Dispose();
}

TEST_F(FrameworkObjectFixture, MarkOnAMethodOfAnotherSignatureFaultsTheTask) {
    Platform::LogCapture log;
    Broken b;
    TaskPtr t = b.Initialize();
    EXPECT_TRUE(t->isFaulted());
}

}  // namespace
