// The shipped lobby templates as a player sees them: a toggle's graphic is a tick, a window's
// corner buttons lie inside its frame, a signed check-in day keeps its award in view under a
// label, an item's base never shows as a white block, a face-down card keeps its skill text
// hidden, and the card bag is a framed, titled screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Lobby {
namespace {

using nlohmann::json;

// The parse runs with exceptions off, so a missing or malformed file comes back as a discarded
// value that a test can check with is_discarded.
json Load(const std::string& rel) {
    std::ifstream in(std::filesystem::path(CLIENT_CONTENT_DIR) / rel);
    return json::parse(in, nullptr, false);
}

// The array `key` of `n` by reference (an empty one when missing).
const json& List(const json& n, const char* key) {
    // Static, because the function returns a reference: a local array would be gone before the
    // caller's loop reads it.
    static const json none = json::array();
    const auto it = n.find(key);
    return it != n.end() && it->is_array() ? *it : none;
}

// Depth first, the node itself before its children, and the first match wins. Where a name occurs
// more than once, callers first find an enclosing node and search from there. The result points
// into the document, which must outlive it.
const json* Find(const json& n, const std::string& name) {
    if (n.value("name", "") == name) return &n;
    for (const auto& c : List(n, "children"))
        if (const json* got = Find(c, name)) return got;
    return nullptr;
}

// Looks only at the components of `n` itself, not of its children, and returns the first of that
// type.
const json* Component(const json& n, const std::string& type) {
    for (const auto& c : List(n, "components"))
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Every object of a template, with its path.
void Walk(const json& n, const std::string& at,
          const std::function<void(const json&, const std::string&)>& visit) {
    // The root is visited with "" as its parent path, so a child Box of a root named A is reported
    // as "/A/Box".
    const std::string path = at + "/" + n.value("name", "");
    visit(n, path);
    for (const auto& c : List(n, "children")) Walk(c, path, visit);
}

// The component of `n`'s tree with this "$id".
const json* ById(const json& n, int id) {
    for (const auto& c : List(n, "components"))
        if (c.value("$id", -1) == id) return &c;
    for (const auto& k : List(n, "children"))
        if (const json* got = ById(k, id)) return got;
    return nullptr;
}

// A node without a stored position counts as sitting at 0, 0.
float X(const json& n) {
    return n.value("anchoredPosition", json::array({0, 0}))[0].get<float>();
}
float Y(const json& n) {
    return n.value("anchoredPosition", json::array({0, 0}))[1].get<float>();
}
float W(const json& n) {
    // A node without a stored size counts as 100 by 100, so half its width is 50 in the edge
    // checks.
    return n.value("sizeDelta", json::array({100, 100}))[0].get<float>();
}
float H(const json& n) {
    return n.value("sizeDelta", json::array({100, 100}))[1].get<float>();
}

TEST(LobbyTemplatesLook, ATickedToggleShowsATickGlyph) {
    for (const char* file : {"UI/Home/Setting/SettingUI.prefab", "UI/Home/Card/CardBagUI.prefab"}) {
        SCOPED_TRACE(file);
        const json t = Load(file);
        ASSERT_FALSE(t.is_discarded());
        // Counts the toggles really checked; without it a template in which none was found would
        // pass.
        int ticks = 0;
        Walk(t, "", [&](const json& n, const std::string& path) {
            const json* toggle = Component(n, "Platform.Toggle");
            if (!toggle || !Find(n, "Box")) return;  // tabs show a highlight instead
            // The toggle names its graphic by component id, and that component may belong to
            // another object, so the search starts at the template's root and not at `n`.
            const json* graphic = ById(t, toggle->at("graphic").value("$ref", -1));
            // A fatal assertion inside the lambda ends only this visit; the walk goes on with the
            // next object.
            ASSERT_NE(graphic, nullptr) << path;
            EXPECT_EQ(graphic->value("type", ""), "Framework.UI.DefText") << path;
            EXPECT_EQ(graphic->value("text", ""), "\u2713") << path;
            ++ticks;
        });
        EXPECT_GT(ticks, 0);
    }
}

TEST(LobbyTemplatesLook, CornerButtonsLieInsideTheWindowsFrame) {
    struct Case {
        const char* file;
        const char* frame;  // the node whose rectangle is the frame; empty: the screen
        std::vector<const char*> buttons;
    };
    for (const Case& c :
         {Case{"UI/Home/Card/HomeCardInfoUI.prefab", "Panel", {"BtnBack", "BtnClose"}},
          Case{"UI/Home/CardPack/CardPackShowUI.prefab", "", {"BtnBack", "BtnClose"}},
          Case{"UI/Home/Card/CardBagUI.prefab", "Frame", {"BtnBack", "BtnAddDeck", "BtnClose"}}}) {
        SCOPED_TRACE(c.file);
        const json t = Load(c.file);
        const json* frame = *c.frame ? Find(t, c.frame) : nullptr;
        // A missing frame is recorded and skipped instead of asserted, so the remaining windows
        // are still checked.
        if (*c.frame && !frame) {
            ADD_FAILURE() << "no " << c.frame;
            continue;
        }
        // Half the width that buttons may use, measured from the centre: 500 where the screen
        // itself is the frame, otherwise half the frame node's width.
        const float half = frame ? W(*frame) / 2 : 500;  // 40 in from the screen's edge
        for (const char* name : c.buttons) {
            const json* b = Find(t, name);
            ASSERT_NE(b, nullptr) << name;
            // The distance from the centre to the button's farther side edge, whichever side it is
            // on. A button at x -400 and 100 wide reaches 450, which passes against a half width
            // of 500 because the limit is 490.
            EXPECT_LE(std::abs(X(*b)) + W(*b) / 2, half - 10) << name;
        }
    }
}

TEST(LobbyTemplatesLook, TheCardBagIsAFramedTitledScreenWithItsListsInside) {
    const json t = Load("UI/Home/Card/CardBagUI.prefab");
    const json* frame = Find(t, "Frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(Component(*frame, "Platform.Outline"), nullptr);
    // Searched under Header, so that a Title elsewhere in the template can't be taken for the
    // screen's own.
    const json* title = Find(*Find(t, "Header"), "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_GE(Component(*title, "Framework.UI.DefText")->value("fontSize", 0), 44);
    for (const char* name : {"CardList", "DeckList", "LibraryList", "Filter"}) {
        const json* n = Find(t, name);
        // Unlike the corner buttons, these may reach right up to the frame's edge, as no margin of
        // 10 is taken off.
        EXPECT_LE(std::abs(X(*n)) + W(*n) / 2, W(*frame) / 2) << name;
    }
    // Deck names are body text, not small labels.
    const json* deck = Find(*Find(t, "DeckList"), "Name");
    // A missing fontSize reads as 0 and so fails the check.
    EXPECT_GE(Component(*deck, "Framework.UI.DefText")->value("fontSize", 0), 32);
}

TEST(LobbyTemplatesLook, ASignedCheckInDayIsLabelledAndItsItemBaseIsNeverWhite) {
    // The check-in window has one template for each of these kinds, and all three must keep the
    // same rules.
    for (const char* kind : {"1", "2", "default"}) {
        const std::string file =
            std::string("UI/Home/Activity/ActivityCheckInUI_") + kind + ".prefab";
        SCOPED_TRACE(file);
        const json t = Load(file);
        const json* day = Find(t, "Day1");
        ASSERT_NE(day, nullptr);
        const json* signed_ = Find(*day, "obj_get");
        ASSERT_NE(signed_, nullptr);
        // The label covers at most the day's foot: the award stays in view.
        EXPECT_LE(H(*signed_), H(*day) / 4);
        // Together with the height limit this keeps the label low. For a day 200 high the label is
        // at most 50 high and placed below -50, so with centred pivots its top edge stays under
        // -25.
        EXPECT_LT(Y(*signed_), -H(*day) / 4);
        const json* stamp = Find(*signed_, "Stamp");
        ASSERT_NE(stamp, nullptr);
        // Looks for the words anywhere in the text, so the stamp may carry more around them.
        EXPECT_NE(Component(*stamp, "Framework.UI.DefText")->value("text", "").find("已签到"),
                  std::string::npos);
        const auto colour = Component(*Find(*day, "img_bg"), "Platform.Image")->at("color");
        // Red, green and blue are added up and alpha is left out: white would give 3.0, while a
        // dark base such as 0.2, 0.2, 0.3 gives 0.7.
        EXPECT_LT(colour[0].get<float>() + colour[1].get<float>() + colour[2].get<float>(), 1.0f)
            << "an item without a base picture shows a dark base";
    }
}

TEST(LobbyTemplatesLook, AFaceDownPackCardKeepsItsSkillTextHidden) {
    const json t = Load("UI/Home/CardPack/CardPackShowUI.prefab");
    // Narrowed to CardPage first, so the SkillDesc tested is the one on the page's card.
    const json* desc = Find(*Find(t, "CardPage"), "SkillDesc");
    ASSERT_NE(desc, nullptr);
    ASSERT_NE(Component(*desc, "Framework.UI.SceneObjectActive"), nullptr);
    bool bound = false;
    // Both halves of the binding must be on the same component. The view side is matched in full,
    // the model side only by its ending, so the check doesn't depend on which view model supplies
    // IsCardShow.
    for (const auto& c : desc->at("components"))
        bound |= c.value("ViewPath", "") == "Framework.UI.SceneObjectActive/IsActive : Boolean" &&
                 c.value("ViewModelPath", "").ends_with("/IsCardShow : Boolean");
    EXPECT_TRUE(bound);
}

TEST(LobbyTemplatesLook, HomesSideButtonsShareOneStyleAndSettingsIsLabelled) {
    const json scene = Load("Resources/Scenes/HomeScene.json");
    ASSERT_FALSE(scene.is_discarded());
    const json* home = nullptr;
    // A scene holds several root objects; the first one with HomeMainUI in its tree is kept and
    // the later ones are no longer searched.
    for (const auto& o : scene.at("objects"))
        if (!home) home = Find(o, "HomeMainUI");
    ASSERT_NE(home, nullptr);
    const auto colour = [](const json& b) { return Component(b, "Platform.Image")->at("color"); };
    const json* shop = Find(*home, "Shop");
    ASSERT_NE(shop, nullptr);
    // Shop is the reference for the colour and is also in the list, so that its label and children
    // get the same checks as the others.
    for (const char* name : {"Shop", "Task", "Mail", "BattlePass", "Activity", "CheckIn",
                             "Collection", "CardOpen", "SettingBtn"}) {
        SCOPED_TRACE(name);
        const json* b = Find(*home, name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(colour(*b), colour(*shop));
        const json* label = Find(*b, "Label");
        ASSERT_NE(label, nullptr);
        const json* text = Component(*label, "Framework.UI.DefText");
        EXPECT_FALSE(text->value("text", "").empty());
        EXPECT_GE(text->value("fontSize", 0), 32);
        int icons = 0;  // no letter icon on some of them only
        // Only direct children are counted, by the ending of their names.
        for (const auto& k : List(*b, "children")) icons += k.value("name", "").ends_with("Icon");
        EXPECT_EQ(icons, 0);
    }
    // Every button has a child called Label, so the search goes through SettingBtn first.
    EXPECT_EQ(Component(*Find(*Find(*home, "SettingBtn"), "Label"), "Framework.UI.DefText")
                  ->value("text", ""),
              "设置");
}

// The cost and power badges sit on the frame's corners: drawn before the frame, a grey bar of a
// common card's frame cut across them.
TEST(LobbyTemplatesLook, ACardFacesBadgesAreDrawnOverItsFrame) {
    int faces = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(CLIENT_CONTENT_DIR) / "Card")) {
        const std::string file = entry.path().filename().string();
        // Other files below the Card folder are passed over; only prefabs whose name starts with
        // ui_ are card faces.
        if (!file.starts_with("ui_") || entry.path().extension() != ".prefab") continue;
        std::ifstream in(entry.path());
        const json face = json::parse(in, nullptr, false);
        ASSERT_FALSE(face.is_discarded()) << file;
        // Siblings are drawn in list order, so a later position means on top. The rule tested is
        // Role, then Quality, then numbers.
        std::vector<std::string> order;
        for (const auto& k : List(face, "children")) order.push_back(k.value("name", ""));
        // The position among the face's direct children. A name that isn't there gives the number
        // of children, beyond any real position, so a face without Role or Quality fails.
        const auto at = [&](const char* name) {
            return std::find(order.begin(), order.end(), name) - order.begin();
        };
        EXPECT_LT(at("Quality"), at("numbers")) << file;
        EXPECT_LT(at("Role"), at("Quality")) << file;
        ++faces;
    }
    // Guards against a moved or nearly empty folder, where the loop would have little or nothing
    // to check.
    EXPECT_GT(faces, 10);
}

// The shop's card preview shows the card's face, not its id; the owned count is labelled; the
// price carries its currency's icon; the window is a framed, titled panel.
TEST(LobbyTemplatesLook, TheShopsCardPreviewShowsTheCardNotItsId) {
    const json t = Load("UI/Home/Shop/ShopCardInfoUI.prefab");
    ASSERT_FALSE(t.is_discarded());
    const std::string S = "Lobby.ShopCardInfoModel/";
    // Gathered over the whole template in one walk: the first two bindings must turn up somewhere,
    // the third must turn up nowhere.
    bool face = false, icon = false, rawId = false;
    Walk(t, "", [&](const json& n, const std::string&) {
        for (const auto& c : List(n, "components")) {
            const std::string view = c.value("ViewPath", ""), model = c.value("ViewModelPath", "");
            face |= view == "Lobby.CreatUICard/CardID : Int32" && model == S + "ShowCardID : Int32";
            icon |= view == "Framework.UI.ImageReplace/SpriteKey : Int32" &&
                    model == S + "CurrencyImage : Int32";
            // Prefixes are enough here, because ShowCardID bound to any property of a text
            // component would print the id, whatever type suffix the paths carry.
            rawId |=
                view.starts_with("Framework.UI.DefText/") && model.starts_with(S + "ShowCardID");
        }
    });
    EXPECT_TRUE(face);
    EXPECT_TRUE(icon);
    EXPECT_FALSE(rawId);
    const json* owned = Find(t, "HaveNum");
    ASSERT_NE(owned, nullptr);
    ASSERT_NE(Find(*owned, "Label"), nullptr);
    EXPECT_EQ(Component(*Find(*owned, "Label"), "Framework.UI.DefText")->value("text", ""), "持有");
    const json* frame = Find(t, "Frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(Component(*frame, "Platform.Outline"), nullptr);
    EXPECT_NE(Find(*frame, "Title"), nullptr);
    for (const char* name : {"BtnBack", "BtnClose"}) {
        const json* b = Find(t, name);
        // The same reach from the centre and the same margin of 10 as in the corner button test.
        EXPECT_LE(std::abs(X(*b)) + W(*b) / 2, W(*frame) / 2 - 10) << name;
    }
}

}  // namespace
}  // namespace Lobby
