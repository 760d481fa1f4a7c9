// Playback on the real battle scene (the board of testing/battle): steps reach the scene root's
// zone views, hand arc and card views through the default playback scene.
#include <gtest/gtest.h>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "testing/battle/BattleBoard.h"

namespace Battle::Presentation {
namespace {

using Kind = Data::BattleTinyProcessData::Type;

class ScenePlaybackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(board.Load());
        board.FillModel();
        board.Tick();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) board.Tick(0.125);
    }
    Testing::BattleBoard board{{CLIENT_CONTENT_DIR, {}, true}};
};

TEST_F(ScenePlaybackTest, AnOwnCardBackToTheHandJoinsTheArcAndOneToAZoneItsSlot) {
    Data::BattleDataManager& data = board.data();
    const uint64_t card = data.warZoneDataManager->zoneDataArray[1].cardPositionArray[0][2];
    ASSERT_NE(board.ViewOf(card), nullptr);
    ASSERT_TRUE(data.MoveSelfCardToHand(card));
    data.commandManager->commandQueue.clear();
    data.QueueStep(Kind::CLIENT_MOVE_CARD, card);
    Frames(12);
    CardPreview* view = board.ViewOf(card);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->attachSquareArea(), board.scene()->handArea.get());
    EXPECT_EQ(view->attachZonePreview(), nullptr);
    EXPECT_TRUE(data.commandManager->commandQueue.empty());

    // Back into the freed slot: the view glides to zone 1's own slot 3 and is attached there.
    data.gameData->currentState = Data::BattleGameData::State::ROUNDING;
    data.ProcessMoveCard(card, 1, -1, false);
    Frames(12);
    view = board.ViewOf(card);
    ASSERT_NE(view, nullptr);
    WarZonePreview* zone = board.scene()->zone(1);
    EXPECT_EQ(view->attachZonePreview(), zone);
    const glm::vec3 slot = zone->GetTargetPosition(PosIndex::DOWN, 3);
    EXPECT_LT(glm::distance(view->transform()->position(), slot), 1e-3f);
}

}  // namespace
}  // namespace Battle::Presentation
