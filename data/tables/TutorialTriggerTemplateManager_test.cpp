/*
 * Loads small tab-separated tables through ProcessCSV and checks the typed rows that come out.
 * Each test uses one table whose rows stand for separate cases, looked up by ID afterwards. A log
 * capture opened before loading lets the tests count the errors, so a stray message fails them
 * just as a missing one does.
 */
#include "data/tables/TutorialTriggerTemplateManager.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace Config {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Kind = RuntimeValue::Type;

const char* kTriggerHeader = "ID\tSeriesID\tEventType\tEventPara_1\tEventPara_2\tActionID\n";

// Covers the parameter shapes, the kinds that take none, faulty texts and the series index in one
// load.
TEST(TutorialTriggerTemplateManager, ParametersByEventKind) {
    // Must exist before ProcessCSV, since the errors checked below are logged during loading.
    LogCapture log;
    TutorialTriggerTemplateManager m;
    // Rows 5, 6 and 9 are the faulty ones: an empty text, a trailing separator in "3|", and "x"
    // where an integer is due. Row 3 has a listed kind without parameters and row 4 an unlisted
    // kind.
    m.ProcessCSV(std::string(kTriggerHeader) +
                 "1\t7\t104003\t2001\t0|2\t1\n"
                 "2\t1\t308001\tBtnA|BtnB\t5\t1\n"
                 "3\t7\t101006\t1\t2\t1\n"
                 "4\t1\t999\t1\t2\t1\n"
                 "5\t7\t101002\t\t\t1\n"
                 "6\t2\t101004\t3|\t\t1\n"
                 "7\t2\t101004\t 3 \t\t1\n"
                 "8\t0\t308003\t1\tTaskUI\t1\n"
                 "9\t7\t208001\t300101\tx\t1\n");
    const auto& rows = m.dataIdMap();
    const TutorialTriggerConfig& place = *rows.Find(1);
    EXPECT_EQ(place.eEventType, TutorialTriggerConfig::EEventType::BATTLE_CARD_PLACE_WAR_ZONE);
    EXPECT_EQ(place.eventParam1.intValue, (std::vector<int32_t>{2001}));
    // The separator splits the text, so "0|2" gives two integers in order.
    EXPECT_EQ(place.eventParam2.intValue, (std::vector<int32_t>{0, 2}));
    const TutorialTriggerConfig& click = *rows.Find(2);
    EXPECT_EQ(click.eventParam1.type, Kind::STRING);
    EXPECT_EQ(click.eventParam1.strValue, (std::vector<std::string>{"BtnA", "BtnB"}));
    // CLICK_GAME_OBJECT reads only its first text, so the "5" in the second column leaves no
    // value.
    EXPECT_FALSE(click.eventParam2.intValue || click.eventParam2.fValue ||
                 click.eventParam2.strValue);
    for (int32_t id : {3, 4}) {
        const TutorialTriggerConfig& none = *rows.Find(id);
        // INT is merely the default type here; the next check shows that nothing was parsed.
        EXPECT_EQ(none.eventParam1.type, Kind::INT);
        EXPECT_FALSE(none.eventParam1.intValue.has_value());
        EXPECT_TRUE(none.eventParamsValid);
    }
    EXPECT_EQ(static_cast<int32_t>(rows.Find(4)->eEventType), 999);
    // Faulty parameters: logged by the table base, the row stays, and it matches nothing.
    for (int32_t id : {5, 6, 9}) {
        const TutorialTriggerConfig& bad = *rows.Find(id);
        EXPECT_FALSE(bad.eventParamsValid);
        EXPECT_TRUE(log.Contains("表名TutorialTriggerTemplateManager，ID:" + std::to_string(id) +
                                 "，内容:"));
    }
    EXPECT_EQ(rows.Find(9)->eventParam1.intValue,
              (std::vector<int32_t>{300101}));  // parsed before the failure
    // The second text "x" is what failed, so no value was stored for it.
    EXPECT_FALSE(rows.Find(9)->eventParam2.intValue.has_value());
    // One error for each faulty row; rows 3 and 4 add none, although their texts are not used.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    // Blanks around the number are accepted.
    EXPECT_EQ(rows.Find(7)->eventParam1.intValue, (std::vector<int32_t>{3}));
    EXPECT_EQ(rows.Find(8)->eventParam2.strValue, (std::vector<std::string>{"TaskUI"}));
    int32_t first = 0;
    EXPECT_FALSE(FirstInt(rows.Find(5)->eventParam1, first));

    ASSERT_NE(m.FindSeries(7), nullptr);
    // Rows 5 and 9 are present despite their faulty parameters: the index goes by SeriesID alone.
    EXPECT_EQ(*m.FindSeries(7), (std::vector<int32_t>{1, 3, 5, 9}));
    // Zero is an ordinary series key, not a sign of absence.
    EXPECT_EQ(*m.FindSeries(0), (std::vector<int32_t>{8}));
    EXPECT_EQ(m.FindSeries(42), nullptr);
}

// Covers action parameters, next-action conditions and the clearing of links.
TEST(TutorialActionTemplateManager, ParametersConditionsAndLinks) {
    LogCapture log;
    TutorialActionTemplateManager m;
    // Row 1003 has "x" where REQ_SERVER_RUN needs an integer. Rows 1001 and 1002 point at each
    // other but differ in CheckType, so only one of the links should survive.
    m.ProcessCSV(
        "ID\tActionType\tCheckType\tActionPara_1\tActionPara_2\tActionPara_3\tNextActionCondition\t"
        "NextActionConditionPara\tNextActionID\n"
        "1003\t3\t1\tx\t\t\t1\t0.5\t1002\n"
        "1001\t305001\t0\tguide_chat\t1\t2.5\t1\t0.5\t1002\n"
        "1002\t100001\t1\tNodeA|NodeB\t0\t\t2\t0.5\t1001\n"
        "1004\t200003\t0\tWin\tA|B\t1\t3\tBtnOk\t-1\n"
        "1005\t0\t0\t1\t\t\t0\t\t0\n");
    EXPECT_TRUE(log.Has(LogLevel::Error, "ActionTemplate 1003 error"));
    // The empty columns of row 1005 raise no error because its kind and condition ask for nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    const auto& rows = m.dataIdMap();
    const TutorialActionConfig& bad = *rows.Find(1003);
    EXPECT_EQ(bad.eActionType, TutorialActionConfig::EActionType::REQ_SERVER_RUN);
    EXPECT_EQ(bad.eNextCondition, TutorialActionConfig::ECondition::TIME_DELAY);
    // The text "0.5" is a good float, but the action parameter failed first and the condition was
    // skipped.
    EXPECT_FALSE(bad.nextActionConditionPara.fValue.has_value());
    EXPECT_EQ(bad.NextActionID, 1002);  // CheckType 1 keeps its link

    const TutorialActionConfig& chat = *rows.Find(1001);
    EXPECT_EQ(chat.actionParam1.strValue, (std::vector<std::string>{"guide_chat"}));
    EXPECT_EQ(chat.actionParam2.intValue, (std::vector<int32_t>{1}));
    EXPECT_EQ(chat.actionParam3.fValue, (std::vector<float>{2.5f}));
    EXPECT_EQ(chat.nextActionConditionPara.fValue, (std::vector<float>{0.5f}));
    EXPECT_EQ(chat.NextActionID, 0);  // CheckType 0: cleared, whatever row 1002 says

    const TutorialActionConfig& nodes = *rows.Find(1002);
    EXPECT_EQ(nodes.actionParam1.strValue, (std::vector<std::string>{"NodeA", "NodeB"}));
    EXPECT_EQ(nodes.actionParam2.intValue, (std::vector<int32_t>{0}));
    EXPECT_FALSE(nodes.nextActionConditionPara.fValue.has_value());  // MOUSE_CLICK parses nothing
    // CheckType is 1, so the link stays even though the row it names lost its own.
    EXPECT_EQ(nodes.NextActionID, 1001);

    const TutorialActionConfig& common = *rows.Find(1004);
    EXPECT_EQ(common.actionParam2.strValue, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(common.actionParam3.intValue, (std::vector<int32_t>{1}));
    EXPECT_EQ(common.nextActionConditionPara.strValue, (std::vector<std::string>{"BtnOk"}));
    // Only positive links are cleared, so -1 passes through with CheckType 0.
    EXPECT_EQ(common.NextActionID, -1);
    // Action type 0 is not a listed kind, so the "1" in the first column is not parsed.
    EXPECT_FALSE(rows.Find(1005)->actionParam1.intValue.has_value());
}

}  // namespace
}  // namespace Config
