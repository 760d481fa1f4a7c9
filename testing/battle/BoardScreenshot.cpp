// Draws the battle board (the scene, 24 zone cards, both hands) with the SDL front end's
// offscreen renderer and writes it as a PNG:  battle_board_screenshot [file.png [width height]]
// (1080 x 1920 unless a size is given)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleMainScene.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "testing/battle/BattleBoard.h"

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "battle_board.png";
    Battle::Testing::BattleBoard board({CLIENT_CONTENT_DIR, {}, true});
    Platform::FrontEndOptions options;
    options.mode = Platform::FrontEndOptions::Mode::Offscreen;
    options.width = argc > 3 ? std::atoi(argv[2]) : 1080;
    options.height = argc > 3 ? std::atoi(argv[3]) : 1920;
    if (options.width <= 0 || options.height <= 0) {
        std::fprintf(stderr, "a size is two positive numbers\n");
        return 1;
    }
    options.audio = false;
    auto frontEnd = Platform::SdlFrontEnd::Create(board.engine(), options);
    if (!frontEnd) {
        std::fprintf(stderr, "no offscreen front end\n");
        return 1;
    }
    if (!board.Load()) {
        std::fprintf(stderr, "the battle scene did not load\n");
        return 1;
    }
    board.FillModel();
    for (int i = 0; i < 30; ++i) board.Tick(0.02);
    // The zones' scores: the sum of each side's powers.
    Battle::Data::ZoneScores scores;
    for (const auto& zone : board.data().warZoneDataManager->zoneDataArray) {
        int sums[2] = {0, 0};
        for (int side = 0; side < 2; ++side)
            for (uint64_t h : zone.cardPositionArray[size_t(side)])
                sums[side] += board.data().FindCard(h)->power;
        scores.emplace_back(sums[0], sums[1]);
    }
    board.scene()->RefreshScore(scores);
    board.Tick(0.02);
    std::printf("%s", board.Snapshot().c_str());
    return frontEnd->SaveScreenshot(path) ? 0 : 1;
}
