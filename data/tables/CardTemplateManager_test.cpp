/*
 * Feeds small tab-separated tables to the card, king, map and war zone managers and checks what
 * they derive. Keys are turned back into text where the path matters, and compared as numbers
 * where two rows should share one key. Sharing across managers can be tested because the keys
 * resolve through the single StringMap instance. A log capture counts the errors of refused rows.
 */
#include "data/tables/CardTemplateManager.h"

#include <gtest/gtest.h>

#include "containers/StringMap.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/MapTemplateManager.h"
#include "platform/log/Log.h"

namespace Config {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

// Keys of 0 and below never reach the string map; they print as "<0>" or "<-1>", so a failed
// comparison shows which of the two it got.
std::string Addr(int32_t key) {
    return key > 0 ? Qk::StringMap::instance().GetValue(key) : "<" + std::to_string(key) + ">";
}

// Names only the columns these tests need; the card table has more.
const char* kCardHeader = "ID\tSeriesID\tRace\tLevel\tName\tArtResource\n";

// Covers a normal art name, one with an empty folder, and two that name no folder: one without an
// underscore and one that is empty.
TEST(CardTemplateManager, DerivedKeysFromArtName) {
    LogCapture log;
    CardTemplateManager m;
    m.ProcessCSV(std::string(kCardHeader) +
                 "1\t10\t3\t1\tcard_a\tabc_def_1\n"
                 "2\t10\t3\t2\t\t_x\n"
                 "3\t11\t-2\t1\tcard_c\tnounderscore\n"
                 "4\t12\t1\t1\tcard_d\t\n"
                 "5\t12\t1\t2\tcard_e\tabc_def_1\n");
    const CardConfig& a = *m.dataIdMap().Find(1);
    EXPECT_EQ(Addr(a.ArtResourceIndex), "Card/abc_def/abc_def_1.prefab");
    // The cut is at the last underscore, so the folder keeps the first one: "abc_def". The file
    // name carries the whole art name.
    EXPECT_EQ(Addr(a.cardInfoResourceIndex), "Card/abc_def/cardInfo_abc_def_1.prefab");
    EXPECT_EQ(Addr(a.uiResourceIndex), "Card/abc_def/ui_abc_def_1.prefab");
    EXPECT_EQ(Addr(a.raceIconResourceIndex), "Atalas/Common/General/race_icon_3.png");
    EXPECT_EQ(Addr(a.nameIndex), "card_a");

    const CardConfig& b = *m.dataIdMap().Find(2);
    // The only underscore comes first, so the folder is empty and two slashes meet. Such a name is
    // accepted.
    EXPECT_EQ(Addr(b.ArtResourceIndex), "Card//_x.prefab");
    EXPECT_EQ(b.nameIndex, 0);  // empty name, keys still derived
    // Both rows have Race 3, so the same icon path gives the same key.
    EXPECT_EQ(b.raceIconResourceIndex, a.raceIconResourceIndex);

    for (int32_t id : {3, 4}) {  // no folder: the row stays with nothing derived
        const CardConfig& c = *m.dataIdMap().Find(id);
        EXPECT_EQ(c.nameIndex, 0);
        EXPECT_EQ(c.ArtResourceIndex, 0);
        EXPECT_EQ(c.cardInfoResourceIndex, 0);
        EXPECT_EQ(c.uiResourceIndex, 0);
        EXPECT_EQ(c.raceIconResourceIndex, 0);
    }
    // One error for each refused row, 3 and 4, and none for the empty name or empty folder of row
    // 2.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("表数据有错误，请认真检查。表名CardTemplateManager，ID:3，内容:"));
    EXPECT_TRUE(log.Contains("表数据有错误，请认真检查。表名CardTemplateManager，ID:4，内容:"));

    const CardConfig& e = *m.dataIdMap().Find(5);  // same art name: same three view keys
    EXPECT_EQ(e.ArtResourceIndex, a.ArtResourceIndex);
    EXPECT_EQ(e.uiResourceIndex, a.uiResourceIndex);
}

// Rows are given out of level order, and level 2 appears twice, so the results show whether table
// order is kept.
TEST(CardTemplateManager, SeriesIndex) {
    LogCapture log;
    CardTemplateManager m;
    EXPECT_EQ(m.FindCardId(7, 1), -1);  // before completion
    m.ProcessCSV(std::string(kCardHeader) +
                 "73\t7\t1\t3\tn\ta_1\n"
                 "71\t7\t1\t1\tn\ta_1\n"
                 "72\t7\t1\t2\tn\ta_1\n"
                 "74\t7\t1\t2\tn\ta_1\n"
                 "71\t8\t1\t5\tn\ta_1\n");  // duplicate key: dropped, not indexed
    // Cards 72 and 74 both have level 2; 72 stands first in the table and wins.
    EXPECT_EQ(m.FindCardId(7, 2), 72);
    EXPECT_EQ(m.FindCardId(7, 3), 73);
    EXPECT_EQ(m.FindCardId(7, 4), -1);
    // Series 8 appears only in the dropped row, so it has no entry in the index.
    EXPECT_EQ(m.FindCardId(8, 5), -1);
    EXPECT_EQ(m.FindCardId(99, 1), -1);
    const auto& levels = m.seriesDataMap()->at(7).totalLevel;
    // The four kept rows are all there, both cards of level 2 included. The size is asserted first
    // because the next lines index into the list.
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[0].id, 73);
    EXPECT_EQ(levels[1].id, 71);
}

// The king folder follows another rule than the card folder: "abc_def" gives "def", and a name
// without an underscore is its own folder. Only an empty art name is refused.
TEST(KingTemplateManager, FolderAndKeys) {
    LogCapture log;
    KingTemplateManager m;
    m.ProcessCSV(
        "ID\tRace\tName\tArtResource\tHomeSpineArtResource\tRoleInfoSpineCover\tPictureCombat\tBatt"
        "leSceneBGM\t"
        "CastDisplayResource\n"
        "1\t3\tking_a\tabc_def\thome\tcov\tpic\tsong\tcast\n"
        "2\t3\t\tabc\t\t\t\tsong\t\n"
        "3\t1\tk\tabc_\n"
        "4\t1\tking_d\t\n");
    const KingConfig& a = *m.dataIdMap().Find(1);
    EXPECT_EQ(Addr(a.KingInfoResourceIndex), "King/def/kingInfo_abc_def.prefab");
    EXPECT_EQ(Addr(a.RoleInfoSpineIconIndex), "Atalas/KingBattle/def/cov.png");
    EXPECT_EQ(Addr(a.HomeSpineArtResourceIndex), "King/def/home.prefab");
    EXPECT_EQ(Addr(a.PictureCombatIndex), "Atalas/KingBattle/pic.png");
    EXPECT_EQ(Addr(a.CastDisplayResourceIndex), "Spine2D/cast.prefab");
    EXPECT_EQ(Addr(a.BattleSceneBGMIndex), "BGM/song.mp3");
    // The header has no column for these two pictures, and their keys end as -1, the same as for
    // an empty cell.
    EXPECT_EQ(a.PictureHandcardsIndex, -1);
    EXPECT_EQ(a.BattleSceneBgIndex, -1);

    const KingConfig& b = *m.dataIdMap().Find(2);
    EXPECT_EQ(Addr(b.KingInfoResourceIndex), "King/abc/kingInfo_abc.prefab");
    // An empty home art still builds a path, unlike the empty combat picture below, which gives
    // -1.
    EXPECT_EQ(Addr(b.HomeSpineArtResourceIndex), "King/abc/.prefab");
    EXPECT_EQ(b.NameIndex, 0);
    EXPECT_EQ(b.PictureCombatIndex, -1);
    EXPECT_EQ(b.CastDisplayResourceIndex, -1);
    EXPECT_EQ(b.BattleSceneBGMIndex, a.BattleSceneBGMIndex);
    EXPECT_EQ(b.raceIconResourceIndex, a.raceIconResourceIndex);

    // This row stops after four cells and still loads. Nothing follows its underscore, so the
    // folder is empty.
    EXPECT_EQ(Addr(m.dataIdMap().Find(3)->KingInfoResourceIndex), "King//kingInfo_abc_.prefab");

    const KingConfig& d = *m.dataIdMap().Find(4);
    // The name key is set although the row is refused, so it is derived before the art name is
    // checked. In the card table the name comes last and would stay 0.
    EXPECT_EQ(Addr(d.NameIndex), "king_d");
    EXPECT_EQ(d.KingInfoResourceIndex, 0);
    // 0 means the derivation never got this far; -1 would mean it ran and found no picture.
    EXPECT_EQ(d.PictureCombatIndex, 0);
    EXPECT_EQ(d.BattleSceneBGMIndex, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("表名KingTemplateManager，ID:4，内容:"));

    CardTemplateManager cards;  // a card of the same race shares the race icon key
    cards.ProcessCSV("ID\tRace\tArtResource\n1\t3\ta_b\n");
    EXPECT_EQ(cards.dataIdMap().Find(1)->raceIconResourceIndex, a.raceIconResourceIndex);
}

// Checks how empty file names are treated: the map table gives -1, while the war zone table builds
// a path all the same.
TEST(MapTemplateManager, MapAndWarZoneKeys) {
    MapTemplateManager maps;
    maps.ProcessCSV(
        "ID\tBattleSceneBg\tBattleSceneBGM\tPlayCardTimeExtraMax\n1\tx\tx\t0.5\n2\t\t\t1.0\n");
    const MapConfig& one = *maps.dataIdMap().Find(1);
    EXPECT_EQ(Addr(one.BattleSceneBgIndex), "Battlefield/x.png");
    EXPECT_EQ(Addr(one.BattleSceneBGMIndex), "BGM/x.mp3");
    // The two rows fix the answer at 0.5 and at 1.0 only; values between them are not tested.
    EXPECT_FALSE(one.CatchesUpPlayback());
    const MapConfig& two = *maps.dataIdMap().Find(2);
    EXPECT_EQ(two.BattleSceneBgIndex, -1);
    EXPECT_EQ(two.BattleSceneBGMIndex, -1);
    EXPECT_TRUE(two.CatchesUpPlayback());

    KingTemplateManager kings;  // same file names as the king table: same keys
    kings.ProcessCSV("ID\tArtResource\tBattleSceneBg\tBattleSceneBGM\n1\ta\tx\tx\n");
    // Compares the keys themselves, so equal paths from two tables must have been given one key.
    EXPECT_EQ(kings.dataIdMap().Find(1)->BattleSceneBgIndex, one.BattleSceneBgIndex);
    EXPECT_EQ(kings.dataIdMap().Find(1)->BattleSceneBGMIndex, one.BattleSceneBGMIndex);

    WarZoneTemplateManager zones;
    zones.ProcessCSV(
        "ID\tSkillID_1\tSkillID_2\tName\tArtResource\n1\t0\t5\t\tz\n2\t1\t0\tzone_b\t\n");
    EXPECT_EQ(Addr(zones.dataIdMap().Find(1)->artResourceIndex), "WarZoneInfoPic/z.png");
    EXPECT_EQ(zones.dataIdMap().Find(1)->nameIndex, 0);
    // With an empty art name the path is only folder and extension, and the key is still a real
    // one.
    EXPECT_EQ(Addr(zones.dataIdMap().Find(2)->artResourceIndex), "WarZoneInfoPic/.png");
}

}  // namespace
}  // namespace Config
