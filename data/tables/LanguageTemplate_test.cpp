/*
 * Checks the language tables and what is built on them: lookup by interned key, line breaks,
 * placeholder filling, task descriptions and the weeks of a battle pass. The fixture loads a small
 * table per language, which GameUtility then reaches through the tables' instances. The current
 * language is static state shared by all tests, so the fixture sets it before and after each one.
 * LogCapture lets the tests check the error lines along with the returned texts.
 */
#include "data/tables/LanguageTemplate.h"

#include <gtest/gtest.h>

#include "containers/StringMap.h"
#include "data/tables/GameUtility.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "platform/log/Log.h"

namespace Config {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

// The simplified table holds repeated keys, a key with a leading space and a repeated ID on
// purpose; the traditional one has only two rows, so that some keys are missing there.
class LanguageFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        GameUtility::SetCurrentLanguageIndex(LanguageIndex::CHINESE);
        cn_.ProcessCSV(
            "ID\tKey\tText\n"
            "1\tlt_title\t标题\n"
            "2\tlt_title\t第二个标题\n"
            "3\t lt_title\t带空格\n"
            "3\tlt_other\t同ID另一行\n"
            "4\tlt_lines\t第一行<-n>第二行<-n>\n"
            "5\tlt_win\t赢得{0}场，品质{1}\n"
            "6\tlt_plain\t无参数\n"
            "7\tlt_first\t只有{0}\n"
            "8\tlt_third\t{0}{1}{2}\n"
            "9\tglobal_card_quality_4\t史诗\n");
        tc_.ProcessCSV("ID\tKey\tText\n1\tlt_title\t標題\n4\tlt_lines\t第一行<-n>第二行\n");
    }
    // Some tests switch the language; without this reset the choice would leak into tests outside
    // this fixture.
    void TearDown() override { GameUtility::SetCurrentLanguageIndex(LanguageIndex::CHINESE); }

    ZhCNLanguageTemplate cn_;
    ZhTCLanguageTemplate tc_;
};

// Row identity comes from the Key cell alone, character for character: spaces count and the ID
// does not.
TEST_F(LanguageFixture, RowsAreKeyedByTheInternedKey) {
    const int32_t title = Qk::StringMap::instance().GetKey("lt_title");
    ASSERT_NE(cn_.dataIdMap().Find(title), nullptr);
    EXPECT_EQ(cn_.dataIdMap().Find(title)->Text, "标题");    // the first row stays
    EXPECT_EQ(tc_.dataIdMap().Find(title)->Text, "標題");    // same key number in both tables
    EXPECT_EQ(*cn_.GetTextByKey(" lt_title"), "带空格");     // leading space: another key
    EXPECT_EQ(*cn_.GetTextByKey("lt_other"), "同ID另一行");  // same ID, other key: both stored
    EXPECT_EQ(cn_.GetTextByKey("lt_never_mentioned_before"),
              nullptr);  // interned by the lookup, not found
    // Looking up an unknown key still gives it a number above 0, so a number by itself does not
    // prove that a text exists.
    EXPECT_GT(Qk::StringMap::instance().GetKey("lt_never_mentioned_before"), 0);
}

// An error names the ID of the row that was turned away, not of the one that was kept.
TEST_F(LanguageFixture, DuplicateKeyNamesTheLaterRowsId) {
    LogCapture log;
    ZhCNLanguageTemplate again;
    // Rows 7 and 8 both have an empty key, which interns to 0, so row 8 is a duplicate of row 7
    // just as row 2 is of row 1.
    again.ProcessCSV(
        "ID\tKey\tText\n1\tlt_dup\ta\n2\tlt_dup\tb\n7\t\tno key\n8\t\tno key either\n");
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "表数据有错误，请认真检查。表名ZhCNLanguageTemplate,表ID2"));
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "表数据有错误，请认真检查。表名ZhCNLanguageTemplate,表ID8"));
    EXPECT_EQ(again.dataIdMap().Find(0)->Text, "no key");
}

TEST_F(LanguageFixture, GetLanguageByKey) {
    LogCapture log;
    EXPECT_EQ(GameUtility::GetLanguageByKey("lt_title"), "标题");
    // The text ends with a break mark, so the result ends with a line feed and an empty tail.
    EXPECT_EQ(GameUtility::GetLanguageByKey("lt_lines"), "第一行\n第二行\n");
    const int32_t title = Qk::StringMap::instance().GetKey("lt_title");
    EXPECT_EQ(GameUtility::GetLanguageByKey(title), "标题");
    // The key number from before the switch is reused on purpose: it must find the other table's
    // text without being interned again.
    GameUtility::SetCurrentLanguageIndex(LanguageIndex::TRADITIONALCHINESE);
    EXPECT_EQ(GameUtility::GetLanguageByKey(title), "標題");
    EXPECT_EQ(GameUtility::GetLanguageByKey("lt_lines"), "第一行\n第二行");
    EXPECT_TRUE(log.entries().empty());

    EXPECT_EQ(GameUtility::GetLanguageByKey("lt_win"),
              "undefined");  // only in the simplified table
    EXPECT_TRUE(log.Has(LogLevel::Error, "多语言表找不到对应的内容,key:lt_win"));
    // No table belongs to 5, so even a key that exists gives the fallback text.
    GameUtility::SetCurrentLanguageIndex(static_cast<LanguageIndex>(5));
    EXPECT_EQ(GameUtility::GetLanguageByKey(title), "undefined");
    GameUtility::SetCurrentLanguageIndex(LanguageIndex::CHINESE);
    log.Clear();
    // Key 0 (an empty key) names no text, even when a row without key sits under 0.
    ZhCNLanguageTemplate withKeyless;
    withKeyless.ProcessCSV("ID\tKey\tText\n1\t\tkeyless\n");
    EXPECT_EQ(GameUtility::GetLanguageByKey(0), "undefined");
    EXPECT_EQ(GameUtility::GetLanguageByKey(""), "undefined");
    EXPECT_TRUE(log.Has(LogLevel::Error, "多语言表找不到对应的内容,key:0"));
    // The log was cleared above, so the two errors are those of the lookups by 0 and by "", one
    // each; loading the keyless row adds none.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(LanguageFixture, FormattedLookup) {
    EXPECT_EQ(GameUtility::GetLanguageByKey("lt_win", 3, "史诗"), "赢得3场，品质史诗");
    EXPECT_EQ(GameUtility::GetLanguageByKey("lt_third", 1, 2),
              "{0}{1}{2}");  // cannot fill {2}: unformatted
    // The single closing brace makes the whole text unfit, so the valid {0} after it stays
    // unfilled as well.
    EXPECT_EQ(GameUtility::FormatText("a}b{0}", std::vector<std::string>{"x"}), "a}b{0}");
    // Doubled braces stand for literal ones, and D3 pads the number to three digits even though it
    // arrives as the string "7".
    EXPECT_EQ(GameUtility::FormatText("{{0}} {0:D3}", std::vector<std::string>{"7"}), "{0} 007");
}

// A text is filled whole or given back as it stands, never half: the check and the formatter
// read a placeholder alike.
TEST_F(LanguageFixture, TextsAreFilledWholeOrNotAtAll) {
    const std::vector<std::string> args{"5", "6"};
    // Spaces after the index are accepted, a space before it is not. The width in "{0  ,3}" is
    // accepted but pads nothing, and "D2x" gives the same "05" as D2 would.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"{0 }+{1}", "5+6"},        {"{0  ,3}+{1 :D2}", "5+06"},    {"{ 0}+{1}", "{ 0}+{1}"},
        {"{0 x}+{1}", "{0 x}+{1}"}, {"{0}+{1}+{2}", "{0}+{1}+{2}"}, {"{0}+{1", "{0}+{1"},
        {"{0}}+{1}", "{0}}+{1}"},   {"{0:D2x}+{1}", "05+6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string filled = GameUtility::FormatText(c.text, args);
        EXPECT_EQ(filled, c.expected);
        // Comparing with the input works because each text here that fits also changes when
        // filled; a case without placeholders would break this check.
        EXPECT_EQ(GameUtility::FitsArguments(c.text, args.size()), filled != c.text);
    }
}

// The descriptions are looked up while the task rows are processed, so the fixture's language
// tables have to be loaded before them.
TEST_F(LanguageFixture, TaskDescriptions) {
    LogCapture log;
    TaskItemTemplateManager tasks;
    tasks.ProcessCSV(
        "ID\tDesc\tGoalID\tGoalConditionPara\tGoalPara\tReward_1_ItemID\tReward_2_ItemID\tReward_3_"
        "ItemID\n"
        "1\tlt_win\t22\t4\t3\t9901\t\t3001\n"
        "2\tlt_win\t21\t4\t3\n"
        "3\tlt_plain\t22\t9\t1\n"
        "4\tlt_first\t0\t0\t8\n"
        "5\tlt_third\t0\t1\t2\n"
        "6\t\t0\t1\t2\n"
        "7\tlt_lines\t0\t0\t0\n");
    auto desc = [&](int32_t id) { return tasks.dataIdMap().Find(id)->Desc2; };
    // GoalPara 3 fills {0}. With GoalID 22 the condition 4 is replaced by the text of
    // global_card_quality_4; with GoalID 21, in the next row, it stays the number 4.
    EXPECT_EQ(desc(1), "赢得3场，品质史诗");
    EXPECT_EQ(desc(2), "赢得3场，品质4");
    EXPECT_EQ(desc(3), "无参数");  // the quality text is looked up (and missing) but not used
    EXPECT_TRUE(log.Has(LogLevel::Error, "多语言表找不到对应的内容,key:global_card_quality_9"));
    EXPECT_EQ(desc(4), "只有8");
    // A description gets two arguments, so {2} cannot be filled and the text stays as it is.
    EXPECT_EQ(desc(5), "{0}{1}{2}");
    // An empty Desc is key 0, which names no text.
    EXPECT_EQ(desc(6), "undefined");
    EXPECT_EQ(desc(7), "第一行\n第二行\n");
    // The blank second slot is skipped, so the third slot's item moves up to index 1.
    const auto rewards = tasks.dataIdMap().Find(1)->Rewards();
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0].id, 9901);
    EXPECT_EQ(rewards[1].id, 3001);

    BattlePassTemplateManager passes;
    passes.ProcessCSV(
        "ID\tTaskSeries_1_Class2ID\tTaskSeries_2_Class2ID\tTaskSeries_5_Class2ID\n1\t10\t20\t20\n");
    // Class 20 stands in series 2 and 5, and the lower number is returned; a class in no series
    // gives 0.
    EXPECT_EQ(passes.dataIdMap().Find(1)->WeekOfTask(20), 2);
    EXPECT_EQ(passes.dataIdMap().Find(1)->WeekOfTask(10), 1);
    EXPECT_EQ(passes.dataIdMap().Find(1)->WeekOfTask(30), 0);
}

}  // namespace
}  // namespace Config
