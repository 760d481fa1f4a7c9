/*
 * Tests type search, name resolution and the reflection helpers against a small set of classes
 * registered here. The registrations run during static initialisation, so the registry is filled
 * before a test starts. The search tests compare lists with the marks set on the ModelBase family,
 * while the reflection tests use Counter. The registry, the search core and the resolver are
 * shared by the whole process, so a class added under ModelBase changes the expected lists.
 */
#include "shell/framework/TypeSearch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "shell/framework/ReflectionAssist.h"
#include "shell/framework/TypeResolveManager.h"

namespace TypeSearchTest {

using namespace Framework::Core;

// Of the classes in this family, four remain in the search: Direct, Intermediate, ViaIntermediate
// and UnderSkipped. The others are excluded by their own mark or by an inherited one.
class ModelBase {
  public:
    virtual ~ModelBase() = default;
};
class Direct : public ModelBase {};
class Intermediate : public ModelBase {};
class ViaIntermediate : public Intermediate {};
class Skipped : public ModelBase {};
class UnderSkipped : public Skipped {};
class SkippedAll : public ModelBase {};
class UnderSkippedAll : public SkippedAll {};
class Unrelated {};

class Counter {
    CLIENT_CLASS_ACCESS;
    // Private, so CreateInstance throws with flags_public and succeeds with flags_all.
    Counter() = default;

  public:
    explicit Counter(std::string n) : name(std::move(n)) {}
    std::string name = "default";
    int count = 0;
    void AddTo(int n) { count += n; }
    static int Twice(int v) { return v * 2; }
};

// Registered out of order on purpose: order is by full name within static registration.
CLIENT_CLASS(ViaIntermediate, "TS.D_ViaIntermediate", Intermediate) {}
// The mark takes ModelBase out of its own list; it is not inherited, so the subclasses stay.
CLIENT_CLASS(ModelBase, "TS.A_ModelBase", void) {
    c.Mark(TSIgnoreAttribute{});
}
CLIENT_CLASS(Direct, "TS.B_Direct", ModelBase) {}
CLIENT_CLASS(Intermediate, "TS.C_Intermediate", ModelBase) {}
// Pairs with SkippedAll below: this mark stops at the class itself, so UnderSkipped is still
// listed.
CLIENT_CLASS(Skipped, "TS.E_Skipped", ModelBase) {
    c.Mark(TSIgnoreAttribute{});
}
CLIENT_CLASS(UnderSkipped, "TS.F_UnderSkipped", Skipped) {}
// This mark passes down, so UnderSkippedAll drops out without a mark of its own.
CLIENT_CLASS(SkippedAll, "TS.G_SkippedAll", ModelBase) {
    c.Mark(TSIgnoreInheritedAttribute{});
}
CLIENT_CLASS(UnderSkippedAll, "TS.H_UnderSkippedAll", SkippedAll) {}
CLIENT_CLASS(Unrelated, "TS.Dup", void) {}
// Uses the same full name as Unrelated, which gives GetType a duplicate to report.
CLIENT_CLASS(Counter, "TS.Dup", void) {
    // The only constructor registered with arguments; an int argument therefore finds no match in
    // the test below.
    c.Constructor<std::string>();
    c.Property("Count", &Counter::count);
    c.Method("AddTo", &Counter::AddTo);
    c.StaticMethod("Twice", &Counter::Twice);
}

using ModelTypes = TypeSearchDefault<ModelBase>;
// A named search, as the view-model list is: derived from the closed search.
class NamedModelTypes : public ModelTypes {};
// Registering ModelTypes as the base links this class to the closed search, the path GetTypes
// climbs to reach the lists.
CLIENT_CLASS(NamedModelTypes, "TS.NamedModelTypes", ModelTypes) {}
struct Chooser {
    std::string model;
};
CLIENT_CLASS(Chooser, "TS.Chooser", void) {
    // The mark holds just the type of the search; the names are looked up when TypeFullNames is
    // called.
    c.Property("Model", &Chooser::model).Mark(TypeSearchAttribute{typeid(NamedModelTypes)});
}
// Neither registered nor used as the base of a search, so the core has no list for it.
class NeverSearched {};

}  // namespace TypeSearchTest

namespace {

using namespace Framework::Core;
using namespace TypeSearchTest;

TEST(TypeSearch, FindsIndirectSubclassesInOrderAndHonoursIgnoreMarks) {
    // Known to the core before the search's own list was read.
    EXPECT_EQ(TypeSearchCore::Instance().GetSubClasses(typeid(ModelBase)).size(), 4u);
    // ViaIntermediate is registered first in the source yet comes third here, because its full
    // name sorts after the B and C names.
    EXPECT_THAT(ModelTypes::TypeFullNames(),
                testing::ElementsAre("TS.B_Direct", "TS.C_Intermediate", "TS.D_ViaIntermediate",
                                     "TS.F_UnderSkipped"));
    EXPECT_THAT(
        ModelTypes::TypeNames(),
        testing::ElementsAre("B_Direct", "C_Intermediate", "D_ViaIntermediate", "F_UnderSkipped"));
    // Comparing addresses shows that repeated calls return the same cached list, not an equal
    // copy.
    EXPECT_EQ(&ModelTypes::Types(), &ModelTypes::Types());
    // Index 2 is the third name above, so Types and TypeFullNames share one order.
    EXPECT_EQ(ModelTypes::Types()[2], ClassRegistry::Global().Find<ViaIntermediate>());
    EXPECT_TRUE(TypeSearchCore::Instance().GetSubClasses(typeid(NeverSearched)).empty());
}

TEST(TypeSearch, ListsOfASearchGivenAtRunTimeAndTheChoicesOfAMarkedProperty) {
    auto& reg = ClassRegistry::Global();
    const ClassInfo* named = reg.Find<NamedModelTypes>();
    ASSERT_NE(named, nullptr);
    // The run-time route must end at the very list the static call returns, hence the address
    // comparison.
    EXPECT_EQ(&TypeSearchBase::GetTypes(*named), &ModelTypes::Types());
    EXPECT_EQ(TypeSearchBase::GetTypeFullNames(*named), ModelTypes::TypeFullNames());
    EXPECT_EQ(TypeSearchBase::GetTypeNames(*named), ModelTypes::TypeNames());
    EXPECT_EQ(ModelTypes::TypeFullNames().front(), "TS.B_Direct");
    EXPECT_EQ(ModelTypes::TypeNames().front(), "B_Direct");
    // A class that is no search gives empty lists.
    EXPECT_TRUE(TypeSearchBase::GetTypes(*reg.Find<Direct>()).empty());
    // Direct's chain ends at ModelBase without meeting TypeSearchBase, so the shared empty list
    // comes back.
    EXPECT_TRUE(TypeSearchBase::GetTypeFullNames(*reg.Find<Direct>()).empty());

    const PropertyInfo* model = reg.Find<Chooser>()->FindProperty("Model");
    ASSERT_NE(model, nullptr);
    const auto* mark = model->marks.Find<TypeSearchAttribute>();
    ASSERT_NE(mark, nullptr);
    // Follows the whole route: the mark's type is found in the registry, its chain leads to the
    // closed search, and that search supplies the names.
    EXPECT_EQ(mark->TypeFullNames(), ModelTypes::TypeFullNames());
}

TEST(TypeSearch, MarkQueries) {
    auto& reg = ClassRegistry::Global();
    using namespace ICustomAttributeProviderExpand;
    EXPECT_TRUE(IsApplyAttr<TSIgnoreAttribute>(*reg.Find<SkippedAll>()));
    // Counts for two reasons: the mark on SkippedAll is inheritable, and its MarkBase makes it
    // count as TSIgnoreAttribute.
    EXPECT_TRUE(IsApplyAttr<TSIgnoreAttribute>(*reg.Find<UnderSkippedAll>()));
    // Without inheritance only the class's own marks are read, and it has none.
    EXPECT_FALSE(IsApplyAttr<TSIgnoreAttribute>(*reg.Find<UnderSkippedAll>(), false));
    // Inheritance is on by default here, but the mark on Skipped has kInherited false and stays
    // there.
    EXPECT_FALSE(IsApplyAttr<TSIgnoreAttribute>(*reg.Find<UnderSkipped>()));
    EXPECT_EQ(GetCustomAttributes<TSIgnoreAttribute>(*reg.Find<UnderSkippedAll>()).size(), 1u);
    EXPECT_FALSE(IsApplyAttr<TSIgnoreAttribute>(*reg.Find<Counter>()->FindProperty("Count")));
}

TEST(TypeSearch, SearchBaseTo) {
    auto& reg = ClassRegistry::Global();
    // The chain is ViaIntermediate, Intermediate, ModelBase; the result is the class just below
    // the requested base, not the starting class.
    EXPECT_EQ(TypeExpand::SearchBaseTo(reg.Find<ViaIntermediate>(), reg.Find<ModelBase>()),
              reg.Find<Intermediate>());
    // Direct already sits just below ModelBase, so it is its own answer.
    EXPECT_EQ(TypeExpand::SearchBaseTo(reg.Find<Direct>(), reg.Find<ModelBase>()),
              reg.Find<Direct>());
    EXPECT_EQ(TypeExpand::SearchBaseTo(reg.Find<Direct>(), reg.Find<Unrelated>()), nullptr);
}

TEST(TypeResolveManager, ResolvesByFullNameWithItsTwoLogLines) {
    auto& resolver = TypeResolveManager::Instance();
    {
        // The resolver is a process-wide singleton, so this block holds only if nothing has called
        // Initialize before. The inner scope ends this capture before the next one begins.
        Platform::LogCapture log;
        EXPECT_EQ(resolver.GetType("TS.B_Direct"), nullptr);  // not initialised yet
        EXPECT_TRUE(log.Has(Platform::LogLevel::Error, "没有对应的类"));
    }
    resolver.Initialize();
    EXPECT_EQ(resolver.GetType("TS.B_Direct"), ClassRegistry::Global().Find<Direct>());
    Platform::LogCapture log;
    const ClassInfo* dup = resolver.GetType("TS.Dup");
    // A duplicate is logged once per lookup, however many classes share the name, and at info
    // level because a result is still returned.
    EXPECT_EQ(log.Count(Platform::LogLevel::Info), 1u);
    EXPECT_TRUE(log.Has(Platform::LogLevel::Info, "有相同的类名,请注意检查:TS.Dup"));
    // The resolver keeps registry order, so its first match is also the registry's first.
    EXPECT_EQ(dup, ClassRegistry::Global().FindAll("TS.Dup").front());
    EXPECT_EQ(resolver.GetType("TS.Nope"), nullptr);
}

TEST(ReflectionAssist, ConstructsReadsWritesAndCalls) {
    const ClassInfo& cls = *ClassRegistry::Global().Find<Counter>();
    auto obj = ReflectionAssist::TConstruct<Counter>(cls);
    EXPECT_EQ(obj->name, "default");
    std::vector<Value> args{Value(std::string("x"))};
    auto named = std::static_pointer_cast<Counter>(ReflectionAssist::Construct(cls, args));
    EXPECT_EQ(named->name, "x");
    std::vector<Value> wrong{Value(3)};
    // The int 3 is not converted to a string to fit the registered constructor.
    EXPECT_THROW(ReflectionAssist::Construct(cls, wrong), MissingMemberError);
    EXPECT_THROW(ReflectionAssist::CreateInstance(cls, ReflectionAssist::flags_public),
                 MissingMemberError);
    EXPECT_NE(ReflectionAssist::CreateInstance(cls, ReflectionAssist::flags_all), nullptr);

    InstanceRef ref = InstanceRef::Of(obj.get());
    std::vector<Value> one{Value(4)};
    // Sets Count to 4; AddTo then adds 4 to the same object, which gives the 8 read back below.
    ReflectionAssist::SetAttrMember(ref, "Count", ReflectionAssist::flags_all, one);
    ReflectionAssist::SetAttrMember(ref, "AddTo", ReflectionAssist::flags_method, one);
    EXPECT_EQ(ValueAs<int>(ReflectionAssist::GetAttrMember(ref, "Count")), 8);
    // An empty reference yields an empty value instead of an exception.
    EXPECT_FALSE(ReflectionAssist::GetAttrMember(InstanceRef(), "Count").has_value());
    // A static method needs no instance, so the class is passed; Twice(4) gives 8.
    EXPECT_EQ(ValueAs<int>(ReflectionAssist::MethodMember(
                  cls, "Twice", ReflectionAssist::flags_method_static, one)),
              8);
    EXPECT_THROW(ReflectionAssist::MethodMember(ref, "Nope", ReflectionAssist::flags_method, one),
                 MissingMemberError);
}

TEST(ReflectionAssist, TypeConvert) {
    EXPECT_EQ(ValueAs<int>(ReflectionAssist::TypeConvert(typeid(int), "-12")), -12);
    EXPECT_EQ(ValueAs<float>(ReflectionAssist::TypeConvert(typeid(float), "1.5")), 1.5f);
    EXPECT_EQ(ValueAs<bool>(ReflectionAssist::TypeConvert(typeid(bool), "True")), true);
    EXPECT_EQ(ValueAs<std::string>(ReflectionAssist::TypeConvert(typeid(std::string), "a b")),
              "a b");
    // The leading digit is not enough: the whole text must be a number.
    EXPECT_THROW(ReflectionAssist::TypeConvert(typeid(int), "1x"), InvalidCastError);
    // 300 is a valid number but exceeds 255, the largest std::uint8_t, and is rejected instead of
    // wrapping to 44.
    EXPECT_THROW(ReflectionAssist::TypeConvert(typeid(std::uint8_t), "300"), InvalidCastError);
    EXPECT_THROW(ReflectionAssist::TypeConvert(typeid(Counter), "1"), InvalidCastError);
}

}  // namespace
