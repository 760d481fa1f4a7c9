// The shipped window templates' show and hide tweens never leave a window scaled to nothing: a
// scale tween with no end value tweens to (0, 0, 0), so a window whose show tween lacked one
// shrank away while shown and took no taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

void CollectCollapsingScales(const nlohmann::json& node, const std::string& where,
                             std::vector<std::string>& out) {
    if (!node.is_object()) return;
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
        for (const auto& c : *comps) {
            if (c.value("type", "") != "Platform.TweenAnimation") continue;
            if (c.value("animationType", 0) != 3 || c.value("isFrom", false)) continue;
            const auto end = c.value("endValueV3", std::vector<float>{0, 0, 0});
            if (end.size() == 3 && end[0] == 0 && end[1] == 0 && end[2] == 0)
                out.push_back(where + "/" + node.value("name", "") + " (" + c.value("id", "") +
                              ")");
        }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& k : *kids)
            CollectCollapsingScales(k, where + "/" + node.value("name", ""), out);
}

TEST(WindowTweens, NoWindowTemplateScalesItselfToNothing) {
    const std::filesystem::path ui = std::filesystem::path(CLIENT_SOURCE_DIR) / "content" / "UI";
    std::vector<std::string> bad;
    size_t templates = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ui)) {
        if (entry.path().extension() != ".prefab") continue;
        std::ifstream in(entry.path());
        const auto json = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << entry.path();
        ++templates;
        CollectCollapsingScales(json, entry.path().filename().string(), bad);
    }
    EXPECT_GT(templates, 10u);
    EXPECT_TRUE(bad.empty()) << [&] {
        std::string s;
        for (const auto& b : bad) s += "\n  " + b;
        return s;
    }();
}

}  // namespace
