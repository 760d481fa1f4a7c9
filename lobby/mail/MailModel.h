#pragma once
// The mailbox and the announcements: the mail summaries the server pushes after login and when
// new mail comes, the open mail with its attachments, the unread count with the mail red point,
// and the announcements with the open one. Requests go out through the lobby proxy; answers come
// from the lobby proxy and the always-on proxy, only when they succeeded.
//
// A new mail or announcement whose id is already listed replaces the listed entry in place, so
// counts and deletions stay right. A successful single receive marks the mail it was asked for as
// received; a receive-all marks the named mails read and received.
//
// Sections: screen side · server side · properties
#include <cstdint>
#include <memory>
#include <string>

#include "lobby/mail/MailItem.h"
#include "lobby/mail/NoticeItem.h"
#include "protocol/Messages.h"

namespace Config {
class MailTemplateManager;
}

namespace Lobby {

using MailItemList = Framework::Core::ObservableList<MailItemPtr>;
using NoticeItemList = Framework::Core::ObservableList<NoticeItemPtr>;

class MailModel : public Framework::Core::ViewModel {
  public:
    void Dispose() override;

    // ---- screen side ----
    void InitializeByView() { ShowMailList(); }
    void ShowMailList();
    void ShowNoticeList();
    // Asks for the mail's detail (110), then marks it read (111).
    void MailRead(int32_t nMailIndex);
    void MailDetailClose();
    // Asks for the open mail's attachments (112) unless they were received.
    void MailReceive();
    // Deletes the open mail (113); the answer removes the mail remembered here.
    void MailDelCurr();
    void ShowNoticeDetail(int32_t nNoticeIndex);
    void NoticeDetailClose();

    // ---- server side ----
    void MailProfileFromSer(const msg::MailProfile& mailProfile, bool bIsAdd);
    void MailListFromSer(const msg::MailList& mailList);
    void MailReadSerCallback();
    void MailReceiveSerCallback(const msg::MailReceive& rMailReceive);
    void MailReceiveAllSerCallback(const msg::MailReceive& rMailReceive);
    void MailDeleteSerCallback();
    void MailDeleteAllSerCallback(const msg::MailDeleteAll& rMailDeleteAl);
    void SerDelMail(const msg::SyncDelMail& rSyncDelMail);
    void RefreshNoticeList(const msg::RspNoticeInfo& rNoticeInfo);
    void SetIsMailReady(bool v);
    // Recounts the unread mail and sets the mail red point (one point, whatever the number).
    void IsHaveNoRead();
    // Larger SendSec first; equal: smaller MailID first.
    static int CompareTwoMailBySendSec(const MailItemPtr& a, const MailItemPtr& b);

    // ---- properties ----
    const std::shared_ptr<MailItemList>& MailItemList() const { return mails_; }
    const std::shared_ptr<NoticeItemList>& NoticeItemList() const { return notices_; }
    bool IsMailReady() const { return isMailReady_; }
    const MailItemPtr& CurrOpenMail() const { return currOpenMail_; }
    bool IsOpenMailDetail() const { return isOpenMailDetail_; }
    const MailItemPtr& NeedDelMail() const { return needDelMail_; }
    int32_t MailTotal() const { return mailTotal_; }
    int32_t MailNotReadNum() const { return mailNotReadNum_; }
    bool IsMailNew() const { return isMailNew_; }
    bool IsShowMail() const { return isShowMail_; }
    bool IsShowNotice() const { return isShowNotice_; }
    bool IsOpenNoticeDetail() const { return isOpenNoticeDetail_; }
    const NoticeItemPtr& CurrNotice() const { return currNotice_; }
    int32_t NoticeTotal() const { return noticeTotal_; }
    bool IsHaveMail() const { return mailTotal_ > 0; }
    bool IsHaveNotice() const { return noticeTotal_ > 0; }
    std::shared_ptr<ItemModelList> CurrOpenMailAwardList() const;
    const Config::MailTemplateManager* mailTemplateManager() const;

  private:
    MailItemPtr MakeMail(const msg::MailProfItem& summary) const;
    void SetCurrOpenMail(MailItemPtr mail);
    void SetBool(bool& field, bool v, const char* name);
    void SetInt(int32_t& field, int32_t v, const char* name);
    int FindMail(const std::string& id) const;

    std::shared_ptr<Lobby::MailItemList> mails_ = std::make_shared<Lobby::MailItemList>();
    std::shared_ptr<Lobby::NoticeItemList> notices_ = std::make_shared<Lobby::NoticeItemList>();
    MailItemPtr currOpenMail_, needDelMail_, pendingReceive_;
    NoticeItemPtr currNotice_;
    bool isMailReady_ = false, isOpenMailDetail_ = false, isMailNew_ = false, isShowMail_ = false,
         isShowNotice_ = false, isOpenNoticeDetail_ = false;
    int32_t mailTotal_ = 0, mailNotReadNum_ = 0, noticeTotal_ = 0;
};

}  // namespace Lobby
