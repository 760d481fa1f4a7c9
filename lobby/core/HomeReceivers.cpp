/*
 * Spreads one lobby answer over any number of screens behind a single IHomeReceivers reference.
 * Callers fetch that reference with `get()` and call an entry on it; the call runs through `Each`,
 * which repeats it on the stored receivers. Two queries return a value instead, so they read the
 * stored receivers directly and combine or choose between the results. `Set`, `Add` and `Remove`
 * edit the same process-wide list, and a change takes effect from the next call.
 */
#include "lobby/core/HomeReceivers.h"

#include <algorithm>
#include <utility>

namespace Lobby {

namespace {

// Forwards every answer to each added receiver, in the order they were added. Each lobby screen
// adds its own receiver and overrides only its entries; the defaults do nothing.
class HomeReceiverList final : public IHomeReceivers {
  public:
    // Shared ownership: a receiver stays alive at least until it is removed or replaced. `Set` and
    // `Add` keep null pointers out, which matters because the loops below dereference without
    // checking.
    std::vector<std::shared_ptr<IHomeReceivers>> receivers;

    // Pattern for the entries below: the lambda can capture by reference because `Each` finishes
    // before the method returns. An entry added to IHomeReceivers needs its forwarder here too;
    // without one the code still compiles, but the inherited empty body runs and no receiver hears
    // the answer.
    void OpenMatchWait() override {
        Each([&](IHomeReceivers& r) { r.OpenMatchWait(); });
    }
    void CloseMatchWait() override {
        Each([&](IHomeReceivers& r) { r.CloseMatchWait(); });
    }
    // Receivers get the same message object by reference, so one that needs the data after the
    // call has to take its own copy.
    void DecksFromS2CDecks(const msg::Decks& decks) override {
        Each([&](IHomeReceivers& r) { r.DecksFromS2CDecks(decks); });
    }
    void SyncCurrBookDeckName() override {
        Each([&](IHomeReceivers& r) { r.SyncCurrBookDeckName(); });
    }
    void BookDeckNameError() override {
        Each([&](IHomeReceivers& r) { r.BookDeckNameError(); });
    }
    void GMConmmandsInit(const msg::GMList& list) override {
        Each([&](IHomeReceivers& r) { r.GMConmmandsInit(list); });
    }
    void MailListFromSer(const msg::MailList& list) override {
        Each([&](IHomeReceivers& r) { r.MailListFromSer(list); });
    }
    void MailReadSerCallback() override {
        Each([&](IHomeReceivers& r) { r.MailReadSerCallback(); });
    }
    void MailReceiveSerCallback(const msg::MailReceive& receive) override {
        Each([&](IHomeReceivers& r) { r.MailReceiveSerCallback(receive); });
    }
    void MailReceiveAllSerCallback(const msg::MailReceive& receive) override {
        Each([&](IHomeReceivers& r) { r.MailReceiveAllSerCallback(receive); });
    }
    void MailDeleteSerCallback() override {
        Each([&](IHomeReceivers& r) { r.MailDeleteSerCallback(); });
    }
    void MailDeleteAllSerCallback(const msg::MailDeleteAll& deleted) override {
        Each([&](IHomeReceivers& r) { r.MailDeleteAllSerCallback(deleted); });
    }
    void SerDelMail(const msg::SyncDelMail& deleted) override {
        Each([&](IHomeReceivers& r) { r.SerDelMail(deleted); });
    }
    void ChangeRoleNameSuccess(const std::string& name) override {
        Each([&](IHomeReceivers& r) { r.ChangeRoleNameSuccess(name); });
    }
    void OnChangeNameSuccess() override {
        Each([&](IHomeReceivers& r) { r.OnChangeNameSuccess(); });
    }
    void CloseRoleNameUI() override {
        Each([&](IHomeReceivers& r) { r.CloseRoleNameUI(); });
    }
    void ChangeOrnamentInfoSuccess() override {
        Each([&](IHomeReceivers& r) { r.ChangeOrnamentInfoSuccess(); });
    }
    void ShowEffect() override {
        Each([&](IHomeReceivers& r) { r.ShowEffect(); });
    }
    void ShowCardResult(const msg::RspDrawCardPackage& draw) override {
        Each([&](IHomeReceivers& r) { r.ShowCardResult(draw); });
    }
    void DrawCardPackageRefused() override {
        Each([&](IHomeReceivers& r) { r.DrawCardPackageRefused(); });
    }
    void ShopListFromSer(const msg::ShopList& list) override {
        Each([&](IHomeReceivers& r) { r.ShopListFromSer(list); });
    }
    void InitGiftPage(const msg::ShopList& list) override {
        Each([&](IHomeReceivers& r) { r.InitGiftPage(list); });
    }
    void SetBuyGoodsItem(const msg::RspBuyGoods& bought) override {
        Each([&](IHomeReceivers& r) { r.SetBuyGoodsItem(bought); });
    }
    void OnGiftBuyCB(const msg::RspBuyGoods& bought) override {
        Each([&](IHomeReceivers& r) { r.OnGiftBuyCB(bought); });
    }
    void SetActState(const msg::ActState& state) override {
        Each([&](IHomeReceivers& r) { r.SetActState(state); });
    }
    void SetBoxNewAward(const msg::ActBoxAward& award) override {
        Each([&](IHomeReceivers& r) { r.SetBoxNewAward(award); });
    }
    void OnCardLevelUpSuccess() override {
        Each([&](IHomeReceivers& r) { r.OnCardLevelUpSuccess(); });
    }
    void SetCheckInData(const msg::RspCheckInData& data) override {
        Each([&](IHomeReceivers& r) { r.SetCheckInData(data); });
    }
    void OnDoCheckInCallBack(const msg::RspDoCheckIn& result) override {
        Each([&](IHomeReceivers& r) { r.OnDoCheckInCallBack(result); });
    }
    void RefreshLvExpFromSer(const msg::BltPassLvAndExp& lvExp) override {
        Each([&](IHomeReceivers& r) { r.RefreshLvExpFromSer(lvExp); });
    }
    void RefreshAwardFromSer(const msg::RspSeasonAwardInfo& info) override {
        Each([&](IHomeReceivers& r) { r.RefreshAwardFromSer(info); });
    }
    void InitCurrencyIcon() override {
        Each([&](IHomeReceivers& r) { r.InitCurrencyIcon(); });
    }
    void InitBattlePassSerData() override {
        Each([&](IHomeReceivers& r) { r.InitBattlePassSerData(); });
    }
    void TaskDataInit() override {
        Each([&](IHomeReceivers& r) { r.TaskDataInit(); });
    }
    void RankInitializeByView() override {
        Each([&](IHomeReceivers& r) { r.RankInitializeByView(); });
    }
    void ShopInitData() override {
        Each([&](IHomeReceivers& r) { r.ShopInitData(); });
    }
    void InitRedPoint() override {
        Each([&](IHomeReceivers& r) { r.InitRedPoint(); });
    }
    void OpenGmTool() override {
        Each([&](IHomeReceivers& r) { r.OpenGmTool(); });
    }
    void SendSerSeasonEval() override {
        Each([&](IHomeReceivers& r) { r.SendSerSeasonEval(); });
    }
    // Stops at the first receiver that says true, and gives false for an empty list. This walks
    // the live vector, not a copy, so an override must not add or remove receivers.
    bool GMEnable() const override {
        return std::any_of(receivers.begin(), receivers.end(),
                           [](const auto& r) { return r->GMEnable(); });
    }
    // Lists are never merged: with receivers returning {}, {7, 3} and {5}, the result is {7, 3}.
    // As above, overrides must leave the receiver list unchanged.
    std::vector<int32_t> CardBagCardIds() const override {
        for (const auto& r : receivers) {
            std::vector<int32_t> ids = r->CardBagCardIds();
            // An empty list counts as "no answer", since the inherited default returns one too;
            // the search then moves on to the next receiver.
            if (!ids.empty()) return ids;
        }
        return {};
    }

  private:
    // The copied pointers also keep each receiver alive for the whole pass. With A and B stored,
    // if A removes B while handling an answer, B still gets that answer; a receiver added
    // meanwhile starts with the next one.
    template <typename Call>
    void Each(const Call& call) {
        // A copy: a receiver may add or remove receivers while it handles an answer.
        const std::vector<std::shared_ptr<IHomeReceivers>> current = receivers;
        for (const auto& r : current) call(*r);
    }
};

// Built on the first call, so it can be used during static initialisation of other files. The
// vector has no lock, so calls that edit or read it must not overlap between threads.
HomeReceiverList& list() {
    static HomeReceiverList receivers;
    return receivers;
}

}  // namespace

// The reference stays valid across `Set`, `Add` and `Remove`, as they change the contents of the
// list and not the object itself.
IHomeReceivers& HomeReceivers::get() {
    return list();
}

void HomeReceivers::Set(std::shared_ptr<IHomeReceivers> receivers) {
    // The by-value parameter holds its own reference, so passing a receiver that is already stored
    // does not destroy it here.
    list().receivers.clear();
    if (receivers) list().receivers.push_back(std::move(receivers));
}

void HomeReceivers::Add(std::shared_ptr<IHomeReceivers> receivers) {
    if (!receivers) return;
    auto& all = list().receivers;
    // Compares pointers, not types: two objects of one class both stay. Adding a stored receiver
    // again keeps its original place in the order.
    if (std::find(all.begin(), all.end(), receivers) == all.end())
        all.push_back(std::move(receivers));
}

void HomeReceivers::Remove(const std::shared_ptr<IHomeReceivers>& receivers) {
    auto& all = list().receivers;
    // The remaining receivers keep their relative order, which decides who is called first and
    // whose card ids win.
    all.erase(std::remove(all.begin(), all.end(), receivers), all.end());
}

}  // namespace Lobby
