// Every tip, language text and table row that the client's sources or its shipped content name
// must be in the shipped tables: the tip ids and language keys written in the sources (tests left
// out), the global parameters the client reads, the language-key columns of the tables (both
// languages), the id columns that name a row of another table, one item row per currency, the tip
// panels the tip rows name, and the caption count each tip row's button layout shows. Each
// failure lists every reference that does not resolve, with where it was named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/tables/CommonTipManager.h"

namespace App {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

std::string Trim(std::string s) {
    const auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\t'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    size_t from = 0;
    while (from < s.size() && blank(s[from])) ++from;
    return s.substr(from);
}

// One shipped table as text: its header and rows, cells trimmed.
struct Table {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;

    int Column(const std::string& name) const {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i] == name) return static_cast<int>(i);
        return -1;
    }
    std::string Cell(const std::vector<std::string>& row, int column) const {
        return column >= 0 && column < static_cast<int>(row.size()) ? row[column] : std::string();
    }
    std::set<std::string> Values(const std::string& column) const {
        std::set<std::string> values;
        const int at = Column(column);
        for (const auto& row : rows) values.insert(Cell(row, at));
        return values;
    }
};

// The tables of the content's Config folder by the English part of their file names
// ("通用提示表CommonTip.csv" is "CommonTip").
std::map<std::string, Table> LoadTables() {
    std::map<std::string, Table> tables;
    static const std::regex english(R"(([A-Za-z]+)\.csv$)");
    for (const auto& entry : fs::directory_iterator(fs::path(CLIENT_CONTENT_DIR) / "Config")) {
        const std::string file = entry.path().filename().string();
        std::smatch name;
        if (!std::regex_search(file, name, english)) continue;
        Table& table = tables[name[1].str()];
        std::istringstream lines(ReadFile(entry.path()));
        std::string line;
        bool header = true;
        while (std::getline(lines, line)) {
            if (Trim(line).empty()) continue;
            std::vector<std::string> cells = Split(line, '\t');
            for (std::string& cell : cells) cell = Trim(cell);
            if (header)
                table.columns = std::move(cells);
            else
                table.rows.push_back(std::move(cells));
            header = false;
        }
    }
    return tables;
}

// The client's own sources (tests and test helpers left out), path relative to the checkout.
std::vector<std::pair<std::string, std::string>> Sources() {
    std::vector<std::pair<std::string, std::string>> sources;
    for (const char* layer : {"app", "battle", "data", "lobby", "protocol", "shell", "tutorial"}) {
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(CLIENT_SOURCE_DIR) / layer)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || name.ends_with("_test.cpp") ||
                name.find("Test") != std::string::npos ||
                !(name.ends_with(".cpp") || name.ends_with(".h")))
                continue;
            sources.emplace_back(fs::relative(entry.path(), CLIENT_SOURCE_DIR).string(),
                                 ReadFile(entry.path()));
        }
    }
    return sources;
}

// "0", "-1" and an empty cell name nothing; so does item id -404 (a card level without an
// item to consume).
bool NamesNothing(const std::string& value) {
    return value.empty() || value == "0" || value == "-1" || value == "-404";
}

// Buttons a tip row's layout code shows: 204 four, 203 three, 20202 two, any other one.
size_t ButtonsOf(const std::string& showType) {
    if (showType == "204") return 4;
    if (showType == "203") return 3;
    if (showType == "20202") return 2;
    return 1;
}

class ShippedReferences : public ::testing::Test {
  protected:
    void SetUp() override { tables = LoadTables(); }

    const Table& Of(const std::string& name) {
        auto it = tables.find(name);
        if (it == tables.end()) {
            ADD_FAILURE() << "no shipped table " << name;
            static const Table none;
            return none;
        }
        return it->second;
    }
    void Fail(const std::string& what, const std::string& where) {
        failures += "\n  " + what + " (" + where + ")";
    }
    // A language key must have a text in both language tables.
    void ExpectKey(const std::string& key, const std::string& where) {
        for (const char* language : {"LanguageZhCN", "LanguageZhTC"})
            if (!Of(language).Values("Key").count(key))
                Fail("language key " + key + " has no text in " + language, where);
    }
    // Every cell of the columns (";"-separated lists too) is a language key; with `kinds`, only in
    // the rows whose first column named there holds one of the values.
    void ExpectKeyColumns(const std::string& table, const std::vector<std::string>& columns,
                          std::pair<std::string, std::set<std::string>> kinds = {}) {
        const Table& t = Of(table);
        const int kindAt = kinds.first.empty() ? -1 : t.Column(kinds.first);
        if (!kinds.first.empty() && kindAt < 0) return Fail("no column " + kinds.first, table);
        for (const std::string& column : columns) {
            const int at = t.Column(column);
            if (at < 0) {
                Fail("no column " + column, table);
                continue;
            }
            for (const auto& row : t.rows) {
                if (kindAt >= 0 && !kinds.second.count(t.Cell(row, kindAt))) continue;
                for (const std::string& key : Split(t.Cell(row, at), ';'))
                    if (!NamesNothing(key)) ExpectKey(key, table + " " + row[0] + " " + column);
            }
        }
    }
    // Every cell of the column names a row of the target table (by its ID or another column).
    void ExpectRows(const std::string& table, const std::string& column, const std::string& target,
                    const std::string& targetColumn = "ID") {
        ExpectRowsWhere(table, column, target, targetColumn, {});
    }
    // The same for the rows whose `kind` column holds the value (an id column of several kinds).
    void ExpectRowsWhere(const std::string& table, const std::string& column,
                         const std::string& target, const std::string& targetColumn,
                         std::pair<std::string, std::string> kind) {
        const Table& t = Of(table);
        const int at = t.Column(column), kindAt = kind.first.empty() ? -1 : t.Column(kind.first);
        if (at < 0) return Fail("no column " + column, table);
        if (!kind.first.empty() && kindAt < 0) return Fail("no column " + kind.first, table);
        const std::set<std::string> ids = Of(target).Values(targetColumn);
        for (const auto& row : t.rows) {
            if (kindAt >= 0 && t.Cell(row, kindAt) != kind.second) continue;
            const std::string value = t.Cell(row, at);
            if (!NamesNothing(value) && !ids.count(value))
                Fail(target + " " + targetColumn + " " + value + " does not exist",
                     table + " " + row[0] + " " + column);
        }
    }

    std::map<std::string, Table> tables;
    std::string failures;
};

TEST_F(ShippedReferences, TipsAndLanguageKeysTheSourcesNameAreInTheTables) {
    // Tip ids: tip constants and the tip openers' literal first arguments.
    static const std::regex tip(
        R"re((?:\b[Tt]ip\w*\s*=\s*|\bk\w*Tip\w*\s*=\s*|\b(?:Open)?Tip\(|\.Open\()(\d{5,8})\b)re");
    // Whole language keys (ending in a digit; the prefixes the code completes end in "_").
    static const std::regex key(R"re("((?:sys|UI|global|tip)_[A-Za-z0-9_]*[0-9])")re");
    const std::set<std::string> tips = Of("CommonTip").Values("ID");
    size_t namedTips = 0, namedKeys = 0;
    for (const auto& [path, text] : Sources()) {
        for (std::sregex_iterator m(text.begin(), text.end(), tip), end; m != end; ++m, ++namedTips)
            if (!tips.count((*m)[1].str())) Fail("tip " + (*m)[1].str() + " has no row", path);
        for (std::sregex_iterator m(text.begin(), text.end(), key), end; m != end; ++m, ++namedKeys)
            ExpectKey((*m)[1].str(), path);
    }
    EXPECT_GT(namedTips, 20u);  // the scan finds the sources' tips at all
    EXPECT_GT(namedKeys, 10u);
    // Keys the code completes with a table's value.
    const Table& cards = Of("CardTemplate");
    for (const std::string& race : cards.Values("Race")) ExpectKey("global_race_name_" + race, "");
    for (const std::string& kind : cards.Values("Class"))
        ExpectKey("global_mechanism_name_" + kind, "card group titles");
    for (const std::string& quality : cards.Values("Quality"))
        ExpectKey("global_card_quality_" + quality, "task descriptions");
    EXPECT_TRUE(failures.empty()) << "references that do not resolve:" << failures;
}

TEST_F(ShippedReferences, TheTablesLanguageKeysAndRowReferencesResolve) {
    ExpectKeyColumns("CommonTip", {"Content", "ShowTypePara_1", "ShowTypePara_2"});
    ExpectKeyColumns("CardTemplate", {"Name", "Desc"});
    ExpectKeyColumns("KingTemplate", {"Name", "Desc"});
    ExpectKeyColumns("ItemTemplate", {"Name", "Desc"});
    ExpectKeyColumns("WarZoneTemplate", {"Name"});
    ExpectKeyColumns("SkillTemplate", {"Desc"});
    ExpectKeyColumns("TaskTemplate", {"Desc"});
    ExpectKeyColumns("GoodsTemplate", {"Name"});
    ExpectKeyColumns("ShopTemplate", {"Name"});
    ExpectKeyColumns("RankTemplate", {"Name"});
    ExpectKeyColumns("SeasonTemplate", {"Name"});
    ExpectKeyColumns("ActivityTemplate", {"Name", "Desc"});
    ExpectKeyColumns("BattlePassTemplate",
                     {"Name", "TaskSeries_1_Name", "TaskSeries_2_Name", "TaskSeries_3_Name",
                      "TaskSeries_4_Name", "TaskSeries_5_Name", "TaskSeries_6_Name"});
    ExpectKeyColumns("MailTemplate", {"Title", "Content"});  // the sender is shown as written
    // The guide's chat bubbles (a card's and a player's) show the text of their first parameter.
    ExpectKeyColumns("GuideAction", {"ActionPara_1"}, {"ActionType", {"104001", "305001"}});

    ExpectRows("FunctionUnlock", "CommonTipID", "CommonTip");
    ExpectRows("BattlePassTemplate", "Season", "SeasonTemplate");
    ExpectRows("BattlePassTemplate", "LvRewardPlanID", "BattlePassLvReward", "PlanID");
    ExpectRows("BattlePassLvReward", "RewardItemID", "ItemTemplate");
    ExpectRows("RankReward", "SeasonID", "SeasonTemplate");
    ExpectRows("RankReward", "RankID", "RankTemplate");
    ExpectRows("RankReward", "Reward_1_Id", "ItemTemplate");
    for (const char* reward : {"Reward_1_ItemID", "Reward_2_ItemID", "Reward_3_ItemID"})
        ExpectRows("TaskTemplate", reward, "ItemTemplate");
    ExpectRows("GoodsTemplate", "ShopID", "ShopTemplate");
    ExpectRows("GoodsTemplate", "ConsumeID", "ItemTemplate");
    ExpectRows("ActivityCheckIn", "RewardItem_1_Id", "ItemTemplate");
    ExpectRows("ActivityDailyBox", "NeedItemID", "ItemTemplate");
    ExpectRows("ActivityCollection", "TaskID", "TaskTemplate");
    for (const char* item : {"Consume_1_ItemID", "Consume_2_ItemID"})
        ExpectRows("CardLevel", item, "ItemTemplate");
    for (const char* owner : {"CardTemplate", "KingTemplate", "WarZoneTemplate"})
        for (const char* skill : {"SkillID_1", "SkillID_2"})
            ExpectRows(owner, skill, "SkillTemplate");
    for (const char* n : {"1", "2", "3"})  // attachments of kind 20301 are items
        ExpectRowsWhere("MailTemplate", std::string("AttachmentID_") + n, "ItemTemplate", "ID",
                        {std::string("AttachmentType_") + n, "20301"});
    ExpectRows("GuideTrigger", "ActionID", "GuideAction");
    ExpectRows("GuideAction", "NextActionID", "GuideAction");
    EXPECT_TRUE(failures.empty()) << "references that do not resolve:" << failures;
}

// The global parameters the client reads are in their table; those that name an item name a row
// of the item table.
TEST_F(ShippedReferences, TheParametersTheClientReadsAreInTheTable) {
    using P = Config::PublicGlobalParaManager;
    const Table& params = Of("PublicGlobalPara");
    const std::set<std::string> items = Of("ItemTemplate").Values("ID");
    std::map<std::string, std::string> values;
    for (const auto& row : params.rows) values[row[0]] = params.Cell(row, params.Column("Data"));
    for (const int32_t id :
         {P::kNameMaxLength, P::kNameMinLength, P::kRenameCooldown, P::kRenameItem,
          P::kDailyTaskRefreshes, P::kDailyTaskCountA, P::kDailyTaskCountB, P::kVipCard1PriceItem,
          P::kVipCard1PriceCount, P::kVipCard2PriceItem, P::kVipCard2PriceCount})
        if (!values.count(std::to_string(id)))
            Fail("parameter " + std::to_string(id) + " has no row", "PublicGlobalPara");
    for (const int32_t id : {P::kRenameItem, P::kVipCard1PriceItem, P::kVipCard2PriceItem}) {
        const std::string item = values[std::to_string(id)];
        if (!items.count(item))
            Fail("item " + item + " does not exist", "PublicGlobalPara " + std::to_string(id));
    }
    EXPECT_TRUE(failures.empty()) << "references that do not resolve:" << failures;
}

// The currency bar reads one item row per currency (of two rows of a currency the later one
// decides, so an offer's item among them would show its count instead of the player's).
TEST_F(ShippedReferences, EachCurrencyHasOneCurrencyRow) {
    const Table& items = Of("ItemTemplate");
    const int type1 = items.Column("Type1"), type2 = items.Column("Type2");
    std::map<std::string, std::vector<std::string>> rows;
    for (const auto& row : items.rows)
        if (items.Cell(row, type1) == "99") rows[items.Cell(row, type2)].push_back(row[0]);
    for (const char* currency : {"9901", "9902", "9903"}) {
        SCOPED_TRACE(currency);
        ASSERT_EQ(rows[currency].size(), 1u);
        EXPECT_EQ(rows[currency][0], currency);  // the row the player's count is kept under
    }
}

// A tip row names a shipped tip panel, and its captions fill exactly the buttons its layout
// shows (a button without a caption, or a caption without a button, is a fault of the row).
TEST_F(ShippedReferences, EachTipRowNamesAPanelAndACaptionForEveryButton) {
    const Table& tips = Of("CommonTip");
    const int style = tips.Column("ShowStyle"), type = tips.Column("ShowType"),
              captions = tips.Column("ShowTypePara_2");
    ASSERT_GE(std::min({style, type, captions}), 0);
    for (const auto& row : tips.rows) {
        const std::string where = "CommonTip " + row[0];
        const fs::path panel =
            fs::path(CLIENT_CONTENT_DIR) / "UI" / "Common" / (tips.Cell(row, style) + ".prefab");
        if (!fs::exists(panel)) Fail("no tip panel " + panel.filename().string(), where);
        const std::string named = tips.Cell(row, captions);
        const size_t count = NamesNothing(named) ? 0 : Split(named, ';').size();
        const size_t buttons = ButtonsOf(tips.Cell(row, type));
        if (count != buttons)
            Fail(std::to_string(buttons) + " buttons with " + std::to_string(count) + " captions",
                 where);
    }
    EXPECT_TRUE(failures.empty()) << "tip rows that do not fit their panels:" << failures;
}

}  // namespace
}  // namespace App
