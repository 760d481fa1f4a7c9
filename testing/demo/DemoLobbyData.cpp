/*
 * Answers the lobby's requests from fixed sample data plus a little state that lives as long as
 * the installed handlers. InstallDemoLobby registers a handler per request id through
 * AnswerLogged; a handler builds a reply body, and one that grants or spends items also hands the
 * changes to WithCounts together with its reply. Mail marks, the check-in and the taken season
 * awards start fresh at each install and are held by shared_ptr, so they outlive the install call.
 * The inventory and the edits can be shared with the caller, which is how a claimed award or a new
 * name reaches code outside these handlers.
 */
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

#include "testing/demo/DemoInventory.h"
#include "testing/demo/DemoTables.h"

namespace Testing::Demo {

namespace {

using Replies = std::vector<ServerReply>;

// Uses the system clock, not a steady one, because the values leave the process as dates in mails
// and rename answers.
int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The same id stands as a literal in the first row of kLobbyItems, which is where the player gets
// the card; change both together, or a rename finds no card to spend.
constexpr int32_t kRenameCard = 20110;
// The season the sample player plays and the steps its score (650) has reached.
constexpr int32_t kSeason = 1, kReachedSteps = 4;

// The sample mails: table mails 1 and 2 carry attachments, the third is a plain notice. The
// attachments are a vector the mail owns (an initializer_list member would point at an array
// gone once the table is built).
struct SampleMail {
    // The text pointers refer to string literals, so copying a SampleMail is cheap and they stay
    // valid for the whole run.
    const char* id;
    int table;
    const char* sender;
    const char* title;
    const char* content;
    // Pairs of item id and count; an empty list makes the mail a plain notice, which can be read
    // and deleted but not claimed.
    ItemCounts attachments;
};
// Built once on the first call and constant afterwards, so pointers and references to its elements
// stay valid. The order matters: lists are sent in it and MailAge derives the sending time from
// the position.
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

// What the player did with the sample mails in this server's run: read, claimed, deleted.
struct MailMarks {
    // Guards the three sets. It is not recursive: the helpers below lock it themselves, so code
    // that already holds it must look into the sets directly, as MailReceiveBody and
    // MailDeleteAllBody do.
    std::mutex mutex;
    std::set<std::string> read, claimed, deleted;
    bool Deleted(const std::string& id) {
        std::lock_guard lock(mutex);
        return deleted.count(id) > 0;
    }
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

// Returns a pointer into Mails(), or null for an id that is not a sample mail; deleted mails are
// still found, so the caller checks for those.
const SampleMail* FindMail(const std::string& id) {
    for (const SampleMail& m : Mails())
        if (id == m.id) return &m;
    return nullptr;
}

// How long ago a sample mail was sent: the first an hour ago, each next one a day earlier (the
// list and the detail show the same time).
int64_t MailAge(const SampleMail& m) {
    // The address difference is the mail's index, so `m` must be the element inside Mails() and
    // not a copy. Index 0 gives 3600 seconds, index 1 gives 90000 and index 2 gives 176400.
    return 3600 + 86400 * static_cast<int64_t>(&m - Mails().data());
}

// Must be called without holding marks.mutex, since each lookup of a mark locks it. Once all the
// mails are deleted, the profile part of the body is never created.
msg::CSRspBody MailProfileBody(MailMarks& marks) {
    msg::CSRspBody body;
    const int64_t now = NowSeconds();
    for (const SampleMail& m : Mails()) {
        if (marks.Deleted(m.id)) continue;
        msg::MailProfItem* p = body.mutable_rspmailprofile()->add_mailids();
        p->set_mailid(m.id);
        p->set_sendsec(now - MailAge(m));
        p->set_tableid(m.table);
        // Stays true after the attachments are claimed; the isget flag below is what tells the two
        // states apart.
        p->set_attach(m.attachments.size() > 0);
        p->set_isread(marks.Read(m.id));
        p->set_isget(marks.Claimed(m.id));
        p->set_title(m.title);
        p->set_sender(m.sender);
    }
    return body;
}

msg::CSRspBody MailDetailBody(const msg::CSReqBody& req, MailMarks& marks) {
    msg::CSRspBody body;
    const int64_t now = NowSeconds();
    // Answers in the order asked, so an id asked twice is answered twice.
    for (const std::string& id : req.reqmailset().mailids()) {
        const SampleMail* m = FindMail(id);
        // Unknown and deleted ids are left out without an error, so the answer can hold fewer
        // mails than were asked. The null test comes first because the lines below dereference
        // `m`.
        if (!m || marks.Deleted(id)) continue;
        msg::MailItem* item = body.mutable_rspmaillist()->add_maillist();
        item->set_mailid(m->id);
        item->mutable_status()->set_isread(marks.Read(m->id));
        item->mutable_status()->set_isget(marks.Claimed(m->id));
        msg::MailBase& base = *item->mutable_base();
        base.set_sender(m->sender);
        base.set_sendsec(now - MailAge(*m));
        // Counted from the request and not from the sending time, so a sample mail always has
        // seven days left, however long the server runs.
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
    // Held over the whole loop, so testing and marking a claim are one step and two requests
    // cannot both receive the same attachments.
    std::lock_guard lock(marks.mutex);
    for (const SampleMail& m : Mails()) {
        const bool asked = ids.empty() || std::find(ids.begin(), ids.end(), m.id) != ids.end();
        // The insert stands last because it changes the set: a mail that was not asked for, has no
        // attachments or is deleted must not be marked as claimed. Its `second` is false when the
        // id was already there, so a repeated claim adds nothing.
        if (!asked || m.attachments.size() == 0 || marks.deleted.count(m.id) ||
            !marks.claimed.insert(m.id).second)
            continue;
        // Claiming counts as reading; otherwise a mail claimed without being opened would never
        // qualify for "delete all".
        marks.read.insert(m.id);
        r.add_mailids(m.id);
        AddItems(*r.mutable_items()->mutable_items(), m.attachments);
    }
    return body;
}

// The mails "delete all" takes: read ones with nothing left to claim. Unread mails and unclaimed
// attachments stay; the taken ones are gone from the next lists.
msg::CSRspBody MailDeleteAllBody(MailMarks& marks) {
    msg::CSRspBody body;
    std::lock_guard lock(marks.mutex);
    for (const SampleMail& m : Mails()) {
        // The notice needs only to be read, while mails 1 and 2 must be claimed as well. Mail 1
        // opened but not claimed therefore stays in the list.
        const bool done =
            marks.read.count(m.id) && (m.attachments.empty() || marks.claimed.count(m.id));
        // The insert fails for a mail deleted earlier, so each id is reported by one "delete all"
        // at most.
        if (!done || !marks.deleted.insert(m.id).second) continue;
        body.mutable_rspmaildeleteall()->add_mailids(m.id);
    }
    return body;
}

// The items the lobby's own sync adds to a new account's: the rename card, a second head and
// frame, and today's activity points towards the daily box.
constexpr std::pair<int32_t, int32_t> kLobbyItems[] = {
    {20110, 1}, {60102, 1}, {60202, 1}, {9905, 12}};

// The check-in plan running, today's day number in it and whether today is signed.
struct CheckIn {
    // Both what the check-in data reports and the only plan a signing is accepted for.
    static constexpr int32_t kPlan = 201;
    std::mutex mutex;
    // Compared with the request's target count; nothing here advances it, so the day stays 2 for
    // the whole run.
    int32_t today = 2;
    bool done = false;
};

}  // namespace

DemoPlayer LobbyPlayer(bool newPlayer) {
    DemoPlayer player;
    player.level = newPlayer ? 1 : 10;
    player.rankScore = kSampleRankScore;  // the lobby reports it to every player
    // Pass this same object to InstallDemoLobby as `edits`; a rename is written there, and a
    // different object would leave this player unchanged.
    player.edits = std::make_shared<DemoPlayerEdits>();
    player.inventory = DemoInventory::NewAccount();
    for (auto [id, count] : kLobbyItems) player.inventory->AddItem(id, count);
    return player;
}

void AnswerLogged(ScriptedGameServer& server, const SessionLog& log, msg::CSMsgID id,
                  const char* what, LobbyAnswer answer) {
    // The handler outlives this call, so `log` is copied and `answer` moved into it. `what` is
    // kept as a bare pointer and must therefore be a string literal or live as long as the
    // handler. The answer runs before the log line is written.
    server.OnRequest(id, [log, id, what, answer = std::move(answer)](const ReceivedRequest& req) {
        Replies replies = answer(req);
        if (log) log("demo server: " + msg::CSMsgID_Name(id) + " -> " + what);
        return replies;
    });
}

void InstallDemoLobby(ScriptedGameServer& server, SessionLog log,
                      std::shared_ptr<DemoPlayerEdits> edits, LobbyEntryPushes atLobbyEntry,
                      std::shared_ptr<DemoInventory> inventory) {
    // Holds `server` by reference, which is fine because `on` is used only during this install;
    // the handlers it registers get their own copy of the log.
    const auto on = [&server, log](msg::CSMsgID id, const char* what, LobbyAnswer answer) {
        AnswerLogged(server, log, id, what, std::move(answer));
    };
    // Has to come before the handlers below, since they copy the pointer when they are registered.
    // Only the inventory of the temporary player is kept, so its edits are not used.
    if (!inventory) inventory = LobbyPlayer(false).inventory;

    // The counts are read at each request, not at install, so entering the lobby again after a
    // rename reports the rename card as spent. Entry pushes are asked for each time too and follow
    // the three fixed replies.
    on(msg::REQ_EXTRA_DATAS,
       "RSP_SYNC_ITEMS (rename item, heads, frames, activity points), RSP_SYNC_MMR 650, "
       "RSP_MAIL_READY",
       [inventory, atLobbyEntry](const ReceivedRequest&) {
           msg::CSRspBody items;
           ItemCounts held;
           for (auto [id, count] : kLobbyItems) held.emplace_back(id, inventory->Item(id));
           AddItems(*items.mutable_rspitems()->mutable_items(), held);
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
        // The id is not looked up first; one that matches no sample mail has no effect on later
        // answers.
        marks->read.insert(req.body.reqmailop().mailid());
        return Replies{ServerReply::Of(msg::RSP_MAIL_READ)};
    });
    on(msg::REQ_MAIL_RECEIVE, "RSP_UPDATE_ITEMS, RSP_MAIL_RECEIVE with the mail's attachments",
       [marks, inventory](const ReceivedRequest& req) {
           // The braces make a list of exactly one id, so a single receive never takes the branch
           // where an empty list means every mail.
           msg::CSRspBody body = MailReceiveBody({req.body.reqmailop().mailid()}, *marks);
           // The items credited are read back from the answer itself, so the inventory gains just
           // what the client is told. A second claim of the same mail yields an empty list here.
           return WithCounts(*inventory, ItemsOf(body.rspmailreceive().items().items()),
                             ServerReply::Of(msg::RSP_MAIL_RECEIVE, body));
       });
    on(msg::REQ_MAIL_RECEIVE_ALL,
       "RSP_UPDATE_ITEMS, RSP_MAIL_RECEIVE_ALL with every attachment not yet claimed",
       [marks, inventory](const ReceivedRequest&) {
           msg::CSRspBody body = MailReceiveBody({}, *marks);
           return WithCounts(*inventory, ItemsOf(body.rspmailreceive().items().items()),
                             ServerReply::Of(msg::RSP_MAIL_RECEIVE_ALL, body));
       });
    on(msg::REQ_MAIL_DELETE, "RSP_MAIL_DELETE", [marks](const ReceivedRequest& req) {
        std::lock_guard lock(marks->mutex);
        // Unlike "delete all", this takes a mail in any state; attachments not yet claimed go with
        // it, because MailReceiveBody skips deleted mails.
        marks->deleted.insert(req.body.reqmailop().mailid());
        return Replies{ServerReply::Of(msg::RSP_MAIL_DELETE)};
    });
    on(msg::REQ_MAIL_DELETE_ALL, "RSP_MAIL_DELETE_ALL with the read mails that hold nothing more",
       [marks](const ReceivedRequest&) {
           return Replies{ServerReply::Of(msg::RSP_MAIL_DELETE_ALL, MailDeleteAllBody(*marks))};
       });

    // Today is the plan's second day; once signed, the day stays signed for this run.
    const auto checkIn = std::make_shared<CheckIn>();
    on(msg::REQ_CHECK_IN_DATA, "RSP_CHECK_IN_DATA plan 201, today day 2",
       [checkIn](const ReceivedRequest&) {
           msg::CSRspBody body;
           std::lock_guard lock(checkIn->mutex);
           body.mutable_checkindata()->set_planid(CheckIn::kPlan);
           body.mutable_checkindata()->set_curcount(checkIn->today);
           body.mutable_checkindata()->set_complete(checkIn->done);
           return Replies{ServerReply::Of(msg::RSP_CHECK_IN_DATA, body)};
       });
    on(msg::REQ_DO_CHECK_IN, "RSP_UPDATE_ITEMS, RSP_DO_CHECK_IN with the day's award",
       [checkIn, inventory](const ReceivedRequest& req) {
           msg::CSRspBody body;
           const msg::ReqDoCheckIn& ask = req.body.docheckin();
           // Covers the test of `done` and its setting, so two signings at once cannot both earn
           // the award.
           std::lock_guard lock(checkIn->mutex);
           // Looked up with the asked values before they are checked, so it may be empty; the
           // condition below tests that before `award` is used.
           const auto award = Tables::CheckInDay(ask.planid(), ask.targetcount());
           // Only today's day of the running plan, once.
           if (checkIn->done || ask.planid() != CheckIn::kPlan ||
               ask.targetcount() != checkIn->today || !award) {
               body.set_errcode(msg::FAIL);
               return Replies{ServerReply::Of(msg::RSP_DO_CHECK_IN, body)};
           }
           // Set only after every check has passed, so a refused request, such as day 3 while
           // today is 2, leaves the day open.
           checkIn->done = true;
           body.mutable_docheckin()->set_targetcount(ask.targetcount());
           AddItems(*body.mutable_docheckin()->mutable_items(), {{award->itemId, award->count}});
           return WithCounts(*inventory, {{award->itemId, award->count}},
                             ServerReply::Of(msg::RSP_DO_CHECK_IN, body));
       });

    // The home screen's daily box: none claimed today, the activity points held towards them.
    on(msg::REQ_ACT_BOX_INFO, "RSP_ACT_BOX_INFO with the activity points held, no box claimed",
       [inventory](const ReceivedRequest&) {
           msg::CSRspBody body;
           (*body.mutable_rspactboxinfo()->mutable_items())[9905] = inventory->Item(9905);
           return Replies{ServerReply::Of(msg::RSP_ACT_BOX_INFO, body)};
       });

    // A rename spends the rename card; without one it is refused.
    on(msg::REQ_CHANGE_NAME, "RSP_UPDATE_ITEMS, RSP_CHANGE_NAME with the asked name",
       [edits, inventory](const ReceivedRequest& req) {
           msg::CSRspBody body;
           // Checked before anything is changed, so a refused rename touches neither the edits nor
           // the inventory. The lobby items include one card, so a second rename is refused unless
           // another card was added.
           if (!inventory->Holds({{kRenameCard, 1}})) {
               body.set_errcode(msg::CHANGE_NAME_ITEM_LIMIT);
               return Replies{ServerReply::Of(msg::RSP_CHANGE_NAME, body)};
           }
           body.mutable_rspchangename()->set_name(req.body.reqchangename().name());
           // Without edits the rename is still answered and paid for, but the name is not kept for
           // a later login.
           if (edits) {
               std::lock_guard lock(edits->mutex);
               edits->nickName = req.body.reqchangename().name();
           }
           body.mutable_rspchangename()->set_changetime(NowSeconds());
           return WithCounts(*inventory, {{kRenameCard, -1}},
                             ServerReply::Of(msg::RSP_CHANGE_NAME, body));
       });
    on(msg::REQ_CHANGE_ORNAMENT, "RSP_CHANGE_ORNAMENT with the asked ornaments",
       [edits](const ReceivedRequest& req) {
           msg::CSRspBody body;
           const auto& info = req.body.changeornament().info();
           *body.mutable_changeornament()->mutable_info() = info;
           if (edits) {
               std::lock_guard lock(edits->mutex);
               // Zero means the ornament was not part of the request, so a change of head alone
               // keeps the frame and sign board. The answer still echoes the request as it came,
               // zeros included.
               if (info.head()) edits->head = info.head();
               if (info.headframe()) edits->headFrame = info.headframe();
               if (info.kanban()) edits->signBoard = info.kanban();
           }
           return Replies{ServerReply::Of(msg::RSP_CHANGE_ORNAMENT, body)};
       });

    // Season 1's steps 1-4 are reached; each step's award is taken once.
    struct SeasonAwards {
        std::mutex mutex;
        std::set<int32_t> taken;
    };
    const auto season = std::make_shared<SeasonAwards>();
    on(msg::REQ_SEASON_AWARD_INFO, "RSP_SEASON_AWARD_INFO steps 1-4 and which are taken",
       [season](const ReceivedRequest&) {
           msg::CSRspBody body;
           auto& status = *body.mutable_seasonawardinfo()->mutable_status();
           std::lock_guard lock(season->mutex);
           // Writes an entry for every reached step, false ones too, so the client sees steps that
           // can still be taken and not just the taken ones.
           for (int rank = 1; rank <= kReachedSteps; ++rank)
               status[rank] = season->taken.count(rank) > 0;
           return Replies{ServerReply::Of(msg::RSP_SEASON_AWARD_INFO, body)};
       });
    on(msg::REQ_TAKE_SEASON_AWARD, "RSP_UPDATE_ITEMS, RSP_TAKE_SEASON_AWARD with the step's award",
       [season, inventory](const ReceivedRequest& req) {
           msg::CSRspBody body;
           const int32_t rank = req.body.takeseasonaward().rankid();
           const auto award = Tables::RankAward(kSeason, rank);
           std::lock_guard lock(season->mutex);
           // The insert comes last so that only a valid step is marked. Step 5 is refused as not
           // reached without being recorded, and step 2 asked twice succeeds once and then gets
           // the same error.
           if (!award || rank < 1 || rank > kReachedSteps || !season->taken.insert(rank).second) {
               body.set_errcode(msg::RANK_CONDITION_LIMIT);
               return Replies{ServerReply::Of(msg::RSP_TAKE_SEASON_AWARD, body)};
           }
           // A table row with a count of zero still counts as taken and answers with success, but
           // grants no items.
           const ItemCounts awards =
               award->count > 0 ? ItemCounts{{award->itemId, award->count}} : ItemCounts{};
           AddItems(*body.mutable_takeseasonaward()->mutable_awards(), awards);
           return WithCounts(*inventory, awards, ServerReply::Of(msg::RSP_TAKE_SEASON_AWARD, body));
       });

    // Keeps no state: every request gets the same deck, whatever cards the inventory holds.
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
    // Fixed values as well; nothing the player does in this lobby changes the pass.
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
