// The shipped window templates of these screens: each loads from the content folder by its
// window's address and makes its panel; the settings window's widgets reach the model both ways,
// and the check-in popup hands its seven day cells to the model.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/tables/ActivityTemplateManager.h"
#include "data/tables/CommonTipManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/LanguageTemplate.h"
#include "lobby/events/ActivityCheckIn.h"
#include "lobby/events/RankModel.h"
#include "lobby/screens/CollectionModel.h"
#include "lobby/screens/RoleInfo.h"
#include "lobby/screens/RoleTestFixtures.h"
#include "lobby/screens/SettingModel.h"
#include "platform/app/EngineServices.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/log/Log.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/pools/AssetLoader.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/SimpleModeUI.h"
#include "shell/utility/PlatformUtility.h"

namespace Lobby {
namespace {

// Runs the role screens against the real content folder instead of made-up templates, so a moved
// or broken template makes these tests fail.
class RoleWindowsTest : public Testing::RoleScreenTest {
  protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        Platform::InstallEngineServices(engine);
        // The provider is process-wide state: it is set before any test body loads a window, and
        // TearDown resets it before the base fixture is taken down.
        Platform::Content::ContentSystem::SetProvider(
            std::make_shared<Platform::Content::FolderContentProvider>(CLIENT_CONTENT_DIR));
    }
    void TearDown() override {
        Platform::Content::ContentSystem::SetProvider(nullptr);
        RoleScreenTest::TearDown();
    }
    // The window of the class made from its template, shown (its controller initialised).
    Platform::GameObject* Make(std::string_view windowClass) {
        // The class name leads to the registered class, and that to its template address. An
        // unknown class or one without an address gives null with no message, so callers must
        // check the result.
        const auto* cls = Framework::Core::ClassRegistry::Global().Find(windowClass);
        const std::string* address = cls ? UI::WindowTypes::TemplatePath(*cls) : nullptr;
        if (!address) return nullptr;
        auto load = UI::AssetLoader::Load<UI::ObjectTemplate>(*address);
        // Loading advances only with engine ticks. The wait ends as soon as the load is done, or
        // after 10 ticks of 0.05, which is 0.5 seconds of engine time.
        for (int i = 0; i < 10 && !load->isDone(); ++i) engine.Tick(0.05);
        auto tmpl = load->Get<UI::ObjectTemplate>();
        if (!tmpl) {
            // A failed load is reported here with its address and error, because the null returned
            // to the caller would not tell the cause.
            ADD_FAILURE() << *address << ": " << load->error();
            return nullptr;
        }
        Platform::GameObject* panel = tmpl->Instantiate();
        auto* ui = panel->GetComponent<UI::SimpleModeUI>();
        if (!ui) return nullptr;
        // OnShow is a routine, so starting it may not finish it; the three ticks below give it
        // 0.15 seconds of engine time before the panel is handed to the test.
        ui->StartRoutine(ui->OnShow({}));
        for (int i = 0; i < 3; ++i) engine.Tick(0.05);
        return panel;
    }
};

TEST_F(RoleWindowsTest, EveryWindowLoadsFromItsAddress) {
    for (const char* window :
         {"Lobby.SettingUI", "Lobby.RoleNameUI", "Lobby.RoleHeadEditUI", "Lobby.RoleInfoUI",
          "Lobby.RankUI", "Lobby.CollectionUI", "Lobby.ActivityCheckInUI_1",
          "Lobby.ActivityCheckInUI_2", "Lobby.ActivityCheckInUI_default"}) {
        // Make can return null without saying why, so the trace puts the window's name in the
        // failure text. EXPECT rather than ASSERT lets the remaining windows be tried after one
        // fails.
        SCOPED_TRACE(window);
        EXPECT_NE(Make(window), nullptr);
    }
}

TEST_F(RoleWindowsTest, TheSettingsWindowBindsItsSlidersBothWays) {
    // The model is initialised before the window is made, so the first values the widgets show
    // come from a prepared model.
    Model<SettingModel>()->Init();
    Platform::GameObject* panel = Make("Lobby.SettingUI");
    ASSERT_NE(panel, nullptr);
    auto* slider = panel->transform()
                       ->Find("Panel/Sound/MusicSlider")
                       ->gameObject()
                       ->GetComponent<Platform::Slider>();
    auto* value = panel->transform()
                      ->Find("Panel/Sound/MusicValue")
                      ->gameObject()
                      ->GetComponent<Platform::Text>();
    // Model to widget: the text shows the full volume before the slider is touched.
    EXPECT_EQ(value->text(), "100");
    // Widget to model: the slider counts to 100 while the preference holds a fraction, so 50 is
    // stored as 0.5. The text then reads 50, which shows that the change also came back from the
    // model's side.
    slider->SetValue(50.0f);
    EXPECT_FLOAT_EQ(Platform::PlayerPrefs::GetFloat("SettingMusicVolume"), 0.5f);
    EXPECT_EQ(value->text(), "50");
}

TEST_F(RoleWindowsTest, TheCheckInPopupGivesItsSevenCells) {
    Platform::GameObject* panel = Make("Lobby.ActivityCheckInUI_1");
    ASSERT_NE(panel, nullptr);
    auto model = Model<ActivityCheckInModel>();
    // The ASSERT lines end the test early, since the loop below dereferences the optional list.
    ASSERT_TRUE(model->CreatRewardItemList.has_value());
    ASSERT_EQ(model->CreatRewardItemList->size(), 7u);
    // A list of the right length could still hold empty references, so each cell is tested too.
    for (const auto& cell : *model->CreatRewardItemList) EXPECT_TRUE(cell);
}

// Returns the file's bytes unchanged, as binary mode does no newline conversion. A file that
// cannot be opened gives an empty string rather than an error, so a missing table shows up only in
// the checks made on its contents.
std::string ReadTable(const std::string& file) {
    std::ifstream in(std::string(CLIENT_CONTENT_DIR) + "/Config/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(RoleWindowsTest, TheShippedTablesHoldThePlansTipsAndTexts) {
    // Created before the first table is parsed, so that errors logged by any of the four
    // ProcessCSV calls are counted below.
    Platform::LogCapture log;
    Config::ActivityCheckInManager plans;
    plans.ProcessCSV(ReadTable("活动-签到表ActivityCheckIn.csv"));
    Config::CommonTipManager tipRows;
    tipRows.ProcessCSV(ReadTable("通用提示表CommonTip.csv"));
    Config::ZhCNLanguageTemplate simplified;
    simplified.ProcessCSV(ReadTable("语言中文简体表LanguageZhCN.csv"));
    Config::ZhTCLanguageTemplate traditional;
    traditional.ProcessCSV(ReadTable("语言中文繁体表LanguageZhTC.csv"));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
    // Seven days per plan matches the seven cells of the check-in popup.
    for (int32_t plan : {201, 202, 203}) EXPECT_EQ(plans.GetPlanDays(plan).size(), 7u) << plan;
    for (int32_t tip : {2010001, 3060001, 10012}) EXPECT_NE(tipRows.dataIdMap().Find(tip), nullptr);
    for (const char* key : {"sys_global_time_2", "sys_global_time_3", "sys_global_time_4",
                            "tip_content_2010001", "tip_content_3060001"}) {
        // Each key is looked up under index 0 and then index 1. The index is put back to 0 at the
        // end of each round, or the next key would be tried against the traditional table twice.
        EXPECT_NE(Config::GameUtility::GetLanguageByKey(key), "") << key;
        Common::PlatformUtility::SetChangeLanguageIndex(1);  // the traditional table
        EXPECT_NE(Config::GameUtility::GetLanguageByKey(key), "") << key;
        Common::PlatformUtility::SetChangeLanguageIndex(0);
    }
    Common::PlatformUtility::SetChangeLanguageIndex(1);
    // Same key and same argument under both indexes: 1 gives "1小時" and 0 gives "1小时". The
    // differing character proves that the index really selects the table, which the non-empty
    // checks above cannot show. Index 0 comes last, so the process-wide setting is left there.
    EXPECT_EQ(Config::GameUtility::GetLanguageByKey("sys_global_time_3", 1), "1小時");
    Common::PlatformUtility::SetChangeLanguageIndex(0);
    EXPECT_EQ(Config::GameUtility::GetLanguageByKey("sys_global_time_3", 1), "1小时");
}

}  // namespace
}  // namespace Lobby
