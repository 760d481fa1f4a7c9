// The typed update of a binding against the boxed one it stands in for: same widget value for
// every pair of types it covers, and no typed copy for pairs it does not cover.
#include "shell/ui/viewmodel/TypedSync.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Framework::Core {
namespace {

// Holds one field for each type the typed path covers. The 64-bit values are picked to expose
// narrowing: -9000000000 does not fit in 32 bits, and 18000000000000000000 is above the signed
// 64-bit maximum.
class AllTypes : public ViewModel {
  public:
    int32_t i = -42;
    uint32_t u = 7;
    int64_t l = -9000000000;
    uint64_t ul = 18000000000000000000ull;
    float f = 0.1f;
    double d = 2.5;
    bool b = true;
    std::string s = "text";
};
CLIENT_CLASS(AllTypes, "Typed.AllTypes", ViewModel) {
    c.Property("i", &AllTypes::i);
    c.Property("u", &AllTypes::u);
    c.Property("l", &AllTypes::l);
    c.Property("ul", &AllTypes::ul);
    c.Property("f", &AllTypes::f);
    c.Property("d", &AllTypes::d);
    c.Property("b", &AllTypes::b);
    c.Property("s", &AllTypes::s);
}

// The target widget. Its text goes through a getter and setter while the rest are plain fields, so
// both kinds of registered property are exercised. The vector is there as a type the typed path
// does not cover.
class Sink : public Platform::Component {
  public:
    std::string text;
    int32_t number = 0;
    float ratio = 0;
    bool flag = false;
    std::vector<int> other;
    const std::string& getText() const { return text; }
    void setText(std::string v) { text = std::move(v); }
};
CLIENT_CLASS(Sink, "Typed.Sink", void) {
    c.Property("text", &Sink::getText, &Sink::setText);
    c.Property("number", &Sink::number);
    c.Property("ratio", &Sink::ratio);
    c.Property("flag", &Sink::flag);
    c.Property("other", &Sink::other);
}

TEST(TypedSync, GivesTheWidgetWhatTheBoxedPathGivesForEveryCoveredPair) {
    Platform::Engine engine;
    auto vm = std::make_shared<AllTypes>();
    auto* go = Platform::GameObject::Create("sink");
    // Two sinks of the same class let each path write its own target from the same source. Both go
    // through the same cases, so values left by earlier ones match too.
    auto* typedSink = go->AddComponent<Sink>();
    auto* boxedSink = go->AddComponent<Sink>();
    struct Case {
        const char* source;
        const char* converter;  // empty: no converter
        const char* target;
    } cases[] = {
        {"i", "IntToLvString", "text"},
        {"i", "IntToString", "text"},
        {"u", "UIntToString", "text"},
        {"l", "LongToString", "text"},
        {"ul", "ULongToString", "text"},
        {"f", "FloatToString", "text"},
        {"d", "DoubleToString", "text"},
        {"b", "BoolToFloat", "ratio"},
        {"i", "IntAddOneToString", "text"},
        {"i", "IntToPlusString", "text"},
        {"s", "", "text"},
        {"i", "", "number"},
        {"f", "", "ratio"},
        {"b", "", "flag"},
    };
    for (const Case& c : cases) {
        DataBindingProperty from(BindingOwner::OfViewModel(vm), c.source);
        // An empty name leaves ConvertMethod unset, which selects the direct copy between equal
        // types.
        if (*c.converter)
            from.ConvertMethod = DataBindingTypeResolve::MakeViewModelDataBindingConvertMethod(
                std::string("Framework.Core.DataConvertor/") + c.converter);
        DataBindingProperty typedEnd(BindingOwner::OfComponent(typedSink), c.target);
        DataBindingProperty boxedEnd(BindingOwner::OfComponent(boxedSink), c.target);
        auto sync = MakeTypedSync(from, typedEnd);
        ASSERT_TRUE(sync) << c.source << " " << c.converter << " " << c.target;
        sync();
        // The boxed path runs the converter inside GetValue, so SetValue receives the converted
        // result.
        boxedEnd.SetValue(from.GetValue());
        // All four fields are compared in every case, so a write that lands in the wrong property
        // shows up as well.
        EXPECT_EQ(typedSink->text, boxedSink->text) << c.source << " " << c.converter;
        EXPECT_EQ(typedSink->number, boxedSink->number) << c.source;
        EXPECT_EQ(typedSink->ratio, boxedSink->ratio) << c.source;
        EXPECT_EQ(typedSink->flag, boxedSink->flag) << c.source;
        // Fixed texts for two cases catch an error that both paths would share and that the
        // comparison alone would miss. The float 0.1f must print as "0.1", without the digits a
        // widening to double would add.
        if (std::string(c.converter) == "FloatToString") EXPECT_EQ(typedSink->text, "0.1");
        if (std::string(c.converter) == "IntToLvString") EXPECT_EQ(typedSink->text, "Lv.-42");
    }
    // Pairs it does not cover take the boxed path; a gone owner makes the copy do nothing.
    DataBindingProperty text(BindingOwner::OfViewModel(vm), "s");
    // The source type matches std::string, but no type in the list matches a setter taking a
    // vector, so the search ends with an empty function.
    EXPECT_FALSE(
        MakeTypedSync(text, DataBindingProperty(BindingOwner::OfComponent(typedSink), "other")));
    DataBindingProperty number(BindingOwner::OfViewModel(vm), "i");
    // The copy is made while the model is alive, so it holds a valid pointer that is about to go
    // stale.
    auto sync =
        MakeTypedSync(number, DataBindingProperty(BindingOwner::OfComponent(typedSink), "number"));
    // Drops the test's reference to the model. Neither the binding ends nor the copy may keep it
    // alive, or the check below would fail.
    vm.reset();
    // 5 differs from the model's -42, so a copy that still ran would be noticed.
    typedSink->number = 5;
    sync();
    EXPECT_EQ(typedSink->number, 5);
    Platform::DestroyImmediate(go);
}

}  // namespace
}  // namespace Framework::Core
