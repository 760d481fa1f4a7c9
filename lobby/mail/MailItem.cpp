/*
 * Implements the bindable fields of one mail and registers them under the names that views bind
 * to. Each setter stores its value and announces the property, while values worked out from other
 * fields name those fields as their sources. MailModel fills the mails through these setters.
 */
#include "lobby/mail/MailItem.h"

#include "shell/utility/GameUtility.h"
#include "shell/utility/TimeUtility.h"

namespace Lobby {

// The first argument makes both the setter's name and the announced property name, so it must
// equal the name registered below. The announcement is sent even if the value is unchanged.
#define LOBBY_MAIL_SETTER(Name, Type, field) \
    void MailItem::Set##Name(Type v) {       \
        field = std::move(v);                \
        PropChanged(#Name);                  \
    }
LOBBY_MAIL_SETTER(MailID, std::string, mailId_)
LOBBY_MAIL_SETTER(SendSec, int64_t, sendSec_)
LOBBY_MAIL_SETTER(EndSec, int64_t, endSec_)
LOBBY_MAIL_SETTER(IsRead, bool, isRead_)
LOBBY_MAIL_SETTER(IsGet, bool, isGet_)
LOBBY_MAIL_SETTER(IsDel, bool, isDel_)
LOBBY_MAIL_SETTER(Sender, std::string, sender_)
LOBBY_MAIL_SETTER(Recver, std::string, recver_)
LOBBY_MAIL_SETTER(TableID, int32_t, tableId_)
LOBBY_MAIL_SETTER(Title, std::string, title_)
LOBBY_MAIL_SETTER(Content, std::string, content_)
LOBBY_MAIL_SETTER(Attach, bool, attach_)
LOBBY_MAIL_SETTER(AutoRead, bool, autoRead_)
#undef LOBBY_MAIL_SETTER

std::string MailItem::SendSecStr() const {
    // Worked out from the current time at each read, so the text isn't stored.
    return UtilitySet::GameUtility::GetTimeMaxUnit(UtilitySet::TimeUtility::GetNowTimeStamp() -
                                                   sendSec_);
}

CLIENT_CLASS(MailItem, "Lobby.MailItem", Framework::Core::ViewModel) {
    using M = MailItem;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    // The text getters return references; this wrapper's deduced return type makes the property
    // hand out a copy.
    const auto text = [](const std::string& (M::*get)() const) {
        return [get](const M& m) { return (m.*get)(); };
    };
    c.Property("MailID", text(&M::MailID), &M::SetMailID).Mark(DataBindingAttribute{});
    c.Property("SendSec", &M::SendSec, &M::SetSendSec).Mark(DataBindingAttribute{});
    c.Property("EndSec", &M::EndSec, &M::SetEndSec).Mark(DataBindingAttribute{});
    c.Property("IsRead", &M::IsRead, &M::SetIsRead).Mark(DataBindingAttribute{});
    c.Property("IsGet", &M::IsGet, &M::SetIsGet).Mark(DataBindingAttribute{});
    c.Property("IsDel", &M::IsDel, &M::SetIsDel).Mark(DataBindingAttribute{});
    c.Property("Sender", text(&M::Sender), &M::SetSender).Mark(DataBindingAttribute{});
    c.Property("Recver", text(&M::Recver), &M::SetRecver).Mark(DataBindingAttribute{});
    c.Property("TableID", &M::TableID, &M::SetTableID).Mark(DataBindingAttribute{});
    c.Property("Title", text(&M::Title), &M::SetTitle).Mark(DataBindingAttribute{});
    c.Property("Content", text(&M::Content), &M::SetContent).Mark(DataBindingAttribute{});
    c.Property("Attach", &M::Attach, &M::SetAttach).Mark(DataBindingAttribute{});
    c.Property("AutoRead", &M::AutoRead, &M::SetAutoRead).Mark(DataBindingAttribute{});
    // No setter: the list is made with the mail and filled in place.
    c.Property("MailAwardList", [](const M& m) {
         return m.MailAwardList();
     }).Mark(DataBindingAttribute{});
    c.Property("SendSecStr", &M::SendSecStr).Mark(DataBindingRelatedAttribute{"SendSec"});
    // Depends on two fields, since the button needs an attachment that hasn't been taken yet.
    c.Property("IsShowGetBtn", &M::IsShowGetBtn).Mark(DataBindingRelatedAttribute{"Attach,IsGet"});
}

}  // namespace Lobby
