#pragma once
// Test-only: the small item, language and tip tables the shop and buy dialog tests read (the
// lobby fixture loads no tables of its own). Made after the login, so they are the current ones.
#include "data/tables/CommonTipManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/LanguageTemplate.h"

namespace Lobby::Testing {

struct ShopTestTables {
    ShopTestTables() {
        items.ProcessCSV(
            "ID\tType1\tType2\tName\tDesc\tIcon\n"
            "9901\t99\t9901\titem_name_9901\titem_desc\tgem\n"
            "9902\t99\t9902\titem_name_9902\titem_desc\tgold\n"
            "30101\t3\t301\titem_name_30101\titem_desc_30101\tpack\n"
            "30102\t3\t301\titem_name_30102\titem_desc_30102\tpack\n"
            "101011\t1\t1011\titem_name_101011\titem_desc_101011\t\n");
        language.ProcessCSV(
            "ID\tKey\tText\n"
            "1\titem_name_9901\t钻石\n"
            "2\ttip_content_2090006\t{0}不足\n"
            "3\tsys_global_time_1\t刚刚\n"
            "4\tsys_global_time_2\t{0}分钟\n"
            "5\tsys_global_time_3\t{0}小时\n"
            "6\tsys_global_time_4\t{0}天\n"
            "7\tshop_name_1001\t道具商店\n"
            "8\titem_desc_30101\t基础卡包\n");
        tips.ProcessCSV(
            "ID\tContent\tShowType\tShowStyle\tShowTypePara_1\tShowTypePara_2\n"
            "2090006\ttip_content_2090006\t20101\tCommonTip_001\t0\tok\n");
    }
    Config::ItemTemplateManager items;
    Config::ZhCNLanguageTemplate language;
    Config::CommonTipManager tips;
};

}  // namespace Lobby::Testing
