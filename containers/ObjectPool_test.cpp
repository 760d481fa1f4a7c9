/*
 * Checks that both object pools hand back what they were given, last in first out and with its
 * contents untouched. Most cases build a local pool, so nothing carries over between them; one
 * covers the shared instance. Raw pointers noted before an object is given back serve only to
 * recognise it later.
 */
#include "containers/ObjectPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The pool destroys kept objects through this base, hence the virtual destructor; being
// polymorphic also lets typeid see the concrete class.
struct Listener {
    virtual ~Listener() = default;
    int state = 0;
};
struct FirstListener : Listener {};
struct SecondListener : Listener {};

TEST(ObjectPool, LastGivenBackIsTakenFirstAndKeepsItsState) {
    Qk::ObjectPool<std::vector<int>> pool;
    auto fresh = pool.Allocate();
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->empty());

    auto a = std::make_unique<std::vector<int>>(1, 1);
    auto b = std::make_unique<std::vector<int>>(2, 2);
    auto* pa = a.get();
    auto* pb = b.get();
    pool.Free(std::move(a));
    pool.Free(std::move(b));
    auto first = pool.Allocate();
    auto second = pool.Allocate();
    // `b` went in last, so it comes out first.
    EXPECT_EQ(first.get(), pb);
    EXPECT_EQ(second.get(), pa);
    EXPECT_EQ(*first, (std::vector<int>{2, 2}));  // not reset
    EXPECT_NE(pool.Allocate(), nullptr);          // empty again: a new one
}

TEST(ObjectPool, EmptyPointerIsNotKept) {
    Qk::ObjectPool<std::string> pool;
    pool.Free(nullptr);
    EXPECT_EQ(pool.count(), 0u);
    EXPECT_NE(pool.Allocate(), nullptr);
}

TEST(ObjectPool, DisposedPoolRefusesUse) {
    Qk::ObjectPool<std::string> pool;
    pool.Free(std::make_unique<std::string>("x"));
    pool.Dispose();
    EXPECT_EQ(pool.count(), 0u);
    EXPECT_THROW(pool.Allocate(), std::logic_error);
}

TEST(ObjectPool, SharedInstancePerType) {
    auto& pool = Qk::ObjectPool<std::vector<double>>::s_instance();
    EXPECT_EQ(&pool, &Qk::ObjectPool<std::vector<double>>::s_instance());
    auto item = pool.Allocate();
    auto* raw = item.get();
    pool.Free(std::move(item));
    // The same address shows that the object was reused, not made anew.
    EXPECT_EQ(pool.Allocate().get(), raw);
}

TEST(RuntimeClassPool, ObjectsReturnOnlyToTheirOwnClass) {
    Qk::RuntimeClassPool<Listener> pool;
    auto c1 = pool.Allocate<FirstListener>();
    c1->state = 5;
    auto* raw = c1.get();
    // Given back under the base type: kept by its concrete class.
    std::unique_ptr<Listener> asBase = std::move(c1);
    pool.Free(std::move(asBase));
    EXPECT_EQ(pool.count<FirstListener>(), 1u);

    auto c2 = pool.Allocate<SecondListener>();
    // The kept object is of the other class, so this request gets a new one.
    EXPECT_NE(static_cast<Listener*>(c2.get()), raw);
    auto again = pool.Allocate<FirstListener>();
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->state, 5);
    EXPECT_EQ(pool.count<FirstListener>(), 0u);

    pool.Free(nullptr);
    pool.Free(std::move(c2));
    EXPECT_EQ(pool.count<SecondListener>(), 1u);
    pool.Dispose();
    EXPECT_THROW(pool.Allocate<FirstListener>(), std::logic_error);
}

}  // namespace
