/*
 * Drives the typed wrapper and, through it, the untyped list underneath, from construction through
 * growth, removal, aliasing and resizing to use after disposal. Lists come from the Persistent
 * allocator and each is disposed once, however many wrappers point at it. Index and range checks
 * are tested only where debug checks are compiled in, since otherwise the wrapper does not throw
 * for them.
 */
#include "containers/UnsafeListEx.h"
#include "containers/LeakChecked_testutil.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace Qk {
namespace {

// Trivially copyable, as the wrapper's static_assert demands; the defaulted comparison lets whole
// rows be compared.
struct Row {
    int32_t id;
    int32_t zone;
    bool operator==(const Row&) const = default;
};

// Copies the elements in use into a vector, so that contents and length are compared together.
std::vector<char> Chars(const UnsafeListEx<char>& list) {
    return {list.begin(), list.end()};
}

// Every test ends with its lists disposed; the fixture checks that nothing is left behind.
using UnsafeListExTest = LeakCheckedTest;

TEST_F(UnsafeListExTest, ConstructorsGiveEmptyOrFilledLists) {
    UnsafeListEx<Row> one(Allocator::Persistent);
    EXPECT_TRUE(one.IsCreated());
    EXPECT_TRUE(one.isEmpty());
    EXPECT_EQ(one.Length(), 0);
    EXPECT_GE(one.capacity(), 1);
    EXPECT_EQ(one.allocator(), Allocator::Persistent);
    one.Dispose();

    // Capacity 0 allocates a header but no element block, and IsCreated looks at the block, so it
    // reports false on an attached wrapper. The first Add finds length equal to capacity and takes
    // the growing path, which allocates the block.
    UnsafeListEx<Row> none(0, Allocator::Persistent);
    EXPECT_FALSE(none.IsCreated());
    none.Add({1, 2});
    EXPECT_TRUE(none.IsCreated());
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(none[0], (Row{1, 2}));
    none.Dispose();

    // An empty span is given capacity 1, so unlike the case above the block exists from the start.
    UnsafeListEx<char> empty(std::span<const char>{}, Allocator::Persistent);
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_GE(empty.capacity(), 1);
    empty.Dispose();

    std::array<char, 3> abc{'a', 'b', 'c'};
    UnsafeListEx<char> filled(std::span<const char>(abc), Allocator::Persistent);
    EXPECT_EQ(Chars(filled), (std::vector<char>{'a', 'b', 'c'}));
    filled.Dispose();
}

TEST_F(UnsafeListExTest, RemovalOrders) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*op)(UnsafeListEx<char>&);
        std::vector<char> expected;
    };
    // Each case starts from a, b, c, d. RemoveRange takes an end index, not a count, so (1,3)
    // drops b and c, while (2,2) and (3,1) are empty ranges. Swapping back at the last index has
    // no tail to move, so only the length falls.
    const Case cases[] = {
        {"RemoveAt(1)", [](UnsafeListEx<char>& l) { l.RemoveAt(1); }, {'a', 'c', 'd'}},
        {"RemoveAtSwapBack(1)",
         [](UnsafeListEx<char>& l) { l.RemoveAtSwapBack(1); },
         {'a', 'd', 'c'}},
        {"RemoveAtSwapBack(3)",
         [](UnsafeListEx<char>& l) { l.RemoveAtSwapBack(3); },
         {'a', 'b', 'c'}},
        {"RemoveRange(1,3)", [](UnsafeListEx<char>& l) { l.RemoveRange(1, 3); }, {'a', 'd'}},
        {"RemoveRange(2,2)",
         [](UnsafeListEx<char>& l) { l.RemoveRange(2, 2); },
         {'a', 'b', 'c', 'd'}},
        {"RemoveRange(3,1)",
         [](UnsafeListEx<char>& l) { l.RemoveRange(3, 1); },
         {'a', 'b', 'c', 'd'}},
        {"RemoveRange(0,4)", [](UnsafeListEx<char>& l) { l.RemoveRange(0, 4); }, {}},
    };
    const std::array<char, 4> abcd{'a', 'b', 'c', 'd'};
    for (const Case& c : cases) {
        UnsafeListEx<char> list(std::span<const char>(abcd), Allocator::Persistent);
        c.op(list);
        EXPECT_EQ(Chars(list), c.expected) << c.name;
        list.Dispose();
    }
}

TEST_F(UnsafeListExTest, GrowthKeepsElementsAndHeaderAddress) {
    UnsafeListEx<int> list(Allocator::Persistent);
    UnsafeList* header = list.GetInnerValue();
    // With 4-byte ints the capacity goes from 1 to 32 and then doubles up to 1024, so the elements
    // move six times while the header stays.
    for (int i = 0; i < 1000; ++i) list.Add(i);
    EXPECT_EQ(list.GetInnerValue(), header);
    ASSERT_EQ(list.Length(), 1000);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(list[i], i);

    int capacity = list.capacity();
    // Clear resets only the length; the block is kept for reuse.
    list.Clear();
    EXPECT_EQ(list.Length(), 0);
    EXPECT_EQ(list.capacity(), capacity);
    list.Add(7);
    EXPECT_EQ(list[0], 7);
    list.Dispose();
}

TEST_F(UnsafeListExTest, CopiesAliasOneList) {
    UnsafeListEx<int> first(Allocator::Persistent);
    UnsafeListEx<int> second = first;
    first.Add(1);
    // This append outgrows the initial single slot and moves the block; the alias still sees both
    // elements because it reads them through the shared header.
    first.Add(2);
    EXPECT_EQ(second.Length(), 2);

    // The span holds the block's address directly, so it is taken after the appends; later growth
    // would leave it pointing at freed memory.
    std::span<int> view = second.AsArray();
    first.GetRef(1) = 20;
    EXPECT_EQ(second[1], 20);
    EXPECT_EQ(view[1], 20);
    view[0] = 10;
    EXPECT_EQ(first[0], 10);

    UnsafeListEx<int> rebuilt(first.GetInnerValue());  // attach by address, as pools do
    EXPECT_EQ(rebuilt.Length(), 2);
    // One Dispose ends the list for all three wrappers. The other two still hold the old address
    // and must not be used from here on.
    first.Dispose();
}

TEST_F(UnsafeListExTest, AddRangeFromListsSpansAndItself) {
    UnsafeListEx<int> list(Allocator::Persistent);
    const std::array<int, 3> rows{1, 2, 3};
    list.AddRange(std::span<const int>(rows));
    UnsafeListEx<int> other(Allocator::Persistent);
    other.AddRange(list);
    other.AddRange(other);  // the source block moves while it grows
    EXPECT_EQ(std::vector<int>(other.begin(), other.end()), (std::vector<int>{1, 2, 3, 1, 2, 3}));
    other.Dispose();
    list.Dispose();
}

TEST_F(UnsafeListExTest, ResizeClearsOnlyWhenAsked) {
    UnsafeListEx<int> list(Allocator::Persistent);
    list.Add(5);
    // Growing from length 1 to 40 clears slots 1 to 39 only, so the 5 in slot 0 survives.
    list.Resize(40, NativeArrayOptions::ClearMemory);
    EXPECT_EQ(list.Length(), 40);
    EXPECT_EQ(list[0], 5);
    for (int i = 1; i < 40; ++i) ASSERT_EQ(list[i], 0);
    int capacity = list.capacity();
    // Shrinking lowers the length without reallocating.
    list.Resize(2);
    EXPECT_EQ(list.Length(), 2);
    EXPECT_EQ(list.capacity(), capacity);
    list.Dispose();
}

// Dispose nulls the wrapper's pointer, and the accessors then throw when they fetch the list.
// IsCreated tests for null itself and so can still be called.
TEST_F(UnsafeListExTest, DetachedWrapperThrowsNullReference) {
    UnsafeListEx<int> list(Allocator::Persistent);
    list.Dispose();
    EXPECT_FALSE(list.IsCreated());
    EXPECT_THROW(list.Dispose(), NullReferenceException);
    EXPECT_THROW(list.Length(), NullReferenceException);
    EXPECT_THROW(list.isEmpty(), NullReferenceException);
    // The list is fetched before the index is checked, so the null exception comes first in debug
    // builds too.
    EXPECT_THROW(list[0], NullReferenceException);
    EXPECT_THROW(list.AsArray(), NullReferenceException);
    EXPECT_THROW(list.Add(1), NullReferenceException);
    UnsafeListEx<int> detached;
    EXPECT_FALSE(detached.IsCreated());
    EXPECT_THROW(detached.GetUnsafePtr(), NullReferenceException);
}

#if QK_DEBUG_CHECKS
TEST_F(UnsafeListExTest, DebugBuildsCheckIndicesAndRanges) {
    UnsafeListEx<int> list(2, Allocator::Persistent);
    list.Add(1);
    // Slot 1 is within the capacity of 2 but past the length of 1; indices are checked against the
    // length.
    EXPECT_THROW(list[1], IndexOutOfRangeException);
    EXPECT_THROW(list[-1], IndexOutOfRangeException);
    EXPECT_THROW(list.RemoveAt(1), IndexOutOfRangeException);
    EXPECT_THROW(list.RemoveAtSwapBack(5), IndexOutOfRangeException);
    EXPECT_THROW(list.RemoveRange(0, 2), IndexOutOfRangeException);
    list.AddNoResize(2);
    // Both slots are now taken and this call never grows the list. It throws before writing, so
    // the length stays 2.
    EXPECT_THROW(list.AddNoResize(3), IndexOutOfRangeException);
    EXPECT_EQ(list.Length(), 2);
    list.Dispose();
}
#endif

}  // namespace
}  // namespace Qk
