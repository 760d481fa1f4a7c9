// The shipped window templates of these screens: each loads from the content folder by its
// window's address and makes its panel; the settings window's widgets reach the model both ways,
// and the check-in popup hands its seven day cells to the model.
#include <gtest/gtest.h>

#include "lobby/events/ActivityCheckIn.h"
#include "lobby/events/RankModel.h"
#include "lobby/screens/CollectionModel.h"
#include "lobby/screens/RoleInfo.h"
#include "lobby/screens/RoleTestFixtures.h"
#include "lobby/screens/SettingModel.h"
#include "platform/app/EngineServices.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/pools/AssetLoader.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/SimpleModeUI.h"

namespace Lobby {
namespace {

class RoleWindowsTest : public Testing::RoleScreenTest {
  protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        Platform::InstallEngineServices(engine);
        Platform::Content::ContentSystem::SetProvider(
            std::make_shared<Platform::Content::FolderContentProvider>(CLIENT_CONTENT_DIR));
    }
    void TearDown() override {
        Platform::Content::ContentSystem::SetProvider(nullptr);
        RoleScreenTest::TearDown();
    }
    // The window of the class made from its template, shown (its controller initialised).
    Platform::GameObject* Make(std::string_view windowClass) {
        const auto* cls = Framework::Core::ClassRegistry::Global().Find(windowClass);
        const std::string* address = cls ? UI::WindowTypes::TemplatePath(*cls) : nullptr;
        if (!address) return nullptr;
        auto load = UI::AssetLoader::Load<UI::ObjectTemplate>(*address);
        for (int i = 0; i < 10 && !load->isDone(); ++i) engine.Tick(0.05);
        auto tmpl = load->Get<UI::ObjectTemplate>();
        if (!tmpl) {
            ADD_FAILURE() << *address << ": " << load->error();
            return nullptr;
        }
        Platform::GameObject* panel = tmpl->Instantiate();
        auto* ui = panel->GetComponent<UI::SimpleModeUI>();
        if (!ui) return nullptr;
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
        SCOPED_TRACE(window);
        EXPECT_NE(Make(window), nullptr);
    }
}

TEST_F(RoleWindowsTest, TheSettingsWindowBindsItsSlidersBothWays) {
    Model<SettingModel>()->Init();
    Platform::GameObject* panel = Make("Lobby.SettingUI");
    ASSERT_NE(panel, nullptr);
    auto* slider =
        panel->transform()->Find("MusicSlider")->gameObject()->GetComponent<Platform::Slider>();
    auto* value =
        panel->transform()->Find("MusicValue")->gameObject()->GetComponent<Platform::Text>();
    EXPECT_EQ(value->text(), "100");
    slider->SetValue(50.0f);
    EXPECT_FLOAT_EQ(Platform::PlayerPrefs::GetFloat("SettingMusicVolume"), 0.5f);
    EXPECT_EQ(value->text(), "50");
}

TEST_F(RoleWindowsTest, TheCheckInPopupGivesItsSevenCells) {
    Platform::GameObject* panel = Make("Lobby.ActivityCheckInUI_1");
    ASSERT_NE(panel, nullptr);
    auto model = Model<ActivityCheckInModel>();
    ASSERT_TRUE(model->CreatRewardItemList.has_value());
    ASSERT_EQ(model->CreatRewardItemList->size(), 7u);
    for (const auto& cell : *model->CreatRewardItemList) EXPECT_TRUE(cell);
}

}  // namespace
}  // namespace Lobby
