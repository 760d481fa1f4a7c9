// The login scene: its music camera and its window (pictures, building blocks, the click sounds
// and the server list's entries, the window's panels).
//
// Sections: the pictures - building blocks - sounds and the server list - the window - the scene
#include "app/LoginScene.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/GuideSwitch.h"
#include "battle/presentation/views/CameraEffects.h"
#include "battle/presentation/views/SmallComponents.h"
#include "containers/GLog.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentRoot.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/events/GraphicRaycaster.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/graphics/Text.h"
#include "shell/GameRoot.h"
#include "shell/login/LoginWindow.h"
#include "shell/ui/audio/AudioPlaySystem.h"
#include "shell/ui/kit/DefWidgets.h"
#include "shell/ui/kit/ScreenAdaptation.h"

namespace App {

namespace {

using Framework::UI::DefButton;
using Framework::UI::DefText;
using Framework::UI::DefToggle;
using Platform::Color;
using Platform::TextAnchor;

// ---- the pictures ------------------------------------------------------------------------------

struct Picture {
    std::shared_ptr<Platform::Sprite> LoginArt::*member;
    const char* file;  // under the art folder
    float border;      // the slice border in pixels (0: not sliced)
    Color flat;        // the colour Generated() gives it
};

const Picture kPictures[] = {
    {&LoginArt::background, "Login/login_background.png", 0, Color(0.10f, 0.12f, 0.30f, 1)},
    {&LoginArt::logo, "Login/logo.png", 0, Color(0.95f, 0.80f, 0.40f, 1)},
    {&LoginArt::panel, "Login/panel.png", 32, Color(0.15f, 0.13f, 0.25f, 1)},
    {&LoginArt::noticePanel, "Login/notice_panel.png", 32, Color(0.93f, 0.88f, 0.75f, 1)},
    {&LoginArt::serverBar, "Login/server_bar.png", 24, Color(0.05f, 0.05f, 0.10f, 1)},
    {&LoginArt::serverStatus, "Login/server_status.png", 0, Color(0.30f, 0.85f, 0.35f, 1)},
    {&LoginArt::toggleBox, "Login/toggle_box.png", 0, Color(0.97f, 0.95f, 0.90f, 1)},
    {&LoginArt::toggleCheck, "Login/toggle_check.png", 0, Color(0.15f, 0.65f, 0.25f, 1)},
    {&LoginArt::startButton, "Login/button_start.png", 36, Color(0.95f, 0.60f, 0.15f, 1)},
    {&LoginArt::roundButton, "Login/button_round.png", 30, Color(0.30f, 0.22f, 0.40f, 1)},
    {&LoginArt::noticeIcon, "Login/icon_notice.png", 0, Color(0.85f, 0.75f, 0.50f, 1)},
    {&LoginArt::closeIcon, "Login/icon_close.png", 0, Color(0.98f, 0.92f, 0.78f, 1)},
    {&LoginArt::ageRating, "Login/age_rating.png", 0, Color(0.12f, 0.60f, 0.28f, 1)},
    {&LoginArt::progressTrack, "Login/progress_track.png", 14, Color(0.06f, 0.06f, 0.10f, 1)},
    {&LoginArt::progressFill, "Login/progress_fill.png", 14, Color(0.35f, 0.82f, 0.43f, 1)},
};

std::shared_ptr<Platform::Sprite> FlatSprite(const Color& c) {
    constexpr int kSize = 8;
    auto tex = Platform::Texture2D::Create(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) tex->SetPixel(x, y, c);
    return Platform::Sprite::Create(tex);
}

std::shared_ptr<Platform::Sprite> LoadSprite(const std::string& path, float border) {
    if (!std::filesystem::exists(path)) return nullptr;
    auto tex = Platform::Texture2D::LoadPngFile(path);
    if (!tex) return nullptr;
    tex->SetName(std::filesystem::path(path).filename().string());
    const float w = float(tex->width()), h = float(tex->height());
    // A border wider than half the picture would slice nothing sensible.
    const float b = std::min({border, w / 2.0f, h / 2.0f});
    return Platform::Sprite::Create(tex, Platform::Rect{0, 0, w, h}, glm::vec2(0.5f), 100.0f,
                                    glm::vec4(b));
}

// ---- building blocks ---------------------------------------------------------------------------

Platform::GameObject* Node(const char* name, Platform::Transform* parent, glm::vec2 position,
                           glm::vec2 size) {
    auto* go = Platform::GameObject::CreateUI(name);
    go->transform()->SetParent(parent, false);
    auto* rt = go->rectTransform();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

// A node filling its parent.
Platform::GameObject* Stretched(const char* name, Platform::Transform* parent) {
    auto* go = Node(name, parent, {0, 0}, {0, 0});
    go->rectTransform()->SetAnchorMin(glm::vec2(0.0f));
    go->rectTransform()->SetAnchorMax(glm::vec2(1.0f));
    return go;
}

const Color kLight(1.0f, 0.96f, 0.88f, 1.0f);
const Color kGold(0.96f, 0.80f, 0.45f, 1.0f);
const Color kInk(0.28f, 0.17f, 0.08f, 1.0f);
constexpr const char* kClickSound = "Audio/Effects/click.wav";

// The window's texts and buttons are the kit's: a press on a button or toggle also goes out on
// the kit's global click by the object's name, where the guide listens.
DefText* Label(const char* name, Platform::Transform* parent, glm::vec2 position, glm::vec2 size,
               const std::string& text, int fontSize = 40, const Color& colour = kLight,
               TextAnchor align = TextAnchor::MiddleCenter) {
    auto* label = Node(name, parent, position, size)->AddComponent<DefText>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(colour);
    label->SetAlignment(align);
    label->SetRaycastTarget(false);
    return label;
}

Platform::Image* Picture(Platform::GameObject* go,
                         const std::shared_ptr<Platform::Sprite>& sprite) {
    auto* image = go->AddComponent<Platform::Image>();
    image->SetSprite(sprite);
    if (sprite && sprite->border() != glm::vec4(0.0f))
        image->SetType(Platform::Image::Type::Sliced);
    return image;
}

Platform::Image* Panel(const char* name, Platform::Transform* parent, glm::vec2 position,
                       glm::vec2 size, const std::shared_ptr<Platform::Sprite>& sprite) {
    return Picture(Node(name, parent, position, size), sprite);
}

// A button drawn by its picture, with its label when it has one.
DefButton* KitButton(Platform::Image* image, DefText* label = nullptr) {
    auto* button = image->gameObject()->AddComponent<DefButton>();
    button->targetGraphic = image;
    button->label = label;
    return button;
}

// A button drawn by its picture; `onClick` runs on the window.
template <typename F>
DefButton* ButtonOn(Platform::Image* image, Login::LoginWindow* window, F onClick) {
    DefButton* button = KitButton(image);
    Platform::Ref<Login::LoginWindow> w(window);
    button->onClick.Add([w, onClick] {
        if (auto* target = w.get()) onClick(*target);
    });
    return button;
}

// A round button with the close mark, at the top-right corner of a pop-up.
template <typename F>
void CloseButton(Platform::Transform* parent, glm::vec2 at, const LoginArt& art,
                 Login::LoginWindow* window, F onClick) {
    auto* image = Panel("Close", parent, at, {90, 90}, art.roundButton);
    Panel("Mark", image->transform(), {0, 0}, {56, 56}, art.closeIcon)->SetRaycastTarget(false);
    ButtonOn(image, window, onClick);
}

// A pop-up: a dimmed backdrop over the whole screen (it also keeps clicks off the window below)
// holding a sheet. The backdrop is what the window shows and hides.
struct Popup {
    Platform::GameObject* root;
    Platform::Image* sheet;
};
Popup MakePopup(const char* name, Platform::Transform* parent, glm::vec2 position, glm::vec2 size,
                const std::shared_ptr<Platform::Sprite>& sprite) {
    auto* root = Stretched(name, parent);
    root->AddComponent<Platform::Image>()->SetColor(Color(0.02f, 0.02f, 0.05f, 0.6f));
    return {root, Panel("Sheet", root->transform(), position, size, sprite)};
}

// A row with a check box and its text; the whole row takes the click.
Platform::Toggle* AgreementToggle(const char* name, Platform::Transform* parent, float y,
                                  const std::string& text, const LoginArt& art,
                                  LoginSceneWidgets& out, int index) {
    auto* row = Node(name, parent, {0, y}, {820, 80});
    // An invisible picture over the row catches clicks on the text too.
    auto* hit = row->AddComponent<Platform::Image>();
    hit->SetColor(Color(1, 1, 1, 0));
    auto* box = Panel("Box", row->transform(), {-370, 0}, {64, 64}, art.toggleBox);
    auto* check = Panel("Checkmark", box->transform(), {0, 0}, {56, 56}, art.toggleCheck);
    check->SetRaycastTarget(false);
    auto* toggle = row->AddComponent<DefToggle>();
    toggle->targetGraphic = box;
    toggle->graphic = check;
    toggle->SetIsOnWithoutNotify(false);  // unticked until the player (or the stored choice) ticks
    out.toggleBoxes[index] = box;
    out.toggleChecks[index] = check;
    DefText* label = Label("Label", row->transform(), {30, 0}, {700, 64}, text, 34, kLight,
                           TextAnchor::MiddleLeft);
    out.toggleLabels[index] = label;
    toggle->label = label;
    return toggle;
}

// ---- sounds and the server list ----------------------------------------------------------------

// The control's own source with the click, following the effect volume.
Platform::AudioSource* ClickSource(Platform::GameObject* control) {
    auto* source = control->AddComponent<Platform::AudioSource>();
    source->SetClip(Platform::LoadContentClip(kClickSound));  // drawn by make-placeholder-art
    control->AddComponent<UI::AudioEffectAttach>();
    return source;
}

// A click on the button, or every change of the toggle, plays the click.
void ClickSound(Platform::Button* button) {
    auto* sound = button->gameObject()->AddComponent<Battle::Presentation::ButtonPlaySound>();
    sound->clip = ClickSource(button->gameObject());
}
void ClickSound(Platform::Toggle* toggle) {
    auto* sound = toggle->gameObject()->AddComponent<Battle::Presentation::TogglePlaySound>();
    sound->clip = ClickSource(toggle->gameObject());
}

// The server list's entries: one per server of the window's list, made each time the list is
// shown (the window reads its gate list after the scene is built), each choosing its server.
class ServerListEntries : public Platform::Component {
  public:
    static constexpr float kTop = 220.0f;
    static constexpr float kStep = 130.0f;
    Platform::Ref<Login::LoginWindow> window;
    Platform::Ref<Platform::Transform> sheet;
    std::shared_ptr<Platform::Sprite> barArt, statusArt;

  protected:
    void OnEnable() override {
        auto* w = window.get();
        auto* parent = sheet.get();
        if (!w || !parent) return;
        for (auto& entry : entries_)
            if (auto* go = entry.get()) Platform::DestroyImmediate(go);
        entries_.clear();
        for (size_t i = 0; i < w->ServerList.size(); ++i) {
            const std::string name = "Server" + std::to_string(i);
            auto* entry =
                Panel(name.c_str(), parent, {0, kTop - kStep * float(i)}, {760, 110}, barArt);
            Panel("Status", entry->transform(), {-320, 0}, {40, 40}, statusArt)
                ->SetRaycastTarget(false);
            auto* label = Label("Name", entry->transform(), {30, 0}, {600, 80},
                                w->ServerList[i].ServerName, 40, kLight, TextAnchor::MiddleLeft);
            label->SetHorizontalOverflow(Platform::HorizontalWrapMode::Wrap);
            const int index = static_cast<int>(i);
            ClickSound(
                ButtonOn(entry, w, [index](Login::LoginWindow& lw) { lw.OnSetSerClick(index); }));
            entries_.emplace_back(entry->gameObject());
        }
    }

  private:
    std::vector<Platform::Ref<Platform::GameObject>> entries_;
};

// Fades a panel in each time it is shown: wholly hidden on the frame it appears, clear after
// kSeconds. Clicks pass through it until it is fully shown, so nothing is pressed half-seen.
class FadeIn : public Platform::Component {
  public:
    static constexpr float kSeconds = 0.25f;
    Platform::Ref<Platform::CanvasGroup> group;

  protected:
    void OnEnable() override {
        elapsed_ = -1.0f;
        Apply(0.0f);
    }
    void Update() override {
        // The frame the panel appears on shows nothing; the fade runs from the next one.
        if (elapsed_ < 0.0f) {
            elapsed_ = 0.0f;
            return;
        }
        if (elapsed_ >= kSeconds) return;
        elapsed_ += Platform::Time::unscaledDeltaTime();
        Apply(std::min(1.0f, elapsed_ / kSeconds));
    }

  private:
    void Apply(float alpha) {
        auto* g = group.get();
        if (!g) return;
        g->SetAlpha(alpha);
        g->SetBlocksRaycasts(alpha >= 1.0f);
    }
    float elapsed_ = -1.0f;
};

}  // namespace

// ---- the pictures ------------------------------------------------------------------------------

LoginArt LoginArt::Generated() {
    LoginArt art;
    for (const auto& p : kPictures) art.*p.member = FlatSprite(p.flat);
    return art;
}

LoginArt LoginArt::Load(const std::string& artDir, int* missing) {
    LoginArt art;
    if (missing) *missing = 0;
    for (const auto& p : kPictures) {
        const std::string path = artDir + "/" + p.file;
        art.*p.member = LoadSprite(path, p.border);
        if (art.*p.member) continue;
        Qk::GLog::LogWarning("login window: " + path + " is missing or unreadable; a flat colour " +
                             "stands in (scripts/make-placeholder-art.py draws it)");
        art.*p.member = FlatSprite(p.flat);
        if (missing) ++*missing;
    }
    return art;
}

Color LoginArt::FlatColour(const std::shared_ptr<Platform::Sprite> LoginArt::*picture) {
    for (const auto& p : kPictures)
        if (p.member == picture) return p.flat;
    return Color(1, 0, 1, 1);
}

std::vector<Platform::Text*> LoginSceneWidgets::loginTexts() const {
    return {serverText, serverHint, toggleLabels[0], toggleLabels[1], startText, footer};
}

// ---- the window --------------------------------------------------------------------------------

LoginSceneWidgets BuildLoginWindow(const LoginArt& art) {
    LoginSceneWidgets out;
    auto* canvasGo = Platform::GameObject::CreateUI("LoginCanvas");
    out.canvas = canvasGo->AddComponent<Platform::Canvas>();
    auto* scaler = canvasGo->AddComponent<Platform::CanvasScaler>();
    scaler->SetUiScaleMode(Platform::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(glm::vec2(1080.0f, 1920.0f));
    scaler->SetMatchWidthOrHeight(0.5f);
    canvasGo->AddComponent<Framework::UI::AutoUIRootMatch>()->mCanvasScaler = scaler;
    canvasGo->AddComponent<Platform::GraphicRaycaster>();
    auto* root = canvasGo->transform();
    out.background = Picture(Stretched("Background", root), art.background);
    out.background->SetRaycastTarget(false);

    auto* windowGo = Node("LoginWindow", root, {0, 0}, {1080, 1920});
    auto* window = windowGo->AddComponent<Login::LoginWindow>();
    out.window = window;
    auto* w = windowGo->transform();

    // Top corners: the age rating (opens its tip) and the notice button.
    out.ageButton = Panel("AgeButton", w, {-450, 840}, {96, 120}, art.ageRating);
    ButtonOn(out.ageButton, window, [](Login::LoginWindow& lw) { lw.OnOpenAgeTip(); });
    out.noticeButton = Panel("NoticeButton", w, {450, 850}, {110, 110}, art.roundButton);
    out.noticeIcon = Panel("Icon", out.noticeButton->transform(), {0, 0}, {64, 64}, art.noticeIcon);
    out.noticeIcon->SetRaycastTarget(false);
    ButtonOn(out.noticeButton, window, [](Login::LoginWindow& lw) { lw.OnOpenNotice(); });

    out.logo = Panel("Logo", w, {0, 500}, {800, 300}, art.logo);
    out.logo->SetRaycastTarget(false);

    // Content update panel.
    auto* update = Panel("ResUpdateWindow", w, {0, -560}, {900, 240}, art.panel);
    out.updatePanel = update->gameObject();
    window->uiResUpdateWindow = out.updatePanel;
    auto* u = update->transform();
    window->uiResourceProgress = Label("Status", u, {0, 60}, {820, 50}, "", 28);
    auto* track = Panel("Progress", u, {0, -10}, {820, 36}, art.progressTrack);
    auto* fill = Picture(Stretched("Fill", track->transform()), art.progressFill);
    fill->SetRaycastTarget(false);
    auto* slider = track->gameObject()->AddComponent<Platform::Slider>();
    slider->fillRect = fill->rectTransform();
    slider->SetDirection(Platform::Slider::Direction::LeftToRight);  // lays the fill out
    window->uiResProgress = slider;
    // The window writes the number; the percent sign stands right beside it (the pair about the
    // panel's centre).
    window->uiProgressText =
        Label("Percent", u, {-90, -70}, {200, 50}, "0", 32, kLight, TextAnchor::MiddleRight);
    out.percentSign =
        Label("PercentSign", u, {30, -70}, {40, 50}, "%", 32, kLight, TextAnchor::MiddleLeft);

    // Login panel: server, agreements, start.
    auto* panel = Panel("LoginPanel", w, {0, -480}, {960, 660}, art.panel);
    out.panel = panel;
    out.loginPanel = panel->gameObject();
    window->uiLoginWindow = out.loginPanel;
    out.loginPanelGroup = out.loginPanel->AddComponent<Platform::CanvasGroup>();
    out.loginPanel->AddComponent<FadeIn>()->group = out.loginPanelGroup;
    auto* l = panel->transform();

    out.serverBar = Panel("ServerBar", l, {0, 215}, {820, 110}, art.serverBar);
    ClickSound(
        ButtonOn(out.serverBar, window, [](Login::LoginWindow& lw) { lw.OnSelectSerClick(); }));
    auto* bar = out.serverBar->transform();
    out.serverStatus = Panel("Status", bar, {-360, 0}, {40, 40}, art.serverStatus);
    out.serverStatus->SetRaycastTarget(false);
    auto* nameMask = Node("NameMask", bar, {-30, 0}, {580, 80});
    out.serverNameMask = nameMask->AddComponent<Platform::RectMask2D>();
    // Left edge on the mask's: a long name runs on to the right and is cut there.
    out.serverText = Label("ServerName", nameMask->transform(), {160, 0}, {900, 80}, "本地测试服",
                           40, kLight, TextAnchor::MiddleLeft);
    out.serverText->SetHorizontalOverflow(Platform::HorizontalWrapMode::Overflow);
    window->ServerText = out.serverText;
    out.serverHint = Label("Change", bar, {340, 0}, {120, 60}, "切换", 34, kGold);

    window->ServiceToggle =
        AgreementToggle("ServiceToggle", l, 85, "我已阅读并同意《用户协议》", art, out, 0);
    window->PrivacyToggle =
        AgreementToggle("PrivacyToggle", l, -5, "我已阅读并同意《隐私政策》", art, out, 1);
    ClickSound(window->ServiceToggle.get());
    ClickSound(window->PrivacyToggle.get());

    out.startImage = Panel("StartGameButton", l, {0, -190}, {600, 160}, art.startButton);
    DefText* startText =
        Label("StartText", out.startImage->transform(), {0, 4}, {540, 120}, "开始游戏", 56, kInk);
    out.startText = startText;
    window->StartGameButton = KitButton(out.startImage, startText);
    ClickSound(window->StartGameButton.get());
    window->StartText = out.startText;

    out.footer =
        Label("Footer", w, {0, -900}, {1000, 50},
              "适度游戏益脑  沉迷游戏伤身  合理安排时间  享受健康生活", 26, Color(1, 1, 1, 0.75f));

    // Server list (hidden until the server bar is pressed).
    const Popup servers = MakePopup("ServerList", w, {0, -100}, {860, 900}, art.noticePanel);
    window->ServerListObj = servers.root;
    auto* s = servers.sheet->transform();
    Label("Title", s, {0, 370}, {600, 80}, "选择服务器", 48, kInk);
    CloseButton(s, {400, 420}, art, window, [](Login::LoginWindow& lw) { lw.OnCloseSerClick(); });
    auto* entries = servers.root->AddComponent<ServerListEntries>();
    entries->window = window;
    entries->sheet = Platform::Ref<Platform::Transform>(s);
    entries->barArt = art.serverBar;
    entries->statusArt = art.serverStatus;
    servers.root->SetActive(false);

    // Notice sheet: its title and a long text cut at the sheet's viewport.
    const Popup notice = MakePopup("Notice", w, {0, 0}, {920, 1300}, art.noticePanel);
    out.notice = notice.root;
    window->NoticeObj = out.notice;
    auto* n = notice.sheet->transform();
    window->Notice[0] = Label("NoticeTitle", n, {0, 560}, {760, 80}, "公告", 48, kInk);
    auto* viewport = Node("Viewport", n, {0, -50}, {820, 1060});
    out.noticeViewport = viewport->AddComponent<Platform::RectMask2D>();
    auto* content = Label("NoticeContent", viewport->transform(), {0, 0}, {820, 1060}, "暂无公告",
                          34, kInk, TextAnchor::UpperLeft);
    content->SetVerticalOverflow(Platform::VerticalWrapMode::Overflow);
    window->Notice[1] = content;
    CloseButton(n, {440, 630}, art, window, [](Login::LoginWindow& lw) { lw.OnCloseNotice(); });
    out.notice->SetActive(false);

    // Age tip.
    const Popup age = MakePopup("AgeTip", w, {0, 0}, {860, 700}, art.noticePanel);
    window->AgeTipObj = age.root;
    auto* a = age.sheet->transform();
    Label("Title", a, {0, 260}, {700, 80}, "适龄提示", 48, kInk);
    Label("Text", a, {0, -40}, {740, 460},
          "本游戏适合12岁以上的玩家。游戏中有卡牌对战的内容，没有血腥暴力的画面。请合理安排游戏时间"
          "。",
          34, kInk, TextAnchor::UpperLeft);
    CloseButton(a, {410, 330}, art, window, [](Login::LoginWindow& lw) { lw.OnCloseAgeTip(); });
    age.root->SetActive(false);

    // Content-update prompt.
    const Popup tip = MakePopup("ResourceTip", w, {0, 0}, {800, 500}, art.noticePanel);
    window->uiResourceTipWindow = tip.root;
    auto* t = tip.sheet->transform();
    window->uiTipText = Label("TipText", t, {0, 80}, {700, 220}, "", 34, kInk);
    auto* yes = Panel("Yes", t, {-170, -150}, {280, 110}, art.startButton);
    window->uiBtnTipYes =
        KitButton(yes, Label("Label", yes->transform(), {0, 0}, {260, 90}, "确定", 40, kInk));
    auto* no = Panel("No", t, {170, -150}, {280, 110}, art.roundButton);
    window->uiBtnTipNo =
        KitButton(no, Label("Label", no->transform(), {0, 0}, {260, 90}, "取消", 40, kLight));
    tip.root->SetActive(false);
    // The login panel waits hidden until the window shows it, after the content update: never up
    // (and clickable) before or during the update, nor during a restart's wait.
    out.loginPanel->SetActive(false);
    return out;
}

Platform::GameObject* BuildMusicCamera() {
    auto* go = Platform::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<Platform::Camera>();
    // It sees nothing and clears nothing: the window is drawn by its own canvas.
    camera->SetCullingMask(0);
    camera->SetClearFlags(Platform::CameraClearFlags::Nothing);
    go->AddComponent<Platform::AudioSource>()->SetLoop(true);
    // The main camera's part of the blur behind popups (the daily check-in opens here too).
    go->AddComponent<Battle::Presentation::Blur>()->_blurShader =
        Battle::Presentation::kBackgroundBlurShader;
    return go;
}

void BuildLoginScene(Platform::Scene&) {
    // Loaded once: the pictures are shared by every visit to the login scene.
    static const LoginArt art = LoginArt::Load((Platform::Content::ContentRoot() / "Art").string());
    (void)BuildMusicCamera();
    (void)BuildLoginWindow(art);
    // Test packages only: the hidden tutorial switch.
    if (Game::GameRoot::mIsInternalUpdate) (void)PlaceGuideSwitch();
}

}  // namespace App
