#pragma once
// Test-only: the small item, card, skill, language and tip tables the pack, reveal and shop
// screen tests read (made after the login, so they are the current tables).
#include <string_view>
#include <vector>

#include "data/player/LogicDataManager.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/CommonTipManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/SkillTemplateManager.h"
#include "lobby/dialogs/CommonTipsOpenManager.h"
#include "shell/ShellFixtures_testutil.h"

namespace Lobby::Testing {

struct PackShopTestTables {
    static constexpr int32_t kBasicPack = 30101, kElitePack = 30102, kGem = 9901;
    // Card items and the cards they give: gold (quality 5, two skills), purple (4), plain (3).
    static constexpr int32_t kGoldItem = 101011, kPurpleItem = 101041, kPlainItem = 101071;
    static constexpr int32_t kGoldCard = 1011, kPurpleCard = 1041, kPlainCard = 1071;

    PackShopTestTables() {
        items.ProcessCSV(
            "ID\tType1\tType2\tName\tDesc\tIcon\tArtResource\n"
            "9901\t99\t9901\titem_name_9901\titem_desc\tgem\t\n"
            "30101\t3\t301\titem_name_30101\titem_desc\tpack\t\n"
            "30102\t3\t301\titem_name_30102\titem_desc\tpack\t\n"
            "101011\t1\t1011\titem_name_101011\titem_desc\t\t\n"
            "101041\t1\t1041\titem_name_101041\titem_desc\t\t\n"
            "101071\t1\t1071\titem_name_101071\titem_desc\t\t\n");
        cards.ProcessCSV(
            "ID\tSeriesID\tQuality\tLevel\tSkillID_1\tSkillID_2\tName\tArtResource\n"
            "1011\t101\t5\t1\t501\t502\tcard_1011\tcard_ember_spark_01\n"
            "1041\t104\t4\t1\t501\t0\tcard_1041\tpurple_1041\n"
            "1071\t107\t3\t1\t0\t999\tcard_1071\tplain_1071\n");
        skills.ProcessCSV(
            "ID\tDesc\n"
            "501\tskill_desc_501\n"
            "502\tskill_desc_502\n");
        language.ProcessCSV(
            "ID\tKey\tText\n"
            "1\titem_name_9901\t钻石\n"
            "2\ttip_content_2090006\t{0}不足\n"
            "3\tskill_desc_501\t冲锋。\n"
            "4\tskill_desc_502\t护盾。\n");
        tips.ProcessCSV(
            "ID\tContent\tShowType\tShowStyle\tShowTypePara_1\tShowTypePara_2\n"
            "2090006\ttip_content_2090006\t20101\tCommonTip_001\t0\tok\n");
    }
    Config::ItemTemplateManager items;
    Config::CardTemplateManager cards;
    Config::SkillTemplateManager skills;
    Config::ZhCNLanguageTemplate language;
    Config::CommonTipManager tips;
};

// The player now owns `count` of item `id` (an item sync).
inline void Own(LogicData::LogicDataManager& data, int32_t id, int32_t count) {
    msg::Items items;
    msg::Item* item = items.add_items();
    item->set_id(id);
    item->set_count(count);
    data.itemDataManager().ParseItems(items, true);
}

// The tip ids opened through the shell's tip hook, in order.
inline std::vector<int> TipIds(const Game::Testing::RecordingTips& tips) {
    std::vector<int> ids;
    for (const auto& t : tips.opened) ids.push_back(t.id);
    return ids;
}

// Tip panels that show nothing (the tip's texts still reach its model).
struct NoTipPanels : ITipPanels {
    void Show(std::string_view) override {}
    void Close(std::string_view) override {}
};

}  // namespace Lobby::Testing
