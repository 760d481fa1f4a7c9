// The home screen of the client's own lobby scene and templates: each button shows a red dot while
// its branch of the red-point tree counts anything (the task button with the count on it), the
// dot goes when the count does, the marks of open functions are not dots, and the king's figure
// attacks on a tap and returns to its idle loop.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/RankTemplateManager.h"
#include "lobby/home/HomeKingOnClick.h"
#include "lobby/redpoint/RedPointBinding.h"
#include "lobby/redpoint/RedPointManager.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "testing/LobbyFixture.h"

namespace Lobby {
namespace {

using RedPoint::RedPointManager;
using ::Testing::LobbyFixture;

constexpr const char* kUI = "HomeCanvas/HomeMainUI/";

class HomeRedPointsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RedPointManager::Instance().ResetForTests();
        std::ifstream in(std::string(CLIENT_CONTENT_DIR) + "/Config/功能解锁表FunctionUnlock.csv",
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        unlocks.ProcessCSV(text.str());
    }
    void TearDown() override { RedPointManager::Instance().ResetForTests(); }
    // A player past every unlock of the shipped table: every function is open.
    bool Enter() {
        ::Testing::CannedPlayer player;
        player.level = 30;
        player.mmr = 650;
        player.userId = "redpoints";
        return lobby->Login(player) && lobby->EnterHome();
    }
    // The red point shown on the element at `path`, once its template has loaded.
    RedPoint::RedPointTemplate* DotOn(const std::string& path, int frames = 20) {
        for (int i = 0; i <= frames; ++i) {
            Platform::GameObject* element = LobbyFixture::Find(kUI + path);
            if (!element) return nullptr;
            if (auto* dot = element->GetComponentInChildren<RedPoint::RedPointTemplate>())
                return dot;
            if (i < frames) lobby->Frames(1);
        }
        return nullptr;
    }
    static bool Visible(RedPoint::RedPointTemplate* dot) {
        auto* group = dot ? dot->GetComponent<Platform::CanvasGroup>() : nullptr;
        return group && group->alpha() == 1.0f && dot->gameObject()->activeInHierarchy();
    }

    Config::FunctionUnlockManager unlocks;
    std::optional<LobbyFixture> lobby{std::in_place};
};

TEST_F(HomeRedPointsTest, EachButtonShowsADotWhileItsBranchCountsAndLosesItAtZero) {
    ASSERT_TRUE(Enter());
    struct Case {
        const char* button;
        const char* leaf;    // a leaf below the button's branch, as the models write them
        const char* digits;  // the count written on the dot; none on a plain dot
    };
    const Case cases[] = {
        {"MailGroup/Mail", "HomeMain/Mail", nullptr},
        {"TaskGroup/Task", "HomeMain/Task/WeekTask", "2"},
        {"ShopGroup/Shop", "HomeMain/Shop/GoodsFree_7", nullptr},
        {"CardBagBtn", "HomeMain/Book/KingTab", nullptr},
        {"Header/RoleInfoBtn", "HomeMain/Role/HeadIcon/HeadIconList_601001", nullptr},
        {"CollectionGroup/Collection", "HomeMain/Collection/BagTab/BagList_3001", nullptr},
        {"RankPanel/RankBtn", "HomeMain/Rank", nullptr},
        {"DailyBoxPanel/DailyBoxGroup/DailyBox", "HomeMain/DailyBox", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_NE(LobbyFixture::Find(kUI + std::string(c.button)), nullptr);
        EXPECT_EQ(DotOn(c.button, 0), nullptr);
        RedPointManager::Instance().UpdateCount(c.leaf, c.digits ? 2 : 1);
        // A write on the watched node itself is kept: nothing binds below a written path.
        EXPECT_EQ(RedPointManager::Instance().GetCount(c.leaf), c.digits ? 2 : 1);
        RedPoint::RedPointTemplate* dot = DotOn(c.button);
        ASSERT_NE(dot, nullptr);
        EXPECT_TRUE(Visible(dot));
        if (c.digits) {
            auto* label = dot->GetComponentInChildren<Platform::Text>();
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), c.digits);
        }
        RedPointManager::Instance().UpdateCount(c.leaf, 0);
        lobby->Frames(2);
        EXPECT_EQ(DotOn(c.button, 0), nullptr);
    }
}

TEST_F(HomeRedPointsTest, TheMarksOfOpenFunctionsAreBarsAndNoDots) {
    ASSERT_TRUE(Enter());
    for (const char* group : {"ShopGroup/Shop", "TaskGroup/Task", "MailGroup/Mail",
                              "CollectionGroup/Collection", "CardOpenGroup/CardOpen"}) {
        SCOPED_TRACE(group);
        const std::string open = std::string(kUI) + group + "Open";
        ASSERT_TRUE(LobbyFixture::Shown(open));  // open functions, with nothing to attend to
        Platform::GameObject* mark = LobbyFixture::Find(open);
        const glm::vec2 size = mark->rectTransform()->sizeDelta();
        EXPECT_GE(size.x, 4 * size.y);
        const glm::vec4 colour = mark->GetComponent<Platform::Image>()->color();
        EXPECT_LT(colour.r, colour.g);  // not red
        EXPECT_EQ(DotOn(group, 0), nullptr);
    }
}

TEST_F(HomeRedPointsTest, TheHomeKingAttacksOnATapAndReturnsToItsIdleLoop) {
    Config::ItemTemplateManager items;
    Config::KingTemplateManager kings;
    items.ProcessCSV("ID\tType1\tType2\tName\tIcon\n5201\t1000\t201\tn\ti\n");
    kings.ProcessCSV(
        "ID\tType\tArtResource\tHomeSpineArtResource\n201\t1\tking_arsa_ember\t"
        "home_king_arsa_ember\n");
    ASSERT_TRUE(lobby->Login());
    lobby->data->mainPlayer().ornamentInfo.signBoardId = 5201;
    ASSERT_TRUE(lobby->EnterHome());
    const std::string art = std::string(kUI) + "KingArt/CreatKingPrefab";
    HomeKingOnClick* king = nullptr;
    for (int i = 0; i < 20 && !king; ++i, lobby->Frames(1))
        if (Platform::GameObject* parent = LobbyFixture::Find(art))
            king = parent->GetComponentInChildren<HomeKingOnClick>();
    ASSERT_NE(king, nullptr);
    auto* item = king->GetComponent<KingItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->KingID, 201);
    Platform::SkeletonAnimation* skeleton = king->mSkeletonAnimation.get();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->currentAnimationName(), "idle_main");

    // A tap where the figure stands, as a player's.
    ASSERT_TRUE(lobby->Click(king->gameObject()));
    EXPECT_EQ(skeleton->currentAnimationName(), "atk_main");
    ASSERT_TRUE(lobby->Click(king->gameObject()));  // during the attack: nothing new
    EXPECT_EQ(skeleton->currentAnimationName(), "atk_main");
    lobby->Frames(30);  // past the attack's end
    EXPECT_EQ(skeleton->currentAnimationName(), "idle_main");
}

}  // namespace
}  // namespace Lobby
