// The mailbox and the announcements over the connector: profiles (template texts and
// attachments, order, replaced re-sends), the unread red point, opening, reading, receiving and
// deleting with their answers, and the announcement window, order and re-sends.
#include "lobby/mail/MailModel.h"

#include <gtest/gtest.h>

#include "data/tables/MailTemplateManager.h"
#include "lobby/activities/ActivityWorld_testutil.h"
#include "lobby/mail/MailView.h"
#include "shell/utility/TimeUtility.h"

namespace Lobby {
namespace {

// One mail of a profile answer in short form. The defaults give an unread mail without template or
// attachment, so a test spells out just what matters to it.
struct Summary {
    std::string id;
    int64_t sendSec = 100;
    bool read = false;
    int32_t table = 0;
    bool attach = false;
};

class Mail : public Testing::ActivityTestWorld {
  protected:
    // Runs before SetUp, so the extra items and texts are already in place when the base class
    // sets up its world.
    Mail() {
        texts.items += "1\t99\t1\n2\t99\t2\n3\t99\t3\n";
        languageTexts.insert(languageTexts.end(),
                             {{"mail_t12", "Welcome"}, {"mail_c12", "Gifts inside"}});
    }
    void SetUp() override {
        ActivityTestWorld::SetUp();
        // Template 12 has three attachment slots. The middle one has type 0 but still names item 2
        // with a count of 6, so a reader that ignores the type would hand out an award too many.
        templates.ProcessCSV(
            "ID\tSender\tTitle\tContent\tAttachmentType_1\tAttachmentID_1\tAttachmentPara_1\t"
            "AttachmentType_2\tAttachmentID_2\tAttachmentPara_2\tAttachmentType_3\t"
            "AttachmentID_3\tAttachmentPara_3\n"
            "12\tGM\tmail_t12\tmail_c12\t20301\t1\t5\t0\t2\t6\t20301\t3\t7\n");
        model = Model<MailModel>();
    }
    msg::CSRspBody Profile(const std::vector<Summary>& mails) {
        msg::CSRspBody body;
        for (const Summary& s : mails) {
            auto* m = body.mutable_rspmailprofile()->add_mailids();
            m->set_mailid(s.id);
            m->set_sendsec(s.sendSec);
            m->set_isread(s.read);
            m->set_tableid(s.table);
            m->set_attach(s.attach);
            // Built from the id so that wire text and template text can be told apart: mail "t"
            // arrives as "title t" and must show "Welcome".
            m->set_title("title " + s.id);
            m->set_sender("sender " + s.id);
        }
        return body;
    }
    std::vector<std::string> Ids() {
        std::vector<std::string> out;
        for (const auto& m : *model->MailItemList()) out.push_back(m->MailID());
        return out;
    }
    int MailDot() { return RedPoint::RedPointManager::Instance().GetCount("HomeMain/Mail"); }
    // Answers with the detail of a single mail. Its title and sender differ from those of the
    // profile, which shows whether the detail has replaced them.
    void Detail(const std::string& id, bool read, bool got,
                std::vector<std::pair<int, int>> items = {}) {
        msg::CSRspBody body;
        auto* m = body.mutable_rspmaillist()->add_maillist();
        m->set_mailid(id);
        m->mutable_base()->set_sender("detail sender");
        m->mutable_base()->mutable_extinfo()->set_title("detail title");
        for (auto [item, num] : items) {
            auto* a = m->mutable_base()->mutable_extinfo()->add_attachment();
            a->set_itemid(item);
            a->set_itemnum(num);
        }
        m->mutable_status()->set_isread(read);
        m->mutable_status()->set_isget(got);
        Dispatch(msg::RSP_MAIL_LIST, body);
    }
    // Opening takes two steps, the request and the server's answer, and this does both. The index
    // refers to the list as sorted now. The answer says unread and not received and carries no
    // items, so a test that needs other flags must send a further answer.
    void OpenMail(int index) {
        model->MailRead(index);
        Detail((*model->MailItemList())[index]->MailID(), false, false);
    }

    Config::MailTemplateManager templates;
    std::shared_ptr<MailModel> model;
};

TEST_F(Mail, MailReadySendsOneProfileRequest) {
    Dispatch(msg::RSP_MAIL_READY);
    EXPECT_EQ(Sent(msg::REQ_MAIL_PROFILE, 1).size(), 1u);
    EXPECT_EQ(SentCount(msg::REQ_MAIL_PROFILE), 1u);
}

TEST_F(Mail, AProfileGivesTemplateTextsOrderAndTheMailRedPoint) {
    // The newest mail comes first, and "a" and "b", both sent at 100, are ordered by id although
    // "b" arrives first.
    Dispatch(msg::RSP_MAIL_PROFILE,
             Profile({{"b", 100}, {"t", 50, false, 12}, {"a", 100}, {"c", 300}, {"x", 200}}));
    EXPECT_TRUE(model->IsMailReady());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"c", "x", "a", "b", "t"}));
    const MailItem& t = *(*model->MailItemList())[4];
    EXPECT_EQ(t.Sender(), "GM");
    EXPECT_EQ(t.Title(), "Welcome");
    EXPECT_EQ(t.Content(), "Gifts inside");
    ASSERT_EQ(t.MailAwardList()->Count(), 2);  // slots 1 and 3
    EXPECT_EQ((*t.MailAwardList())[0]->ItemId(), 1);
    EXPECT_EQ((*t.MailAwardList())[1]->ItemId(), 3);
    EXPECT_EQ((*t.MailAwardList())[1]->ItemNum(), 7);
    EXPECT_EQ(model->MailTotal(), 5);
    EXPECT_EQ(model->MailNotReadNum(), 5);
    EXPECT_EQ(MailDot(), 1);  // one point, not five
    // A detail answer for a template mail changes only its got flag.
    Detail("t", true, true, {{2, 9}});
    // The answer also said read and carried 9 of item 2; neither reaches the mail, whose texts and
    // awards come from its template.
    EXPECT_EQ(t.Title(), "Welcome");
    EXPECT_TRUE(t.IsGet());
    EXPECT_FALSE(t.IsRead());
    EXPECT_EQ(t.MailAwardList()->Count(), 2);

    // A new-mail push of a listed id replaces it; a new id is added and the list re-sorted.
    Dispatch(msg::RSP_MAIL_NEW_MAIL, Profile({{"a", 100, true}, {"n", 400}}));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"n", "c", "x", "a", "b", "t"}));
    EXPECT_EQ(model->MailTotal(), 6);
    // Still five: "a" comes back read, which takes one off, and the unread "n" adds one.
    EXPECT_EQ(model->MailNotReadNum(), 5);

    // An empty profile empties the box and clears the dot.
    Dispatch(msg::RSP_MAIL_PROFILE, Profile({}));
    EXPECT_EQ(model->MailTotal(), 0);
    EXPECT_FALSE(model->IsMailNew());
    EXPECT_EQ(MailDot(), 0);
}

TEST_F(Mail, OpeningSendsDetailThenReadAndTheAnswersOpenAndMarkIt) {
    Dispatch(msg::RSP_MAIL_PROFILE, Profile({{"a", 200, false, 0, true}, {"b", 100}}));
    model->MailRead(0);
    model->MailRead(2);  // beyond the list
    EXPECT_EQ(Sent(msg::REQ_MAIL_LIST, 1)[0].reqmailset().mailids(0), "a");
    EXPECT_EQ(Sent(msg::REQ_MAIL_READ, 1)[0].reqmailop().mailid(), "a");
    // The requests are compared by their position in the server's log, since the detail has to be
    // asked for before the mail is reported as read.
    const auto& requests = server.requests();
    int list = -1, read = -1;
    for (int i = 0; i < int(requests.size()); ++i) {
        if (requests[i].id() == msg::REQ_MAIL_LIST) list = i;
        if (requests[i].id() == msg::REQ_MAIL_READ) read = i;
    }
    EXPECT_LT(list, read);
    EXPECT_FALSE(model->IsOpenMailDetail());  // only the answer opens it

    Detail("a", false, false, {{1, 2}, {2, 4}});
    Detail("a", false, false, {{1, 9}});  // a second detail updates the count in place
    ASSERT_TRUE(model->CurrOpenMail());
    EXPECT_TRUE(model->IsOpenMailDetail());
    EXPECT_EQ(model->CurrOpenMail()->Title(), "detail title");
    ASSERT_EQ(model->CurrOpenMailAwardList()->Count(), 2);
    // The second detail names item 1 alone. Its count goes from 2 to 9, and item 2 stays in the
    // list, so details are merged by item and do not replace the list.
    EXPECT_EQ((*model->CurrOpenMailAwardList())[0]->ItemNum(), 9);
    // This answer carries no mail id, so the model has to apply it to the mail it asked about. The
    // dot stays afterwards because "b" is still unread.
    Dispatch(msg::RSP_MAIL_READ);
    EXPECT_TRUE(model->CurrOpenMail()->IsRead());
    EXPECT_EQ(MailDot(), 1);
    OpenMail(1);
    Dispatch(msg::RSP_MAIL_READ);
    EXPECT_EQ(model->MailNotReadNum(), 0);
    EXPECT_EQ(MailDot(), 0);
}

TEST_F(Mail, GettingClosesTheDetailAndTheAnswerShowsTheRewardAndHidesTheButton) {
    Dispatch(msg::RSP_MAIL_PROFILE,
             Profile({{"a", 200, false, 0, true}, {"b", 100, false, 0, true}}));
    MailView view;
    view.Initialize();
    EXPECT_TRUE(model->IsShowMail());
    OpenMail(0);
    // The pointer is kept because the claim closes the detail, and the button's state is checked
    // on this same mail after the answer.
    const MailItemPtr mail = model->CurrOpenMail();
    EXPECT_TRUE(mail->IsShowGetBtn());
    view.OnBtnGetAward_Clicked({});
    EXPECT_FALSE(model->IsOpenMailDetail());
    EXPECT_EQ(Sent(msg::REQ_MAIL_RECEIVE, 1)[0].reqmailop().mailid(), "a");
    msg::CSRspBody got;
    auto* item = got.mutable_rspmailreceive()->mutable_items()->add_items();
    item->set_id(2);
    item->set_count(1);
    // The answer lists the items but names no mail; the model itself must know which one was
    // claimed.
    Dispatch(msg::RSP_MAIL_RECEIVE, got);
    ASSERT_EQ(rewardDialog.opened.size(), 1u);
    EXPECT_FALSE(mail->IsShowGetBtn());
    // Once received, the get button sends nothing and still closes the detail.
    OpenMail(0);
    // OpenMail has just answered "not received", so this second detail sets the received state
    // that the next click depends on.
    Detail("a", true, true);
    view.OnBtnGetAward_Clicked({});
    EXPECT_FALSE(model->IsOpenMailDetail());
    EXPECT_EQ(SentCount(msg::REQ_MAIL_RECEIVE), 1u);

    // Receive-all marks the named mails read and received.
    view.OnBtnGetAllAward_Clicked({});
    EXPECT_EQ(Sent(msg::REQ_MAIL_RECEIVE_ALL, 1).size(), 1u);
    msg::CSRspBody all;
    // Only "b" is named and no items are listed, yet the reward dialog is expected to open a
    // second time.
    all.mutable_rspmailreceive()->add_mailids("b");
    Dispatch(msg::RSP_MAIL_RECEIVE_ALL, all);
    const MailItem& b = *(*model->MailItemList())[1];
    EXPECT_TRUE(b.IsRead());
    EXPECT_TRUE(b.IsGet());
    EXPECT_EQ(rewardDialog.opened.size(), 2u);
}

TEST_F(Mail, DeletingRemovesTheRememberedMailAndServerDeletionsRemoveTheirIds) {
    Dispatch(msg::RSP_MAIL_PROFILE, Profile({{"a", 400}, {"b", 300}, {"c", 200}, {"d", 100}}));
    MailView view;
    view.Initialize();
    OpenMail(1);
    // The click closes the detail at once, while the mail stays listed until the server answers.
    view.OnBtnDelCurrMail_Clicked({});
    EXPECT_FALSE(model->IsOpenMailDetail());
    EXPECT_EQ(Sent(msg::REQ_MAIL_DELETE, 1)[0].reqmailop().mailid(), "b");
    OpenMail(0);  // another mail opened before the answer
    // The answer has no id. It must remove "b", remembered from the request, and not "a", which is
    // open by now; the remembered mail is then cleared.
    Dispatch(msg::RSP_MAIL_DELETE);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_FALSE(model->NeedDelMail());

    msg::CSRspBody all;
    all.mutable_rspmaildeleteall()->add_mailids("c");
    // An id that is not in the box is skipped without disturbing the rest.
    all.mutable_rspmaildeleteall()->add_mailids("zz");
    Dispatch(msg::RSP_MAIL_DELETE_ALL, all);
    msg::CSRspBody pushed;
    pushed.mutable_rspsyncdelmail()->add_mailids("a");
    Dispatch(msg::RSP_MAIL_DEL_MAIL, pushed);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"d"}));
    EXPECT_EQ(model->MailTotal(), 1);
    // The open mail deleted: its detail closes with it.
    OpenMail(0);
    // Called on the model directly, without the view's click handler.
    model->MailDelCurr();
    Dispatch(msg::RSP_MAIL_DELETE);
    EXPECT_EQ(model->MailTotal(), 0);
    EXPECT_FALSE(model->IsOpenMailDetail());
    EXPECT_FALSE(model->CurrOpenMail());
    // The box is empty by now, and the request still goes out.
    view.OnBtnDelAll_Clicked({});
    EXPECT_EQ(Sent(msg::REQ_MAIL_DELETE_ALL, 1).size(), 1u);
}

TEST_F(Mail, NoticesInTheirWindowAreListedLargerSortFirstAndAReSentIdReplacesIt) {
    // Read once, so that the notice windows below are all relative to the same moment.
    const int64_t now = UtilitySet::TimeUtility::GetNowTimeStamp();
    struct N {
        const char* id;
        int64_t start, end;
        int sort;
    };
    msg::CSRspBody body;
    // A start or end of 0 leaves that side of the window open, as "mid" shows with both. "future"
    // and "ended" have the largest sort value, 9, so they would head the list if the window were
    // not checked. The rest follow by sort: 5, 3, 1.
    for (const N& n :
         {N{"future", now + 3600, 0, 9}, N{"ended", now - 7200, now - 3600, 9},
          N{"open", now - 60, 0, 1}, N{"high", now - 60, now + 3600, 5}, N{"mid", 0, 0, 3}}) {
        auto* notice = body.mutable_noticeinfo()->add_update();
        notice->set_id(n.id);
        notice->set_title(std::string("title ") + n.id);
        notice->set_starttime(n.start);
        notice->set_endtime(n.end);
        notice->set_sort(n.sort);
    }
    Dispatch(msg::RSP_NOTICE_INFO, body);
    // Reads the model's list anew on each call, so it serves both before and after the second
    // answer.
    const auto ids = [&] {
        std::vector<std::string> out;
        for (const auto& n : *model->NoticeItemList()) out.push_back(n->ID());
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<std::string>{"high", "mid", "open"}));
    EXPECT_EQ(model->NoticeTotal(), 3);

    msg::CSRspBody again;
    auto* notice = again.mutable_noticeinfo()->add_update();
    notice->set_id("open");
    notice->set_title("changed");
    // No times are set, so both are 0 and the notice stays in its window. Its sort rises from 1 to
    // 7 and moves it ahead of "high" with 5.
    notice->set_sort(7);
    again.mutable_noticeinfo()->add_remove("mid");
    // Removing an unknown id has no effect: three notices less "mid" leave two.
    again.mutable_noticeinfo()->add_remove("none");
    Dispatch(msg::RSP_NOTICE_INFO, again);
    EXPECT_EQ(ids(), (std::vector<std::string>{"open", "high"}));
    EXPECT_EQ(model->NoticeTotal(), 2);
    model->ShowNoticeDetail(0);
    EXPECT_EQ(model->CurrNotice()->Title(), "changed");
    // Index 5 is beyond the two notices, so the one shown before stays current.
    model->ShowNoticeDetail(5);
    EXPECT_EQ(model->CurrNotice()->Title(), "changed");
    model->NoticeDetailClose();
    EXPECT_FALSE(model->CurrNotice());
}

}  // namespace
}  // namespace Lobby
