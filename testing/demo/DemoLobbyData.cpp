#include "testing/demo/DemoLobbyData.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Testing::Demo {

namespace {

using Replies = std::vector<ServerReply>;

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

using ItemCounts = std::vector<std::pair<int, int>>;

void AddItems(google::protobuf::RepeatedPtrField<msg::Item>& out, const ItemCounts& items) {
    for (auto [id, count] : items) {
        msg::Item* item = out.Add();
        item->set_id(id);
        item->set_count(count);
    }
}

// The sample mails: table mails 1 and 2 carry attachments, the third is a plain notice. The
// attachments are a vector the mail owns (an initializer_list member would point at an array
// gone once the table is built).
struct SampleMail {
    const char* id;
    int table;
    const char* sender;
    const char* title;
    const char* content;
    ItemCounts attachments;
};
const std::vector<SampleMail>& Mails() {
    static const std::vector<SampleMail> mails = {
        {"demo-mail-1",
         1,
         "王座使者",
         "新赛季补给",
         "欢迎回到王座！附件是本赛季的补给。",
         // Those of mail template 1, which the client shows in the detail.
         {{9901, 200}, {30101, 3}, {9902, 1000}}},
        {"demo-mail-2", 2, "运营团队", "维护补偿", "感谢耐心等待，附件为维护补偿。", {{9901, 100}}},
        {"demo-mail-3", 0, "运营团队", "公告：周末活动", "本周末对战获胜可得双倍金币。", {}},
    };
    return mails;
}

// What the player did with the sample mails in this server's run: read, claimed.
struct MailMarks {
    std::mutex mutex;
    std::set<std::string> read, claimed;
    bool Read(const std::string& id) {
        std::lock_guard lock(mutex);
        return read.count(id) > 0;
    }
    bool Claimed(const std::string& id) {
        std::lock_guard lock(mutex);
        return claimed.count(id) > 0;
    }
};
using MailMarksPtr = std::shared_ptr<MailMarks>;

const SampleMail* FindMail(const std::string& id) {
    for (const SampleMail& m : Mails())
        if (id == m.id) return &m;
    return nullptr;
}

msg::CSRspBody MailProfileBody(MailMarks& marks) {
    msg::CSRspBody body;
    const int64_t now = NowSeconds();
    int64_t age = 3600;
    for (const SampleMail& m : Mails()) {
        msg::MailProfItem* p = body.mutable_rspmailprofile()->add_mailids();
        p->set_mailid(m.id);
        p->set_sendsec(now - age);
        p->set_tableid(m.table);
        p->set_attach(m.attachments.size() > 0);
        p->set_isread(marks.Read(m.id));
        p->set_isget(marks.Claimed(m.id));
        p->set_title(m.title);
        p->set_sender(m.sender);
        age += 86400;
    }
    return body;
}

msg::CSRspBody MailDetailBody(const msg::CSReqBody& req, MailMarks& marks) {
    msg::CSRspBody body;
    const int64_t now = NowSeconds();
    for (const std::string& id : req.reqmailset().mailids()) {
        const SampleMail* m = FindMail(id);
        if (!m) continue;
        msg::MailItem* item = body.mutable_rspmaillist()->add_maillist();
        item->set_mailid(m->id);
        item->mutable_status()->set_isread(marks.Read(m->id));
        item->mutable_status()->set_isget(marks.Claimed(m->id));
        msg::MailBase& base = *item->mutable_base();
        base.set_sender(m->sender);
        base.set_sendsec(now - 3600);
        base.set_endsec(now + 7 * 86400);
        base.mutable_extinfo()->set_title(m->title);
        base.mutable_extinfo()->set_content(m->content);
        for (auto [id2, num] : m->attachments) {
            msg::MailAttach* a = base.mutable_extinfo()->add_attachment();
            a->set_itemid(id2);
            a->set_itemnum(num);
        }
    }
    return body;
}

// The attachments of `ids` (every mail when empty) not claimed before, and the ids answered;
// those mails are claimed (and read) from now on.
msg::CSRspBody MailReceiveBody(const std::vector<std::string>& ids, MailMarks& marks) {
    msg::CSRspBody body;
    msg::MailReceive& r = *body.mutable_rspmailreceive();
    std::lock_guard lock(marks.mutex);
    for (const SampleMail& m : Mails()) {
        const bool asked = ids.empty() || std::find(ids.begin(), ids.end(), m.id) != ids.end();
        if (!asked || m.attachments.size() == 0 || !marks.claimed.insert(m.id).second) continue;
        marks.read.insert(m.id);
        r.add_mailids(m.id);
        AddItems(*r.mutable_items()->mutable_items(), m.attachments);
    }
    return body;
}

}  // namespace

DemoPlayer LobbyPlayer(bool newPlayer) {
    DemoPlayer player;
    player.level = newPlayer ? 1 : 10;
    player.rankScore = kSampleRankScore;  // the lobby reports it to every player
    player.edits = std::make_shared<DemoPlayerEdits>();
    return player;
}

void AnswerLogged(ScriptedGameServer& server, const SessionLog& log, msg::CSMsgID id,
                  const char* what, LobbyAnswer answer) {
    server.OnRequest(id, [log, id, what, answer = std::move(answer)](const ReceivedRequest& req) {
        Replies replies = answer(req);
        if (log) log("demo server: " + msg::CSMsgID_Name(id) + " -> " + what);
        return replies;
    });
}

void InstallDemoLobby(ScriptedGameServer& server, SessionLog log,
                      std::shared_ptr<DemoPlayerEdits> edits, LobbyEntryPushes atLobbyEntry) {
    const auto on = [&server, log](msg::CSMsgID id, const char* what, LobbyAnswer answer) {
        AnswerLogged(server, log, id, what, std::move(answer));
    };

    on(msg::REQ_EXTRA_DATAS,
       "RSP_SYNC_ITEMS (rename item, heads, frames), RSP_SYNC_MMR 650, RSP_MAIL_READY",
       [atLobbyEntry](const ReceivedRequest&) {
           msg::CSRspBody items;
           AddItems(*items.mutable_rspitems()->mutable_items(),
                    {{20110, 1}, {60102, 1}, {60202, 1}});
           msg::CSRspBody mmr;
           mmr.mutable_rspmmr()->set_mmr(kSampleRankScore);
           Replies replies{ServerReply::Of(msg::RSP_SYNC_ITEMS, items),
                           ServerReply::Of(msg::RSP_SYNC_MMR, mmr),
                           ServerReply::Of(msg::RSP_MAIL_READY)};
           if (atLobbyEntry)
               for (ServerReply& push : atLobbyEntry()) replies.push_back(std::move(push));
           return replies;
       });
    // A claimed mail stays claimed: its detail and the next profile say so.
    const MailMarksPtr marks = std::make_shared<MailMarks>();
    on(msg::REQ_MAIL_PROFILE, "RSP_MAIL_PROFILE with 3 mails", [marks](const ReceivedRequest&) {
        return Replies{ServerReply::Of(msg::RSP_MAIL_PROFILE, MailProfileBody(*marks))};
    });
    on(msg::REQ_MAIL_LIST, "RSP_MAIL_LIST with the asked mails",
       [marks](const ReceivedRequest& req) {
           return Replies{ServerReply::Of(msg::RSP_MAIL_LIST, MailDetailBody(req.body, *marks))};
       });
    on(msg::REQ_MAIL_READ, "RSP_MAIL_READ", [marks](const ReceivedRequest& req) {
        std::lock_guard lock(marks->mutex);
        marks->read.insert(req.body.reqmailop().mailid());
        return Replies{ServerReply::Of(msg::RSP_MAIL_READ)};
    });
    on(msg::REQ_MAIL_RECEIVE, "RSP_MAIL_RECEIVE with the mail's attachments",
       [marks](const ReceivedRequest& req) {
           return Replies{ServerReply::Of(
               msg::RSP_MAIL_RECEIVE, MailReceiveBody({req.body.reqmailop().mailid()}, *marks))};
       });
    on(msg::REQ_MAIL_RECEIVE_ALL, "RSP_MAIL_RECEIVE_ALL with every attachment not yet claimed",
       [marks](const ReceivedRequest&) {
           return Replies{ServerReply::Of(msg::RSP_MAIL_RECEIVE_ALL, MailReceiveBody({}, *marks))};
       });
    on(msg::REQ_MAIL_DELETE, "RSP_MAIL_DELETE",
       [](const ReceivedRequest&) { return Replies{ServerReply::Of(msg::RSP_MAIL_DELETE)}; });
    on(msg::REQ_MAIL_DELETE_ALL, "RSP_MAIL_DELETE_ALL with every mail id",
       [](const ReceivedRequest&) {
           msg::CSRspBody body;
           for (const SampleMail& m : Mails()) body.mutable_rspmaildeleteall()->add_mailids(m.id);
           return Replies{ServerReply::Of(msg::RSP_MAIL_DELETE_ALL, body)};
       });

    on(msg::REQ_CHECK_IN_DATA, "RSP_CHECK_IN_DATA plan 201, 2 days signed, today open",
       [](const ReceivedRequest&) {
           msg::CSRspBody body;
           body.mutable_checkindata()->set_planid(201);
           body.mutable_checkindata()->set_curcount(2);
           body.mutable_checkindata()->set_complete(false);
           return Replies{ServerReply::Of(msg::RSP_CHECK_IN_DATA, body)};
       });
    on(msg::REQ_DO_CHECK_IN, "RSP_DO_CHECK_IN with the day's award",
       [](const ReceivedRequest& req) {
           msg::CSRspBody body;
           body.mutable_docheckin()->set_targetcount(req.body.docheckin().targetcount());
           AddItems(*body.mutable_docheckin()->mutable_items(), {{9901, 50}});
           return Replies{ServerReply::Of(msg::RSP_DO_CHECK_IN, body)};
       });

    // The home screen's daily box: none claimed today, 12 of the first box's 20 activity points.
    on(msg::REQ_ACT_BOX_INFO, "RSP_ACT_BOX_INFO with 12 activity points, no box claimed",
       [](const ReceivedRequest&) {
           msg::CSRspBody body;
           (*body.mutable_rspactboxinfo()->mutable_items())[9905] = 12;
           return Replies{ServerReply::Of(msg::RSP_ACT_BOX_INFO, body)};
       });

    on(msg::REQ_CHANGE_NAME, "RSP_CHANGE_NAME with the asked name",
       [edits](const ReceivedRequest& req) {
           msg::CSRspBody body;
           body.mutable_rspchangename()->set_name(req.body.reqchangename().name());
           if (edits) {
               std::lock_guard lock(edits->mutex);
               edits->nickName = req.body.reqchangename().name();
           }
           body.mutable_rspchangename()->set_changetime(NowSeconds());
           return Replies{ServerReply::Of(msg::RSP_CHANGE_NAME, body)};
       });
    on(msg::REQ_CHANGE_ORNAMENT, "RSP_CHANGE_ORNAMENT with the asked ornaments",
       [edits](const ReceivedRequest& req) {
           msg::CSRspBody body;
           const auto& info = req.body.changeornament().info();
           *body.mutable_changeornament()->mutable_info() = info;
           if (edits) {
               std::lock_guard lock(edits->mutex);
               if (info.head()) edits->head = info.head();
               if (info.headframe()) edits->headFrame = info.headframe();
               if (info.kanban()) edits->signBoard = info.kanban();
           }
           return Replies{ServerReply::Of(msg::RSP_CHANGE_ORNAMENT, body)};
       });

    on(msg::REQ_SEASON_AWARD_INFO, "RSP_SEASON_AWARD_INFO steps 1-4, none taken",
       [](const ReceivedRequest&) {
           msg::CSRspBody body;
           auto& status = *body.mutable_seasonawardinfo()->mutable_status();
           for (int rank = 1; rank <= 4; ++rank) status[rank] = false;
           return Replies{ServerReply::Of(msg::RSP_SEASON_AWARD_INFO, body)};
       });
    on(msg::REQ_TAKE_SEASON_AWARD, "RSP_TAKE_SEASON_AWARD with the step's award",
       [](const ReceivedRequest&) {
           msg::CSRspBody body;
           AddItems(*body.mutable_takeseasonaward()->mutable_awards(), {{9902, 500}});
           return Replies{ServerReply::Of(msg::RSP_TAKE_SEASON_AWARD, body)};
       });

    on(msg::REQ_GET_DECKS, "RSP_DECKS with one deck", [](const ReceivedRequest&) {
        msg::CSRspBody body;
        msg::Deck* deck = body.mutable_rspdecks()->add_decks();
        deck->set_deckid(1);
        deck->set_name("新手卡组");
        deck->set_king(1201);
        // A deck lists card series (the bag shows each at its owned level).
        for (int series : {101, 102, 103, 104, 105, 107, 108, 110, 111, 113})
            deck->add_cardtypes(series);
        return Replies{ServerReply::Of(msg::RSP_DECKS, body)};
    });
    on(msg::REQ_BATTLE_PASS_INFO, "RSP_SYNC_BLT_PASS_INFO pass 1 at level 3",
       [](const ReceivedRequest&) {
           msg::CSRspBody body;
           msg::BltPassInfo& pass = *body.mutable_rspbltpassinfo();
           pass.set_season(1);
           pass.set_lv(3);
           pass.set_exp(40);
           pass.add_receive(1);
           return Replies{ServerReply::Of(msg::RSP_SYNC_BLT_PASS_INFO, body)};
       });
}

}  // namespace Testing::Demo
