// Creation, the five start-up steps with and without the test-package marker file, and quit.
#include "shell/GameRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "containers/StringMap.h"
#include "data/tables/GameUtility.h"
#include "platform/log/Log.h"
#include "shell/ShellFixtures_testutil.h"
#include "shell/proxies/CommonMsgProxy.h"

namespace Game {
namespace {

using Login::Data::LoginData;
using Testing::ClientHarness;

// The on-screen log viewer, kept across scene loads as the first scene sets it up.
void CreateReporter() {
    // Kept across scene loads so that loading LoginScene does not remove it: a missing viewer
    // after start-up then shows that start-up itself took it away.
    Platform::DontDestroyOnLoad(Platform::GameObject::Create("Reporter"));
}

// Writes below the harness's data folder, so it is called after the harness is built and before
// start-up step 1, which looks for the file.
void WriteMarker(const ClientHarness& h, const std::string& text) {
    const auto dir = h.folder.path() / "Android_test";
    std::filesystem::create_directories(dir);
    // Binary mode leaves \r\n as it stands, and the temporary stream is closed at the end of this
    // statement, before start-up reads the text.
    std::ofstream(dir / "DebugMark", std::ios::binary) << text;
}

TEST(GameRootStartup, CreationPreparesTheProcessAndWaitsWithoutStates) {
    ClientHarness h;
    // Set to something other than -1 first, so that the check below can pass only if creation
    // changed the rate.
    Platform::Application::SetTargetFrameRate(60);
    GameRoot* root = h.Create();
    EXPECT_EQ(GameRoot::s_instance(), root);
    EXPECT_EQ(Platform::Application::targetFrameRate(), -1);
    EXPECT_EQ(Platform::Application::sleepTimeout(), Platform::Application::kNeverSleep);
    EXPECT_EQ(root->canvasWidth, 1080.0f);
    EXPECT_EQ(root->canvasHeight, 1920.0f);
    EXPECT_EQ(root->connector(), nullptr);
    EXPECT_EQ(root->currentStateType(), StateType::LOGIN);  // its initial zero until step 5
    // The current type already reads LOGIN, but the state table is not built before step 5, so the
    // lookup ends in null.
    EXPECT_EQ(GameRoot::GetState<Testing::RecordingState>(), nullptr);
}

TEST(GameRootStartup, ColdStartEntersLoginWithInitAndTheDefaultSettings) {
    ClientHarness h;
    GameRoot* root = h.Create();
    root->globalParamater.homeAudioUrl = "home";
    root->globalParamater.defaultBattleBGPNG = "field";
    root->globalParamater.defaultBattleBGM = "fight";
    CreateReporter();
    std::vector<int> steps;
    GameRoot::SetStartupStepObserver([&](int s) { steps.push_back(s); });
    ASSERT_TRUE(h.StartToLogin());
    // The observer is static and captures the local vector by reference, so it is removed before
    // the vector goes out of scope.
    GameRoot::SetStartupStepObserver(nullptr);

    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(GameRoot::mIsInternalUpdate);
    EXPECT_EQ(Common::AddressableCDN::CDNPathAdd, "Assets");
    EXPECT_EQ(Platform::GameObject::Find("Reporter"), nullptr);
    EXPECT_EQ(Platform::Application::targetFrameRate(), 30);
    EXPECT_EQ(Config::GameUtility::currentLanguageIndex(), Config::LanguageIndex::CHINESE);
    auto& strings = Qk::StringMap::instance();
    EXPECT_EQ(strings.GetValue(root->globalParamater.homeAudioUrlIndex), "BGM/home");
    EXPECT_EQ(strings.GetValue(root->globalParamater.defaultBattleBGMIndex), "BGM/fight");
    EXPECT_EQ(strings.GetValue(root->globalParamater.defaultBattleBGPNGIndex),
              "Battlefield/field/field.png");
    // The whole list is compared, so an extra call or another order fails too. The volumes are 1.0
    // as std::to_string prints it, with six decimals.
    EXPECT_EQ(h.audio->calls,
              (Testing::Log{
                  "music:1.000000", "sound:1.000000",
                  "bgm:" + std::to_string(root->globalParamater.homeAudioUrlIndex) + ":builtin"}));
    EXPECT_EQ(h.sceneLoads, (Testing::Log{"LoginScene"}));

    ASSERT_NE(root->connector(), nullptr);
    EXPECT_NE(GameRoot::GetCommonProxy(), nullptr);
    EXPECT_EQ(GameRoot::PlayerDataRoot(), h.playerData->data.get());
    const auto* p = std::any_cast<LoginStateParameter>(&h.state(StateType::LOGIN).lastParameter);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, LoginStateParameter::Type::INIT);
    EXPECT_EQ(h.log, (Testing::Log{"enter:LOGIN", "entered:LOGIN"}));
    // EnterState pauses dispatch, so this shows that the change into LOGIN was carried through and
    // dispatch resumed.
    EXPECT_TRUE(root->connector()->isDispatchEnabled());
}

TEST(GameRootStartup, StoredSettingsReplaceTheDefaults) {
    ClientHarness h;
    // Stored after the harness is built, since its constructor installs an empty preference store,
    // and before start-up reads the values.
    Platform::PlayerPrefs::SetInt("SettingImageQuality", 60);
    Platform::PlayerPrefs::SetInt("SettingLanguage", 1);
    Platform::PlayerPrefs::SetFloat("SettingMusicVolume", 0.5f);
    ASSERT_TRUE(h.StartToLogin());
    EXPECT_EQ(Platform::Application::targetFrameRate(), 60);
    EXPECT_EQ(Config::GameUtility::currentLanguageIndex(),
              Config::LanguageIndex::TRADITIONALCHINESE);
    EXPECT_EQ(h.audio->calls.front(), "music:0.500000");
    // The language index is process-wide and the harness does not set it; the cold-start test
    // expects CHINESE, so it is put back here.
    Config::GameUtility::SetCurrentLanguageIndex(Config::LanguageIndex::CHINESE);
}

// The marker file: test-package mode follows its existence; lines 1 and 2 are the server only
// when they are a numeric IPv4 address and a port in range.
TEST(GameRootStartup, MarkerFileTurnsOnTestPackageMode) {
    struct Case {
        const char* text;
        const char* ip;
        int port;
    };
    const Case cases[] = {
        {"", "", 18600},                             // empty file: mode on, server unchanged
        {"10.1.2.3\n", "", 18600},                   // one line
        {"10.1.2.3\r\n4321\r\n", "10.1.2.3", 4321},  // two lines (and a final break)
        {" 127.0.0.1 \n9000\nextra\n", "127.0.0.1", 9000},
        {"game.example.com\n4321\n", "", 18600},  // not a numeric address
        {"10.1.2.3\n70000\n", "", 18600},         // port out of range
        {"10.1.2.3\n0\n", "", 18600},
        {"10.1.2.3\n12ab\n", "", 18600},  // not a decimal port
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A harness per case gives a new data folder and resets the server address and the mode
        // flag, so no case sees the result of the one before.
        ClientHarness h;
        WriteMarker(h, c.text);
        CreateReporter();
        Platform::LogCapture log;
        GameRoot* root = h.Create();
        ASSERT_TRUE(h.TickUntil([&] { return root->startupStep() >= 1; }));
        EXPECT_TRUE(GameRoot::mIsInternalUpdate);
        EXPECT_EQ(Common::AddressableCDN::CDNPathAdd, "TestAssets");
        EXPECT_TRUE(log.Has(Platform::LogLevel::Info, "进入测试包模式"));
        EXPECT_EQ(LoginData::ServerIP, c.ip);
        EXPECT_EQ(LoginData::ServerPort, c.port);
        ASSERT_TRUE(h.StartToLogin());
        EXPECT_NE(Platform::GameObject::Find("Reporter"), nullptr);  // the log viewer stays
    }
}

// The set-up waits one second more with the marker file (frames of 0.1 s: ten more frames).
TEST(GameRootStartup, MarkerFileAddsOneSecondToTheFirstStep) {
    // Counts the frames a new root needs to finish step 1; the limit of 100 ends the loop if the
    // step does not finish. The text "x\n" is no server address, so it just turns the mode on.
    auto framesOfStep1 = [](bool marker) {
        ClientHarness h;
        if (marker) WriteMarker(h, "x\n");
        GameRoot* root = h.Create();
        int frames = 0;
        while (root->startupStep() < 1 && frames < 100) {
            h.Tick(0.1);
            ++frames;
        }
        return frames;
    };
    // Comparing the two counts removes the waits both runs share: what is left is 1 s / 0.1 s = 10
    // frames.
    EXPECT_EQ(framesOfStep1(true) - framesOfStep1(false), 10);
}

TEST(GameRootQuit, QuitDisposesTheAlwaysOnProxyThenTheConnections) {
    ClientHarness h;
    ASSERT_TRUE(h.StartToLogin());
    h.root->OnApplicationQuit();
    EXPECT_EQ(h.root->connector(), nullptr);
    EXPECT_EQ(h.root->connectorManager()->count(), 0u);
    // The final disconnection: tip 10008 with "1", and the login flow is told.
    EXPECT_EQ(h.tips->formatsOf(10008), (std::vector<std::string>{"1"}));
    // LOGIN#1 is the first proxy the login state made. It is told because the current proxy is
    // still in place when the connections are disposed.
    EXPECT_TRUE(h.Contains("LOGIN#1:connect:failed"));
    EXPECT_FALSE(h.Contains("exit:LOGIN"));  // the current state is not exited
    h.Tick();
}

TEST(GameRootQuit, QuitBeforeTheLastStepDisposesNothing) {
    ClientHarness h;
    GameRoot* root = h.Create();
    // One frame leaves start-up before its last step: there is no connector manager yet, and quit
    // has to cope with that.
    h.Tick();
    root->OnApplicationQuit();
    EXPECT_EQ(root->connectorManager(), nullptr);
    EXPECT_TRUE(h.tips->opened.empty());
}

TEST(GameRootQuit, ApplicationShutdownRunsTheQuit) {
    ClientHarness h;
    ASSERT_TRUE(h.StartToLogin());
    Platform::Application::NotifyQuitting();
    EXPECT_EQ(h.root->connector(), nullptr);
}

}  // namespace
}  // namespace Game

namespace Game {
namespace {

// No tutorial system means the tutorial is complete; a busy one holds the wait until it is idle.
TEST(GameRootTutorial, WaitForTutorialHoldsWhileTheTutorialIsBusy) {
    ClientHarness h;
    ASSERT_TRUE(h.StartToLogin());
    Platform::RoutineHost host;
    EXPECT_TRUE(host.StartRoutine(GameRoot::WaitForTutorial()).isDone());  // none installed

    Testing::Log triggers;
    Testing::RecordingTutorial* tutorial = nullptr;
    h.root->CreateTutorialSystem();  // no factory: stays none
    EXPECT_EQ(h.root->tutorialSystem(), nullptr);
    ShellHooks::SetTutorialFactory([&] {
        auto t = std::make_unique<Testing::RecordingTutorial>(&triggers);
        tutorial = t.get();
        return t;
    });
    h.root->CreateTutorialSystem();
    ASSERT_EQ(h.root->tutorialSystem(), tutorial);
    tutorial->idle = false;
    Platform::RoutineHandle wait = host.StartRoutine(GameRoot::WaitForTutorial());
    h.Tick();
    h.Tick();
    EXPECT_TRUE(wait.isRunning());
    tutorial->idle = true;
    // The wait looks at the tutorial once a frame, so becoming idle shows at the next tick, not at
    // once.
    h.Tick();
    EXPECT_TRUE(wait.isDone());
    h.root->ClearTutorialSystem();
    EXPECT_EQ(h.root->tutorialSystem(), nullptr);
    EXPECT_TRUE(GameRoot::IsTutorialIdle());
}

}  // namespace
}  // namespace Game

namespace Game {
namespace {

// Each step waits for the operation it started; step 5 builds the client in its order.
TEST(GameRootStartup, EachStepWaitsForItsOperationAndTheLastBuildsInOrder) {
    ClientHarness h;
    Testing::Log order;
    auto startup = std::make_shared<Testing::RecordingStartup>(&order);
    // These go in after the harness's constructor, which resets the hooks, and before the root
    // runs its start-up.
    ShellHooks::SetStartup(startup);
    ShellHooks::SetSettings(std::make_shared<Testing::RecordingSettings>(&order));
    // Adds an entry to the shared order list and then does the recording version's work, so the
    // generation still rises and Fetch still returns a model set.
    struct OrderedRegistry : Testing::RecordingModelRegistry {
        Testing::Log* order;
        void Initialize() override {
            order->push_back("view-models");
            RecordingModelRegistry::Initialize();
        }
        std::shared_ptr<ILobbyModels> Fetch() override {
            order->push_back("models fetched");
            return RecordingModelRegistry::Fetch();
        }
    };
    auto registry = std::make_shared<OrderedRegistry>();
    registry->order = &order;
    ShellHooks::SetLobbyModels(registry);
    struct OrderedPlayerData : Testing::PlayerDataHook {
        Testing::Log* order;
        IPlayerData* Create() override {
            // The text depends on whether the connector exists at the time of the call, so
            // comparing the list also proves that it is made before the player data.
            order->push_back(GameRoot::s_instance()->connector() ? "player data (connector made)"
                                                                 : "player data");
            return PlayerDataHook::Create();
        }
    };
    auto player = std::make_shared<OrderedPlayerData>();
    player->order = &order;
    ShellHooks::SetPlayerData(player);

    GameRoot* root = h.Create();
    // Twenty frames of 0.1 s are 2 s: enough for the waits of step 1, and long enough to show that
    // start-up then stands still.
    for (int i = 0; i < 20; ++i) h.Tick();
    EXPECT_EQ(root->startupStep(), 1);  // the content system's initialisation is pending
    startup->content->Finish();
    for (int i = 0; i < 20; ++i) h.Tick();
    EXPECT_EQ(root->startupStep(), 2);  // the catalogue check is pending
    EXPECT_TRUE(h.sceneLoads.empty());
    startup->catalogue->Finish();
    ASSERT_TRUE(h.StartToLogin());
    EXPECT_EQ(order, (Testing::Log{"content", "catalogue", "settings", "view-models", "sdk",
                                   "player data (connector made)", "models fetched"}));
}

}  // namespace
}  // namespace Game
