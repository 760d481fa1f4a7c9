// Renaming: the length limits in UTF-16 units, the same name and the rename item, the cool-down
// tip texts, the confirm request, and the server's answer through the lobby proxy's receivers.
#include "lobby/profile/RoleNameEdit.h"

#include "data/tables/CommonTipManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "lobby/core/RoleFixtures_testutil.h"
#include "lobby/profile/RoleInfo.h"
#include "lobby/profile/RoleScreensInstall.h"

namespace Lobby {
namespace {

class RenameTest : public Testing::RoleScreenTest {
  protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        // Gives a longest name of 6, a shortest of 2, a cool-down of one day and item 900 as the
        // rename item.
        params.ProcessCSV("ID\tData\n201001\t6\n201002\t2\n201104\t86400\n201105\t900\n");
        items.ProcessCSV("ID\tType1\tType2\tName\n900\t99\t9900\tn_rename\n");
        language.ProcessCSV(
            "ID\tKey\tText\n1\tsys_global_time_2\t{0}分钟\n2\tsys_global_time_3\t{0}小时\n"
            "3\tsys_global_time_4\t{0}天\n");
    }
    // Hands out a reference after its local pointer is gone, so it relies on another owner keeping
    // the model alive for the test.
    RoleNameEditModel& Opened() {
        auto model = Model<RoleNameEditModel>();
        model->Init();
        return *model;
    }
    Config::PublicGlobalParaManager params;
    Config::ItemTemplateManager items;
    Config::ZhCNLanguageTemplate language;
};

TEST_F(RenameTest, LengthsCountUtf16UnitsWithinBothLimits) {
    player().nickName = "";  // the first name needs no item
    RoleNameEditModel& model = Opened();
    EXPECT_FALSE(model.IsConsumBtnValid());  // empty input: below the minimum
    struct Case {
        const char* name;
        bool valid;
    };
    // The limits are tested on both sides: 2 and 6 pass, 1 and 7 fail. Each four-byte UTF-8
    // character takes two UTF-16 units, so three of them make 6 and the added x makes 7.
    for (const Case c : {Case{"ab", true}, Case{"a", false}, Case{"abcdef", true},
                         Case{"abcdefg", false}, Case{"名字名字名字", true},
                         Case{"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true},
                         Case{"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", false}}) {
        SCOPED_TRACE(c.name);
        model.OnInputFieldChanged(c.name);
        EXPECT_EQ(model.IsConsumBtnValid(), c.valid);
    }
}

TEST_F(RenameTest, ANamedPlayerNeedsARenameItemAndADifferentName) {
    player().nickName = "hero";
    RoleNameEditModel& model = Opened();
    EXPECT_EQ(model.PlaceholderStr(), "hero");
    model.OnInputFieldChanged("other");
    EXPECT_FALSE(model.IsConsumBtnValid());  // no rename item
    EXPECT_EQ(model.CurChangeNameItemCount(), 0);
    Own({{900, 1}});
    // The bag is read only during a check, so the same text is entered again to pick up the new
    // item.
    model.OnInputFieldChanged("other");
    EXPECT_TRUE(model.IsConsumBtnValid());
    EXPECT_EQ(model.CurChangeNameItemCount(), 1);
    model.OnInputFieldChanged("hero");
    EXPECT_FALSE(model.IsConsumBtnValid());
}

TEST_F(RenameTest, TheCoolDownTipTellsTheTimeLeftAndConfirmSendsOnceItIsOver) {
    player().nickName = "hero";
    // Renamed 82800 seconds ago out of 86400, so 3600 remain, the smallest value shown in hours.
    player().lastChangeNameTime = clock->now - 23 * 3600;
    RoleNameEditModel& model = Opened();
    model.SetNameChange("newname");
    model.Confirm();
    ASSERT_EQ(tips->opened.size(), 1u);
    EXPECT_EQ(tips->opened[0].id, 2010001);
    EXPECT_EQ(tips->opened[0].format, "1小时");
    EXPECT_TRUE(tips->opened[0].actions.empty());
    EXPECT_TRUE(requests->sent.empty());

    player().lastChangeNameTime = clock->now - 86400 + 1800;  // 30 minutes left
    // A second Init rereads the rename time and replaces the running count-down, so the ticks
    // below lower the time once per second.
    model.Init();
    model.Confirm();
    EXPECT_EQ(tips->opened.back().format, "30分钟");
    EXPECT_EQ(RoleNameEditModel::LeftTimeText(2 * 86400 + 5), "2天");
    // The count-down runs one second a frame-second.
    for (int i = 0; i < 1800; ++i) engine.Tick(1.0);
    // 1800 steps of one second use up the 1800 left, and the loop ends at zero.
    EXPECT_EQ(model.LeftTime(), 0);
    model.Confirm();
    // Of the three Confirm calls only the last one sends; the first two ended in the tip.
    EXPECT_EQ(requests->sent, (std::vector<std::string>{"117:newname"}));
}

TEST_F(RenameTest, TheAnswerRenamesTheProfileAndRestartsTheCoolDown) {
    player().nickName = "hero";
    Own({{900, 1}});
    auto profile = Model<RoleInfoModel>();
    // The profile is filled with the old name first, so the new one can only reach it through the
    // receiver.
    profile->Init(RoleShowInfo(player()));
    RoleNameEditModel& model = Opened();
    EXPECT_EQ(model.LeftTime(), 0);
    RoleScreensReceiver receiver;
    // The cool-down is computed from this field, so it has to be set before OnChangeNameSuccess;
    // left at its old value, the wait would not restart.
    player().lastChangeNameTime = clock->now;  // the proxy stores the answer's time first
    receiver.ChangeRoleNameSuccess("knight");
    receiver.OnChangeNameSuccess();
    EXPECT_EQ(player().nickName, "knight");
    EXPECT_EQ(profile->RoleName(), "knight");
    // The clock has not moved since the rename, so the full day remains.
    EXPECT_EQ(model.LeftTime(), 86400);
}

}  // namespace
}  // namespace Lobby
