/*
 * Checks the list through its typed members, through IUntypedList and through BindableListOf, the
 * route for callers that do not know the element type. Later expectations in a test build on the
 * list contents left by earlier calls, so inserting or reordering calls changes the expected
 * indices and counts.
 */
#include "shell/framework/ObservableList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Framework::Core;

TEST(ObservableList, NotifiesOnlyOnRefresh) {
    ObservableList<int> list;
    int calls = 0;
    list.Refresh();  // no handler: nothing happens
    list.SetChangedHandler([&] { ++calls; });
    for (int i = 0; i < 10; ++i) list.Add(i);
    list.Insert(0, 42);
    // Removes the value 3, not index 3. RemoveAt(0) then drops the 42 and RemoveAll drops 8 and 9,
    // leaving seven elements, so list[0] is still valid after the sort.
    list.Remove(3);
    list.RemoveAt(0);
    list.RemoveAll([](int v) { return v > 7; });
    list.Sort([](int a, int b) { return b - a; });
    list[0] = 9;
    list.Clear();
    EXPECT_EQ(calls, 0);
    list.Refresh();
    EXPECT_EQ(calls, 1);

    IObservableEvent& ev = list;
    EXPECT_EQ(ev.RefreshType(), ObservableRefreshType::RefreshToBegin);
    EXPECT_EQ(ev.StartIndex(), 0);
    EXPECT_EQ(ev.EndIndex(), 0);
}

TEST(ObservableList, TypedOperations) {
    ObservableList<int> list(std::vector<int>{5, 1, 4});
    list.Sort([](int a, int b) { return a - b; });
    EXPECT_THAT(list.ToList(), testing::ElementsAre(1, 4, 5));
    EXPECT_EQ(list.IndexOf(4), 1);
    EXPECT_EQ(list.FindIndex([](int v) { return v > 3; }), 1);
    EXPECT_EQ(*list.Find([](int v) { return v > 4; }), 5);
    EXPECT_EQ(list.Find([](int v) { return v > 9; }), nullptr);
    EXPECT_FALSE(list.Remove(9));

    auto copy = list.ToList();
    copy.push_back(7);
    EXPECT_EQ(list.Count(), 3);
    // With three elements, index 3 is the first one outside the list.
    EXPECT_THROW(list[3], std::out_of_range);
    EXPECT_THROW(list.RemoveAt(-1), std::out_of_range);
}

TEST(ObservableList, UntypedInterface) {
    ObservableList<std::string> list{"a", "b", "c"};
    list.Add("typed");  // the typed members take texts without ambiguity
    // Takes "typed" out again, so three elements remain and the next AddValue returns 3.
    list.RemoveAt(3);
    IUntypedList& u = list;
    EXPECT_EQ(u.AddValue(Value(std::string("d"))), 3);
    EXPECT_THROW(u.AddValue(Value(5)), InvalidCastError);
    EXPECT_EQ(u.Count(), 4);
    // The value is converted before the element is assigned, so a failed conversion leaves "a" in
    // place.
    EXPECT_THROW(u.SetValue(0, Value(1.0)), InvalidCastError);
    EXPECT_EQ(list[0], "a");
    EXPECT_TRUE(u.ContainsValue(Value(std::string("b"))));
    EXPECT_EQ(u.IndexOfValue(Value(std::string("c"))), 2);
    u.RemoveValue(Value(std::string("a")));
    EXPECT_EQ(ValueAs<std::string>(u.GetValue(0)), "b");
    EXPECT_THROW(u.GetValue(9), std::out_of_range);
    std::vector<Value> out;
    // The list is now b, c, d. Writing from index 1 grows the array to 1 + 3 = 4 slots: slot 0
    // stays an empty Value and "d" lands in slot 3.
    u.CopyToValues(out, 1);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(ValueAs<std::string>(out[3]), "d");
    EXPECT_FALSE(u.IsReadOnly());
    EXPECT_TRUE(u.IsFixedSize());
    // SyncRoot() returns the address of the IUntypedList base, hence the comparison with &u.
    EXPECT_EQ(u.SyncRoot(), &u);
}

}  // namespace

namespace Framework::Core {
namespace {

struct Item {
    int id = 0;
};

TEST(ObservableList, BindingsReachAListAndItsSharedElementsWithoutKnowingTheirType) {
    auto list = std::make_shared<ObservableList<std::shared_ptr<Item>>>();
    list->Add(std::make_shared<Item>(Item{7}));
    // Both registered forms, the shared pointer and the raw pointer, must lead to the same list.
    for (const Value& held : {Value(list), Value(list.get())}) {
        BindableList bound = BindableListOf(held);
        ASSERT_TRUE(bound);
        EXPECT_EQ(bound.list->Count(), 1);
        EXPECT_EQ(bound.list->SharedElementType(), std::type_index(typeid(Item)));
        // The cast from void is valid only because SharedElementType() has just reported Item.
        EXPECT_EQ(static_cast<Item*>(bound.list->SharedElement(0).get())->id, 7);
        EXPECT_EQ(bound.events, static_cast<IObservableEvent*>(list.get()));
    }
    EXPECT_FALSE(BindableListOf(Value(3)));
    // A null pointer of a list type holds no list, so the result is empty.
    EXPECT_FALSE(BindableListOf(Value(std::shared_ptr<ObservableList<int>>())));
    ObservableList<int> plain{1, 2};
    EXPECT_EQ(plain.SharedElement(0), nullptr);
    EXPECT_EQ(plain.SharedElementType(), std::type_index(typeid(void)));
}

}  // namespace
}  // namespace Framework::Core
