// Link boxes over laid-out text, taps on them, and opening link addresses.
#include "shell/ui/kit/HyperlinkText.h"

#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/events/GraphicRaycaster.h"
#include "platform/ui/events/PointerTestScene.h"
#include "shell/ui/kit/ExternalBrowser.h"

namespace Framework::UI {
namespace {

using namespace Platform;

struct RecordingLauncher : IBrowserLauncher {
    bool Launch(const std::vector<std::string>& argv) override {
        opened.push_back(argv.at(1));
        return true;
    }
    std::vector<std::string> opened;
};

class HyperlinkTextTest : public ::testing::Test {
  protected:
    HyperlinkTextTest() {
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
        go = GameObject::CreateUI("text");
        go->transform()->SetParent(canvas->transform(), false);
        PointerTestScene::Place(go->rectTransform(), {100, 100}, {260, 300});
        text = go->AddComponent<HyperlinkText>();
        text->SetFontSize(30);
        text->SetAlignment(TextAnchor::UpperLeft);
        text->onHrefClick.Add([this] { ++clicks; });
        scene.Frame();
    }
    // The screen point at the centre of a box (the text's local space is offset by its pivot).
    glm::vec2 Screen(const Rect& box) const {
        return glm::vec2(go->rectTransform()->TransformPoint(glm::vec3(box.center(), 0)));
    }
    PointerTestScene scene;
    GameObject* go = nullptr;
    HyperlinkText* text = nullptr;
    int clicks = 0;
};

TEST_F(HyperlinkTextTest, AWrappedLinkHasTwoBoxesAndATapOnEitherFiresOnce) {
    text->SetText(
        "Read the <ahref=1,https://example.com/terms><color=#3399ff>terms of service</color></a> "
        "now");
    EXPECT_EQ(text->text(), "Read the <color=#3399ff>terms of service</color> now");
    const auto infos = text->hrefInfos();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].info, "https://example.com/terms");
    ASSERT_EQ(infos[0].boxes.size(), 2u) << "the label wraps onto a second line";
    EXPECT_GT(infos[0].boxes[0].y, infos[0].boxes[1].y);

    scene.Tap(Screen(infos[0].boxes[0]));
    EXPECT_EQ(clicks, 1);
    scene.Tap(Screen(infos[0].boxes[1]));
    EXPECT_EQ(clicks, 2);
    scene.Tap({110, 395});  // "Read": outside the link
    EXPECT_EQ(clicks, 2);
}

TEST_F(HyperlinkTextTest, TextsWithoutLinksIgnoreTapsAndANewTextRescans) {
    text->SetText("plain words only");
    EXPECT_TRUE(text->hrefInfos().empty());
    scene.Tap({120, 390});
    EXPECT_EQ(clicks, 0);
    text->SetText("<ahref=1,x><color=#ff0000>go</color></a>");
    ASSERT_EQ(text->hrefInfos().size(), 1u);
    EXPECT_EQ(text->hrefInfos()[0].boxes.size(), 1u);

    // A link in lines cut off by the rect's height has no box and is never hit.
    go->rectTransform()->SetSizeDelta({260, 40});
    text->SetText("first line of words then <ahref=1,y><color=#ff0000>hidden</color></a>");
    ASSERT_EQ(text->hrefInfos().size(), 1u);
    EXPECT_TRUE(text->hrefInfos()[0].boxes.empty());
}

TEST_F(HyperlinkTextTest, TheRichTextLinkOpensOnlyHttpsAddresses) {
    auto launcher = std::make_shared<RecordingLauncher>();
    ExternalBrowser::SetLauncher(launcher);
    go->AddComponent<HyperlinkRichText>();
    text->SetText(
        "<ahref=1,https://a.example/x><color=#00f>safe</color></a> and "
        "<ahref=1,file:///etc/passwd><color=#00f>bad</color></a>");
    const auto infos = text->hrefInfos();
    ASSERT_EQ(infos.size(), 2u);
    scene.Tap(Screen(infos[0].boxes.at(0)));
    scene.Tap(Screen(infos[1].boxes.at(0)));
    scene.Tap({350, 110});  // beside the links
    EXPECT_EQ(launcher->opened, (std::vector<std::string>{"https://a.example/x"}));
    ExternalBrowser::SetLauncher(nullptr);
}

}  // namespace
}  // namespace Framework::UI
