/*
 * Keeps the mailbox and the announcements for the screen, between player actions and server
 * answers. Actions check their index or the open mail, then send a request through the lobby
 * proxy; the local lists change only when an answer handler runs. Summaries build the mail list,
 * and MailListFromSer completes a mail and opens it. Except for MailListFromSer, the mail handlers
 * call IsHaveNoRead, which updates the totals and the red point. Setters announce each property by
 * name, and the registration at the end derives the CurrOpen and CurrNotice properties from the
 * open entry.
 */
#include "lobby/mail/MailModel.h"

#include "containers/GLog.h"
#include "data/player/LobbySeams.h"
#include "data/tables/GameUtility.h"
#include "data/tables/MailTemplateManager.h"
#include "lobby/core/ActivityRequests.h"
#include "lobby/core/HomeMsgProxy.h"
#include "lobby/redpoint/RedPointManager.h"
#include "shell/utility/TimeUtility.h"

namespace Lobby {

namespace {

constexpr std::string_view kMailRedPoint = "HomeMain/Mail";

std::vector<msg::Item> ItemsOf(const msg::MailReceive& receive) {
    return {receive.items().items().begin(), receive.items().items().end()};
}

}  // namespace

void MailModel::Dispose() {
    ViewModel::Dispose();
    notices_->Clear();
}

// ---- screen side ----------------------------------------------------------------------------

void MailModel::ShowMailList() {
    // Both flags are set on every switch, so the mail and announcement lists are not shown
    // together.
    SetBool(isShowMail_, true, "IsShowMail");
    SetBool(isShowNotice_, false, "IsShowNotice");
}

void MailModel::ShowNoticeList() {
    SetBool(isShowMail_, false, "IsShowMail");
    SetBool(isShowNotice_, true, "IsShowNotice");
}

void MailModel::MailRead(int32_t nMailIndex) {
    if (nMailIndex < 0 || nMailIndex >= mails_->Count()) return;
    const std::string id = (*mails_)[nMailIndex]->MailID();
    if (HomeMsgProxy* proxy = LobbyRequests::Proxy("MailModel.MailRead")) {
        // The detail is asked for first: MailListFromSer makes a mail the open one, and
        // MailReadSerCallback marks whichever mail is open when it runs.
        proxy->ReqMailDetail(id);
        proxy->ReqMailRead(id);
    }
}

void MailModel::MailDetailClose() {
    SetBool(isOpenMailDetail_, false, "IsOpenMailDetail");
    // Skipped when no mail is open, which saves a needless CurrOpenMail announcement.
    if (currOpenMail_) SetCurrOpenMail(nullptr);
}

void MailModel::MailReceive() {
    if (!currOpenMail_ || currOpenMail_->IsGet()) return;
    if (HomeMsgProxy* proxy = LobbyRequests::Proxy("MailModel.MailReceive")) {
        // The player may close this mail or open another before the answer comes, so the mail
        // being claimed is remembered apart from currOpenMail_. It is set only when there is a
        // proxy to send the request.
        pendingReceive_ = currOpenMail_;
        proxy->ReqMailReceive(currOpenMail_->MailID());
    }
}

void MailModel::MailDelCurr() {
    if (!currOpenMail_) return;
    // MailDeleteSerCallback gets no mail id, so the mail to remove has to be kept here until it
    // runs.
    needDelMail_ = currOpenMail_;
    PropChanged("NeedDelMail");
    if (HomeMsgProxy* proxy = LobbyRequests::Proxy("MailModel.MailDelCurr"))
        proxy->ReqMailDelete(currOpenMail_->MailID());
}

void MailModel::ShowNoticeDetail(int32_t nNoticeIndex) {
    if (nNoticeIndex < 0 || nNoticeIndex >= notices_->Count()) return;
    SetBool(isOpenNoticeDetail_, true, "IsOpenNoticeDetail");
    currNotice_ = (*notices_)[nNoticeIndex];
    PropChanged("CurrNotice");
}

void MailModel::NoticeDetailClose() {
    SetBool(isOpenNoticeDetail_, false, "IsOpenNoticeDetail");
    if (currNotice_) {
        currNotice_ = nullptr;
        PropChanged("CurrNotice");
    }
}

// ---- server side ----------------------------------------------------------------------------

MailItemPtr MailModel::MakeMail(const msg::MailProfItem& summary) const {
    auto mail = std::make_shared<MailItem>();
    mail->SetMailID(summary.mailid());
    mail->SetSendSec(summary.sendsec());
    mail->SetSender(summary.sender());
    mail->SetIsRead(summary.isread());
    mail->SetIsGet(summary.isget());
    mail->SetTableID(summary.tableid());
    mail->SetAttach(summary.attach());
    mail->SetAutoRead(summary.autoread());
    mail->SetTitle(summary.title());
    // A template row is used only for a positive table id, with the table loaded and the id found
    // in it. In any other case the sender and title from the summary stand, and the content and
    // attachments stay empty until MailListFromSer fills them.
    const Config::MailTemplateManager* templates = mailTemplateManager();
    const Config::MailTemplateConfig* row = summary.tableid() > 0 && templates
                                                ? templates->dataIdMap().Find(summary.tableid())
                                                : nullptr;
    if (row) {
        mail->SetSender(std::string(row->Sender));
        // The row holds language keys for title and content, which are looked up here; the sender
        // is taken as it is.
        mail->SetTitle(Config::GameUtility::GetLanguageByKey(row->Title));
        mail->SetContent(Config::GameUtility::GetLanguageByKey(row->Content));
        for (const auto& attachment : row->ItemAttachments()) {
            auto cell = std::make_shared<ItemModel>();
            cell->SetItemData(attachment.id, attachment.count);
            mail->MailAwardList()->Add(std::move(cell));
        }
    }
    return mail;
}

void MailModel::MailProfileFromSer(const msg::MailProfile& mailProfile, bool bIsAdd) {
    // A full list starts from nothing, while an addition is merged into what is there. IsMailNew
    // is dropped for now and set again by IsHaveNoRead below.
    if (!bIsAdd) {
        mails_->Clear();
        SetBool(isMailNew_, false, "IsMailNew");
    }
    for (const msg::MailProfItem& summary : mailProfile.mailids()) {
        MailItemPtr mail = MakeMail(summary);
        // Looked up for each summary, so an id that occurs twice in one profile also ends up as a
        // single entry.
        const int at = FindMail(mail->MailID());
        if (at >= 0) {
            // A mail already listed is replaced where it stands (a re-sent summary).
            if (currOpenMail_ == (*mails_)[at]) SetCurrOpenMail(mail);
            (*mails_)[at] = std::move(mail);
        } else {
            mails_->Add(std::move(mail));
        }
    }
    IsHaveNoRead();
    mails_->Sort(CompareTwoMailBySendSec);
}

void MailModel::MailListFromSer(const msg::MailList& mailList) {
    for (const msg::MailItem& wire : mailList.maillist()) {
        const int at = FindMail(wire.mailid());
        // An answer for a mail that is no longer listed is ignored and opens nothing.
        if (at < 0) continue;
        const MailItemPtr& mail = (*mails_)[at];
        // A mail without a template gets its texts, times, state and attachments from this answer.
        // One with a template already has its texts and awards from MakeMail, so only the claimed
        // state is taken over.
        if (mail->TableID() <= 0) {
            const msg::MailBase& base = wire.base();
            mail->SetSendSec(base.sendsec());
            mail->SetEndSec(base.endsec());
            mail->SetSender(base.sender());
            mail->SetRecver(base.recver());
            mail->SetTableID(base.tableid());
            mail->SetIsRead(wire.status().isread());
            mail->SetIsGet(wire.status().isget());
            mail->SetTitle(base.extinfo().title());
            mail->SetContent(base.extinfo().content());
            ItemModelList& cells = *mail->MailAwardList();
            for (const msg::MailAttach& attach : base.extinfo().attachment()) {
                // An item already in the list has its number set, not raised: opening a mail with
                // 3 of an item a second time still shows 3, not 6.
                const int cell = cells.FindIndex(
                    [&](const ItemModelPtr& c) { return c->ItemId() == attach.itemid(); });
                if (cell >= 0) {
                    cells[cell]->SetItemNum(attach.itemnum());
                } else {
                    auto added = std::make_shared<ItemModel>();
                    added->SetItemData(attach.itemid(), attach.itemnum());
                    cells.Add(std::move(added));
                }
            }
        } else {
            mail->SetIsGet(wire.status().isget());
        }
        // If the answer holds several listed mails, the last one stays open.
        SetCurrOpenMail(mail);
        currOpenMail_->MailAwardList()->Refresh();
        SetBool(isOpenMailDetail_, true, "IsOpenMailDetail");
    }
}

void MailModel::MailReadSerCallback() {
    if (currOpenMail_) currOpenMail_->SetIsRead(true);
    IsHaveNoRead();
}

void MailModel::MailReceiveSerCallback(const msg::MailReceive& rMailReceive) {
    LogicData::LobbySeams::rewardDialog().Open(ItemsOf(rMailReceive));
    if (pendingReceive_) {
        pendingReceive_->SetIsGet(true);
        pendingReceive_ = nullptr;
        // Announced although the open mail is the same object, because CurrOpenIsGet and
        // CurrGetBtnShow are tied to CurrOpenMail and not to the mail's own IsGet.
        PropChanged("CurrOpenMail");
    }
    IsHaveNoRead();
}

void MailModel::MailReceiveAllSerCallback(const msg::MailReceive& rMailReceive) {
    LogicData::LobbySeams::rewardDialog().Open(ItemsOf(rMailReceive));
    for (const std::string& id : rMailReceive.mailids())
        for (const MailItemPtr& mail : *mails_)
            if (mail->MailID() == id) {
                // Claiming all also marks the mails read, so they no longer count as unread in
                // IsHaveNoRead.
                mail->SetIsRead(true);
                mail->SetIsGet(true);
            }
    IsHaveNoRead();
}

void MailModel::MailDeleteSerCallback() {
    if (needDelMail_) {
        mails_->Remove(needDelMail_);
        // Must come before needDelMail_ is cleared, or the comparison could no longer tell that
        // the deleted mail is the open one.
        if (currOpenMail_ == needDelMail_) MailDetailClose();
        needDelMail_ = nullptr;
        PropChanged("NeedDelMail");
    }
    IsHaveNoRead();
}

void MailModel::MailDeleteAllSerCallback(const msg::MailDeleteAll& rMailDeleteAl) {
    // Each id is looked up afresh, since every removal shifts the positions behind it. Ids that
    // aren't listed are passed over.
    for (const std::string& id : rMailDeleteAl.mailids())
        if (const int at = FindMail(id); at >= 0) mails_->RemoveAt(at);
    IsHaveNoRead();
}

void MailModel::SerDelMail(const msg::SyncDelMail& rSyncDelMail) {
    for (const std::string& id : rSyncDelMail.mailids())
        if (const int at = FindMail(id); at >= 0) mails_->RemoveAt(at);
    IsHaveNoRead();
}

void MailModel::RefreshNoticeList(const msg::RspNoticeInfo& rNoticeInfo) {
    const int64_t now = UtilitySet::TimeUtility::GetNowTimeStamp();
    for (const msg::Notice& notice : rNoticeInfo.update()) {
        // Only announcements running now are taken, both ends included, and an end of 0 means no
        // end. With start 100 and end 200, times 100 and 200 pass while 99 and 201 don't.
        if (now < notice.starttime()) continue;
        if (notice.endtime() != 0 && notice.endtime() < now) continue;
        auto item = std::make_shared<NoticeItem>();
        item->SetID(notice.id());
        item->SetTitle(notice.title());
        item->SetLabel(notice.label());
        item->SetContent(notice.content());
        item->SetTitlePic(notice.titlepic());
        item->SetContentPic(notice.contentpic());
        item->SetStartTime(notice.starttime());
        item->SetEndTime(notice.endtime());
        item->SetSortID(notice.sort());
        const int at =
            notices_->FindIndex([&](const NoticeItemPtr& n) { return n->ID() == notice.id(); });
        if (at >= 0)
            (*notices_)[at] = std::move(item);  // a re-sent announcement replaces its entry
        else
            notices_->Add(std::move(item));
    }
    // Done after the updates, so an id that is in both lists ends up removed.
    for (const std::string& id : rNoticeInfo.remove()) {
        const int at = notices_->FindIndex([&](const NoticeItemPtr& n) { return n->ID() == id; });
        if (at >= 0) notices_->RemoveAt(at);
    }
    // Higher SortID first: 5 comes before 3, and equal values compare as 0.
    notices_->Sort([](const NoticeItemPtr& a, const NoticeItemPtr& b) {
        return a->SortID() > b->SortID() ? -1 : (a->SortID() < b->SortID() ? 1 : 0);
    });
    SetInt(noticeTotal_, notices_->Count(), "NoticeTotal");
    notices_->Refresh();
}

void MailModel::SetIsMailReady(bool v) {
    SetBool(isMailReady_, v, "IsMailReady");
}

// Works out everything that depends on the mail list or its read flags: total, unread number,
// IsMailNew and the red point. Call it after changing either, as nothing else here updates the two
// numbers.
void MailModel::IsHaveNoRead() {
    SetInt(mailTotal_, mails_->Count(), "MailTotal");
    int32_t unread = 0;
    for (const MailItemPtr& mail : *mails_)
        if (!mail->IsRead()) ++unread;
    SetInt(mailNotReadNum_, unread, "MailNotReadNum");
    auto& redPoints = RedPoint::RedPointManager::Instance();
    if (unread <= 0) {
        SetBool(isMailNew_, false, "IsMailNew");
        redPoints.ClearCount(kMailRedPoint);
    } else {
        SetBool(isMailNew_, true, "IsMailNew");
        // The red point gets 1 however many mails are unread; the real number goes out as
        // MailNotReadNum.
        redPoints.UpdateCount(kMailRedPoint, 1);
    }
    mails_->Refresh();
}

// A negative result puts `a` first. Newer mails lead, so a SendSec of 200 comes before 100; equal
// times fall back to ascending mail id, which keeps the order the same from one sort to the next.
int MailModel::CompareTwoMailBySendSec(const MailItemPtr& a, const MailItemPtr& b) {
    if (a->SendSec() != b->SendSec()) return a->SendSec() > b->SendSec() ? -1 : 1;
    return a->MailID().compare(b->MailID()) < 0 ? -1 : (a->MailID() == b->MailID() ? 0 : 1);
}

// ---- properties -----------------------------------------------------------------------------

int MailModel::FindMail(const std::string& id) const {
    return mails_->FindIndex([&](const MailItemPtr& m) { return m->MailID() == id; });
}

// All CurrOpen properties are registered as related to CurrOpenMail, so this one announcement
// covers them. Assigning the field directly would leave them out.
void MailModel::SetCurrOpenMail(MailItemPtr mail) {
    currOpenMail_ = std::move(mail);
    PropChanged("CurrOpenMail");
}
// Announces even when the value stays the same; `name` must be the registered property name.
void MailModel::SetBool(bool& field, bool v, const char* name) {
    field = v;
    PropChanged(name);
}
void MailModel::SetInt(int32_t& field, int32_t v, const char* name) {
    field = v;
    PropChanged(name);
}

// With no mail open this gives a new empty list instead of null, so a bound view needs no special
// case.
std::shared_ptr<ItemModelList> MailModel::CurrOpenMailAwardList() const {
    return currOpenMail_ ? currOpenMail_->MailAwardList() : std::make_shared<ItemModelList>();
}

const Config::MailTemplateManager* MailModel::mailTemplateManager() const {
    return Config::MailTemplateManager::instance();
}

CLIENT_CLASS(MailModel, "Lobby.MailModel", Framework::Core::ViewModel) {
    using M = MailModel;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    const DataBindingAttribute b{};
    // Made when the registry starts: the always-on proxy feeds it before the screen opens.
    c.Mark(Framework::Core::ViewModelInitializeAttribute{});
    const DataBindingRelatedAttribute open{"CurrOpenMail"};
    const DataBindingRelatedAttribute notice{"CurrNotice"};
    // Wraps a reader of MailItem as a property of the model. The result type is taken from the
    // reader without running it, and with no open mail the property gives that type's default,
    // such as an empty text or false.
    const auto ofMail = [](auto read) {
        return [read](const M& m) {
            using R = decltype(read(MailItem()));
            return m.CurrOpenMail() ? R(read(*m.CurrOpenMail())) : R();
        };
    };
    const auto ofNotice = [](auto read) {
        return [read](const M& m) {
            using R = decltype(read(NoticeItem()));
            return m.CurrNotice() ? R(read(*m.CurrNotice())) : R();
        };
    };
    c.Property("MailItemList", [](const M& m) { return m.MailItemList(); }).Mark(b);
    c.Property("NoticeItemList", [](const M& m) { return m.NoticeItemList(); }).Mark(b);
    // The one property here with a setter; the others can only be read through a binding.
    c.Property("IsMailReady", &M::IsMailReady, &M::SetIsMailReady).Mark(b);
    c.Property("IsOpenMailDetail", &M::IsOpenMailDetail).Mark(b);
    c.Property("MailTotal", &M::MailTotal).Mark(b);
    c.Property("MailNotReadNum", &M::MailNotReadNum).Mark(b);
    c.Property("IsMailNew", &M::IsMailNew).Mark(b);
    c.Property("IsShowMail", &M::IsShowMail).Mark(b);
    c.Property("IsShowNotice", &M::IsShowNotice).Mark(b);
    c.Property("IsOpenNoticeDetail", &M::IsOpenNoticeDetail).Mark(b);
    c.Property("NoticeTotal", &M::NoticeTotal).Mark(b);
    // Has no field to announce, so it names MailTotal, which IsHaveNoRead sends out, as its
    // source.
    c.Property("IsHaveMail", &M::IsHaveMail).Mark(DataBindingRelatedAttribute{"MailTotal"});
    c.Property("IsHaveNotice", &M::IsHaveNotice).Mark(DataBindingRelatedAttribute{"NoticeTotal"});
    c.Property("CurrOpenMailID", ofMail([](const MailItem& i) { return i.MailID(); })).Mark(open);
    c.Property("CurrOpenSendSecStr", ofMail([](const MailItem& i) { return i.SendSecStr(); }))
        .Mark(open);
    c.Property("CurrOpenSender", ofMail([](const MailItem& i) { return i.Sender(); })).Mark(open);
    c.Property("CurrOpenIsRead", ofMail([](const MailItem& i) { return i.IsRead(); })).Mark(open);
    c.Property("CurrOpenTitle", ofMail([](const MailItem& i) { return i.Title(); })).Mark(open);
    c.Property("CurrOpenContent", ofMail([](const MailItem& i) { return i.Content(); })).Mark(open);
    c.Property("CurrOpenIsGet", ofMail([](const MailItem& i) { return i.IsGet(); })).Mark(open);
    c.Property("CurrGetBtnShow", ofMail([](const MailItem& i) { return i.IsShowGetBtn(); }))
        .Mark(open);
    c.Property("CurrOpenMailAwardList", &M::CurrOpenMailAwardList).Mark(open);
    c.Property("CurrNoticeTitle", ofNotice([](const NoticeItem& i) { return i.Title(); }))
        .Mark(notice);
    c.Property("CurrNoticeNoticeTag", ofNotice([](const NoticeItem& i) { return i.NoticeTag(); }))
        .Mark(notice);
    c.Property("CurrNoticeContent", ofNotice([](const NoticeItem& i) { return i.Content(); }))
        .Mark(notice);
    c.Property("CurrNoticeContentPic", ofNotice([](const NoticeItem& i) { return i.ContentPic(); }))
        .Mark(notice);
    c.Property("CurrNoticeDurationTime",
               ofNotice([](const NoticeItem& i) { return i.DurationTime(); }))
        .Mark(notice);
}

}  // namespace Lobby
