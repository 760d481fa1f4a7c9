/*
 * Stores the values of one announcement, tells bound widgets about each change, and builds two
 * display texts on demand. The setters come from one macro and raise a change under the property's
 * registered name. The tag and duration texts are computed anew from the label and the start time
 * at each call, so they hold no state that could go stale.
 */
#include "lobby/mail/NoticeItem.h"

#include "data/tables/GameUtility.h"
#include "shell/utility/GameUtility.h"
#include "shell/utility/TimeUtility.h"

namespace Lobby {

// Name is both pasted into the setter's name and turned into the notified string, so SetSortID
// announces "SortID", which must match the name registered below. The field is written before the
// notification, so a listener that reads back gets the new value. Equal values are not filtered
// out: setting the same text twice notifies twice.
#define LOBBY_NOTICE_SETTER(Name, Type, field) \
    void NoticeItem::Set##Name(Type v) {       \
        field = std::move(v);                  \
        PropChanged(#Name);                    \
    }
LOBBY_NOTICE_SETTER(ID, std::string, id_)
LOBBY_NOTICE_SETTER(Title, std::string, title_)
LOBBY_NOTICE_SETTER(Label, std::string, label_)
LOBBY_NOTICE_SETTER(Content, std::string, content_)
LOBBY_NOTICE_SETTER(TitlePic, std::string, titlePic_)
LOBBY_NOTICE_SETTER(ContentPic, std::string, contentPic_)
LOBBY_NOTICE_SETTER(StartTime, int64_t, startTime_)
LOBBY_NOTICE_SETTER(EndTime, int64_t, endTime_)
LOBBY_NOTICE_SETTER(SortID, int32_t, sortId_)
#undef LOBBY_NOTICE_SETTER

std::string NoticeItem::NoticeTag() const {
    // A label of "2" looks up "sys_notice_tag_2"; an empty label looks up the bare prefix.
    return Config::GameUtility::GetLanguageByKey("sys_notice_tag_" + label_);
}

std::string NoticeItem::DurationTime() const {
    // Zero stands for no start; without this exit the whole current time stamp would be taken as
    // the elapsed time. With a start of 400 and a present time of 1000, 600 goes to
    // GetTimeMaxUnit.
    if (startTime_ == 0) return {};
    return Config::GameUtility::GetLanguageByKey(
        std::string_view("sys_global_time_6"),
        UtilitySet::GameUtility::GetTimeMaxUnit(UtilitySet::TimeUtility::GetNowTimeStamp() -
                                                startTime_));
}

CLIENT_CLASS(NoticeItem, "Lobby.NoticeItem", Framework::Core::ViewModel) {
    using M = NoticeItem;
    using Framework::Core::DataBindingAttribute;
    using Framework::Core::DataBindingRelatedAttribute;
    // The text getters return references; this wrapper's deduced return type makes each a string
    // copy. The numeric getters already return by value and are registered directly.
    const auto text = [](const std::string& (M::*get)() const) {
        return [get](const M& m) { return (m.*get)(); };
    };
    c.Property("ID", text(&M::ID), &M::SetID).Mark(DataBindingAttribute{});
    c.Property("Title", text(&M::Title), &M::SetTitle).Mark(DataBindingAttribute{});
    c.Property("Label", text(&M::Label), &M::SetLabel).Mark(DataBindingAttribute{});
    c.Property("Content", text(&M::Content), &M::SetContent).Mark(DataBindingAttribute{});
    c.Property("TitlePic", text(&M::TitlePic), &M::SetTitlePic).Mark(DataBindingAttribute{});
    c.Property("ContentPic", text(&M::ContentPic), &M::SetContentPic).Mark(DataBindingAttribute{});
    c.Property("StartTime", &M::StartTime, &M::SetStartTime).Mark(DataBindingAttribute{});
    c.Property("EndTime", &M::EndTime, &M::SetEndTime).Mark(DataBindingAttribute{});
    c.Property("SortID", &M::SortID, &M::SetSortID).Mark(DataBindingAttribute{});
    // The computed texts have no setter; the mark names the property whose change concerns them.
    // For DurationTime that is the start time alone, so the mere passing of time raises no
    // notification here.
    c.Property("NoticeTag", &M::NoticeTag).Mark(DataBindingRelatedAttribute{"Label"});
    c.Property("DurationTime", &M::DurationTime).Mark(DataBindingRelatedAttribute{"StartTime"});
}

}  // namespace Lobby
