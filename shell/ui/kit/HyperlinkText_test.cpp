// Link boxes over laid-out text, taps on them, and opening link addresses; the link scan
// whichever way the text is set, against the regular pattern it stands for, on long labels; the
// texts with links made from a template.
#include "shell/ui/kit/HyperlinkText.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "platform/ui/Canvas.h"
#include "platform/ui/events/GraphicRaycaster.h"
#include "platform/ui/events/PointerScene_testutil.h"
#include "shell/ui/kit/ExternalBrowser.h"
#include "shell/ui/links/UILink.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/viewmodel/DataBinding.h"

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
        canvas = GameObject::CreateUI("Canvas");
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
    GameObject* canvas = nullptr;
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

// The kit text's setter, the platform text's setter (templates and bindings) and the link
// table all reach the scan; a later text without links leaves none.
TEST_F(HyperlinkTextTest, LinksAreFoundHoweverTheTextIsSet) {
    const std::string linked = "see <ahref=1,https://a.example/x><color=#00f>this</color></a>";
    const std::string shown = "see <color=#00f>this</color>";
    auto* table = canvas->AddComponent<UILink>();
    table->links.push_back({Ref<GameObject>(go)});
    const std::function<void(const std::string&)> setters[] = {
        [&](const std::string& v) { static_cast<DefText*>(text)->SetText(v); },
        [&](const std::string& v) { static_cast<Text*>(text)->SetText(v); },
        [&](const std::string& v) { table->SetDefText(0, v); },
    };
    for (const auto& set : setters) {
        set(linked);
        EXPECT_EQ(text->text(), shown);
        EXPECT_EQ(text->sourceText(), linked);
        ASSERT_EQ(text->hrefInfos().size(), 1u);
        EXPECT_EQ(text->hrefInfos()[0].info, "https://a.example/x");
        EXPECT_EQ(text->hrefInfos()[0].boxes.size(), 1u);
        set(shown);  // the shown text itself, now without its link
        EXPECT_EQ(text->text(), shown);
        EXPECT_TRUE(text->hrefInfos().empty());
    }
}

// The scan finds what the regular pattern of a link span finds (lazy groups, a point that also
// matches line ends), on generated texts full of near misses.
TEST_F(HyperlinkTextTest, TheScanFindsWhatTheLinkPatternFinds) {
    std::string singleLine;  // the library's patterns have no single-line mode
    for (const char* c = HyperlinkText::s_HrefRegex; *c; ++c)
        singleLine += *c == '.' ? std::string(R"([\s\S])") : std::string(1, *c);
    const std::regex pattern(singleLine);
    const char* pieces[] = {"<ahref=1,",    ">", "<",  "</color>", "</a>", "</color></a>",
                            "<color=#f00>", "x", "\n", "><",       "id"};
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string source;
        const int n = 1 + static_cast<int>(random() % 14);
        for (int i = 0; i < n; ++i) source += pieces[random() % std::size(pieces)];
        std::string shown;
        std::vector<std::string> infos, labels;
        auto copied = source.cbegin();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), pattern);
             it != std::sregex_iterator(); ++it) {
            shown.append(copied, (*it)[0].first);
            shown += (*it).str(2) + (*it).str(3) + (*it).str(4);
            infos.push_back((*it).str(1));
            labels.push_back((*it).str(3));
            copied = (*it)[0].second;
        }
        shown.append(copied, source.cend());

        text->SetText(source);
        ASSERT_EQ(text->text(), shown) << source;
        ASSERT_EQ(text->hrefInfos().size(), infos.size()) << source;
        for (size_t i = 0; i < infos.size(); ++i) {
            EXPECT_EQ(text->hrefInfos()[i].info, infos[i]) << source;
            EXPECT_EQ(text->hrefInfos()[i].name, labels[i]) << source;
        }
    }
}

// A label of 70,000 characters, over line ends, once exhausted the stack of a recursive matcher.
TEST_F(HyperlinkTextTest, ALongLabelIsScannedWithoutRecursion) {
    std::string label;
    for (int i = 0; i < 7000; ++i) label += "word word\n";
    text->SetText("<ahref=1,long><color=#0f0>" + label + "</color></a> end");
    ASSERT_EQ(text->hrefInfos().size(), 1u);
    EXPECT_EQ(text->hrefInfos()[0].info, "long");
    EXPECT_EQ(text->text(), "<color=#0f0>" + label + "</color> end");
}

// A template carries both link components: the text's link is found when the template sets the
// text, the text's click event can be bound, and a tap opens the link through the rich text.
TEST_F(HyperlinkTextTest, ATemplateCarriesTheTextsWithLinks) {
    const char* kTemplate = R"({
      "name": "Terms", "rect": true, "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
      "anchoredPosition": [100, 1000], "sizeDelta": [600, 200],
      "components": [
        {"type": "Framework.UI.HyperlinkText", "fontSize": 30, "alignment": 0,
         "text": "<ahref=1,https://a.example/terms><color=#3399ff>terms</color></a> apply"},
        {"type": "Framework.UI.HyperlinkRichText"}]})";
    std::string error;
    auto tmpl = ::UI::ObjectTemplate::Parse("UI/Terms.prefab", kTemplate, error);
    ASSERT_TRUE(tmpl) << error;
    GameObject* made = tmpl->Instantiate(canvas->transform());
    ASSERT_NE(made, nullptr);
    auto* linked = made->GetComponent<HyperlinkText>();
    ASSERT_NE(linked, nullptr);
    ASSERT_NE(made->GetComponent<HyperlinkRichText>(), nullptr);
    EXPECT_EQ(linked->fontSize(), 30);
    EXPECT_EQ(linked->text(), "<color=#3399ff>terms</color> apply");
    ASSERT_EQ(linked->hrefInfos().size(), 1u);
    EXPECT_TRUE(Core::DataBindingTypeResolve::GetBoundEvent("onHrefClick", linked));

    auto launcher = std::make_shared<RecordingLauncher>();
    ExternalBrowser::SetLauncher(launcher);
    scene.Frame();
    const Rect box = linked->hrefInfos()[0].boxes.at(0);
    scene.Tap(glm::vec2(made->rectTransform()->TransformPoint(glm::vec3(box.center(), 0))));
    EXPECT_EQ(launcher->opened, (std::vector<std::string>{"https://a.example/terms"}));
    ExternalBrowser::SetLauncher(nullptr);
}

}  // namespace
}  // namespace Framework::UI
