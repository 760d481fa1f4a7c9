/*
 * Turns a set of pictures into a tree of widgets and returns a struct of pointers to the main
 * ones. The pictures are painted in code or read from PNG files, with the painted one standing in
 * for a file that does not load. Destroying the struct leaves the scene objects in place, yet the
 * start button's listener writes into it, so it must outlive any click on that button.
 */
#include "platform/sdl/SampleWindow.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/log/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Toggle.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/GraphicRaycaster.h"
#include "platform/ui/events/InputModule.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/graphics/Text.h"

namespace Platform {

namespace {

std::shared_ptr<Sprite> Flat(const Color& c, int size = 16) {
    auto tex = Texture2D::Create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) tex->SetPixel(x, y, c);
    return Sprite::Create(tex);
}

// A square with a frame `border` pixels wide, sliced on that border.
std::shared_ptr<Sprite> Framed(const Color& fill, const Color& frame, int size, int border) {
    auto tex = Texture2D::Create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // With size 64 and border 12, rows and columns 0 to 11 and 52 to 63 take the frame
            // colour, leaving a fill of 40 x 40 pixels.
            const bool edge = x < border || y < border || x >= size - border || y >= size - border;
            tex->SetPixel(x, y, edge ? frame : fill);
        }
    const float b = float(border);
    // The slice border equals the painted frame on all four sides, so the stretching falls on the
    // fill and the frame keeps its thickness.
    return Sprite::Create(tex, Rect{0, 0, float(size), float(size)}, glm::vec2(0.5f), 100.0f,
                          glm::vec4(b, b, b, b));
}

// A missing file is logged here; one that exists but does not load gives the fallback with no line
// from this function. `border` applies to the loaded picture alone: the panel is sliced at 24 from
// a file but at 12 when painted.
std::shared_ptr<Sprite> LoadOr(const std::string& dir, const std::string& file,
                               std::shared_ptr<Sprite> fallback, float border = 0.0f) {
    const std::string path = dir + "/" + file;
    if (!std::filesystem::exists(path)) {
        Debug::LogWarning("sample window: " + path + " is missing; a flat colour stands in");
        return fallback;
    }
    auto tex = Texture2D::LoadPngFile(path);
    if (!tex) return fallback;
    tex->SetName(file);
    return Sprite::Create(tex, Rect{0, 0, float(tex->width()), float(tex->height())},
                          glm::vec2(0.5f), 100.0f, glm::vec4(border));
}

// Anchors and pivot all sit at the centre, so `pos` runs from the parent's centre to the node's
// centre, y upwards, and `size` is the node's real size.
GameObject* Node(const std::string& name, Transform* parent, glm::vec2 pos, glm::vec2 size) {
    GameObject* go = GameObject::CreateUI(name);
    go->transform()->SetParent(parent, false);
    RectTransform* rt = go->rectTransform();
    rt->SetAnchorMin(glm::vec2(0.5f));
    rt->SetAnchorMax(glm::vec2(0.5f));
    rt->SetPivot(glm::vec2(0.5f));
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

Image* AddImage(GameObject* go, const std::shared_ptr<Sprite>& sprite, bool sliced = false) {
    Image* img = go->AddComponent<Image>();
    img->SetSprite(sprite);
    if (sliced) img->SetType(Image::Type::Sliced);
    return img;
}

Text* AddText(GameObject* go, const std::string& text, int size, const Color& color,
              TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    // Labels lie over buttons and toggle rows, so they must not catch the pointer meant for the
    // control.
    t->SetRaycastTarget(false);
    return t;
}

// Indexed by quality, in the same order as the colours and frame files. Raising kQualities without
// adding a name leaves a null pointer that AddText would take as a std::string.
const char* const kCardNames[SampleArt::kQualities] = {"普通", "Rare", "Epic", "传说", "Mythic"};

}  // namespace

const std::array<Color, SampleArt::kQualities>& SampleArt::QualityColors() {
    static const std::array<Color, kQualities> colors = {
        Color(0.60f, 0.60f, 0.60f, 1.0f), Color(0.20f, 0.45f, 0.90f, 1.0f),
        Color(0.60f, 0.25f, 0.85f, 1.0f), Color(0.95f, 0.60f, 0.10f, 1.0f),
        Color(0.90f, 0.15f, 0.30f, 1.0f)};
    return colors;
}

SampleArt SampleArt::Generated() {
    SampleArt art;
    art.background = Flat(kBackground);
    art.panel = Framed(kPanel, kPanelBorder, 64, 12);
    art.button = Flat(kButton);
    art.toggleBox = Flat(kToggleBox);
    art.toggleCheck = Flat(kToggleCheck);
    for (int q = 0; q < kQualities; ++q) art.cardFrames[q] = Flat(QualityColors()[q]);
    art.icon = Flat(kIcon);
    return art;
}

SampleArt SampleArt::Load(const std::string& artDir) {
    // Every picture is painted first, even when all files load, so that each LoadOr call has its
    // fallback ready.
    const SampleArt flat = Generated();
    SampleArt art;
    art.background = LoadOr(artDir, "Backgrounds/login_background.png", flat.background);
    art.panel = LoadOr(artDir, "Panels/panel.png", flat.panel, 24.0f);
    art.button = LoadOr(artDir, "Buttons/button_start.png", flat.button, 24.0f);
    art.toggleBox = LoadOr(artDir, "Buttons/toggle_box.png", flat.toggleBox);
    art.toggleCheck = LoadOr(artDir, "Buttons/toggle_check.png", flat.toggleCheck);
    static const char* const kQualityFiles[kQualities] = {"common", "rare", "epic", "legendary",
                                                          "mythic"};
    for (int q = 0; q < kQualities; ++q)
        art.cardFrames[q] = LoadOr(artDir, std::string("Cards/frame_") + kQualityFiles[q] + ".png",
                                   flat.cardFrames[q], 12.0f);
    art.icon = LoadOr(artDir, "Icons/icon_coin.png", flat.icon);
    return art;
}

std::vector<Text*> SampleWindow::texts() const {
    // The fixed labels come first, then the card names in build order: 4 + 5 = 9 texts without
    // extra rows. The pointers are null until BuildSampleWindow has filled them.
    std::vector<Text*> out{title, toggleLabels[0], toggleLabels[1], startLabel};
    out.insert(out.end(), cardNames.begin(), cardNames.end());
    return out;
}

std::unique_ptr<SampleWindow> BuildSampleWindow(const SampleArt& art, int extraCardRows) {
    auto w = std::make_unique<SampleWindow>();
    // When an event system already exists, `eventSystem` stays null, which tells the caller that
    // this window did not create one.
    if (!EventSystem::current()) {
        w->eventSystem = GameObject::Create("EventSystem");
        w->eventSystem->AddComponent<EventSystem>();
        w->eventSystem->AddComponent<StandaloneInputModule>();
    }
    GameObject* root = GameObject::CreateUI("SampleWindow");
    w->canvas = root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(glm::vec2(1080.0f, 1920.0f));
    scaler->SetMatchWidthOrHeight(0.5f);
    root->AddComponent<GraphicRaycaster>();
    Transform* top = root->transform();

    GameObject* bg = GameObject::CreateUI("Background");
    bg->transform()->SetParent(top, false);
    // Anchors at opposite corners with a zero size delta make the background follow the canvas at
    // any screen shape, unlike the fixed sizes from Node.
    bg->rectTransform()->SetAnchorMin(glm::vec2(0.0f));
    bg->rectTransform()->SetAnchorMax(glm::vec2(1.0f));
    bg->rectTransform()->SetSizeDelta(glm::vec2(0.0f));
    w->background = AddImage(bg, art.background);
    w->background->SetRaycastTarget(false);

    // The panel spans y -250 to 750 around the canvas centre. The mask strip (790 to 910) lies
    // above it, the hidden group (-330 to -270) and the first card row (-650 to -390) below it, so
    // none of them overlap.
    GameObject* panel = Node("Panel", top, {0, 250}, {900, 1000});
    w->panel = AddImage(panel, art.panel, true);
    Transform* pt = panel->transform();
    w->title = AddText(Node("Title", pt, {0, 380}, {760, 120}), "Duskline 暮光", 72, Colors::white);

    static const char* const kAgreements[2] = {"I agree to the terms", "我同意隐私政策"};
    for (int i = 0; i < 2; ++i) {
        GameObject* row = Node(std::string("Toggle") + char('A' + i), pt,
                               {0, 190.0f - 130.0f * float(i)}, {700, 100});
        Toggle* toggle = row->AddComponent<Toggle>();
        GameObject* box = Node("Box", row->transform(), {-300, 0}, {90, 90});
        w->toggleBoxes[i] = AddImage(box, art.toggleBox);
        GameObject* check = Node("Check", box->transform(), {0, 0}, {60, 60});
        w->toggleChecks[i] = AddImage(check, art.toggleCheck);
        w->toggleChecks[i]->SetRaycastTarget(false);
        toggle->targetGraphic = w->toggleBoxes[i];
        toggle->graphic = w->toggleChecks[i];
        // Set before the listener is added and without notifying, so the mark has to be switched
        // off by hand below to agree with the initial state.
        toggle->SetIsOnWithoutNotify(false);
        // The toggle sets its mark's alpha only on tintable graphics, which images are not yet:
        // the window shows the mark itself.
        Image* mark = w->toggleChecks[i];
        mark->SetEnabled(false);
        toggle->onValueChanged.Add([mark](bool on) { mark->SetEnabled(on); });
        w->toggleLabels[i] = AddText(Node("Label", row->transform(), {60, 0}, {560, 90}),
                                     kAgreements[i], 40, Colors::white, TextAnchor::MiddleLeft);
        w->toggles[i] = toggle;
    }

    GameObject* start = Node("StartButton", pt, {0, -200}, {560, 140});
    w->startImage = AddImage(start, art.button, true);
    w->startButton = start->AddComponent<Button>();
    w->startButton->targetGraphic = w->startImage;
    SampleWindow* self = w.get();
    // Captures the struct's address, which stays the same when the unique_ptr is moved to the
    // caller. A copy of the struct would not see later clicks.
    w->startButton->onClick.Add([self] { ++self->startClicks; });
    w->startLabel =
        AddText(Node("Label", start->transform(), {0, 0}, {500, 110}), "Start", 56, Colors::white);

    // Cards: frames by quality with a name and an icon each.
    for (int row = 0; row <= extraCardRows; ++row) {
        for (int q = 0; q < SampleArt::kQualities; ++q) {
            // Columns run from x -400 to 400. Row 0 is centred at y -520 and row 1 at -820, whose
            // lower edge, -950, is just inside the reference canvas (-960); row 2, at -1120, lies
            // wholly below it.
            const glm::vec2 at(-400.0f + 200.0f * float(q), -520.0f - 300.0f * float(row));
            GameObject* card = Node("Card" + std::to_string(row * 5 + q), top, at, {180, 260});
            Image* frame = AddImage(card, art.cardFrames[q], true);
            frame->SetRaycastTarget(false);
            // The frame, icon and name lists grow together, so one index means the same card in
            // all three, and index % 5 gives its quality.
            w->cards.push_back(frame);
            Image* icon = AddImage(Node("Icon", card->transform(), {0, 30}, {100, 100}), art.icon);
            icon->SetRaycastTarget(false);
            w->cardIcons.push_back(icon);
            w->cardNames.push_back(AddText(Node("Name", card->transform(), {0, -90}, {170, 50}),
                                           kCardNames[q], 34, Colors::white));
        }
    }

    // Hidden by its canvas group: never drawn.
    GameObject* hidden = Node("HiddenGroup", top, {0, -300}, {500, 60});
    w->hiddenGroup = hidden->AddComponent<CanvasGroup>();
    // Only the group is transparent; the image keeps its opaque magenta, so raising the group's
    // alpha is enough to show it.
    w->hiddenGroup->SetAlpha(0.0f);
    w->hiddenImage = AddImage(hidden, Flat(Color(1.0f, 0.0f, 1.0f, 1.0f)));

    // A strip that masks its children: one inside, one wholly outside.
    GameObject* strip = Node("MaskStrip", top, {0, 850}, {600, 120});
    w->mask = strip->AddComponent<RectMask2D>();
    w->maskedInside = AddImage(Node("Inside", strip->transform(), {0, 0}, {560, 100}), art.icon);
    // The child covers y -250 to -150 in the strip, whose own area is -60 to 60, so no part of it
    // passes the mask.
    w->maskedOutside = AddImage(Node("Outside", strip->transform(), {0, -200}, {560, 100}),
                                Flat(Color(0.0f, 1.0f, 1.0f, 1.0f)));
    return w;
}

}  // namespace Platform
