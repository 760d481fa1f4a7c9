// The shipped window templates place every shown element on the design screen (1080 x 1920). An
// element's rectangle follows from its anchors, pivot, size and position in its parent's
// rectangle; anchors default to the parent's centre, so a template written in screen coordinates
// without anchors at the lower-left corner put its buttons off the screen, where nobody could see
// or tap them (the battle HUD's End Turn button was one).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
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

TEST(WindowLayout, EveryShownElementOfAWindowTemplateLiesOnTheDesignScreen) {
    const std::filesystem::path ui = std::filesystem::path(CLIENT_SOURCE_DIR) / "content" / "UI";
    std::vector<std::string> bad;
    size_t templates = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ui)) {
        if (entry.path().extension() != ".prefab") continue;
        std::ifstream in(entry.path());
        const auto json = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << entry.path();
        ++templates;
        // A window's root is laid out in the screen-sized interface root.
        CollectOffScreen(json, Box{}, entry.path().filename().string(), bad);
    }
    EXPECT_GT(templates, 10u);
    EXPECT_TRUE(bad.empty()) << [&] {
        std::string s;
        for (const auto& b : bad) s += "\n  " + b;
        return s;
    }();
}

}  // namespace
