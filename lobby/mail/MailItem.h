#pragma once
// One mail of the mailbox (not the wire message of the same name): its summary, what a detail
// answer adds, and its attachments as item cells.
#include <cstdint>
#include <memory>
#include <string>

#include "lobby/tasks/BaseTaskItem.h"

namespace Lobby {

class MailItem : public Framework::Core::ViewModel {
  public:
    const std::string& MailID() const { return mailId_; }
    void SetMailID(std::string v);
    int64_t SendSec() const { return sendSec_; }
    void SetSendSec(int64_t v);
    int64_t EndSec() const { return endSec_; }
    void SetEndSec(int64_t v);
    bool IsRead() const { return isRead_; }
    void SetIsRead(bool v);
    bool IsGet() const { return isGet_; }
    void SetIsGet(bool v);
    bool IsDel() const { return isDel_; }
    void SetIsDel(bool v);
    const std::string& Sender() const { return sender_; }
    void SetSender(std::string v);
    const std::string& Recver() const { return recver_; }
    void SetRecver(std::string v);
    int32_t TableID() const { return tableId_; }
    void SetTableID(int32_t v);
    const std::string& Title() const { return title_; }
    void SetTitle(std::string v);
    const std::string& Content() const { return content_; }
    void SetContent(std::string v);
    bool Attach() const { return attach_; }
    void SetAttach(bool v);
    bool AutoRead() const { return autoRead_; }
    void SetAutoRead(bool v);
    const std::shared_ptr<ItemModelList>& MailAwardList() const { return awards_; }

    // The time since sending, in its largest unit.
    std::string SendSecStr() const;
    bool IsShowGetBtn() const { return attach_ && !isGet_; }

  private:
    std::string mailId_, sender_, recver_, title_, content_;
    int64_t sendSec_ = 0, endSec_ = 0;
    int32_t tableId_ = 0;
    bool isRead_ = false, isGet_ = false, isDel_ = false, attach_ = false, autoRead_ = false;
    std::shared_ptr<ItemModelList> awards_ = std::make_shared<ItemModelList>();
};

using MailItemPtr = std::shared_ptr<MailItem>;

}  // namespace Lobby
