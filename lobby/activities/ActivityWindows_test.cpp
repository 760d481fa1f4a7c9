// The four windows' object templates from the client's content: each makes its panel, shows it
// (its controller fetches its model and opens), shows a bound value and reaches the controller
// through a button.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "lobby/activities/ActivityView.h"
#include "lobby/activities/ActivityWorld_testutil.h"
#include "lobby/mail/MailView.h"
#include "lobby/tasks/BattlePassView.h"
#include "lobby/tasks/TaskView.h"
#include "platform/core/Transform.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Lobby {
namespace {

class ActivityWindows : public Testing::ActivityTestWorld {
  protected:
    // The panel of the window's template, shown.
    Platform::GameObject* Show(const char* address) {
        std::ifstream in(std::string(CLIENT_CONTENT_DIR) + "/" + address, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto tmpl = UI::ObjectTemplate::Parse(address, text.str(), error);
        EXPECT_TRUE(tmpl) << address << ": " << error;
        if (!tmpl) return nullptr;
        Platform::GameObject* panel = tmpl->Instantiate();
        auto* ui = panel->GetComponent<UI::DoTweenMode>();
        EXPECT_NE(ui, nullptr) << address;
        if (!ui) return panel;
        auto show = ui->StartRoutine(ui->OnShow({}));
        Frames(5);
        EXPECT_TRUE(show.isDone()) << address;
        return panel;
    }
    static std::string TextOf(Platform::GameObject* panel, const char* path) {
        Platform::Transform* t = panel->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<Platform::Text>()->text() : "<missing>";
    }
    static void Click(Platform::GameObject* panel, const char* path) {
        Platform::Transform* t = panel->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        t->gameObject()->GetComponent<Platform::Button>()->onClick.Invoke();
    }
};

TEST_F(ActivityWindows, EachWindowShowsItsModelAndReachesItsController) {
    Platform::LogCapture log;
    // Mail: the counts are bound; receive-all goes out through the controller.
    msg::CSRspBody profile;
    for (const char* id : {"a", "b"}) {
        auto* summary = profile.mutable_rspmailprofile()->add_mailids();
        summary->set_mailid(id);
        summary->set_title(std::string("title ") + id);
    }
    Dispatch(msg::RSP_MAIL_PROFILE, profile);
    Platform::GameObject* mail = Show("UI/Home/Mail/MailUI.prefab");
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(TextOf(mail, "Panel/Mails/Counts/MailTotal/Value"), "2");
    Click(mail, "Panel/Mails/BtnGetAll");
    EXPECT_EQ(Sent(msg::REQ_MAIL_RECEIVE_ALL, 1).size(), 1u);
    // One cell per mail; a cell reports its index to the controller.
    EXPECT_EQ(TextOf(mail, "Panel/Mails/MailList/Content/Item2/Title"), "title b");
    Click(mail, "Panel/Mails/MailList/Content/Item2");
    EXPECT_EQ(Sent(msg::REQ_MAIL_LIST, 1)[0].reqmailset().mailids(0), "b");

    // The pass window asks for the pass information when it opens.
    Platform::GameObject* pass = Show("UI/Home/BattlePass/BattlePassUI.prefab");
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(Sent(msg::REQ_BATTLE_PASS_INFO, 1).size(), 1u);
    EXPECT_EQ(TextOf(pass, "Panel/Header/Level"), "Lv.0");

    Platform::GameObject* task = Show("UI/Home/Task/TaskUI.prefab");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(TextOf(task, "Panel/DailyHead/DailyCount"), "0");

    Platform::GameObject* activity = Show("UI/Home/Activity/ActivityUI.prefab");
    ASSERT_NE(activity, nullptr);
    EXPECT_TRUE(Model<ActivityModel>()->IsShowGiftPage());  // the controller initialised it
    for (const auto& e : log.entries())                     // every binding resolved
        for (const char* bad : {"Can not find", "failed", "has no", "not find"})
            EXPECT_EQ(e.text.find(bad), std::string::npos) << e.text;
    for (auto* panel : {mail, pass, task, activity}) Platform::DestroyImmediate(panel);
}

}  // namespace
}  // namespace Lobby
