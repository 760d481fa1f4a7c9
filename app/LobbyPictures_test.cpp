// The shipped lobby content names pictures that exist: every card's lobby face shows its art
// (list cells were white blocks without it), and every card pack item names the element template
// of its picture (the pack strip tried to load an empty name).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

const std::filesystem::path kContent = std::filesystem::path(CLIENT_SOURCE_DIR) / "content";

// The rows of a tab-separated table (CR LF or LF line ends), the header first.
std::vector<std::vector<std::string>> Rows(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string c; std::getline(s, c, '\t');) cells.push_back(c);
        if (!cells.empty()) rows.push_back(cells);
    }
    return rows;
}

size_t Column(const std::vector<std::string>& header, const std::string& name) {
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return i;
    ADD_FAILURE() << "no column " << name;
    return 0;
}

// The picture names ("SpriteName" of the picture loaders) of a template and its children.
void Pictures(const nlohmann::json& node, std::vector<std::string>& out) {
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
        for (const auto& c : *comps)
            if (c.value("type", "") == "Framework.UI.ImageReplace" && c.contains("SpriteName"))
                out.push_back(c["SpriteName"].get<std::string>());
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& k : *kids) Pictures(k, out);
}

std::vector<std::string> PicturesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    Pictures(nlohmann::json::parse(in, nullptr, false), out);
    return out;
}

bool PictureExists(const std::string& name) {
    return !name.empty() && std::filesystem::exists(kContent / (name + ".png"));
}

TEST(LobbyPictures, EveryCardsLobbyFaceShowsItsArt) {
    const auto rows = Rows(kContent / "Config" / "卡牌模板表CardTemplate.csv");
    ASSERT_GT(rows.size(), 1u);
    const size_t art = Column(rows[0], "ArtResource");
    for (size_t r = 1; r < rows.size(); ++r) {
        const std::string name = rows[r][art];
        const std::string folder = name.substr(0, name.rfind('_'));
        const auto face = kContent / "Card" / folder / ("ui_" + name + ".prefab");
        ASSERT_TRUE(std::filesystem::exists(face)) << face;
        const auto pictures = PicturesOf(face);
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), "Art/Cards/Battle/" + name),
                  pictures.end())
            << face << " does not show the card's art";
        for (const std::string& p : pictures) EXPECT_TRUE(PictureExists(p)) << face << ": " << p;
    }
}

TEST(LobbyPictures, EveryCardPackItemNamesItsPicture) {
    const auto rows = Rows(kContent / "Config" / "物品模板表ItemTemplate.csv");
    ASSERT_GT(rows.size(), 1u);
    const size_t type = Column(rows[0], "Type1"), art = Column(rows[0], "ArtResource");
    int packs = 0;
    for (size_t r = 1; r < rows.size(); ++r) {
        if (rows[r][type] != "3") continue;  // a card pack
        ++packs;
        const auto element = kContent / "UI" / "Common" / "Element" / (rows[r][art] + ".prefab");
        ASSERT_FALSE(rows[r][art].empty()) << "pack " << rows[r][0] << " names no picture";
        ASSERT_TRUE(std::filesystem::exists(element)) << element;
        const auto pictures = PicturesOf(element);
        ASSERT_FALSE(pictures.empty()) << element;
        for (const std::string& p : pictures) EXPECT_TRUE(PictureExists(p)) << element << ": " << p;
    }
    EXPECT_GT(packs, 0);
}

}  // namespace
