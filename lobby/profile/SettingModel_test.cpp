// The settings: stored values applied at start-up (defaults, and what an earlier run stored in the
// same file), the sliders and the frame-rate choice writing only changes, the language popup and
// its confirmation tip, the cancellation popup's countdown, steps and validity, and logout.
#include "lobby/profile/SettingModel.h"

#include <filesystem>

#include "lobby/LobbyFixtures_testutil.h"
#include "lobby/core/RoleFixtures_testutil.h"
#include "platform/app/Application.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/utility/PlatformUtility.h"

namespace Lobby {
namespace {

using Platform::PlayerPrefs;

// An in-memory store that counts Set calls. Storing an equal value counts too, so an unchanged
// count proves that the model skipped the write.
struct CountingStore : Platform::MemoryPreferenceStore {
    int writes = 0;
    void Set(std::string_view key, Platform::PreferenceValue value) override {
        ++writes;
        MemoryPreferenceStore::Set(key, std::move(value));
    }
};

class SettingsTest : public Testing::RoleScreenTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first, so the store and audio installed below are the ones in
        // force during the test.
        RoleScreenTest::SetUp();
        PlayerPrefs::SetStore(counting);
        Game::ShellHooks::SetAudio(audio);
        Platform::Application::ResetForTests();
        // The language index is shared by the whole process, so it is put to 0 both before and
        // after a test to keep one test from affecting the next.
        Common::PlatformUtility::SetChangeLanguageIndex(0);
    }
    void TearDown() override {
        Common::PlatformUtility::SetChangeLanguageIndex(0);
        RoleScreenTest::TearDown();
    }
    SettingView& View() {
        if (!view) {
            // Created through its registered name, so the tests also depend on the class
            // registration. The model pointer is filled here, which is why tests call View()
            // before using it.
            view = Framework::Core::CreateViewController("Lobby.SettingView");
            model = &static_cast<SettingView&>(*view).model();
        }
        return static_cast<SettingView&>(*view);
    }
    std::shared_ptr<CountingStore> counting = std::make_shared<CountingStore>();
    std::shared_ptr<Game::Testing::RecordingAudio> audio =
        std::make_shared<Game::Testing::RecordingAudio>();
    std::unique_ptr<Framework::Core::ViewController> view;
    // Borrowed from the view, and null until the first View() call.
    SettingModel* model = nullptr;
};

TEST_F(SettingsTest, StartUpAppliesTheDefaultsAndLaterWhatAnEarlierRunStoredInTheSameFile) {
    // Goes through the shell's hook, as start-up does, instead of calling the model directly. The
    // counting store is still empty, so the defaults are what gets applied.
    Game::ShellHooks::SetSettings(std::make_shared<SettingsHook>());
    Game::ShellHooks::settings().SetPlayerPrefsParams();
    EXPECT_EQ(audio->calls, (Game::Testing::Log{"music:1.000000", "sound:1.000000"}));
    EXPECT_EQ(Platform::Application::targetFrameRate(), 30);
    EXPECT_EQ(Common::PlatformUtility::currentLanguageIndex(), 0);

    const auto file =
        std::filesystem::temp_directory_path() / ("settings_" + std::to_string(::getpid()) + ".db");
    // A file left by an aborted run would supply stored values where the test expects none.
    std::filesystem::remove(file);
    PlayerPrefs::SetStore(std::make_shared<Platform::SqlitePreferenceStore>(file.string()));
    Model<SettingModel>()->Init();
    // 50 / 100 gives 0.5, which differs from the default 1 loaded by Init, so the slider does
    // write.
    View().OnMusicVolumeChanged(Framework::Core::EventArg(50.0f));
    EXPECT_EQ(model->MusicVolumeStr(), "50");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SettingMusicVolume"), 0.5f);
    // The next run opens the same file.
    PlayerPrefs::SetStore(std::make_shared<Platform::SqlitePreferenceStore>(file.string()));
    audio->calls.clear();
    // The static call reads the store and no model field, so the 0.5 expected next can only have
    // come from the file.
    SettingModel::SetPlayerPrefsParams();
    EXPECT_EQ(audio->calls.front(), "music:0.500000");
    // The file's store is replaced before the file is removed, and the tests' own store is back in
    // place.
    PlayerPrefs::SetStore(counting);
    std::filesystem::remove(file);
}

TEST_F(SettingsTest, TheSameValueAgainWritesNothing) {
    View();
    model->Init();
    View().OnSelectImageFrame_60({});
    View().OnSelectImageFrame_60({});
    // The first click changes 30 to 60 and writes once; the second finds 60 already set and
    // returns early.
    EXPECT_EQ(counting->writes, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SettingImageQuality"), 60);
    EXPECT_TRUE(model->ToggleIsOn_60());
    EXPECT_EQ(Platform::Application::targetFrameRate(), 60);
    View().OnSoundVolumeChanged(Framework::Core::EventArg(100.0f));  // already 1
    // 100 / 100 equals the default volume of 1, so the count does not move.
    EXPECT_EQ(counting->writes, 1);
}

TEST_F(SettingsTest, ALanguageIsStoredOnlyThroughTheTipAndItsSecondActionQuits) {
    View();
    model->Init();
    View().OnBtnLanguage_Clicked({});
    EXPECT_TRUE(model->IsShowLanguagePop());
    View().OnLanguageToggle_Clicked(0, Framework::Core::EventArg(true));  // already selected
    // The pending index 0 equals the language in force, so there is nothing to confirm.
    EXPECT_FALSE(model->IsLanPopSecondBtnValid());
    View().OnLanguageToggle_Clicked(1, Framework::Core::EventArg(true));
    EXPECT_TRUE((*model->LanguageList)[1]->IsSelected());
    EXPECT_FALSE((*model->LanguageList)[0]->IsSelected());
    EXPECT_TRUE(model->IsLanPopSecondBtnValid());
    View().OnLanguageFirstBtn_Clicked({});
    // Index 1 was marked, but the first button merely hides the popup, so no language key exists.
    EXPECT_FALSE(PlayerPrefs::HasKey("SettingLanguage"));
    model->Init();  // the next opening marks the language in force
    EXPECT_TRUE((*model->LanguageList)[0]->IsSelected());

    View().OnLanguageToggle_Clicked(1, Framework::Core::EventArg(true));
    View().OnLanguageSecondBtn_Clicked({});
    ASSERT_EQ(tips->opened.size(), 1u);
    EXPECT_EQ(tips->opened[0].id, 3060001);
    ASSERT_EQ(tips->opened[0].actions.size(), 2u);
    // The recording tips do not run anything by themselves; the test plays the player's answer by
    // calling the action.
    tips->opened[0].actions[0]();
    EXPECT_EQ(PlayerPrefs::GetInt("SettingLanguage"), 1);
    EXPECT_EQ(Common::PlatformUtility::currentLanguageIndex(), 1);
    EXPECT_EQ(model->LanguageString(), "zh-TW");
    EXPECT_FALSE(model->IsShowLanguagePop());
    EXPECT_FALSE(Platform::Application::isQuitRequested());
    // Language 1 is already in force by now, so SetLanguage returns early and the quit request is
    // the effect left to see.
    tips->opened[0].actions[1]();
    EXPECT_TRUE(Platform::Application::isQuitRequested());
}

TEST_F(SettingsTest, TheCancellationCountdownStepsAndValidity) {
    View();
    model->Init();
    View().OnBtnCancelAccount_Clicked({});
    std::vector<std::string> shown{model->CancelAccountBtnString()};
    for (int i = 0; i < 5; ++i) {
        // Two half-second ticks make up one wait of the routine, so five rounds take the text from
        // 5 to empty.
        engine.Tick(0.5);
        engine.Tick(0.5);
        shown.push_back(model->CancelAccountBtnString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", ""}));
    // The wait is over, but neither the scroll nor the agreement condition is met yet.
    EXPECT_FALSE(model->IsCancelAccountSecondBtnValid());
    View().OnCancelAccountScrollValueChanged_2(Framework::Core::EventArg(glm::vec2(0.0f, 0.0f)));
    EXPECT_FALSE(model->IsCancelAccountSecondBtnValid());  // another step's text
    View().OnCancelAccountScrollValueChanged_1(Framework::Core::EventArg(glm::vec2(0.0f, 0.3f)));
    EXPECT_FALSE(model->IsCancelAccountSecondBtnValid());  // not at the end yet
    View().OnCancelAccountScrollValueChanged_1(Framework::Core::EventArg(glm::vec2(0.0f, 0.0f)));
    EXPECT_FALSE(model->IsCancelAccountSecondBtnValid());  // no agreement
    View().OnCheckArgeementValueChanged(Framework::Core::EventArg(true));
    EXPECT_TRUE(model->IsCancelAccountSecondBtnValid());

    // Two clicks lead from step 1 through step 2 to step 3, where the first button sends the
    // request.
    View().OnCancelAccountSecondBtn_Clicked({});
    View().OnCancelAccountSecondBtn_Clicked({});
    EXPECT_TRUE(model->CancelStep3());
    View().OnCancelAccountFirstBtn_Clicked({});
    // The comparison with the whole list also shows that the earlier clicks sent nothing.
    EXPECT_EQ(requests->sent, (std::vector<std::string>{"142"}));
    View().OnCancelAccountSecondBtn_Clicked({});  // step 3: closes, back to step 1
    EXPECT_FALSE(model->IsShowCancelAccountPop());
    EXPECT_TRUE(model->CancelStep1());
    // Closing refills the counter, so the button shows the full wait again before any new opening.
    EXPECT_EQ(model->CancelAccountBtnString(), "5");
    EXPECT_FALSE(model->IsCancelAccountSecondBtnValid());
    // Hidden: the countdown stays where it was put.
    for (int i = 0; i < 3; ++i) engine.Tick(1.0);
    EXPECT_EQ(model->CancelAccountBtnString(), "5");
}

TEST_F(SettingsTest, TheFirstButtonHidesThePopupInTheFirstTwoSteps) {
    View();
    model->Init();
    for (int step = 1; step <= 2; ++step) {
        View().OnBtnCancelAccount_Clicked({});
        // Runs step - 1 times: no click for step 1, one click for step 2. The handler looks at the
        // step alone, so no countdown has to pass first.
        for (int i = 1; i < step; ++i) View().OnCancelAccountSecondBtn_Clicked({});
        EXPECT_EQ(model->CurrentStep(), step);
        View().OnCancelAccountFirstBtn_Clicked({});
        EXPECT_FALSE(model->IsShowCancelAccountPop());
        // Hiding returns to step 1, which the next round relies on when it opens the popup again.
        EXPECT_TRUE(model->CancelStep1());
    }
    // The request belongs to step 3, which neither round reaches.
    EXPECT_TRUE(requests->sent.empty());
}

}  // namespace
}  // namespace Lobby
