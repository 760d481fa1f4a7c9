/*
 * Checks that the table cast and the plain dynamic_cast give the same pointer for every listed
 * base, over one object that carries canvas, graphic, effect, mask and layout components. It also
 * checks that AsRect tells a RectTransform from a plain transform.
 */
#include "platform/ui/UICast.h"

#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UITestFixture_testutil.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"

namespace Platform {
namespace {

// A game's own graphic and effect: types the table has not seen before.
class Ring : public Graphic {};
class Tint : public MeshEffect {
  public:
    void ModifyMesh(std::vector<UIQuad>&) override {}
};

template <typename T>
void ExpectSameAsPlain(const Component* c) {
    // Compares the pointers themselves, not just null against non-null, so a wrong offset fails as
    // well; the message names the component type and the base.
    EXPECT_EQ(UICast<T>(c), PlainUICast<T>(c)) << typeid(*c).name() << " as " << typeid(T).name();
}

class UICastTest : public testing::UITest {};

TEST_F(UICastTest, TableCastsAgreeWithDynamicCastForEveryBase) {
    GameObject* go = GameObject::CreateUI("Everything");
    go->AddComponent<Canvas>();
    // CanvasScaler derives from Component alone, so it covers the absent case for each base.
    go->AddComponent<CanvasScaler>();
    go->AddComponent<CanvasGroup>();
    go->AddComponent<Text>();
    go->AddComponent<Image>();
    go->AddComponent<Ring>();
    go->AddComponent<Tint>();
    go->AddComponent<Outline>();
    go->AddComponent<Mask>();
    go->AddComponent<RectMask2D>();
    go->AddComponent<LayoutElement>();
    go->AddComponent<VerticalLayoutGroup>();
    go->AddComponent<GridLayoutGroup>();
    go->AddComponent<ContentSizeFitter>();
    for (int pass = 0; pass < 2; ++pass)  // first sight fills the table, the second reads it
        for (const auto& c : go->components()) {
            const Component* p = c.get();
            ExpectSameAsPlain<Canvas>(p);
            ExpectSameAsPlain<CanvasGroup>(p);
            ExpectSameAsPlain<Graphic>(p);
            ExpectSameAsPlain<MaskBase>(p);
            ExpectSameAsPlain<Mask>(p);
            ExpectSameAsPlain<MeshEffect>(p);
            ExpectSameAsPlain<LayoutGroup>(p);
            ExpectSameAsPlain<ILayoutElement>(p);
            ExpectSameAsPlain<ILayoutController>(p);
            ExpectSameAsPlain<ILayoutSelfController>(p);
            ExpectSameAsPlain<ILayoutGroup>(p);
            ExpectSameAsPlain<ILayoutIgnorer>(p);
        }
    // AsRect must hand back the very transform the object holds, not merely something non-null.
    EXPECT_EQ(AsRect(go->transform()), go->rectTransform());
    // An object made with Create has no RectTransform, so the type check has to give null.
    EXPECT_EQ(AsRect(GameObject::Create("Plain")->transform()), nullptr);
}

}  // namespace
}  // namespace Platform
