// The width cap of texts and the material swap of images.
#include "shell/ui/kit/TextFitting.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Framework::UI {
namespace {

using namespace Platform;

// Runs the same label through both branches of Refresh, first under the cap of 150 and then over
// it.
TEST(DefTextSizeFitterTest, ATextWiderThanTheCapShrinksByBestFitInACappedRect) {
    Engine engine;
    GameObject* go = GameObject::CreateUI("label");
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(30);
    auto* fitter = go->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* cap = go->AddComponent<DefTextSizeFitter>();
    cap->MaxWidth = 150;
    cap->MaxHeight = 40;

    // The components were added before the caps and the text were set, so Refresh is called by
    // hand after each change.
    text->SetText("short");
    cap->Refresh();
    EXPECT_TRUE(fitter->enabled());
    EXPECT_FALSE(text->resizeTextForBestFit());
    // The fitter has already run inside Refresh: the width is checked without a frame passing in
    // between.
    EXPECT_NEAR(go->rectTransform()->rect().width, text->preferredWidth(), 0.01f);

    text->SetText("a text far wider than the cap allows");
    cap->Refresh();
    EXPECT_FALSE(fitter->enabled());
    EXPECT_TRUE(text->resizeTextForBestFit());
    // Both sides come from the cap, 150 by 40, whatever the text would prefer.
    EXPECT_EQ(go->rectTransform()->rect().size(), glm::vec2(150, 40));
}

// Two materials make 1 the last valid index and 2 the first refused one.
TEST(MultiplyMaterialTest, SwapsAmongItsMaterialsAndRefusesUnknownIndexes) {
    Engine engine;
    GameObject* go = GameObject::CreateUI("img");
    auto* image = go->AddComponent<Image>();
    auto* swap = go->AddComponent<MultiplyMaterial>();
    swap->otherMaterials = {std::make_shared<Material>("UI/Default_Gray"),
                            std::make_shared<Material>("DusklineRP/UI/UIAlphaAdjust")};
    swap->ApplyMaterial(1);
    EXPECT_EQ(image->material(), swap->otherMaterials[1]);
    // Capturing starts after the valid swap, so the single error counted below belongs to the
    // refused index.
    LogCapture log;
    swap->ApplyMaterial(2);
    EXPECT_EQ(image->material(), swap->otherMaterials[1]);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // Revert clears the material to null; it doesn't return to an earlier entry of the set.
    swap->Revert();
    EXPECT_EQ(image->material(), nullptr);
}

}  // namespace
}  // namespace Framework::UI
