#pragma once
// A window made of the interface's own widgets, for the front end's tests, its benchmark and
// `client --sample-window` until the game's windows are drawn: a background, a panel, a title,
// two agreement toggles, a start button, a row of card frames by quality with their names, a
// widget hidden by a canvas group and a masked strip with one child inside and one outside its
// mask. Laid out on a 1080 x 1920 reference canvas that the scaler fits to the screen.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace Platform {

class GameObject;
class Canvas;
class Image;
class Text;
class Toggle;
class Button;
class CanvasGroup;
class RectMask2D;

// The pictures the window shows.
struct SampleArt {
    static constexpr int kQualities = 5;
    std::shared_ptr<Sprite> background, panel, button, toggleBox, toggleCheck;
    std::array<std::shared_ptr<Sprite>, kQualities> cardFrames;
    std::shared_ptr<Sprite> icon;

    // Flat colours made in code (known pixels for tests); the panel is a 9-slice with a border.
    [[nodiscard]] static SampleArt Generated();
    // The placeholder art under `artDir` (content/Art); a picture that is missing or unreadable
    // falls back to its generated one.
    [[nodiscard]] static SampleArt Load(const std::string& artDir);

    // The flat colours of Generated().
    static inline const Color kBackground{0.08f, 0.12f, 0.24f, 1.0f};
    static inline const Color kPanel{0.80f, 0.72f, 0.55f, 1.0f};
    static inline const Color kPanelBorder{0.35f, 0.25f, 0.15f, 1.0f};
    static inline const Color kButton{0.16f, 0.63f, 0.31f, 1.0f};
    static inline const Color kToggleBox{0.94f, 0.94f, 0.94f, 1.0f};
    static inline const Color kToggleCheck{0.90f, 0.20f, 0.10f, 1.0f};
    static inline const Color kIcon{1.0f, 0.85f, 0.10f, 1.0f};
    static const std::array<Color, kQualities>& QualityColors();
};

struct SampleWindow {
    GameObject* eventSystem = nullptr;
    Canvas* canvas = nullptr;
    Image* background = nullptr;
    Image* panel = nullptr;
    Text* title = nullptr;
    std::array<Toggle*, 2> toggles{};
    std::array<Image*, 2> toggleBoxes{};
    std::array<Image*, 2> toggleChecks{};
    std::array<Text*, 2> toggleLabels{};
    Button* startButton = nullptr;
    Image* startImage = nullptr;
    Text* startLabel = nullptr;
    std::vector<Image*> cards;
    std::vector<Text*> cardNames;
    std::vector<Image*> cardIcons;
    CanvasGroup* hiddenGroup = nullptr;
    Image* hiddenImage = nullptr;
    RectMask2D* mask = nullptr;
    Image* maskedInside = nullptr;
    Image* maskedOutside = nullptr;
    int startClicks = 0;

    // Every text of the window.
    [[nodiscard]] std::vector<Text*> texts() const;
};

// Builds the window in the current engine's scene (with an event system unless one exists).
// `extraCardRows` adds rows of five cards below the first (the benchmark's heavier frame).
[[nodiscard]] std::unique_ptr<SampleWindow> BuildSampleWindow(const SampleArt& art,
                                                              int extraCardRows = 0);

}  // namespace Platform
