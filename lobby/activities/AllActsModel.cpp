/*
 * Turns server answers about activities, daily boxes and VIP cards into observable state, then
 * announces each change on the event bus. Box answers go through SetBoxInfo, which builds the
 * ladder on demand, and GetCurrDayBox, which picks the box that GetBoxRecv may claim; the award
 * answer then marks that box and picks again. CurrDayBox is the state shared by these steps, so
 * flags and counts must be updated before it is chosen anew.
 */
#include "lobby/activities/AllActsModel.h"

#include "containers/GLog.h"
#include "data/player/GameEvents.h"
#include "data/player/LobbySeams.h"
#include "data/tables/ActivityTemplateManager.h"
#include "lobby/core/HomeMsgProxy.h"
#include "lobby/redpoint/RedPointPath.h"
#include "shell/GameRoot.h"
#include "shell/ShellHooks.h"
#include "shell/framework/EventManager.h"

namespace Lobby {

namespace {

void Raise(int code) {
    Framework::Core::EventManager::Instance().Distribute(code);
}

// Null outside the lobby, after a warning naming the request that was dropped; callers test the
// result and carry on without sending.
HomeMsgProxy* LobbyProxy(const char* what) {
    HomeMsgProxy* proxy = Game::GameRoot::GetProxy<HomeMsgProxy>();
    if (!proxy) Qk::GLog::LogWarningFormat("AllActsModel: not in the lobby; {0} not sent", what);
    return proxy;
}

}  // namespace

// Both lists are created once and afterwards only cleared and refilled, so a holder of the shared
// pointer keeps seeing the current content.
AllActsModel::AllActsModel()
    : allActsList_(std::make_shared<Framework::Core::ObservableList<ActModelPtr>>()),
      allDayBoxList_(std::make_shared<Framework::Core::ObservableList<DayBoxModelPtr>>()) {}

void AllActsModel::SetActState(const msg::ActState& state) {
    allActsList_->Clear();
    for (const auto& [id, value] : state.states()) {
        auto act = std::make_shared<ActModel>();
        act->SetActId(id);
        act->SetActState(value);
        allActsList_->Add(std::move(act));
    }
    allActsList_->Sort([](const ActModelPtr& a, const ActModelPtr& b) {
        return a->DisplaySort() - b->DisplaySort();
    });
    // Walks the list just filled, so it has to come after the loop above.
    GetActInfo();
    Raise(GameEvent::kEventRefreshActState);
}

// The request carries no activity id: two open box activities send two identical requests.
void AllActsModel::GetActInfo() {
    for (const ActModelPtr& act : *allActsList_) {
        if (act->ActivityContentID() != Config::ActivityConfig::kDailyBoxContent ||
            act->ActState() != ActModel::kOpen)
            continue;
        if (HomeMsgProxy* proxy = LobbyProxy("the box information request"))
            proxy->ReqGetActBoxInfo();
    }
}

// Changes the entry in place and leaves the order alone. An unknown id adds nothing, yet the event
// is still raised.
void AllActsModel::SetActChangeState(const msg::ActChangeState& change) {
    const int32_t id = change.actid();
    if (const ActModelPtr* act =
            allActsList_->Find([id](const ActModelPtr& a) { return a->ActId() == id; }))
        (*act)->SetActState(change.state());
    Raise(GameEvent::kEventRefreshActState);
}

void AllActsModel::SetBoxDataFromConfig() {
    allDayBoxList_->Clear();
    if (const auto* table = Config::ActivityDailyBoxManager::instance()) {
        for (const auto& entry : table->dataIdMap()) {
            auto box = std::make_shared<DayBoxModel>();
            box->SetDailyBoxId(entry.row.ID);
            allDayBoxList_->Add(std::move(box));
        }
    }
    // The ladder is claimed in id order, whatever order the table rows have.
    allDayBoxList_->Sort([](const DayBoxModelPtr& a, const DayBoxModelPtr& b) {
        return a->DailyBoxId() < b->DailyBoxId() ? -1 : (a->DailyBoxId() > b->DailyBoxId() ? 1 : 0);
    });
}

void AllActsModel::SetBoxInfo(const msg::ActBoxInfo& info) {
    // Built only while empty, because a rebuild would lose the claimed flags and counts gathered
    // so far.
    if (allDayBoxList_->Count() == 0) SetBoxDataFromConfig();
    for (int32_t id : info.recv())
        if (const DayBoxModelPtr* box = allDayBoxList_->Find(
                [id](const DayBoxModelPtr& b) { return b->DailyBoxId() == id; }))
            (*box)->SetIsGet(true);
    // Counts arrive per item, and several boxes may need the same one: 20 of item 9905 is written
    // to every box that needs 9905. Boxes whose item is absent keep their count.
    for (const auto& [itemId, count] : info.items())
        for (const DayBoxModelPtr& box : *allDayBoxList_)
            if (box->NeedItemID() == itemId) box->SetNeedItemCount(count);
    GetCurrDayBox();
    Raise(GameEvent::kEventSetDayBoxState);
}

DayBoxModelPtr AllActsModel::GetCurrDayBox() {
    const DayBoxModelPtr* first =
        allDayBoxList_->Find([](const DayBoxModelPtr& b) { return !b->IsGet(); });
    // With no boxes at all the red point is left as it was.
    if (!first && allDayBoxList_->Count() == 0) {
        CurrDayBox = nullptr;
        return nullptr;
    }
    CurrDayBox = first ? *first : (*allDayBoxList_)[allDayBoxList_->Count() - 1];
    const bool claimable = CurrDayBox->Progress() >= 1.0f && !CurrDayBox->IsGet();
    RedPoint::RedPointPathDefine::HomeMain().DailyBox.UpdateCount(claimable ? 1 : 0);
    return CurrDayBox;
}

// Only sends the claim; the box stays unclaimed until SetBoxNewAward handles the answer.
void AllActsModel::GetBoxRecv() {
    if (CurrDayBox && CurrDayBox->Progress() >= 1.0f && !CurrDayBox->IsGet()) {
        if (HomeMsgProxy* proxy = LobbyProxy("the box claim"))
            proxy->ReqGetActBoxReceive(CurrDayBox->DailyBoxId());
        return;
    }
    Game::ShellHooks::tips().Open(kTipAllBoxesClaimed, "", {[] {}, [] {}});
    Qk::GLog::Log("所有宝箱已全部领取");
}

void AllActsModel::SetBoxNewAward(const msg::ActBoxAward& award) {
    // No box id is read from the answer, so the award is credited to the current box. Marking
    // comes before GetCurrDayBox, which would otherwise pick the same box again.
    if (CurrDayBox && CurrDayBox->Progress() >= 1.0f) CurrDayBox->SetIsGet(true);
    GetCurrDayBox();
    LogicData::LobbySeams::rewardDialog().Open(
        std::vector<msg::Item>(award.items().begin(), award.items().end()));
    Raise(GameEvent::kEventSetDayBoxState);
}

void AllActsModel::SetVipCardInfos(const msg::RspVipCardInfo& info) {
    for (const msg::VipCardData& data : info.infos()) {
        auto card = std::make_shared<ActVipCardInfo>();
        card->CardID = data.id();
        card->Active = data.active();
        card->EndTime = data.endtime();
        // A new object replaces the stored one, so earlier holders keep the old values. Cards
        // absent from the answer stay in the map.
        allVipCardInfos_[data.id()] = std::move(card);
    }
    Raise(GameEvent::kEventRefreshVipActInfo);
}

CLIENT_CLASS(AllActsModel, "Lobby.AllActsModel", Framework::Core::ViewModel) {
    using M = AllActsModel;
    using Framework::Core::DataBindingAttribute;
    c.Property("AllActsList", [](const M& m) {
         return m.AllActsList();
     }).Mark(DataBindingAttribute{});
    c.Property("AllDayBoxList", [](const M& m) {
         return m.AllDayBoxList();
     }).Mark(DataBindingAttribute{});
}

}  // namespace Lobby
