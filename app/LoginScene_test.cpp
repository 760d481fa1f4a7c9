// The client's login window drawn offscreen at the design size and checked by its pixels: every
// widget's rect holds its picture's colour, the agreement marks show only when ticked, every text
// is drawn inside its rect, the panel is not drawn while its canvas group hides it, long texts
// are cut at their masks, and the content's own art is complete and is what the window shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LoginScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/SdlTestSupport_testutil.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/graphics/Text.h"
#include "shell/login/LoginData.h"
#include "shell/login/LoginWindow.h"

namespace App {
namespace {

using Platform::Color;
using Platform::testing::Pixel;
using Platform::testing::PixelBox;

// The window as the login state shows it once its content update is done, on a 1080 x 1920
// output (the design canvas at scale 1).
class LoginSceneDrawing : public Platform::testing::OffscreenTest {
  protected:
    void SetUp() override {
        Open(false, {}, 1080, 1920);
        ui_ = BuildLoginWindow(LoginArt::Generated());
        ui_.updatePanel->SetActive(false);
        ui_.loginPanel->SetActive(true);
        Settle();
    }
    // Long enough for the panel's fade-in.
    void Settle() {
        for (int i = 0; i < 30; ++i) Frame();
    }
    static Color Flat(const std::shared_ptr<Platform::Sprite> LoginArt::*picture) {
        return LoginArt::FlatColour(picture);
    }
    LoginSceneWidgets ui_;
};

TEST_F(LoginSceneDrawing, EachWidgetRectHoldsItsPicture) {
    struct Case {
        const char* name;
        const Platform::Image* image;
        Color colour;
        int inset;  // from the rect's corners, clear of children and of the panel's frame
    };
    const std::vector<Case> cases = {
        {"logo", ui_.logo, Flat(&LoginArt::logo), 4},
        {"age button", ui_.ageButton, Flat(&LoginArt::ageRating), 4},
        {"notice button", ui_.noticeButton, Flat(&LoginArt::roundButton), 6},
        {"notice icon", ui_.noticeIcon, Flat(&LoginArt::noticeIcon), 4},
        {"login panel", ui_.panel, Flat(&LoginArt::panel), 12},
        {"server bar", ui_.serverBar, Flat(&LoginArt::serverBar), 8},
        {"server status", ui_.serverStatus, Flat(&LoginArt::serverStatus), 4},
        {"service box", ui_.toggleBoxes[0], Flat(&LoginArt::toggleBox), 2},
        {"privacy box", ui_.toggleBoxes[1], Flat(&LoginArt::toggleBox), 2},
        {"start button", ui_.startImage, Flat(&LoginArt::startButton), 10},
    };
    for (const Case& c : cases) {
        const PixelBox box = BoxOf(c.image);
        ASSERT_GT(box.x1 - box.x0, 2 * c.inset + 4) << c.name;
        // Both triangles of the quad: near the top-left and the bottom-right corner.
        for (const auto& [x, y] : {std::pair{box.x0 + c.inset, box.y0 + c.inset},
                                   std::pair{box.x1 - 1 - c.inset, box.y1 - 1 - c.inset}}) {
            const Pixel p = At(x, y);
            EXPECT_TRUE(Near(p, c.colour))
                << c.name << " at " << x << "," << y << ": " << p.r << " " << p.g << " " << p.b;
        }
    }
    // The background shows at the screen's corners and between the logo and the panel.
    const Color background = Flat(&LoginArt::background);
    EXPECT_TRUE(Near(At(1, 1), background));
    EXPECT_TRUE(Near(At(w_ - 2, h_ - 2), background));
    EXPECT_TRUE(Near(At(w_ / 2, h_ / 2), background));
    // Everything lies on the screen: the design canvas is the output here.
    for (const Case& c : cases) {
        const PixelBox box = BoxOf(c.image);
        EXPECT_TRUE(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= w_ && box.y1 <= h_) << c.name;
    }
}

TEST_F(LoginSceneDrawing, AgreementMarksShowOnlyWhenTicked) {
    auto* window = ui_.window;
    std::array<Platform::Toggle*, 2> toggles{window->ServiceToggle.get(),
                                             window->PrivacyToggle.get()};
    auto markShown = [&](int i) {
        const PixelBox check = BoxOf(ui_.toggleChecks[i]);
        const Pixel p = At(check.cx(), check.cy());
        if (Near(p, Flat(&LoginArt::toggleCheck))) return true;
        EXPECT_TRUE(Near(p, Flat(&LoginArt::toggleBox))) << i << ": " << p.r << " " << p.g;
        return false;
    };
    EXPECT_FALSE(markShown(0));
    EXPECT_FALSE(markShown(1));
    toggles[1]->SetIsOn(true);
    Frame();
    EXPECT_FALSE(markShown(0));
    EXPECT_TRUE(markShown(1));
    toggles[0]->SetIsOn(true);
    toggles[1]->SetIsOn(false);
    Frame();
    EXPECT_TRUE(markShown(0));
    EXPECT_FALSE(markShown(1));
}

TEST_F(LoginSceneDrawing, EveryTextIsDrawnInsideItsRect) {
    // The login panel's texts, then the notice sheet's once it is opened.
    std::vector<Platform::Text*> texts = ui_.loginTexts();
    auto check = [&](Platform::Text* text) { ExpectDrawnInside(text, BoxOf(text), text->text()); };
    ASSERT_EQ(texts.size(), 6u);
    for (auto* text : texts) check(text);
    ui_.window->OnOpenNotice();
    ui_.window->Notice[0]->SetText("停服维护公告");
    ui_.window->Notice[1]->SetText("服务器将于今晚二十二点停机维护，预计两小时。");
    Frame();
    check(ui_.window->Notice[0].get());
    check(ui_.window->Notice[1].get());
}

TEST_F(LoginSceneDrawing, PanelHiddenByItsCanvasGroupIsNotDrawn) {
    // Shown again, the panel fades in: on the frame it appears its group hides all of it, so the
    // frame is the one without the panel.
    ui_.loginPanel->SetActive(false);
    Frame();
    const std::vector<std::uint8_t> withoutPanel = pixels_;
    ui_.loginPanel->SetActive(true);
    Frame();
    EXPECT_EQ(ui_.loginPanelGroup->alpha(), 0.0f);
    PixelBox changed;
    EXPECT_EQ(Diff(withoutPanel, changed), 0u);
    // Once faded in it is drawn whole again.
    Settle();
    EXPECT_EQ(ui_.loginPanelGroup->alpha(), 1.0f);
    const PixelBox start = BoxOf(ui_.startImage);
    EXPECT_TRUE(Near(At(start.x0 + 10, start.y0 + 10), Flat(&LoginArt::startButton)));
    EXPECT_GT(Diff(withoutPanel, changed), 1000u);
}

TEST_F(LoginSceneDrawing, LongTextsAreCutAtTheirMasks) {
    std::string longNotice;
    for (int i = 0; i < 40; ++i) longNotice += "第" + std::to_string(i + 1) + "行公告内容\n";
    struct Case {
        const char* name;
        Platform::Text* text;
        Platform::RectMask2D* mask;
        std::string value;
        bool onNotice;  // the notice sheet is opened first (it covers the login panel)
    };
    const std::vector<Case> cases = {
        {"server name", ui_.serverText, ui_.serverNameMask,
         "一个名字很长很长很长很长很长很长很长的服务器", false},
        {"notice", ui_.window->Notice[1].get(), ui_.noticeViewport, longNotice, true},
    };
    for (const Case& c : cases) {
        if (c.onNotice) ui_.window->OnOpenNotice();
        c.text->SetText(c.value);
        Frame();
        const PixelBox mask = BoxOf(c.mask);
        ExpectDrawnInside(c.text, mask, c.name, 0, 100);
        // Without the mask the same text runs past it: the cut above is the mask's doing.
        c.mask->SetEnabled(false);
        Frame();
        PixelBox changed;
        DrawnBy(c.text, changed);
        EXPECT_FALSE(mask.Contains(changed.x0, changed.y0) &&
                     mask.Contains(changed.x1 - 1, changed.y1 - 1))
            << c.name;
        c.mask->SetEnabled(true);
    }
}

TEST_F(LoginSceneDrawing, TheContentArtIsCompleteAndDrawn) {
    int missing = -1;
    const LoginArt art = LoginArt::Load(std::string(CLIENT_CONTENT_DIR) + "/Art", &missing);
    EXPECT_EQ(missing, 0);
    ASSERT_TRUE(art.background && art.toggleBox && art.serverStatus && art.startButton);
    EXPECT_NE(art.startButton->border(), glm::vec4(0.0f));  // sliced
    // A second window with the content's art over the first: where its pictures are flat, the
    // screen shows their texels.
    const LoginSceneWidgets real = BuildLoginWindow(art);
    real.updatePanel->SetActive(false);
    real.loginPanel->SetActive(true);
    Settle();
    auto centreTexel = [](const Platform::Sprite& s) {
        const auto& tex = *s.texture();
        return tex.GetPixel(tex.width() / 2, tex.height() / 2);
    };
    struct Case {
        const char* name;
        const Platform::Image* image;
        const Platform::Sprite* sprite;
    };
    for (const Case& c : {Case{"toggle box", real.toggleBoxes[0], art.toggleBox.get()},
                          Case{"server status", real.serverStatus, art.serverStatus.get()},
                          Case{"background", real.background, art.background.get()}}) {
        const PixelBox box = BoxOf(c.image);
        const Pixel p = At(box.cx(), box.cy());
        EXPECT_TRUE(Near(p, centreTexel(*c.sprite), 8))
            << c.name << ": " << p.r << " " << p.g << " " << p.b;
    }
}

TEST(LoginSceneBuilder, TheRegisteredSceneHoldsTheWholeWindow) {
    // What the "LoginScene" builder makes: a window with every widget the login state uses.
    Platform::Engine engine;
    Platform::InputDevice input;
    engine.sceneManager().RegisterScene("LoginScene", BuildLoginScene);
    (void)engine.sceneManager().LoadScene("LoginScene");
    for (int i = 0; i < 5; ++i) engine.Tick(1.0 / 60.0);
    Login::LoginWindow* w = Login::LoginWindow::Find();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->ServerListObj && w->ServerText && w->StartGameButton && w->StartText &&
                w->uiResUpdateWindow && w->uiLoginWindow && w->uiResProgress && w->uiProgressText &&
                w->AgeTipObj && w->ServiceToggle && w->PrivacyToggle && w->NoticeObj &&
                w->Notice[0] && w->Notice[1] && w->uiBtnTipYes && w->uiBtnTipNo &&
                w->uiResourceTipWindow && w->uiTipText && w->uiResourceProgress);
    // The login panel waits hidden for the window to show it after the content update (no flash
    // before it, nothing to press during it); so do the pop-ups. The start button carries the
    // start text.
    EXPECT_FALSE(w->uiLoginWindow->activeSelf());
    EXPECT_FALSE(w->NoticeObj->activeSelf());
    EXPECT_FALSE(w->AgeTipObj->activeSelf());
    EXPECT_FALSE(w->ServerListObj->activeSelf());
    EXPECT_FALSE(w->uiResourceTipWindow->activeSelf());
    EXPECT_EQ(w->StartText->text(), "开始游戏");
}

// The server list holds one entry per server the window lists, made when the list is shown (the
// window reads its gate list after the scene is built); each names its server and chooses it.
TEST(LoginSceneBuilder, TheServerListShowsAnEntryPerServerOfTheWindowsList) {
    Platform::Engine engine;
    LoginSceneWidgets ui = BuildLoginWindow(LoginArt::Generated());
    Login::LoginWindow* w = ui.window;
    w->ServerList = {{"10.0.0.1", 4000, "一号服"}, {"10.0.0.2", 4001, "二号服"}};
    w->OnSelectSerClick();
    engine.Tick(1.0 / 60.0);
    Platform::Transform* sheet = w->ServerListObj->transform()->Find("Sheet");
    ASSERT_NE(sheet, nullptr);
    std::vector<std::string> names;
    for (const char* entry : {"Server0", "Server1", "Server2"})
        if (Platform::Transform* e = sheet->Find(entry))
            names.push_back(e->Find("Name")->GetComponent<Platform::Text>()->text());
    EXPECT_EQ(names, (std::vector<std::string>{"一号服", "二号服"}));
    sheet->Find("Server1")->GetComponent<Platform::Button>()->onClick.Invoke();
    EXPECT_EQ(w->ServerText->text(), "二号服");
    EXPECT_EQ(Login::Data::LoginData::ServerPort, 4001);
    EXPECT_FALSE(w->ServerListObj->activeSelf());
    // Shown again after the list changed: the entries follow it.
    w->ServerList.pop_back();
    w->OnSelectSerClick();
    engine.Tick(1.0 / 60.0);
    EXPECT_NE(sheet->Find("Server0"), nullptr);
    EXPECT_EQ(sheet->Find("Server1"), nullptr);
}

// The progress number has its percent sign beside it; the buttons and toggles click.
TEST(LoginSceneBuilder, TheProgressShowsItsPercentSignAndTheControlsClick) {
    Platform::Engine engine;
    LoginSceneWidgets ui = BuildLoginWindow(LoginArt::Generated());
    ASSERT_NE(ui.percentSign, nullptr);
    EXPECT_EQ(ui.percentSign->text(), "%");
    ui.window->RefreshDownloadingProgress(0.98f, 0.0f, 1 << 20);
    EXPECT_EQ(ui.window->uiProgressText->text(), "98");
    const auto numberRight = ui.window->uiProgressText->rectTransform()->GetWorldCorners()[2].x;
    const auto signLeft = ui.percentSign->rectTransform()->GetWorldCorners()[0].x;
    EXPECT_NEAR(signLeft, numberRight, 1.0f);
    ui.loginPanel->SetActive(true);
    engine.Tick(1.0 / 60.0);  // the sounds hook their controls in their first frame
    auto* start = ui.window->StartGameButton.get();
    auto* click = start->GetComponent<Platform::AudioSource>();
    ASSERT_NE(click, nullptr);
    ASSERT_NE(click->clip(), nullptr) << "the click sound is not shipped";
    EXPECT_FALSE(click->isPlaying());
    start->onClick.Invoke();
    EXPECT_TRUE(click->isPlaying());
    auto* service = ui.window->ServiceToggle.get();
    auto* tick = service->GetComponent<Platform::AudioSource>();
    ASSERT_NE(tick, nullptr);
    service->SetIsOn(true);
    EXPECT_TRUE(tick->isPlaying());
}

// The scene's main camera carries the source the music plays on.
TEST(LoginSceneBuilder, TheSceneHasAMainCameraForTheMusic) {
    Platform::Engine engine;
    engine.sceneManager().RegisterScene("LoginScene", BuildLoginScene);
    (void)engine.sceneManager().LoadScene("LoginScene");
    engine.Tick(1.0 / 60.0);
    Platform::Camera* camera = Platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetComponent<Platform::AudioSource>(), nullptr);
    EXPECT_EQ(camera->cullingMask(), 0);  // it draws nothing over the window
}

}  // namespace
}  // namespace App
