// The shipped window templates place every shown element on the design screen (1080 x 1920). An
// element's rectangle follows from its anchors, pivot, size and position in its parent's
// rectangle; anchors default to the parent's centre, so a template written in screen coordinates
// without anchors at the lower-left corner put its buttons off the screen, where nobody could see
// or tap them (the battle HUD's End Turn button was one). Nor do two shown buttons or toggles lie
// on top of each other: a tap reaches only the upper one (the settings window's ten buttons all sat
// at the centre, where only its close button could be tapped).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct Box {
    float x = 0, y = 0, w = 1080, h = 1920;  // lower-left corner and size
};

std::array<float, 2> Pair(const nlohmann::json& node, const char* key, float x, float y) {
    const auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() != 2) return {x, y};
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// The element's rectangle in its parent's, as the interface layout computes it.
Box Place(const nlohmann::json& node, const Box& parent) {
    const auto amin = Pair(node, "anchorMin", 0.5f, 0.5f);
    const auto amax = Pair(node, "anchorMax", 0.5f, 0.5f);
    const auto pivot = Pair(node, "pivot", 0.5f, 0.5f);
    const auto size = Pair(node, "sizeDelta", 100, 100);
    const auto pos = Pair(node, "anchoredPosition", 0, 0);
    Box b;
    b.w = (amax[0] - amin[0]) * parent.w + size[0];
    b.h = (amax[1] - amin[1]) * parent.h + size[1];
    const float ax = parent.x + parent.w * (amin[0] + (amax[0] - amin[0]) * pivot[0]);
    const float ay = parent.y + parent.h * (amin[1] + (amax[1] - amin[1]) * pivot[1]);
    b.x = ax + pos[0] - b.w * pivot[0];
    b.y = ay + pos[1] - b.h * pivot[1];
    return b;
}

void CollectOffScreen(const nlohmann::json& node, const Box& parent, const std::string& where,
                      std::vector<std::string>& out) {
    if (!node.is_object() || !node.value("active", true)) return;
    const std::string path = where + "/" + node.value("name", "");
    Box box = parent;
    if (node.value("rect", false)) {
        box = Place(node, parent);
        if (box.x >= 1080 || box.y >= 1920 || box.x + box.w <= 0 || box.y + box.h <= 0)
            out.push_back(path + " at (" + std::to_string(int(box.x)) + ", " +
                          std::to_string(int(box.y)) + ")");
    }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& k : *kids) CollectOffScreen(k, box, path, out);
}

// The shipped window templates, parsed, with their file names.
std::vector<std::pair<std::string, nlohmann::json>> WindowTemplates() {
    const std::filesystem::path ui = std::filesystem::path(CLIENT_SOURCE_DIR) / "content" / "UI";
    std::vector<std::pair<std::string, nlohmann::json>> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ui)) {
        if (entry.path().extension() != ".prefab") continue;
        std::ifstream in(entry.path());
        out.emplace_back(entry.path().filename().string(),
                         nlohmann::json::parse(in, nullptr, false));
    }
    return out;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

TEST(WindowLayout, EveryShownElementOfAWindowTemplateLiesOnTheDesignScreen) {
    std::vector<std::string> bad;
    const auto templates = WindowTemplates();
    for (const auto& [file, json] : templates) {
        ASSERT_FALSE(json.is_discarded()) << file;
        // A window's root is laid out in the screen-sized interface root.
        CollectOffScreen(json, Box{}, file, bad);
    }
    EXPECT_GT(templates.size(), 10u);
    EXPECT_TRUE(bad.empty()) << Lines(bad);
}

struct Tappable {
    std::string path;
    Box box;
};

void CollectTappables(const nlohmann::json& node, const Box& parent, const std::string& where,
                      std::vector<Tappable>& out) {
    if (!node.is_object() || !node.value("active", true)) return;
    const std::string path = where + "/" + node.value("name", "");
    const Box box = node.value("rect", false) ? Place(node, parent) : parent;
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
        for (const auto& c : *comps) {
            const std::string type = c.is_object() ? c.value("type", "") : "";
            const auto endsWith = [&](const std::string& tail) {
                return type.size() >= tail.size() &&
                       type.compare(type.size() - tail.size(), tail.size(), tail) == 0;
            };
            if (endsWith("Button") || endsWith("Toggle")) {
                out.push_back({path, box});
                break;
            }
        }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& k : *kids) CollectTappables(k, box, path, out);
}

// Pairs of controls that share a place because the code never shows them at the same time:
// template file, the two paths, and why.
struct SharedPlace {
    const char* file;
    const char* first;
    const char* second;
    const char* why;
};
const std::vector<SharedPlace> kSharedPlaces = {
    {"CardBagUI.prefab", "/CardBagUI/Body/Filter/RaceToggle",
     "/CardBagUI/Body/Filter/OpenFilterBtn",
     "the open button shows only while the grouping choices are folded (FilterOpen false)"},
};

TEST(WindowLayout, NoTwoShownButtonsOrTogglesOfAWindowTemplateLieOnTopOfEachOther) {
    std::set<std::tuple<std::string, std::string, std::string>> allowed;
    for (const auto& s : kSharedPlaces) allowed.emplace(s.file, s.first, s.second);
    std::vector<std::string> bad;
    size_t controls = 0;
    for (const auto& [file, json] : WindowTemplates()) {
        ASSERT_FALSE(json.is_discarded()) << file;
        std::vector<Tappable> shown;
        CollectTappables(json, Box{}, "", shown);
        controls += shown.size();
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Tappable& a = shown[i];
                const Tappable& b = shown[j];
                // A control inside another (a toggle's button) is tapped through its parent.
                if (b.path.rfind(a.path + "/", 0) == 0) continue;
                const float ix =
                    std::min(a.box.x + a.box.w, b.box.x + b.box.w) - std::max(a.box.x, b.box.x);
                const float iy =
                    std::min(a.box.y + a.box.h, b.box.y + b.box.h) - std::max(a.box.y, b.box.y);
                const float smaller = std::min(a.box.w * a.box.h, b.box.w * b.box.h);
                if (ix <= 0 || iy <= 0 || smaller <= 0 || ix * iy <= 0.5f * smaller) continue;
                if (allowed.count({file, a.path, b.path}) || allowed.count({file, b.path, a.path}))
                    continue;
                bad.push_back(file + ": " + a.path + " and " + b.path);
            }
    }
    EXPECT_GT(controls, 50u);
    EXPECT_TRUE(bad.empty()) << Lines(bad);
}

// The engine's graphics and controls, and the kit's subclasses of them.
bool IsGraphic(const std::string& type) {
    for (const char* kind :
         {"Platform.Image", "Platform.RawImage", "Platform.Text", "Framework.UI.EmptyGraphics",
          "Framework.UI.DefImage", "Framework.UI.DefRawImage", "Framework.UI.DefText"})
        if (type == kind) return true;
    return false;
}
bool IsButtonOrToggle(const std::string& type) {
    for (const char* kind :
         {"Platform.Button", "Platform.Toggle", "Framework.UI.DefButton", "Framework.UI.DefToggle"})
        if (type == kind) return true;
    return false;
}

// A control takes a tap only where a graphic of its own or of a child catches the pointer: a
// toggle with no graphic could not be switched at all.
// (A control's own active flag is not asked: list cell templates are hidden until copied.)
bool CatchesThePointer(const nlohmann::json& node, bool itself = true) {
    if (!node.is_object() || (!itself && !node.value("active", true))) return false;
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
        for (const auto& c : *comps) {
            const std::string type = c.is_object() ? c.value("type", "") : "";
            if (IsGraphic(type) && c.value("raycastTarget", true)) return true;
        }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& k : *kids)
            if (CatchesThePointer(k, false)) return true;
    return false;
}

void CollectUntappable(const nlohmann::json& node, const std::string& where,
                       std::vector<std::string>& out) {
    if (!node.is_object()) return;
    const std::string path = where + "/" + node.value("name", "");
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
        for (const auto& c : *comps) {
            const std::string type = c.is_object() ? c.value("type", "") : "";
            if (IsButtonOrToggle(type) && !CatchesThePointer(node)) {
                out.push_back(path);
                break;
            }
        }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& k : *kids) CollectUntappable(k, path, out);
}

TEST(WindowLayout, EveryButtonAndToggleHasAGraphicThatCatchesThePointer) {
    std::vector<std::string> bad;
    for (const auto& [file, json] : WindowTemplates()) {
        std::vector<std::string> found;
        CollectUntappable(json, "", found);
        for (const auto& f : found) bad.push_back(file + ": " + f);
    }
    EXPECT_TRUE(bad.empty()) << Lines(bad);
}

// Luminance (0 to 1) of a colour written as [r, g, b, a]; `fallback` when none is written.
float Luminance(const nlohmann::json& component, float fallback) {
    const auto it = component.find("color");
    if (it == component.end() || !it->is_array() || it->size() < 3) return fallback;
    return 0.2126f * (*it)[0].get<float>() + 0.7152f * (*it)[1].get<float>() +
           0.0722f * (*it)[2].get<float>();
}

// A tip's title and message stand out from its sheet: with the text's default dark grey they were
// barely visible on the dark sheets.
TEST(WindowLayout, TheTipsTitleAndMessageStandOutFromTheirSheet) {
    constexpr float kDefaultText = 0.196f;  // a text's colour when the template sets none
    size_t tips = 0;
    for (const auto& [file, json] : WindowTemplates()) {
        if (file.rfind("CommonTip_", 0) != 0) continue;
        ++tips;
        const nlohmann::json* sheet = nullptr;
        for (const auto& k : json.at("children"))
            if (k.value("name", "") == "Panel") sheet = &k;
        ASSERT_NE(sheet, nullptr) << file;
        const float back = Luminance(sheet->at("components").at(0), 1.0f);
        for (const auto& k : sheet->at("children")) {
            const std::string name = k.value("name", "");
            if (name != "Title" && name != "Content") continue;
            const float text = Luminance(k.at("components").at(size_t{0}), kDefaultText);
            EXPECT_GE(std::abs(text - back), 0.5f) << file << ": " << name;
        }
    }
    EXPECT_EQ(tips, 4u);
}

// ---- what a player reads ----------------------------------------------------------------------
// Design pixels of the 1080 x 1920 screen: a 540 x 960 window shows them at half size, so text
// below the small-label size cannot be read there (the engine's default of 14 drew 7-pixel text).
constexpr int kSmallestText = 26;
constexpr int kDefaultTextSize = 14;

template <typename Visit>
void EachNode(const nlohmann::json& node, const std::string& where, const Visit& visit) {
    if (!node.is_object()) return;
    const std::string path = where + "/" + node.value("name", "");
    visit(node, path);
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& k : *kids) EachNode(k, path, visit);
}

const nlohmann::json* Component(const nlohmann::json& node, const std::string& type) {
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
        for (const auto& c : *comps)
            if (c.is_object() && c.value("type", "") == type) return &c;
    return nullptr;
}

// The node's text: the platform's, or one of the kit's texts built on it.
const nlohmann::json* TextOf(const nlohmann::json& node) {
    for (const char* type : {"Platform.Text", "Framework.UI.DefText", "Framework.UI.HyperlinkText",
                             "Framework.UI.HyperlinkRichText"})
        if (const nlohmann::json* text = Component(node, type)) return text;
    return nullptr;
}

bool ShowsTextOrPicture(const nlohmann::json& node) {
    if (TextOf(node) || Component(node, "Framework.UI.ImageReplace") ||
        Component(node, "Lobby.CreatUICard") || Component(node, "Framework.UI.RawImageReplace") ||
        Component(node, "Platform.RawImage") || Component(node, "Framework.UI.DefImage") ||
        Component(node, "Framework.UI.DefRawImage") || Component(node, "Framework.UI.DefImageText"))
        return true;
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& k : *kids)
            if (ShowsTextOrPicture(k)) return true;
    return false;
}

// Texts a player is not meant to read: the developer console (test builds only). The battle
// HUD's room and player lines and its captions are on every player's board, so they are small
// labels too (path prefix, why).
const std::vector<std::pair<std::string, const char*>> kSmallTextAllowed = {
    {"GmToolUI.prefab: /GmToolUI/", "the developer console of test builds"},
};

TEST(WindowLayout, EveryTextOfAWindowTemplateIsLargeEnoughToRead) {
    std::vector<std::string> bad;
    for (const auto& [file, json] : WindowTemplates())
        EachNode(json, "", [&, &file = file](const nlohmann::json& node, const std::string& path) {
            const std::string where = file + ": " + path;
            for (const auto& [prefix, why] : kSmallTextAllowed)
                if (where.rfind(prefix, 0) == 0) return;
            const nlohmann::json* text = TextOf(node);
            const int size = text ? text->value("fontSize", kDefaultTextSize) : kSmallestText;
            if (size < kSmallestText)
                bad.push_back(file + ": " + path + " (" + std::to_string(size) + " px)");
        });
    EXPECT_TRUE(bad.empty()) << Lines(bad);
}

// A button or toggle says what it does: a label, or a picture (an icon, a card, a head).
TEST(WindowLayout, EveryButtonAndToggleOfAWindowTemplateHasALabelOrAPicture) {
    std::vector<std::string> bad;
    for (const auto& [file, json] : WindowTemplates())
        EachNode(json, "", [&, &file = file](const nlohmann::json& node, const std::string& path) {
            const bool control = Component(node, "Platform.Button") ||
                                 Component(node, "Framework.UI.DefButton") ||
                                 Component(node, "Platform.Toggle");
            if (control && !ShowsTextOrPicture(node)) bad.push_back(file + ": " + path);
        });
    EXPECT_TRUE(bad.empty()) << Lines(bad);
}

// Written texts are a player's words: never a table key ("item_name_20110"), an art name
// ("head_ember"), "undefined" or an unfilled "{0}" (bound texts come from the language tables).
TEST(WindowLayout, NoWrittenTextOfAWindowTemplateIsARawKeyOrAnInternalName) {
    std::vector<std::string> bad;
    for (const auto& [file, json] : WindowTemplates())
        EachNode(json, "", [&, &file = file](const nlohmann::json& node, const std::string& path) {
            const nlohmann::json* text = TextOf(node);
            const std::string t = text ? text->value("text", "") : "";
            const bool key = !t.empty() && t.find('_') != std::string::npos &&
                             std::all_of(t.begin(), t.end(), [](unsigned char c) {
                                 return std::isalnum(c) || c == '_';
                             });
            if (key || t.find("{0}") != std::string::npos || t == "undefined" || t == "null")
                bad.push_back(file + ": " + path + " \"" + t + "\"");
        });
    EXPECT_TRUE(bad.empty()) << Lines(bad);
}

// The lists that carry a screen's function are in its template, bound to the model's list.
TEST(WindowLayout, TheListsEachScreensModelBindsAreInItsTemplate) {
    const std::vector<std::pair<std::string, std::string>> lists = {
        {"SettingUI.prefab", "Lobby.SettingModel/LanguageList : Object"},
        {"RoleHeadEditUI.prefab", "Lobby.RoleHeadEditModel/HeadInfoItemList : Object"},
        {"RankUI.prefab", "Lobby.RankModel/RankList : Object"},
        {"MailUI.prefab", "Lobby.MailModel/MailItemList : Object"},
        {"MailUI.prefab", "Lobby.MailModel/NoticeItemList : Object"},
        {"MailUI.prefab", "Lobby.MailModel/CurrOpenMailAwardList : Object"},
        {"CollectionUI.prefab", "Lobby.CollectionModel/CurrItemList : Object"},
        {"RoleInfoUI.prefab", "Lobby.RoleInfoModel/KingList : Object"},
    };
    std::set<std::pair<std::string, std::string>> found;
    for (const auto& [file, json] : WindowTemplates())
        EachNode(json, "", [&, &file = file](const nlohmann::json& node, const std::string&) {
            for (const char* source : {"Framework.Core.ViewModelDataSourceListNoLoop",
                                       "Framework.Core.ViewModelDataSourceList"})
                if (const nlohmann::json* c = Component(node, source))
                    found.emplace(file, c->value("ViewModelPath", ""));
        });
    for (const auto& l : lists)
        EXPECT_TRUE(found.count(l)) << l.first << " binds no list to " << l.second;
}

// ---- the kit's widgets --------------------------------------------------------------------------
// Every shipped template and scene shows its texts and buttons with the interface kit's widgets
// (their clicks reach the guide by name, their texts wrap as the kit's do), and its bindings name
// the kit's classes: a binding finds its component by the exact class name it names, so a path
// left on "Platform.Text/text : String" binds nothing once the text is the kit's.
// scripts/use-kit-widgets.py converts a template that still has the platform's.
void CollectPlatformWidgets(const nlohmann::json& value, const std::string& where,
                            std::vector<std::string>& out) {
    static const std::array<std::string, 2> kPlatform = {"Platform.Text", "Platform.Button"};
    if (value.is_object()) {
        const std::string here =
            value.contains("name") ? where + "/" + value.value("name", "") : where;
        for (const auto& [key, item] : value.items()) {
            if (key == "type" && item.is_string() &&
                std::find(kPlatform.begin(), kPlatform.end(), item.get<std::string>()) !=
                    kPlatform.end())
                out.push_back(here + " is a " + item.get<std::string>());
            CollectPlatformWidgets(item, here, out);
        }
    } else if (value.is_array()) {
        for (const auto& item : value) CollectPlatformWidgets(item, where, out);
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        for (const std::string& type : kPlatform)
            if (text.rfind(type + "/", 0) == 0) out.push_back(where + " binds " + text);
    }
}

TEST(WindowLayout, EveryShippedTemplateUsesTheKitsTextsAndButtons) {
    const std::filesystem::path content = std::filesystem::path(CLIENT_SOURCE_DIR) / "content";
    std::vector<std::string> bad;
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".prefab" && ext != ".json")) continue;
        std::ifstream in(entry.path());
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        ++files;
        CollectPlatformWidgets(doc, std::filesystem::relative(entry.path(), content).string(), bad);
    }
    EXPECT_GT(files, 100u);
    EXPECT_TRUE(bad.empty()) << Lines(bad);
}

}  // namespace
