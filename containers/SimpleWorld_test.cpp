/*
 * Runs worlds over small test systems that write each call into one shared log, then compares the
 * log with the expected order. The marks at namespace scope fill a registry per world base before
 * the tests run, and each Init creates its systems from that registry. The log and the static
 * instance of a world type outlast a single test, so the fixture clears the log and each world
 * gives up the instance when it is destroyed.
 */
#include "containers/SimpleWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The name passed up by a derived class is what appears in the log. A class that inherits
// another's constructor also inherits its name there.
class TestWorldSystem : public Qk::WorldSystemBase<TestWorldSystem> {
  public:
    explicit TestWorldSystem(std::string name) : name_(std::move(name)) {}
    // Defined further down, because the dynamic_cast behind GetSys needs the system classes to be
    // complete.
    void OnCreate() override;
    void OnDestroy() override { Calls().push_back("destroy " + name_); }

  protected:
    void RunUpdate() override { Calls().push_back("update " + name_); }

  private:
    std::string name_;
};

class OtherWorldSystem : public Qk::WorldSystemBase<OtherWorldSystem> {
  protected:
    void RunUpdate() override { Calls().push_back("update other"); }
};

// No system is marked for this base, so its registry stays empty.
class EmptyWorldSystem : public Qk::WorldSystemBase<EmptyWorldSystem> {};

// Declared in the order 2, 0, 1 on purpose.
class SecondSystem : public TestWorldSystem {
  public:
    SecondSystem() : TestWorldSystem("second") {}
};
class ZeroSystem : public TestWorldSystem {
  public:
    ZeroSystem() : TestWorldSystem("zero") {}
};
class FirstSystem : public TestWorldSystem {
  public:
    FirstSystem() : TestWorldSystem("first") {}
};
// Derived from a concrete system: a system of the same world with its own mark.
class LateSystem : public FirstSystem {};
// Shape stays pure, so the class cannot be created and its mark below registers nothing.
class AbstractSystem : public TestWorldSystem {
  public:
    AbstractSystem() : TestWorldSystem("abstract") {}
    virtual void Shape() = 0;
};
// Has no mark on purpose: deriving from the world's base is not enough to be created.
class UnmarkedSystem : public TestWorldSystem {
  public:
    UnmarkedSystem() : TestWorldSystem("unmarked") {}
};
class ForeignSystem : public OtherWorldSystem {};

}  // namespace

QK_UPDATE_ORDER(SecondSystem, 2);
QK_UPDATE_ORDER(ZeroSystem, 0);
QK_UPDATE_ORDER(FirstSystem, 1);
QK_UPDATE_ORDER(FirstSystem, 1);  // a repeated mark (a header included twice) is merged
QK_UPDATE_ORDER(LateSystem, 10);
QK_UPDATE_ORDER(AbstractSystem, 5);
// Goes into the registry of OtherWorldSystem, since WorldBase is inherited from there.
QK_UPDATE_ORDER(ForeignSystem, 3);

namespace {

// GetSys works this early because Init sets the static instance before it creates the systems. A
// missing system adds " (incomplete)" to the entry, which breaks the expected logs.
void TestWorldSystem::OnCreate() {
    // Every system of the world exists when the first OnCreate runs.
    bool all = Qk::SimpleWorld<TestWorldSystem>::GetSys<ZeroSystem>() &&
               Qk::SimpleWorld<TestWorldSystem>::GetSys<SecondSystem>() &&
               Qk::SimpleWorld<TestWorldSystem>::GetSys<LateSystem>();
    Calls().push_back("create " + name_ + (all ? "" : " (incomplete)"));
}

class SimpleWorldTest : public ::testing::Test {
  protected:
    void SetUp() override { Calls().clear(); }
};

TEST_F(SimpleWorldTest, CreatesPreparesAndUpdatesInUpdateOrder) {
    Qk::SimpleWorld<TestWorldSystem> world;
    EXPECT_EQ(Qk::SimpleWorld<TestWorldSystem>::GetSys<ZeroSystem>(), nullptr);
    world.Init();
    // Zero, First, Second and Late, with orders 0, 1, 2 and 10. The repeated mark of FirstSystem
    // adds no second instance.
    ASSERT_EQ(world.systemCount(), 4u);
    EXPECT_EQ(world.SystemAt(0)->sortOrder, 0);
    EXPECT_EQ(world.SystemAt(3)->sortOrder, 10);
    world.Update();
    // The last entry of each round comes from LateSystem, which logs as "first" through its base's
    // constructor.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"create zero", "create first", "create second",
                                                 "create first", "update zero", "update first",
                                                 "update second", "update first"}));
    // FirstSystem is found for LateSystem too (it is one); the first match in the list wins.
    EXPECT_EQ(world.GetSystem<FirstSystem>(), world.SystemAt(1));
    EXPECT_NE(world.GetSystem<LateSystem>(), nullptr);
    EXPECT_EQ(world.GetSystem<AbstractSystem>(), nullptr);
    EXPECT_EQ(world.GetSystem<UnmarkedSystem>(), nullptr);
    world.Destroy();
}

TEST_F(SimpleWorldTest, ASecondInitCreatesNothing) {
    Qk::SimpleWorld<TestWorldSystem> world;
    world.Init();
    // The list is already filled, so this call merely sets the instance again.
    world.Init();
    EXPECT_EQ(world.systemCount(), 4u);
    world.Destroy();
}

TEST_F(SimpleWorldTest, DestroyTellsEverySystemOnceAndClearsTheInstance) {
    Qk::SimpleWorld<TestWorldSystem> world;
    world.Init();
    // Drops the "create" entries, leaving just what Destroy and the calls after it log.
    Calls().clear();
    world.Destroy();
    world.Destroy();
    // The list is empty after Destroy, so this logs nothing.
    world.Update();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"destroy zero", "destroy first", "destroy second",
                                                 "destroy first"}));
    EXPECT_EQ(world.GetSystem<ZeroSystem>(), nullptr);
    EXPECT_EQ(Qk::SimpleWorld<TestWorldSystem>::GetSys<ZeroSystem>(), nullptr);
    EXPECT_THROW(world.Init(), std::logic_error);
}

TEST_F(SimpleWorldTest, TheStaticInstanceFollowsTheLastInitialisedWorld) {
    // Held by pointer so that it can be destroyed while the second world is still in use.
    auto first = std::make_unique<Qk::SimpleWorld<TestWorldSystem>>();
    first->Init();
    Qk::SimpleWorld<TestWorldSystem> second;
    second.Init();
    EXPECT_EQ(Qk::SimpleWorld<TestWorldSystem>::instance(), &second);
    EXPECT_EQ(Qk::SimpleWorld<TestWorldSystem>::GetSys<ZeroSystem>(),
              second.GetSystem<ZeroSystem>());
    first.reset();  // dropping another world leaves the instance alone
    EXPECT_EQ(Qk::SimpleWorld<TestWorldSystem>::instance(), &second);
    second.Destroy();
    EXPECT_EQ(Qk::SimpleWorld<TestWorldSystem>::instance(), nullptr);
}

TEST_F(SimpleWorldTest, WorldsOnlyHoldTheirOwnSystems) {
    Qk::SimpleWorld<OtherWorldSystem> other;
    other.Init();
    ASSERT_EQ(other.systemCount(), 1u);
    EXPECT_NE(other.GetSystem<ForeignSystem>(), nullptr);
    other.Update();
    // OtherWorldSystem does not override OnCreate, so Init leaves no entry.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"update other"}));

    Qk::SimpleWorld<EmptyWorldSystem> empty;
    empty.Init();
    empty.Update();
    EXPECT_EQ(empty.systemCount(), 0u);
    empty.Destroy();
    EXPECT_EQ(Qk::SimpleWorld<EmptyWorldSystem>::instance(), nullptr);
}

TEST_F(SimpleWorldTest, OneClassWithTwoOrdersIsRefused) {
    // FirstSystem is already registered with order 1. The exception comes before an entry is
    // added, so the registry stays as the other tests expect it.
    EXPECT_THROW(Qk::RegisterSystem<FirstSystem>(4), std::logic_error);
}

}  // namespace
