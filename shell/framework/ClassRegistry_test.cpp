#include "shell/framework/ClassRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace RegistryTest {

using namespace Framework::Core;

struct MsgMark {
    int MsgId;
};
struct OrderMark {
    int order;
};
struct BindMark {};
struct LocalIgnore {
    static constexpr bool kInherited = false;
};
struct LocalIgnoreInherited : LocalIgnore {
    using MarkBase = LocalIgnore;
    static constexpr bool kInherited = true;
};

struct Packet {
    int id = 0;
    std::string text;
};

struct Outer {
    class Inner {
        CLIENT_CLASS_FRIEND_NAMED(OuterInner, Outer::Inner);
        Inner() = default;
        int secret_ = 42;
    };
};
CLIENT_CLASS_NAMED(OuterInner, Outer::Inner, "Tests.Outer+Inner", void) {
    c.Property("Secret", &Outer::Inner::secret_);
}

class HandlerBase {
  public:
    virtual ~HandlerBase() = default;
    std::vector<std::string> calls;
    void OnBase(const Packet& p) { calls.push_back("base:" + p.text); }
    virtual void OnShared(const Packet& p) { calls.push_back("shared-base:" + p.text); }
};

class Shop final : public HandlerBase {
    CLIENT_CLASS_FRIEND(Shop);
    Shop() = default;
    explicit Shop(int tab) : tab_(tab) {}
    void OnBuy(const Packet& p) { calls.push_back("buy:" + p.text); }  // a private handler

  public:
    int tab() const { return tab_; }
    void setTab(int t) { tab_ = t; }
    std::string title;

    void OnShared(const Packet& p) override { calls.push_back("shared:" + p.text); }
    int Add(int a, int b) const { return a + b + tab_; }
    std::string Greet(const std::string& who) const { return "hi " + who; }
    void Wrong(int) {}
    static std::string IntToLv(int v) { return "Lv." + std::to_string(v); }

  private:
    int tab_ = 1;
};

}  // namespace RegistryTest

namespace RegistryTest {
CLIENT_CLASS(HandlerBase, "Tests.HandlerBase", void) {
    c.Mark(OrderMark{5});
    c.Method("OnBase", &HandlerBase::OnBase).Mark(MsgMark{10});
    c.Method("OnShared", &HandlerBase::OnShared).Mark(MsgMark{11});
}
CLIENT_CLASS(Shop, "Tests.Shop", HandlerBase) {
    c.Constructor<int>();
    c.Mark(BindMark{});
    c.Property("Tab", &Shop::tab, &Shop::setTab).Mark(BindMark{});
    c.Property("Title", &Shop::title);
    c.Property("TabReadOnly", &Shop::tab);
    c.Method("OnBuy", &Shop::OnBuy).Mark(MsgMark{20}).Mark(MsgMark{21});
    c.Method("OnShared", &Shop::OnShared);
    c.Method("Add", &Shop::Add);
    c.Method("Greet", &Shop::Greet);
    c.Method("Wrong", &Shop::Wrong).Mark(MsgMark{99});
    c.StaticMethod("IntToLv", &Shop::IntToLv);
}
}  // namespace RegistryTest

namespace {

using namespace Framework::Core;
using namespace RegistryTest;

TEST(ClassRegistry, GlobalRegistrationEndToEnd) {
    auto& reg = ClassRegistry::Global();
    const ClassInfo* shop = reg.Find("Tests.Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->name(), "Shop");
    EXPECT_EQ(shop, reg.Find<Shop>());
    ASSERT_NE(shop->base(), nullptr);
    EXPECT_EQ(shop->base()->fullName(), "Tests.HandlerBase");
    EXPECT_THAT(reg.SubclassesOf<HandlerBase>(), testing::ElementsAre(shop));

    // Non-public constructor reached through the registry; public construction is impossible.
    static_assert(!std::is_default_constructible_v<Shop>);
    EXPECT_TRUE(shop->canCreate());
    EXPECT_FALSE(shop->hasPublicDefaultConstructor());
    std::unique_ptr<HandlerBase> obj = shop->Create<HandlerBase>();
    ASSERT_NE(obj, nullptr);

    InstanceRef ref = InstanceRef::Of(obj.get());  // found through the dynamic type
    ASSERT_EQ(ref.classInfo(), shop);
    EXPECT_EQ(ref.Get<int>("Tab"), 1);
    ref.Set("Tab", 7);
    EXPECT_EQ(ref.Get<int>("Tab"), 7);
    EXPECT_THROW(ref.Set("Tab", 7.0f), InvalidCastError);
    EXPECT_EQ(ref.Get<int>("Tab"), 7);
    ref.Set("Title", std::string("Shop"));
    EXPECT_EQ(ref.As<Shop>()->title, "Shop");
    EXPECT_EQ(shop->FindProperty("Tab")->typeName, "Int32");
    EXPECT_TRUE(shop->FindProperty("Tab")->marks.Has<BindMark>());
    EXPECT_THROW(ref.Get("Missing"), MissingMemberError);
    EXPECT_EQ(ref.Get<int>("TabReadOnly"), 7);
    EXPECT_THROW(ref.Set("TabReadOnly", 1), InvalidOperationError);

    EXPECT_EQ(ValueAs<int>(ref.Invoke("Add", 2, 3)), 12);
    EXPECT_EQ(ValueAs<std::string>(ref.Invoke("Greet", "Ann")), "hi Ann");
    EXPECT_THROW(ref.Invoke("Add", 2, 3.0), InvalidCastError);
    ref.Invoke("OnBase", Packet{0, "x"});
    EXPECT_THAT(obj->calls, testing::ElementsAre("base:x"));
    EXPECT_EQ(ValueAs<std::string>(InstanceRef::Of(obj.get()).Invoke("IntToLv", 5)), "Lv.5");

    // Marks: own, inherited from the base, class lookups by mark.
    EXPECT_TRUE(shop->HasMark<BindMark>());
    EXPECT_EQ(shop->FindMark<OrderMark>()->order, 5);
    EXPECT_EQ(shop->FindMark<OrderMark>(false), nullptr);
    EXPECT_THAT(reg.WithMark<BindMark>(), testing::Contains(shop));

    // Construction with arguments by their run-time types.
    std::vector<Value> args{Value(4)};
    void* raw = shop->NewRaw(args, false);
    EXPECT_EQ(static_cast<Shop*>(raw)->tab(), 4);
    shop->DeleteRaw(raw);
    std::vector<Value> bad{Value(4.0)};
    EXPECT_THROW(shop->NewRaw(bad, false), MissingMemberError);
    EXPECT_THROW(shop->NewRaw(args, true), MissingMemberError);  // that constructor is private
}

TEST(ClassRegistry, NestedClassWithPrivateMembers) {
    const ClassInfo* inner = ClassRegistry::Global().Find("Tests.Outer+Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->name(), "Inner");
    auto obj = inner->CreateShared();
    EXPECT_EQ(ValueAs<int>(InstanceRef(obj.get(), inner).Get("Secret")), 42);
}

TEST(ClassRegistry, HandlerTableFromMessageMarks) {
    Platform::LogCapture log;
    auto obj = ClassRegistry::Global().Find<Shop>()->CreateShared<Shop>();
    auto table = HandlerTable<MsgMark, void, const Packet&>(
        InstanceRef::Of(obj.get()), [](const MsgMark& m) { return m.MsgId; });
    // Own methods first (one entry per mark), then the base's; the override carries the base's
    // mark.
    std::vector<int> ids;
    for (auto& [id, fn] : table) ids.push_back(id);
    EXPECT_THAT(ids, testing::ElementsAre(20, 21, 11, 10));
    for (auto& [id, fn] : table) fn(Packet{id, std::to_string(id)});
    EXPECT_THAT(obj->calls, testing::ElementsAre("buy:20", "buy:21", "shared:11", "base:10"));
    // The marked method with another signature is left out, with an error line.
    EXPECT_TRUE(log.Contains("Tests.Shop.Wrong"));
}

// Classes registered in a registry of their own, to pin order and search rules.
struct Root {
    virtual ~Root() = default;
};
struct Mid : Root {};
struct Leaf : Mid {};
struct Ignored : Root {};
struct UnderIgnored : Ignored {};
struct IgnoredAll : Root {};
struct UnderIgnoredAll : IgnoredAll {};
struct Abstract : Root {
    virtual void F() = 0;
};

TEST(ClassRegistry, OrderAndMarkInheritance) {
    ClassRegistry reg;
    // Registered leaf-first: bases are linked when they arrive.
    reg.Register<Leaf, Mid>("T.Leaf");
    reg.Register<Mid, Root>("T.Mid");
    reg.Register<Root>("T.Root");
    reg.Register<Ignored, Root>("T.Ignored").Mark(LocalIgnore{});
    reg.Register<UnderIgnored, Ignored>("T.UnderIgnored");
    reg.Register<IgnoredAll, Root>("T.IgnoredAll").Mark(LocalIgnoreInherited{});
    reg.Register<UnderIgnoredAll, IgnoredAll>("T.UnderIgnoredAll");
    reg.Register<Abstract, Root>("T.Abstract");

    std::vector<std::string> names;
    for (auto* c : reg.SubclassesOf<Root>()) names.push_back(c->fullName());
    EXPECT_THAT(names, testing::ElementsAre("T.Leaf", "T.Mid", "T.Ignored", "T.UnderIgnored",
                                            "T.IgnoredAll", "T.UnderIgnoredAll", "T.Abstract"));
    // The plain ignore mark is not inherited; the inherited one counts as a plain one too.
    EXPECT_TRUE(reg.Find("T.Ignored")->HasMark<LocalIgnore>());
    EXPECT_FALSE(reg.Find("T.UnderIgnored")->HasMark<LocalIgnore>());
    EXPECT_TRUE(reg.Find("T.IgnoredAll")->HasMark<LocalIgnore>());
    EXPECT_TRUE(reg.Find("T.UnderIgnoredAll")->HasMark<LocalIgnore>());
    EXPECT_FALSE(reg.Find("T.UnderIgnoredAll")->HasMark<LocalIgnore>(false));

    EXPECT_TRUE(reg.Find("T.Abstract")->isAbstract());
    EXPECT_FALSE(reg.Find("T.Abstract")->canCreate());
    EXPECT_THROW(reg.Find("T.Abstract")->NewRaw(), MissingMemberError);
    EXPECT_THROW(reg.Register<Leaf>("T.Again"), InvalidOperationError);

    // Upcasts through the chain.
    auto leaf = reg.Find<Leaf>()->Create<Root>();
    EXPECT_NE(dynamic_cast<Leaf*>(leaf.get()), nullptr);
}

struct OrderedRoot {
    virtual ~OrderedRoot() = default;
    virtual int Id() const = 0;
};
struct SysA : OrderedRoot {
    int Id() const override { return 1; }
};
struct SysB : OrderedRoot {
    int Id() const override { return 2; }
};
struct SysUnmarked : OrderedRoot {
    int Id() const override { return 3; }
};

TEST(ClassRegistry, MarkedFactoriesForOrderedDiscovery) {
    ClassRegistry reg;
    reg.Register<OrderedRoot>("T.OrderedRoot");
    reg.Register<SysA, OrderedRoot>("T.SysA").Mark(OrderMark{20});
    reg.Register<SysB, OrderedRoot>("T.SysB").Mark(OrderMark{10});
    reg.Register<SysUnmarked, OrderedRoot>("T.SysUnmarked");
    auto found = MarkedFactories<OrderedRoot, OrderMark>(reg);
    ASSERT_EQ(found.size(), 2u);
    std::stable_sort(found.begin(), found.end(),
                     [](auto& a, auto& b) { return a.first->order < b.first->order; });
    EXPECT_EQ(found[0].second.create()->Id(), 2);
    EXPECT_EQ(found[1].second.cls->fullName(), "T.SysA");
}

TEST(ClassRegistry, QueuedRegistrationsAreSortedByName) {
    ClassRegistry reg;
    reg.Enqueue("T.B", "b", [](ClassRegistry& r) { r.Register<Mid, Root>("T.B"); });
    reg.Enqueue("T.C", "c", [](ClassRegistry& r) { r.Register<Leaf, Mid>("T.C"); });
    reg.Enqueue("T.A", "a", [](ClassRegistry& r) { r.Register<Root>("T.A"); });
    std::vector<std::string> names;
    for (auto* c : reg.classes()) names.push_back(c->fullName());
    EXPECT_THAT(names, testing::ElementsAre("T.A", "T.B", "T.C"));
    EXPECT_EQ(reg.Find("T.C")->base()->base()->fullName(), "T.A");
}

}  // namespace
