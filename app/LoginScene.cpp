#include "app/LoginScene.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shell/login/LoginWindow.h"

namespace App {

namespace {

Platform::GameObject* Node(const char* name, Platform::Transform* parent, glm::vec2 position,
                           glm::vec2 size) {
    auto* go = Platform::GameObject::CreateUI(name);
    go->transform()->SetParent(parent, false);
    auto* rt = go->rectTransform();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

Platform::Text* Label(const char* name, Platform::Transform* parent, glm::vec2 position,
                      glm::vec2 size, const std::string& text, int fontSize = 40) {
    auto* label = Node(name, parent, position, size)->AddComponent<Platform::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    return label;
}

Platform::GameObject* Panel(const char* name, Platform::Transform* parent, glm::vec2 position,
                            glm::vec2 size, glm::vec4 colour) {
    auto* go = Node(name, parent, position, size);
    go->AddComponent<Platform::Image>()->SetColor(colour);
    return go;
}

Platform::Toggle* AgreementToggle(const char* name, Platform::Transform* parent, float y,
                                  const std::string& text) {
    auto* go = Panel(name, parent, {-300, y}, {60, 60}, {0.9f, 0.9f, 0.9f, 1});
    auto* check = Panel("Checkmark", go->transform(), {0, 0}, {40, 40}, {0.2f, 0.7f, 0.3f, 1});
    auto* toggle = go->AddComponent<Platform::Toggle>();
    toggle->graphic = check->GetComponent<Platform::Image>();
    Label("Label", go->transform(), {360, 0}, {600, 60}, text, 32);
    return toggle;
}

}  // namespace

void BuildLoginScene(Platform::Scene&) {
    auto* canvasGo = Platform::GameObject::CreateUI("LoginCanvas");
    canvasGo->AddComponent<Platform::Canvas>();
    canvasGo->AddComponent<Platform::CanvasScaler>();
    auto* root = canvasGo->transform();
    Panel("Background", root, {0, 0}, {1080, 1920}, {0.12f, 0.14f, 0.22f, 1});

    auto* windowGo = Node("LoginWindow", root, {0, 0}, {1080, 1920});
    auto* window = windowGo->AddComponent<Login::LoginWindow>();
    auto* w = windowGo->transform();
    Label("Title", w, {0, 600}, {900, 120}, "Card Battle", 80);

    // Content update panel.
    auto* update = Panel("ResUpdateWindow", w, {0, -500}, {900, 200}, {0.2f, 0.22f, 0.3f, 1});
    window->uiResUpdateWindow = update;
    auto* sliderGo =
        Panel("Progress", update->transform(), {0, 30}, {800, 30}, {0.3f, 0.3f, 0.3f, 1});
    window->uiResProgress = sliderGo->AddComponent<Platform::Slider>();
    window->uiProgressText = Label("Percent", update->transform(), {0, -30}, {200, 50}, "0", 32);
    window->uiResourceProgress = Label("Status", update->transform(), {0, 80}, {800, 50}, "", 28);

    // Login panel.
    auto* login = Node("LoginPanel", w, {0, -300}, {1080, 900});
    window->uiLoginWindow = login;
    auto* l = login->transform();
    window->ServerText = Label("ServerName", l, {0, 250}, {800, 60}, "Local server", 36);
    window->ServiceToggle =
        AgreementToggle("ServiceToggle", l, 120, "I accept the terms of service");
    window->PrivacyToggle = AgreementToggle("PrivacyToggle", l, 20, "I accept the privacy policy");
    auto* start = Panel("StartGameButton", l, {0, -150}, {500, 140}, {0.85f, 0.55f, 0.15f, 1});
    window->StartGameButton = start->AddComponent<Platform::Button>();
    window->StartText = Label("StartText", start->transform(), {0, 0}, {480, 120}, "", 48);
    auto* servers = Panel("ServerList", l, {0, 0}, {800, 600}, {0.1f, 0.1f, 0.1f, 0.9f});
    window->ServerListObj = servers;

    // Notice panel and its labels, the age tip and the content-update prompt.
    auto* notice = Panel("Notice", w, {0, 0}, {900, 1100}, {0.95f, 0.95f, 0.9f, 1});
    window->NoticeObj = notice;
    window->Notice[0] = Label("NoticeTitle", notice->transform(), {0, 450}, {800, 80}, "", 48);
    window->Notice[1] = Label("NoticeContent", notice->transform(), {0, 0}, {800, 800}, "", 32);
    notice->SetActive(false);
    auto* age = Panel("AgeTip", w, {0, 0}, {800, 600}, {0.95f, 0.95f, 0.9f, 1});
    window->AgeTipObj = age;
    age->SetActive(false);
    auto* tip = Panel("ResourceTip", w, {0, 0}, {800, 500}, {0.95f, 0.95f, 0.9f, 1});
    window->uiResourceTipWindow = tip;
    window->uiTipText = Label("TipText", tip->transform(), {0, 100}, {700, 200}, "", 32);
    auto* yes = Panel("Yes", tip->transform(), {-150, -150}, {200, 100}, {0.3f, 0.7f, 0.3f, 1});
    window->uiBtnTipYes = yes->AddComponent<Platform::Button>();
    auto* no = Panel("No", tip->transform(), {150, -150}, {200, 100}, {0.7f, 0.3f, 0.3f, 1});
    window->uiBtnTipNo = no->AddComponent<Platform::Button>();
    tip->SetActive(false);
}

}  // namespace App
