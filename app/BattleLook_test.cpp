// What a player sees of the battle's own windows and pictures, checked on the shipped files:
// faults that left every behaviour test green while the battle looked broken on screen.
// - Every button of a battle window says what it does: a centred, non-empty label (the HUD's
//   retreat, undo and snap buttons were bare coloured squares, and its labels sat in the upper
//   left corner of their buttons, the default alignment).
// - Every picture in a battle HUD node fills the node it stands for (the kings' round portraits
//   were squashed to 200 x 60 ellipses).
// - The board picture is opaque: lines drawn onto it with a faint alpha replaced the pixels
//   instead of blending, and the see-through pixels showed as black streaks across the board.
// - The escape button keeps its colour when enabled and greys when disabled (the HUD colours its
//   picture with the button's normal or disabled colour).
// - The card information popup shows its card (art, name, cost, power) and packs its list rows
//   at the top (the rows were spread over the list's height, a wide gap between them).
// - The card information popup is a finished window: a framed panel, the card's name as its
//   title, the close button in the panel's top right corner (it had a bare dim, no title, and
//   its close button at the bottom).
// - Every progress bar of a battle window says "cur/max": a text on the bar bound to the model
//   (the battle-over screen's experience and rank bars were bare fills).
// - The result's leave button stays below the hand on a tall 1080 x 2400 screen (its window was
//   a centred 1080 x 1920 block, so the button rose into the hand still shown at the match end).
// - Every value of the battle-over screen has a label on its row to its left (the rank's level
//   numeral and tier stood bare beside the rank's name).
// - A number's digits read as one number: laid at the digit grid, the ink of neighbouring digit
//   pictures nearly touches (narrow figures centred in wide pictures drew a score 12 as "1 2").
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/presentation/views/SpriteNumber.h"
#include "platform/render/Texture.h"
#include "platform/render2d/SpriteLibrary.h"

namespace {

namespace fs = std::filesystem;
constexpr int kMiddleCentre = 4;

nlohmann::json ReadTemplate(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// The component types of texts and buttons: the platform's, and the interface kit's built on them
// (the shipped templates use the kit's).
bool IsText(const std::string& type) {
    return type == "Platform.Text" || type == "Framework.UI.DefText";
}
bool IsButton(const std::string& type) {
    return type == "Platform.Button" || type == "Framework.UI.DefButton";
}

bool Has(const nlohmann::json& node, const char* type) {
    for (const auto& c : node.value("components", nlohmann::json::array()))
        if (c.value("type", "") == type) return true;
    return false;
}

bool HasButton(const nlohmann::json& node) {
    for (const auto& c : node.value("components", nlohmann::json::array()))
        if (IsButton(c.value("type", ""))) return true;
    return false;
}

// A text of the node or of one below it that names the button: centred and not empty. A label
// the code fills in (empty in the template) counts when it is centred.
bool HasCentredLabel(const nlohmann::json& node, bool codeFilled) {
    for (const auto& c : node.value("components", nlohmann::json::array()))
        if (IsText(c.value("type", "")) && c.value("alignment", 0) == kMiddleCentre &&
            (codeFilled || !c.value("text", "").empty()))
            return true;
    for (const auto& child : node.value("children", nlohmann::json::array()))
        if (HasCentredLabel(child, codeFilled)) return true;
    return false;
}

// Buttons whose label text the code writes (the HUD's end-turn button says "end turn" or
// "waiting").
const std::vector<std::string> kCodeLabelled = {"EndTurn"};

void CheckButtons(const nlohmann::json& node, const std::string& path,
                  std::vector<std::string>& faults) {
    const std::string name = node.value("name", "");
    const std::string here = path + "/" + name;
    if (HasButton(node)) {
        const bool codeFilled =
            std::find(kCodeLabelled.begin(), kCodeLabelled.end(), name) != kCodeLabelled.end();
        if (!HasCentredLabel(node, codeFilled)) faults.push_back(here);
    }
    for (const auto& child : node.value("children", nlohmann::json::array()))
        CheckButtons(child, here, faults);
}

const nlohmann::json* Child(const nlohmann::json& node, const std::string& name) {
    const auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return nullptr;
    for (const auto& child : *children)
        if (child.value("name", "") == name) return &child;
    return nullptr;
}

}  // namespace

TEST(BattleLook, EveryButtonOfABattleWindowHasACentredLabel) {
    const fs::path folder = fs::path(CLIENT_CONTENT_DIR) / "UI" / "Battle";
    std::vector<std::string> faults;
    size_t templates = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".prefab") continue;
        const nlohmann::json root = ReadTemplate(entry.path());
        ASSERT_FALSE(root.is_discarded()) << entry.path();
        ++templates;
        CheckButtons(root, entry.path().filename().string(), faults);
    }
    EXPECT_GE(templates, 5u);
    std::string list;
    for (const auto& f : faults) list += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << "buttons without a centred label:" << list;
}

TEST(BattleLook, KingPortraitsFillTheirNodes) {
    const nlohmann::json root =
        ReadTemplate(fs::path(CLIENT_CONTENT_DIR) / "UI" / "Battle" / "BattleMainUI.prefab");
    ASSERT_FALSE(root.is_discarded());
    // The HUD's controls sit in its safe-area rect.
    const nlohmann::json* controls = Child(root, "SafeArea");
    ASSERT_NE(controls, nullptr);
    for (const char* king : {"SelfKing", "EnemyKing"}) {
        SCOPED_TRACE(king);
        const nlohmann::json* node = Child(*controls, king);
        ASSERT_NE(node, nullptr);
        const nlohmann::json* portrait = Child(*node, "Portrait");
        ASSERT_NE(portrait, nullptr);
        ASSERT_TRUE(portrait->contains("sizeDelta") && node->contains("sizeDelta"));
        EXPECT_EQ(portrait->at("sizeDelta"), node->at("sizeDelta"));
    }
}

// The HUD colours its escape button's picture with the button's normal or disabled colour: the
// normal one is the picture's own (enabling changes nothing), the disabled one differs, and no
// state tint darkens the picture a second time.
TEST(BattleLook, TheEscapeButtonLooksTheSameEnabledAndGreyDisabled) {
    const nlohmann::json root =
        ReadTemplate(fs::path(CLIENT_CONTENT_DIR) / "UI" / "Battle" / "BattleMainUI.prefab");
    ASSERT_FALSE(root.is_discarded());
    std::function<const nlohmann::json*(const nlohmann::json&)> find =
        [&](const nlohmann::json& node) -> const nlohmann::json* {
        if (node.value("name", "") == "Escape") return &node;
        const auto children = node.find("children");
        if (children == node.end() || !children->is_array()) return nullptr;
        for (const auto& child : *children)
            if (const nlohmann::json* hit = find(child)) return hit;
        return nullptr;
    };
    const nlohmann::json* escape = find(root);
    ASSERT_NE(escape, nullptr);
    nlohmann::json image, button;
    for (const auto& c : escape->value("components", nlohmann::json::array())) {
        if (c.value("type", "") == "Platform.Image") image = c;
        if (IsButton(c.value("type", ""))) button = c;
    }
    ASSERT_TRUE(image.contains("color") && button.contains("colors"));
    EXPECT_EQ(button["colors"].value("normalColor", nlohmann::json()), image["color"]);
    EXPECT_NE(button["colors"].value("disabledColor", nlohmann::json()), image["color"]);
    EXPECT_EQ(button.value("transition", 1), 0);
}

TEST(BattleLook, TheBoardPictureIsOpaque) {
    const auto board =
        Platform::Texture2D::LoadPngFile(std::string(CLIENT_CONTENT_DIR) + "/Art/Battle/board.png");
    ASSERT_NE(board, nullptr);
    const std::vector<std::uint8_t>& rgba = board->rgba();
    size_t seeThrough = 0;
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) ++seeThrough;
    EXPECT_EQ(seeThrough, 0u) << "of " << rgba.size() / 4 << " pixels";
}

TEST(BattleLook, TheCardInformationPopupShowsItsCardAndPacksItsRows) {
    const nlohmann::json root =
        ReadTemplate(fs::path(CLIENT_CONTENT_DIR) / "UI" / "Battle" / "BattleCardInfoUI.prefab");
    ASSERT_FALSE(root.is_discarded());
    const auto& comps = root.at("components");
    const auto popup = std::find_if(comps.begin(), comps.end(), [](const nlohmann::json& c) {
        return c.value("type", "") == "Battle.BattleCardInfoUI";
    });
    ASSERT_NE(popup, comps.end());
    for (const char* field : {"faceArt", "faceName", "faceCost", "facePower"})
        EXPECT_TRUE(popup->contains(field)) << field;
    for (const char* list : {"PowerList", "CostList"}) {
        SCOPED_TRACE(list);
        const nlohmann::json* node = Child(root, list);
        ASSERT_NE(node, nullptr);
        bool packed = false;
        for (const auto& c : node->value("components", nlohmann::json::array()))
            if (c.value("type", "") == "Platform.VerticalLayoutGroup")
                packed = !c.value("childForceExpandHeight", true);
        EXPECT_TRUE(packed) << "the rows are spread over the list's height";
    }
}

// The node that carries `id` itself or on one of its components.
const nlohmann::json* NodeWithId(const nlohmann::json& node, int id) {
    if (node.value("$id", -1) == id) return &node;
    for (const auto& c : node.value("components", nlohmann::json::array()))
        if (c.value("$id", -1) == id) return &node;
    const auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return nullptr;
    for (const auto& child : *children)
        if (const nlohmann::json* found = NodeWithId(child, id)) return found;
    return nullptr;
}

// The node's text component, the platform's or the kit's.
const nlohmann::json* TextOf(const nlohmann::json& node) {
    const auto comps = node.find("components");
    if (comps == node.end() || !comps->is_array()) return nullptr;
    for (const auto& c : *comps)
        if (c.value("type", "") == "Platform.Text" || c.value("type", "") == "Framework.UI.DefText")
            return &c;
    return nullptr;
}

TEST(BattleLook, TheCardInformationPopupIsAFramedWindowWithItsTitleAndATopCornerClose) {
    const nlohmann::json root =
        ReadTemplate(fs::path(CLIENT_CONTENT_DIR) / "UI" / "Battle" / "BattleCardInfoUI.prefab");
    ASSERT_FALSE(root.is_discarded());
    EXPECT_TRUE(Has(root, "Platform.Image"));  // the dim
    const nlohmann::json* panel = Child(root, "Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Has(*panel, "Platform.Image") && Has(*panel, "Platform.Outline"));
    EXPECT_EQ(&root.at("children").front(), panel);  // drawn behind the window's content
    const float panelTop =
        panel->at("anchoredPosition")[1].get<float>() + panel->at("sizeDelta")[1].get<float>() / 2;
    const float panelRight =
        panel->at("anchoredPosition")[0].get<float>() + panel->at("sizeDelta")[0].get<float>() / 2;
    const auto& comps = root.at("components");
    const auto popup = std::find_if(comps.begin(), comps.end(), [](const nlohmann::json& c) {
        return c.value("type", "") == "Battle.BattleCardInfoUI";
    });
    ASSERT_NE(popup, comps.end());
    ASSERT_TRUE(popup->contains("faceTitle") && popup->contains("closeButton"));
    const nlohmann::json* title = NodeWithId(root, popup->at("faceTitle").value("$ref", -1));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(TextOf(*title), nullptr);
    EXPECT_GE(TextOf(*title)->value("fontSize", 0), 44);
    EXPECT_LE(TextOf(*title)->value("fontSize", 0), 56);
    const nlohmann::json* close = NodeWithId(root, popup->at("closeButton").value("$ref", -1));
    ASSERT_NE(close, nullptr);
    const float x = close->at("anchoredPosition")[0].get<float>();
    const float y = close->at("anchoredPosition")[1].get<float>();
    const float w = close->at("sizeDelta")[0].get<float>();
    const float h = close->at("sizeDelta")[1].get<float>();
    EXPECT_GE(h, 96.0f);
    EXPECT_GT(x - w / 2, 0.0f) << "right half";
    EXPECT_LE(x + w / 2, panelRight);
    EXPECT_LE(y + h / 2, panelTop);
    EXPECT_GE(y + h / 2, panelTop - 120.0f) << "at the panel's top";
}

// The bar's own text: a node under it with a text component (the platform's or the kit's) and a
// one-way binding of that text.
bool HasBoundText(const nlohmann::json& node) {
    bool text = false, bound = false;
    for (const auto& c : node.value("components", nlohmann::json::array())) {
        const std::string type = c.value("type", "");
        text = text || type == "Platform.Text" || type == "Framework.UI.DefText";
        bound = bound || (type == "Framework.Core.MemberBindingOneWay" &&
                          c.value("ViewPath", "").find("/text : String") != std::string::npos);
    }
    if (text && bound) return true;
    for (const auto& child : node.value("children", nlohmann::json::array()))
        if (HasBoundText(child)) return true;
    return false;
}

void CheckBars(const nlohmann::json& node, const std::string& path, int& bars,
               std::vector<std::string>& faults) {
    const std::string here = path + "/" + node.value("name", "");
    if (Has(node, "Platform.Slider")) {
        ++bars;
        if (!HasBoundText(node)) faults.push_back(here);
    }
    for (const auto& child : node.value("children", nlohmann::json::array()))
        CheckBars(child, here, bars, faults);
}

TEST(BattleLook, EveryProgressBarOfTheBattleOverScreenSaysCurOverMax) {
    const nlohmann::json root =
        ReadTemplate(fs::path(CLIENT_CONTENT_DIR) / "UI" / "Battle" / "BattleOverUI.prefab");
    ASSERT_FALSE(root.is_discarded());
    int bars = 0;
    std::vector<std::string> faults;
    CheckBars(root, "", bars, faults);
    EXPECT_EQ(bars, 2);  // experience and rank
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

namespace {

struct Box {
    double left = 0, bottom = 0, right = 0, top = 0;
};

// A template node's rectangle inside its parent's (anchors, pivot, position and size as the
// layout places them; a node without anchors sits at its parent's centre).
Box Place(const nlohmann::json& n, const Box& parent) {
    const auto vec = [&](const char* key, double fallback, int i) {
        const auto v = n.find(key);
        return v != n.end() && v->is_array() ? (*v)[i].get<double>() : fallback;
    };
    Box b;
    const double w = parent.right - parent.left, h = parent.top - parent.bottom;
    const double minX = parent.left + vec("anchorMin", 0.5, 0) * w;
    const double maxX = parent.left + vec("anchorMax", 0.5, 0) * w;
    const double minY = parent.bottom + vec("anchorMin", 0.5, 1) * h;
    const double maxY = parent.bottom + vec("anchorMax", 0.5, 1) * h;
    const double sizeX = maxX - minX + vec("sizeDelta", 0, 0);
    const double sizeY = maxY - minY + vec("sizeDelta", 0, 1);
    b.left = minX + (maxX - minX) * vec("pivot", 0.5, 0) + vec("anchoredPosition", 0, 0) -
             sizeX * vec("pivot", 0.5, 0);
    b.bottom = minY + (maxY - minY) * vec("pivot", 0.5, 1) + vec("anchoredPosition", 0, 1) -
               sizeY * vec("pivot", 0.5, 1);
    b.right = b.left + sizeX;
    b.top = b.bottom + sizeY;
    return b;
}

}  // namespace

// On a 1080 x 2400 screen (the HUD canvas then matches the width: 1080 x 2400 units) the leave
// button's top stays under the hand: the hand point's height on screen (a fraction of it, from
// the battle scene) less a hand card's lower half.
TEST(BattleLook, TheLeaveButtonStaysBelowTheHandOnATallScreen) {
    const fs::path content(CLIENT_CONTENT_DIR);
    const nlohmann::json hud = ReadTemplate(content / "UI" / "Battle" / "BattleMainUI.prefab");
    const nlohmann::json scene = ReadTemplate(content / "Scenes" / "BattleScene.json");
    ASSERT_FALSE(hud.is_discarded());
    ASSERT_FALSE(scene.is_discarded());
    const Box screen{0, 0, 1080, 2400};
    const nlohmann::json* safe = Child(hud, "SafeArea");
    const nlohmann::json* window = safe ? Child(*safe, "EnterHome") : nullptr;
    const nlohmann::json* leave = window ? Child(*window, "Leave") : nullptr;
    ASSERT_NE(leave, nullptr);
    const Box button = Place(*leave, Place(*window, Place(*safe, screen)));

    double handFraction = -1;
    std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& n) {
        if (n.is_object() && n.value("name", "") == "handAreaPoint" && n.contains("anchorMin"))
            handFraction = n["anchorMin"][1].get<double>();
        if (n.is_object() || n.is_array())
            for (const auto& k : n) find(k);
    };
    find(scene);
    ASSERT_GT(handFraction, 0);
    constexpr double kHandCardLowerHalf = 100;  // a hand card shows about 150 units tall
    const double handBottom = handFraction * screen.top - kHandCardLowerHalf;
    EXPECT_LT(button.top, handBottom) << "leave button " << button.bottom << ".." << button.top;
    EXPECT_GE(button.bottom, 0);
}

namespace {

bool IsBoundText(const nlohmann::json& node) {
    for (const auto& c : node.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "Framework.Core.MemberBindingOneWay" &&
            c.value("ViewPath", "").find("/text :") != std::string::npos)
            return true;
    return false;
}

bool IsStaticText(const nlohmann::json& node) {
    for (const auto& c : node.value("components", nlohmann::json::array()))
        if (IsText(c.value("type", "")) && !c.value("text", "").empty()) return !IsBoundText(node);
    return false;
}

}  // namespace

TEST(BattleLook, EveryValueOfTheBattleOverScreenHasALabelToItsLeft) {
    const nlohmann::json root =
        ReadTemplate(fs::path(CLIENT_CONTENT_DIR) / "UI" / "Battle" / "BattleOverUI.prefab");
    ASSERT_FALSE(root.is_discarded());
    const auto at = [](const nlohmann::json& n, int i) {
        return n.value("anchoredPosition", nlohmann::json::array({0, 0}))[i].get<double>();
    };
    std::vector<std::string> bare;
    int values = 0;
    for (const auto& value : root["children"]) {
        if (!IsBoundText(value)) continue;
        ++values;
        const bool labelled = std::any_of(
            root["children"].begin(), root["children"].end(), [&](const nlohmann::json& label) {
                return IsStaticText(label) && std::abs(at(label, 1) - at(value, 1)) < 1 &&
                       at(label, 0) < at(value, 0);
            });
        if (!labelled) bare.push_back(value.value("name", ""));
    }
    EXPECT_GE(values, 6);  // experience, score, level, the rank's name, level and tier
    EXPECT_TRUE(bare.empty()) << ::testing::PrintToString(bare);
}

namespace {

// A digit picture's inked columns [left, right] (alpha above a half) and its inked height.
struct DigitInk {
    int left = 0, right = -1, height = 0, width = 0;
};

DigitInk InkOf(const Platform::Texture2D& t) {
    DigitInk ink{t.width(), -1, 0, t.width()};
    int top = t.height(), bottom = -1;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (t.rgba()[size_t(4 * (y * t.width() + x) + 3)] > 127) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ink.height = bottom - top + 1;
    return ink;
}

}  // namespace

// Every pair of digits laid at the grid the numbers use: the blank between the first's ink and
// the second's stays under a fifth of a digit's height (it was about half: "1 2").
TEST(BattleLook, NeighbouringDigitsReadAsOneNumber) {
    std::vector<DigitInk> digits;
    for (int k = 0; k < 10; ++k) {
        const auto t = Platform::Texture2D::LoadPngFile(
            std::string(CLIENT_CONTENT_DIR) + "/Art/Battle/digit_" + std::to_string(k) + ".png");
        ASSERT_NE(t, nullptr) << k;
        digits.push_back(InkOf(*t));
        ASSERT_GT(digits.back().height, 0) << k;
    }
    const float grid =
        Battle::Presentation::SpriteNumber::GRID_SIZE * Platform::SpriteLibrary::kPixelsPerUnit;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) {
            const DigitInk& l = digits[size_t(a)];
            const DigitInk& r = digits[size_t(b)];
            // Pictures are centred on their grid points, the right one `grid` further on.
            const float gap = (grid - float(r.width) * 0.5f + float(r.left)) -
                              (float(l.right + 1) - float(l.width) * 0.5f);
            EXPECT_LT(gap, 0.2f * float(std::min(l.height, r.height)))
                << "digits " << a << b << ": " << gap << " px apart";
        }
}
