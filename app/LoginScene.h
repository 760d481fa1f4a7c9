#pragma once
// The login scene: the canvas with the login window and its panels on the 1080 x 1920 design
// canvas, built when the scene "LoginScene" loads. Its pictures come from content/Art/Login (the
// placeholder art script draws them); a picture that is missing falls back to a flat colour, and
// tests build the window with flat colours only, so every widget's pixels are known.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace Platform {
class Scene;
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class RectMask2D;
class Text;
}  // namespace Platform

namespace Login {
class LoginWindow;
}

namespace App {

// The pictures of the login window.
struct LoginArt {
    std::shared_ptr<Platform::Sprite> background, logo, panel, noticePanel, serverBar, serverStatus,
        toggleBox, toggleCheck, startButton, roundButton, noticeIcon, closeIcon, ageRating,
        progressTrack, progressFill;

    // One flat colour per picture (see kColours), for tests.
    [[nodiscard]] static LoginArt Generated();
    // The art under `artDir` (content/Art); a missing or unreadable picture logs a warning and
    // its flat colour stands in. `missing` (when given) counts those.
    [[nodiscard]] static LoginArt Load(const std::string& artDir, int* missing = nullptr);
    // The flat colour Generated() gives a picture.
    [[nodiscard]] static Platform::Color FlatColour(
        const std::shared_ptr<Platform::Sprite> LoginArt::*picture);
};

// The widgets of the built window, for the front end's click-through and for tests.
struct LoginSceneWidgets {
    Login::LoginWindow* window = nullptr;
    Platform::Canvas* canvas = nullptr;
    Platform::Image* background = nullptr;
    Platform::Image* logo = nullptr;
    Platform::Image* ageButton = nullptr;
    Platform::Image* noticeButton = nullptr;
    Platform::Image* noticeIcon = nullptr;
    Platform::GameObject* loginPanel = nullptr;
    Platform::CanvasGroup* loginPanelGroup = nullptr;  // fades the panel in when it is shown
    Platform::Image* panel = nullptr;
    Platform::Image* serverBar = nullptr;
    Platform::Image* serverStatus = nullptr;
    Platform::RectMask2D* serverNameMask = nullptr;  // long server names are cut at the bar
    Platform::Text* serverText = nullptr;
    Platform::Text* serverHint = nullptr;
    std::array<Platform::Image*, 2> toggleBoxes{};
    std::array<Platform::Image*, 2> toggleChecks{};
    std::array<Platform::Text*, 2> toggleLabels{};
    Platform::Image* startImage = nullptr;
    Platform::Text* startText = nullptr;
    Platform::Text* footer = nullptr;
    Platform::GameObject* updatePanel = nullptr;
    Platform::Text* percentSign = nullptr;  // beside the window's progress number
    Platform::GameObject* notice = nullptr;
    Platform::RectMask2D* noticeViewport = nullptr;  // long notices are cut at the sheet

    // The texts shown on the login panel and around it.
    [[nodiscard]] std::vector<Platform::Text*> loginTexts() const;
};

// Builds the login window in the current scene.
LoginSceneWidgets BuildLoginWindow(const LoginArt& art);

// The scene builder "LoginScene" is registered with: the window with the content's art.
// The scene's main camera: it draws nothing, and carries the source the music plays on.
Platform::GameObject* BuildMusicCamera();
void BuildLoginScene(Platform::Scene& scene);

}  // namespace App
