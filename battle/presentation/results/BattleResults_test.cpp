// The screens that end a match: the award's reward cells, the bars of the battle-over screen
// (a level gain fills the bar once per level, then to the new progress), the result animation per
// game state, the window from its template with its close button, the result panel's tap, the
// leave button after a failed award, and the return to login after a long background stay.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattleScenePorts.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/BattleWorldPorts.h"
#include "battle/presentation/hud/BattleMainUI.h"
#include "battle/presentation/playback/PlaybackScene.h"
#include "battle/presentation/results/BattleOverModel.h"
#include "battle/presentation/results/BattleResultScreens.h"
#include "battle/presentation/views/BattleCardInfoUI.h"
#include "battle/presentation/views/SmallComponents.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/RankTemplateManager.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/app/Application.h"
#include "platform/app/EngineServices.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsRaycaster.h"
#include "platform/render/Camera.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "protocol/Messages.h"
#include "shell/ShellFixtures_testutil.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/framework/CoroutineManager.h"
#include "shell/states/StateParameters.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "testing/battle/BattleBoard.h"

namespace Battle::Presentation {
namespace {

using Framework::Core::InstanceRef;
using Framework::Core::ViewModelManager;
using State = Data::BattleGameData::State;

// ---- stand-ins of the lobby's models, by their class and property names ------------------------

class StandInItem : public Framework::Core::ViewModel {
  public:
    // Plain fields behind the two properties that MakeAwardCell writes; the tests read them back
    // by property name.
    int32_t id = 0, num = 0;
};
// Holds the before and after values that InitData reads. Tests write the fields directly, then
// open the screen.
class StandInHome : public Framework::Core::ViewModel {
  public:
    int32_t oldLv = 0, lv = 0, oldExp = 0, exp = 0, oldScore = 0, score = 0;
    float oldExpProgress = 0, expProgress = 0, oldRankProgress = 0, rankProgress = 0;
    int32_t oldTiers = 0, tiers = 0, oldRankID = 0, rankID = 0;
    // Not owned; it points at the fixture's row or stays null, in which case the rank names come
    // out empty.
    const Config::RankConfig* rank = nullptr;
};

// The registered name has to equal BattleOverModel::kItemModelClass, because the model finds the
// cell class by that string alone.
CLIENT_CLASS(StandInItem, "Lobby.ItemModel", Framework::Core::ViewModel) {
    // This property and the next need a setter as well as a getter, since the model fills new
    // cells through them.
    c.Property(
        "ItemId", [](const StandInItem& m) { return m.id; },
        [](StandInItem& m, int32_t v) { m.id = v; });
    c.Property(
        "ItemNum", [](const StandInItem& m) { return m.num; },
        [](StandInItem& m, int32_t v) { m.num = v; });
    // The pictures the reward cell shows (the lobby's item cell derives them from the table).
    c.Property("BaseImage", [](const StandInItem&) { return std::string(); });
    c.Property("QualityImage", [](const StandInItem&) { return std::string(); });
    c.Property("IconImage", [](const StandInItem&) { return int32_t(0); });
}
// The property names and value types mirror the reads in ReadHomeValues: int32_t for levels,
// scores, tiers and ranks, float for progress, and a pointer for the rank row. Getters are enough
// because the model does not write back.
CLIENT_CLASS(StandInHome, "Lobby.HomeMainModel", Framework::Core::ViewModel) {
    using H = StandInHome;
    c.Property("OldPlayerLv", [](const H& h) { return h.oldLv; });
    c.Property("PlayerLv", [](const H& h) { return h.lv; });
    c.Property("OldPlayerExp", [](const H& h) { return h.oldExp; });
    c.Property("PlayerExp", [](const H& h) { return h.exp; });
    c.Property("OldExpProgress", [](const H& h) { return h.oldExpProgress; });
    c.Property("ExpProgress", [](const H& h) { return h.expProgress; });
    c.Property("OldMatchScore", [](const H& h) { return h.oldScore; });
    c.Property("MatchScore", [](const H& h) { return h.score; });
    c.Property("OldRankProgress", [](const H& h) { return h.oldRankProgress; });
    c.Property("RankProgress", [](const H& h) { return h.rankProgress; });
    c.Property("OldMatchTiers", [](const H& h) { return h.oldTiers; });
    c.Property("MatchTiers", [](const H& h) { return h.tiers; });
    c.Property("OldRankID", [](const H& h) { return h.oldRankID; });
    c.Property("RankID", [](const H& h) { return h.rankID; });
    c.Property("CurrRankConfig", [](const H& h) { return h.rank; });
}

// A client with the root, recording states and the window managers, and the content folder.
class ResultScreensTest : public ::testing::Test {
  protected:
    // Brings up the engine services and content first, then the client up to its login state, and
    // last the window managers and battle data that the screens look up through singletons.
    void SetUp() override {
        Platform::InstallEngineServices(h.engine);
        Platform::Content::ContentSystem::SetProvider(
            std::make_shared<Platform::Content::FolderContentProvider>(CLIENT_CONTENT_DIR));
        // A failed start ends the set-up here, so the window managers are not created on a
        // half-started client.
        ASSERT_TRUE(h.StartToLogin());
        auto* windows = Platform::GameObject::Create("windows");
        fixed = windows->AddComponent<UI::FixedUIManager>();
        popups = windows->AddComponent<UI::PopupUIManager>();
        ViewModelManager::Instance().Initialize();
        data.gameData = std::make_unique<Data::BattleGameData>();
        // Battle data is reached through this global override, which points into the fixture.
        // TearDown has to clear it before the fixture's member goes away.
        BattleModelSource::dataRootOverride = &data;
        // Level is text shown as it is, while Name is a language key; the start test checks both
        // paths.
        rank.Level = "黄金";
        rank.Name = "UI_Rank_Gold";
    }
    void TearDown() override {
        BattleModelSource::dataRootOverride = nullptr;
        // The view-model registry outlives a single test, so its models are dropped here.
        // Otherwise rewards and shown levels would carry over into the next test.
        ViewModelManager::Instance().ClearAllViewModels();
        Platform::Content::ContentSystem::SetProvider(nullptr);
    }
    // Returns the registry's shared model, the same instance that the battle-over window binds.
    // Tests can therefore fill it before the window opens and inspect it afterwards.
    std::shared_ptr<BattleOverModel> Model() {
        return ViewModelManager::Instance().GetViewModel<BattleOverModel>();
    }
    std::shared_ptr<StandInHome> Home() {
        return std::dynamic_pointer_cast<StandInHome>(
            ViewModelManager::Instance().ReceiveViewModel("Lobby.HomeMainModel"));
    }
    // At the default step of 0.05 s, 20 frames make up one second, the length of one bar pass.
    void Frames(int n, double dt = 0.05) {
        for (int i = 0; i < n; ++i) h.Tick(dt);
    }
    // Builds an award message from pairs of item id and count. An empty list adds no item entry at
    // all, which leaves the items part of the message unset.
    static msg::GameAward Award(std::vector<std::pair<int, int>> items, int exp, int score) {
        msg::GameAward award;
        for (auto [id, count] : items) {
            msg::Item* item = award.mutable_items()->add_items();
            item->set_id(id);
            item->set_count(count);
        }
        award.set_exp(exp);
        award.set_score(score);
        return award;
    }
    // Counts log entries equal to the whole text, so "enter:HOME" and "entered:HOME" are counted
    // apart.
    int Count(const std::string& entry) const {
        return int(std::count(h.log.begin(), h.log.end(), entry));
    }

    Game::Testing::ClientHarness h;
    UI::FixedUIManager* fixed = nullptr;
    UI::PopupUIManager* popups = nullptr;
    Data::BattleDataManager data;
    Config::RankConfig rank;
};

// ---- award ------------------------------------------------------------------------------------

TEST_F(ResultScreensTest, AwardMakesOneItemCellPerRewardAndRefreshesTheListOnce) {
    auto model = Model();
    int refreshes = 0;
    // Counts list notifications. Clearing the list and adding two cells must not raise it; the
    // closing Refresh accounts for the single call expected below.
    model->AwardList()->SetChangedHandler([&] { ++refreshes; });
    model->GameAwardFromSer(Award({{2001, 3}, {2002, 40}}, 120, 15));
    ASSERT_EQ(model->AwardList()->Count(), 2);
    // The second cell is checked because it shows that message order is kept and that id and count
    // are not shared between cells.
    const InstanceRef second = InstanceRef::Of((*model->AwardList())[1].get());
    EXPECT_EQ(second.classInfo()->fullName(), "Lobby.ItemModel");
    EXPECT_EQ(second.Get<int32_t>("ItemId"), 2002);
    EXPECT_EQ(second.Get<int32_t>("ItemNum"), 40);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(model->AddExp(), 120);
    EXPECT_EQ(model->AddScore(), 15);

    // The next award replaces the list; one without items gives no cells but its gains.
    model->GameAwardFromSer(Award({}, 30, -5));
    EXPECT_EQ(model->AwardList()->Count(), 0);
    EXPECT_EQ(refreshes, 2);
    // The gains are replaced, not added up: 30 here, not 150. A score loss arrives as a negative
    // number and is kept as such.
    EXPECT_EQ(model->AddExp(), 30);
    EXPECT_EQ(model->AddScore(), -5);
}

// ---- bars -------------------------------------------------------------------------------------

TEST_F(ResultScreensTest, BarsFillOncePerGainedLevelOrRankThenMoveToTheNewProgress) {
    // Progress and steps are the same for both bars in each row. The last row goes from 0.5 to
    // full, fills once from empty, then stops at 0.25, so two steps are expected.
    struct Row {
        const char* name;
        int oldLv, newLv;
        float oldProgress, newProgress;
        int oldRank, newRank;
    } rows[] = {
        {"no level change", 4, 4, 0.2f, 0.6f, 3, 3},
        {"one level", 4, 5, 0.5f, 0.25f, 3, 4},
        {"two levels", 4, 6, 0.5f, 0.25f, 3, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The same home model serves each row, so the levels, ranks, progress and experience are
        // all written again before the screen opens.
        auto home = Home();
        home->oldLv = row.oldLv;
        home->lv = row.newLv;
        home->oldExpProgress = home->oldRankProgress = row.oldProgress;
        home->expProgress = home->rankProgress = row.newProgress;
        home->oldRankID = row.oldRank;
        home->rankID = row.newRank;
        home->oldExp = 10;
        home->exp = 35;
        auto model = Model();
        // The bar's value each time the shown level or rank steps up.
        std::vector<float> expAtStep, rankAtStep;
        // The watcher reads the progress at the moment the level changes, which shows whether the
        // step came at a full bar or at some other point.
        auto t1 = model->AddPropertyWatcher("ViewLv",
                                            [&] { expAtStep.push_back(model->ViewExpProgress()); });
        auto t2 = model->AddPropertyWatcher(
            "ViewRankID", [&] { rankAtStep.push_back(model->ViewScoreProgress()); });
        model->InitData();
        // Starting the routines must not move the bar yet: directly after InitData the old level
        // and progress are still shown.
        EXPECT_EQ(model->ViewLv(), row.oldLv);
        EXPECT_FLOAT_EQ(model->ViewExpProgress(), row.oldProgress);
        // InitData itself sets the old level and rank, which calls the watchers; those entries are
        // dropped so that just the steps made by the tweens remain.
        expAtStep.clear();
        rankAtStep.clear();
        // One pass per gained level plus the final stretch, so a row without a gain still takes
        // one pass. The rank gains equal the level gains in rows two and three, and both bars
        // finish in the same time.
        const int passes = row.newLv - row.oldLv + 1;
        // Each pass takes 1 s; a frame more lets the last one report its end.
        Frames(20 * passes + 2);
        // Expects one entry of 1.0 per gained level. The first row expects an empty vector,
        // meaning that no step was made.
        EXPECT_EQ(expAtStep, std::vector<float>(size_t(row.newLv - row.oldLv), 1.0f));
        EXPECT_EQ(rankAtStep, std::vector<float>(size_t(row.newRank - row.oldRank), 1.0f));
        EXPECT_EQ(model->ViewLv(), row.newLv);
        EXPECT_EQ(model->ViewRankID(), row.newRank);
        EXPECT_FLOAT_EQ(model->ViewExpProgress(), row.newProgress);
        EXPECT_FLOAT_EQ(model->ViewScoreProgress(), row.newProgress);
        // The experience number needs one pass whatever the level gain, so it has long reached 35
        // in the longer rows.
        EXPECT_EQ(model->ViewExp(), 35);
        // The watchers refer to vectors local to this round, while the model lives on into the
        // next one, so they have to be removed here.
        model->RemoveHandler(t1);
        model->RemoveHandler(t2);
    }
}

TEST_F(ResultScreensTest, ReopeningRestartsTheBarsWithoutTheFormerRunWritingOn) {
    auto home = Home();
    // Two gained levels mean three passes, which leaves two level steps still to come when the
    // screen is opened again.
    home->oldLv = 1;
    home->lv = 3;
    home->oldExpProgress = 0.5f;
    home->expProgress = 0.5f;
    auto model = Model();
    model->InitData();
    Frames(10);  // half way through the first of three passes
    // The second opening has no level gain, so any level change seen from now on could come from
    // the former run alone.
    home->oldLv = home->lv = 3;
    home->oldExpProgress = 0.1f;
    home->expProgress = 0.3f;
    model->InitData();
    std::vector<int32_t> levels;
    // Added after InitData, whose own write of the old level would otherwise be recorded.
    auto token = model->AddPropertyWatcher("ViewLv", [&] { levels.push_back(model->ViewLv()); });
    // 3.5 s is more than the 2.5 s that the former run had left, so both of its level steps would
    // have fallen inside this wait.
    Frames(70);
    EXPECT_TRUE(levels.empty());  // the former run's level steps write nothing
    EXPECT_EQ(model->ViewLv(), 3);
    EXPECT_FLOAT_EQ(model->ViewExpProgress(), 0.3f);
    model->RemoveHandler(token);
}

TEST_F(ResultScreensTest, ScreenStartShowsTheOldValuesAndTheCurrentRankNames) {
    auto home = Home();
    home->oldExp = 10;
    home->exp = 35;
    home->oldScore = 1200;
    home->score = 1215;
    home->oldTiers = 2;
    home->tiers = 3;
    home->rank = &rank;
    auto model = Model();
    std::vector<int32_t> shownExp;
    // Attached before InitData, so the first recorded value is the old experience set at the start
    // and not the first tween step.
    auto token =
        model->AddPropertyWatcher("ViewExp", [&] { shownExp.push_back(model->ViewExp()); });
    model->InitData();
    EXPECT_TRUE(model->BtnIsAcitve());
    EXPECT_EQ(model->ViewScore(), 1200);
    // The shown tier is the old one and the new tier is merely stored, as tiers are not tweened.
    EXPECT_EQ(model->ViewTiers(), 2);
    EXPECT_EQ(model->NewTiers, 3);
    EXPECT_EQ(model->LevelName(), "黄金");
    EXPECT_EQ(model->TiersName(), Config::GameUtility::GetLanguageByKey("UI_Rank_Gold"));
    // 22 frames are 1.1 s, enough for the one-second pass of the score and experience numbers to
    // end.
    Frames(22);
    EXPECT_EQ(model->ViewScore(), 1215);
    // The experience text counts up in whole numbers.
    ASSERT_FALSE(shownExp.empty());
    EXPECT_EQ(shownExp.front(), 10);
    EXPECT_EQ(shownExp.back(), 35);
    // Sorted allows equal neighbours, which is needed because the setter announces on each frame
    // even if the whole number has not moved.
    EXPECT_TRUE(std::is_sorted(shownExp.begin(), shownExp.end()));
    model->RemoveHandler(token);
}

// Each bar says "cur/max" (screens of progress show both): the shown experience over the shown
// level's experience to the next level, the shown score over the shown rank's top score; both
// follow the counting values and the level or rank steps, and a level or rank without a table
// row shows the value alone.
TEST_F(ResultScreensTest, BarTextsShowTheValueOverTheTopOfItsLevelOrRank) {
    // The model reaches this table and the next through their static instance(), so they have to
    // exist before InitData and stay alive until the last text has been checked.
    Config::RoleLevelTemplateManager levels;
    // Level 4 needs 250 experience and level 5 needs 300, so the number after the slash tells
    // which level the text was built for.
    levels.ProcessCSV("ID\tLevel\tLevelExp\n4\t4\t250\n5\t5\t300\n");
    Config::RankTemplateManager ranks;
    // The top scores differ in the same way: 1500 for rank 4 and 2000 for rank 5.
    ranks.ProcessCSV(
        "ID\tTiers\tMinScore\tMaxScore\tName\tLevel\tIcon\n"
        "4\t2\t1000\t1500\tr\tII\ti\n5\t2\t1500\t2000\tr\tI\ti\n");
    auto home = Home();
    home->oldLv = 4;
    home->lv = 5;
    home->oldExp = 200;
    // The new experience is lower than the old because it counts within the new level; the text
    // therefore counts down from 200 to 20.
    home->exp = 20;
    home->oldExpProgress = 0.8f;
    home->expProgress = 0.1f;
    home->oldScore = 1480;
    home->score = 1510;
    home->oldRankID = 4;
    home->rankID = 5;
    home->oldRankProgress = 0.96f;
    home->rankProgress = 0.02f;
    auto model = Model();
    std::vector<std::string> expTexts, scoreTexts;
    auto t1 =
        model->AddPropertyWatcher("ViewExpText", [&] { expTexts.push_back(model->ViewExpText()); });
    auto t2 = model->AddPropertyWatcher("ViewScoreText",
                                        [&] { scoreTexts.push_back(model->ViewScoreText()); });
    model->InitData();
    // Old values over the old level's and old rank's maximum, before a frame has passed.
    EXPECT_EQ(model->ViewExpText(), "200/250");
    EXPECT_EQ(model->ViewScoreText(), "1480/1500");
    // One gained level and one gained rank take two passes, and 42 frames give 2.1 s.
    Frames(42);
    EXPECT_EQ(model->ViewExpText(), "20/300");
    EXPECT_EQ(model->ViewScoreText(), "1510/2000");
    ASSERT_FALSE(expTexts.empty());
    ASSERT_FALSE(scoreTexts.empty());
    // One announcement per change of the text, none for a repeat.
    EXPECT_EQ(std::adjacent_find(expTexts.begin(), expTexts.end()), expTexts.end());
    EXPECT_EQ(std::adjacent_find(scoreTexts.begin(), scoreTexts.end()), scoreTexts.end());
    // No row has the id 999, so the maximum disappears from the text. No frame is needed: the
    // setter rebuilds the text at once.
    model->SetViewLv(999);
    model->SetViewRankID(999);
    EXPECT_EQ(model->ViewExpText(), "20");
    EXPECT_EQ(model->ViewScoreText(), "1510");
    model->RemoveHandler(t1);
    model->RemoveHandler(t2);
}

TEST_F(ResultScreensTest, ResultAnimationFollowsTheGameState) {
    struct Row {
        State state;
        int spine;
    } rows[] = {{State::GAME_WIN, 1},
                {State::GAME_LOSE, 2},
                {State::GAME_DRAW, 0},
                {State::ROUNDING, 7}};  // any other state keeps what was set
    auto model = Model();
    for (const Row& row : rows) {
        // Starting from 7 makes each write visible, the 0 of a draw included, and shows that the
        // last row's state writes nothing.
        model->SetSpineAnimation(7);
        data.gameData->currentState = row.state;
        model->SetSpine();
        EXPECT_EQ(model->SpineAnimation(), row.spine) << int(row.state);
    }
}

// ---- windows ----------------------------------------------------------------------------------

// A component of the shown window's object tree named `name`.
template <typename T>
T* Find(Platform::GameObject* root, const std::string& name) {
    // Inactive objects are searched too, and the first match in the tree is returned; null means
    // that no component of this type sits on an object of that name.
    for (T* c : root->GetComponentsInChildren<T>(true))
        if (c->gameObject()->name() == name) return c;
    return nullptr;
}

TEST_F(ResultScreensTest, BattleOverWindowBindsTheModelAndItsCloseButtonGoesHome) {
    // Captures the log from the start, so the error count at the end covers opening, binding and
    // closing the window.
    Platform::LogCapture log;
    // The old level and the award have to be in place before the window opens, as its controller
    // starts the model while it initialises.
    auto home = Home();
    home->oldLv = 7;
    home->lv = 8;
    Model()->GameAwardFromSer(Award({{2001, 3}, {2002, 40}}, 120, 15));
    data.gameData->currentState = State::GAME_WIN;
    PlaybackScene::Get().OpenWindow(BattleOverUI::kWindowName, {});
    Frames(10);
    auto* ui = fixed->GetInstance(BattleOverUI::kWindowName);
    ASSERT_NE(ui, nullptr);
    Platform::GameObject* panel = ui->gameObject();
    // Ten frames are half a second at most into the first pass, so the old level 7 is still the
    // one shown.
    EXPECT_EQ(Find<Platform::Text>(panel, "ViewLv")->text(), "7");
    EXPECT_EQ(Find<Platform::Text>(panel, "AddExp")->text(), "120");
    // Two reward cells beside the hidden template.
    std::vector<std::string> counts;
    // The false argument leaves out inactive objects. That keeps the hidden template cell out, and
    // the counts come in the order of the award.
    for (auto* num : panel->GetComponentsInChildren<Platform::Text>(false))
        if (num->gameObject()->name() == "Num") counts.push_back(num->text());
    EXPECT_EQ(counts, (std::vector<std::string>{"3", "40"}));
    // The award names no base picture: a cell's base is a dark plate, not a white box.
    int bases = 0;
    for (auto* base : panel->GetComponentsInChildren<Platform::Image>(false))
        if (base->gameObject()->name() == "ItemBase" && !base->sprite()) {
            // The colour sum of a white plate would be 3; staying below 1 means that an image
            // without a sprite is drawn dark.
            ++bases;
            EXPECT_LT(base->color().r + base->color().g + base->color().b, 1.0f);
        }
    EXPECT_EQ(bases, 2);
    auto* spine = panel->GetComponentInChildren<SpineControl>(true);
    ASSERT_NE(spine, nullptr);
    // The won state became animation 1 in the model and reached the control through the binding.
    EXPECT_EQ(spine->SpineAnimation(), 1);
    // Two more frames let the control pass the number on to the skeleton before its animation name
    // is read.
    Frames(2);
    EXPECT_EQ(
        panel->GetComponentInChildren<Platform::SkeletonAnimation>(true)->currentAnimationName(),
        "Vectory");

    // Closed while the bars still run: the button goes, the window leaves, home follows.
    auto* close = Find<Platform::Button>(panel, "BtnClose");
    ASSERT_NE(close, nullptr);
    // Invoking the event directly runs the bound click command without a pointer or a raycast.
    close->onClick.Invoke();
    // The flag changes within the click itself, and the button's object follows it through the
    // binding before another frame runs.
    EXPECT_FALSE(Model()->BtnIsAcitve());
    EXPECT_FALSE(close->gameObject()->activeSelf());
    ASSERT_TRUE(h.TickUntil([&] { return Count("entered:HOME") == 1; }));
    // Going home must also take the window out of the manager, or it could not be opened for the
    // next match.
    EXPECT_EQ(fixed->GetInstance(BattleOverUI::kWindowName), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

TEST_F(ResultScreensTest, CardInfoPopupOpensFromItsTemplateAndClosesByItsButton) {
    Platform::LogCapture log;
    // The last parameter, 150, is the instance id that the popup is asked to show, as checked
    // below.
    PlaybackScene::Get().OpenWindow(CardInfoUI::kBattleCardInfoUI,
                                    CardInfoUI::Parameter{nullptr, 1, 3, false, 150});
    Frames(6);
    // The manager returns its base window type. The cast checks that the battle's own popup class
    // was created for this name.
    auto* popup =
        dynamic_cast<BattleCardInfoUI*>(fixed->GetInstance(CardInfoUI::kBattleCardInfoUI));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->instanceId(), 150);  // no answer comes: it keeps polling until closed
    // These references come from the template. A renamed or missing object in it would leave one
    // of them empty and fail here, before the button is used.
    ASSERT_TRUE(popup->powerItemFactory && popup->costItemFactory && popup->powerAttachParent &&
                popup->costAttachParent && popup->closeButton && popup->faceArt &&
                popup->faceName && popup->faceCost && popup->facePower);
    // Closing has to work while the popup is still waiting for its card data.
    popup->closeButton->onClick.Invoke();
    Frames(6);
    EXPECT_EQ(fixed->GetInstance(CardInfoUI::kBattleCardInfoUI), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
}

TEST_F(ResultScreensTest, LeavingTheBattleLeavesItsOpenWindows) {
    Platform::LogCapture log;
    PlaybackScene::Get().OpenWindow(BattleOverUI::kWindowName, {});
    PlaybackScene::Get().OpenWindow(CardInfoUI::kBattleCardInfoUI,
                                    CardInfoUI::Parameter{nullptr, 1, 3, false, 150});
    Frames(10);
    // Makes sure the window was really open, since the null checks after leaving would pass just
    // as well if it had not opened.
    ASSERT_NE(fixed->GetInstance(BattleOverUI::kWindowName), nullptr);
    // Leaves the battle's windows without a click on either of them, as happens when the battle
    // itself ends.
    BattleScenePorts().LeaveBattleWindows();
    Frames(10);
    EXPECT_EQ(fixed->GetInstance(BattleOverUI::kWindowName), nullptr);
    EXPECT_EQ(fixed->GetInstance(CardInfoUI::kBattleCardInfoUI), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);  // the king panels are not registered
}

TEST_F(ResultScreensTest, LoadingPopupShowsFromItsTemplateAndCloses) {
    BattleWorldPorts ports;
    ports.ShowBattleLoading();
    // The request returns before the popup is on screen: it is still reported as not shown here
    // and appears after some frames.
    EXPECT_FALSE(ports.IsBattleLoadingShown());
    ASSERT_TRUE(h.TickUntil([&] { return ports.IsBattleLoadingShown(); }, 20));
    ports.CloseBattleLoading();
    Frames(3);
    // Looks the popup up by its registered class, asking the window manager itself and not the
    // port that closed it.
    EXPECT_FALSE(popups->IsShow(
        Framework::Core::ClassRegistry::Global().Find(BattleLoadingUI::kWindowName)));
}

TEST_F(ResultScreensTest, ResultPanelTapShowsTheLeaveWindowAndHidesItself) {
    // The panel has no link to the HUD and searches the loaded scenes for it, so creating the
    // object is all the set-up that is needed.
    auto* hudObject = Platform::GameObject::Create("hud");
    auto* hud = hudObject->AddComponent<BattleMainUI>();
    auto* leave = Platform::GameObject::Create("leave");
    // Starts hidden, so that being active afterwards can be put down to the tap.
    leave->SetActive(false);
    hud->uiEnterHomeWindow = Platform::Ref<Platform::GameObject>(leave);
    auto* panel = Platform::GameObject::Create("ResultPanel");
    auto* result = panel->AddComponent<BattleResultUI>();
    // Calls the handler behind the pointer event directly; the raycast path to it is covered by
    // the scene test at the end.
    result->OnEmptyClick();
    EXPECT_TRUE(leave->activeSelf());
    EXPECT_FALSE(panel->activeSelf());

    // A failed award: the leave button goes straight home, without the battle-over window.
    data.gameData->isAwardFailed = true;
    // The award window is allowed here as well, which shows that the failed award takes precedence
    // over it.
    data.isShowAwardUI = true;
    hud->OnEnterHomeClick();
    ASSERT_TRUE(h.TickUntil([&] { return Count("entered:HOME") == 1; }));
    // Asks for registration and not for an instance, so a window that was opened and then closed
    // again would be noticed too.
    EXPECT_FALSE(fixed->IsRegistered(
        Framework::Core::ClassRegistry::Global().Find(BattleOverUI::kWindowName)));
    // The tap above made this window active, so the leave button must have hidden it.
    EXPECT_FALSE(leave->activeSelf());
}

TEST_F(ResultScreensTest, LeaveButtonWaitsForTheAwardWhenNoneHasFailed) {
    auto* hud = Platform::GameObject::Create("hud")->AddComponent<BattleMainUI>();
    // Neither an award to show nor a failed one: the click has to leave the player in the battle.
    data.isShowAwardUI = false;
    hud->OnEnterHomeClick();
    Frames(3);
    // "enter:HOME" is logged when the entry begins, so a count of zero shows that the change was
    // not even started.
    EXPECT_EQ(Count("enter:HOME"), 0);
    // With the award received, the same button works on the second click, so the first one has not
    // blocked it.
    data.gameData->isReceiveAward = 1;
    hud->OnEnterHomeClick();
    EXPECT_TRUE(h.TickUntil([&] { return Count("entered:HOME") == 1; }));
}

// ---- return after a long pause
// --------------------------------------------------------------------

TEST_F(ResultScreensTest, BackgroundStayOfAtLeastTimeRestartReturnsToLogin) {
    struct Row {
        // Whole quarters add up without rounding in a float, so 20 frames give exactly 5 s and the
        // limit itself can be tested.
        int quarterSeconds;  // the stay, in frames of 0.25 s (exact in binary)
        bool restarts;
    } rows[] = {{20, true}, {19, false}, {28, true}};  // 5 s, 4.75 s, 7 s with timeRestart 5
    for (const Row& row : rows) {
        SCOPED_TRACE(row.quarterSeconds);
        auto* go = Platform::GameObject::Create("catch");
        auto* catcher = go->AddComponent<ApplicationCatch>();
        // Lets the component start before the pause, so its start time cannot overwrite the time
        // of the pause.
        Frames(2, 0.25);
        // The client has already entered login during set-up and in earlier rows, so the check
        // below compares with this count and not with zero.
        const int before = Count("enter:LOGIN");
        Platform::Application::NotifyPause(true);
        // The frame clock goes on while the client counts as paused, which is what makes the stay
        // measurable.
        Frames(row.quarterSeconds, 0.25);
        Platform::Application::NotifyPause(false);
        // The restart is queued within the notification; it has not been carried out yet when this
        // is read.
        EXPECT_EQ(h.root->pendingStateChanges(), row.restarts ? 1u : 0u);
        h.TickUntil([&] { return h.root->pendingStateChanges() == 0; });
        Frames(3);
        EXPECT_EQ(Count("enter:LOGIN"), before + (row.restarts ? 1 : 0));
        if (row.restarts) {
            // The pointer form of any_cast gives null for another type instead of throwing, so a
            // wrong parameter fails the check below.
            const auto* p = std::any_cast<Game::LoginStateParameter>(
                &h.state(Game::StateType::LOGIN).lastParameter);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->type, Game::LoginStateParameter::Type::RESTART_GAME);
        }
        (void)catcher;
        // Destroying the object removes its pause listener. A catcher left over from an earlier
        // row would answer the next notification too and queue a second restart.
        Platform::DestroyImmediate(go);
    }
}

// ---- the result panel in the battle scene
// ---------------------------------------------------------

TEST(ResultPanelInScene, ATapAnywhereOnTheShownPanelReachesItsTapHandler) {
    // Uses the real battle scene from the content folder, because the panel's collider and the
    // camera's raycaster come from there.
    Battle::Testing::BattleBoard board({CLIENT_CONTENT_DIR, {}, false});
    ASSERT_TRUE(board.Load());
    board.Tick();
    BattleMainScene* scene = board.scene();
    ASSERT_NE(scene, nullptr);
    scene->ShowResult(State::GAME_WIN, false);
    // A frame after showing the panel lets the scene take up the change before rays are cast at
    // it.
    board.Tick();
    Platform::Camera* camera = Platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    auto* raycaster = camera->GetComponent<Platform::PhysicsRaycaster>();
    ASSERT_NE(raycaster, nullptr);
    // One point near the middle and two far out toward opposite corners, to show that the collider
    // covers the panel's whole spread.
    for (const glm::vec2 point : {glm::vec2(540, 960), glm::vec2(100, 1800), glm::vec2(980, 150)}) {
        Platform::PointerEventData tap(nullptr);
        tap.position = point;
        std::vector<Platform::RaycastResult> hits;
        raycaster->Raycast(tap, hits);
        ASSERT_FALSE(hits.empty()) << point.x << "," << point.y;
        // The panel has to be the first hit: with something else in front of it, the tap would go
        // to that object instead.
        EXPECT_NE(hits.front().gameObject->GetComponent<BattleResultUI>(), nullptr)
            << hits.front().gameObject->name();
    }
}

}  // namespace
}  // namespace Battle::Presentation
