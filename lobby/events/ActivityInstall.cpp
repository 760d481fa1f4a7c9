/*
 * Carries lobby data to the pass, task, mail and activity models by two routes. Pushes come in
 * through ILobbyModels: the registry hands out one shared fan-out, which repeats each call to the
 * sets added to it, PassMailModels among them. Answers come in through IHomeReceivers, where
 * PassMailReceivers passes them straight to a model. Both adapters hold no state of their own.
 * InstallActivityScreens joins the two routes, and UninstallActivityScreens takes its two objects
 * out again but leaves the registry hook in place.
 */
#include "lobby/events/ActivityInstall.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "lobby/core/HomeReceivers.h"
#include "lobby/events/ActivityModel.h"
#include "lobby/events/BattlePassModel.h"
#include "lobby/screens/MailModel.h"
#include "lobby/screens/TaskModel.h"

namespace Lobby {

namespace {

using Framework::Core::ViewModelManager;

// Looks the instance up on each call. A pointer kept here instead would go on feeding the old
// model once the registry holds a fresh one.
template <typename T>
std::shared_ptr<T> Model() {
    return ViewModelManager::Instance().GetViewModel<T>();
}

// ---- the always-on fan-out ----------------------------------------------------------------

class ModelFanOut final : public Game::ILobbyModels {
  public:
    // Kept in the order added, which is also the order of delivery. AlwaysOnModels::Add lets in no
    // null and no duplicate, so Each can dereference every entry unchecked.
    std::vector<std::shared_ptr<Game::ILobbyModels>> sets;

    // Every push needs a forwarding override like this one; a call without it would end in the
    // base class and reach none of the sets.
    void MailProfileFromSer(const msg::MailProfile& p, bool isNew) override {
        Each([&](auto& m) { m.MailProfileFromSer(p, isNew); });
    }
    void SetMailReady() override {
        Each([&](auto& m) { m.SetMailReady(); });
    }
    void RefreshNoticeList(const msg::RspNoticeInfo& n) override {
        Each([&](auto& m) { m.RefreshNoticeList(n); });
    }
    void SetActChangeState(const msg::ActChangeState& s) override {
        Each([&](auto& m) { m.SetActChangeState(s); });
    }
    void SetBoxInfo(const msg::ActBoxInfo& i) override {
        Each([&](auto& m) { m.SetBoxInfo(i); });
    }
    void SetVipCardInfos(const msg::RspVipCardInfo& i) override {
        Each([&](auto& m) { m.SetVipCardInfos(i); });
    }
    void RefreshLvAndExp() override {
        Each([&](auto& m) { m.RefreshLvAndExp(); });
    }
    void RefreshMatchTiers() override {
        Each([&](auto& m) { m.RefreshMatchTiers(); });
    }
    void RefreshSeason() override {
        Each([&](auto& m) { m.RefreshSeason(); });
    }
    void CardBagItemFromS2CItem() override {
        Each([&](auto& m) { m.CardBagItemFromS2CItem(); });
    }
    void RefreshShopState(const msg::ShopRefresh& r) override {
        Each([&](auto& m) { m.RefreshShopState(r); });
    }
    void RefreshGiftShopState(const msg::ShopRefresh& r) override {
        Each([&](auto& m) { m.RefreshGiftShopState(r); });
    }
    void SeasonChange(const msg::RspSeasonChange& c) override {
        Each([&](auto& m) { m.SeasonChange(c); });
    }
    void RefreshDataFromSer(const msg::BltPassInfo& i) override {
        Each([&](auto& m) { m.RefreshDataFromSer(i); });
    }

  private:
    template <typename F>
    void Each(const F& f) {
        // Since the copy shares ownership, a set removed during a push stays alive and still gets
        // that push, while a set added during it gets only the next. Looping over the live vector
        // could leave the iterator dangling.
        const auto copy = sets;  // a model may add or remove a set while it runs
        for (const auto& s : copy) f(*s);
    }
};

// Made on first use and kept from then on, so sets can be added before Install runs, and every
// registry object hands out the same list.
std::shared_ptr<ModelFanOut>& FanOut() {
    static auto fanOut = std::make_shared<ModelFanOut>();
    return fanOut;
}

// The models resolve through the view-model registry at each push, so a return to login (fresh
// instances) needs no new generation.
class FanOutRegistry final : public Game::ILobbyModelRegistry {
  public:
    std::shared_ptr<Game::ILobbyModels> Fetch() override { return FanOut(); }
};

// ---- this screen set's entries ----------------------------------------------------------

class PassMailModels final : public Game::ILobbyModels {
  public:
    void MailProfileFromSer(const msg::MailProfile& p, bool isNew) override {
        Model<MailModel>()->MailProfileFromSer(p, isNew);
    }
    // The push carries no value, so its arrival alone sets the flag to true.
    void SetMailReady() override { Model<MailModel>()->SetIsMailReady(true); }
    void RefreshNoticeList(const msg::RspNoticeInfo& n) override {
        Model<MailModel>()->RefreshNoticeList(n);
    }
    // Only the gift shop's refresh is taken here; RefreshShopState has no override in this class,
    // so it touches none of these models.
    void RefreshGiftShopState(const msg::ShopRefresh& r) override {
        Model<ActivityModel>()->RefreshGiftShopState(r);
    }
    void RefreshDataFromSer(const msg::BltPassInfo& i) override {
        Model<BattlePassModel>()->RefreshDataFromSer(i);
    }
};

class PassMailReceivers final : public IHomeReceivers {
  public:
    void MailListFromSer(const msg::MailList& l) override {
        Model<MailModel>()->MailListFromSer(l);
    }
    void MailReadSerCallback() override { Model<MailModel>()->MailReadSerCallback(); }
    void MailReceiveSerCallback(const msg::MailReceive& r) override {
        Model<MailModel>()->MailReceiveSerCallback(r);
    }
    void MailReceiveAllSerCallback(const msg::MailReceive& r) override {
        Model<MailModel>()->MailReceiveAllSerCallback(r);
    }
    void MailDeleteSerCallback() override { Model<MailModel>()->MailDeleteSerCallback(); }
    void MailDeleteAllSerCallback(const msg::MailDeleteAll& d) override {
        Model<MailModel>()->MailDeleteAllSerCallback(d);
    }
    void SerDelMail(const msg::SyncDelMail& d) override { Model<MailModel>()->SerDelMail(d); }
    void InitGiftPage(const msg::ShopList& l) override { Model<ActivityModel>()->InitGiftPage(l); }
    void OnGiftBuyCB(const msg::RspBuyGoods& b) override { Model<ActivityModel>()->OnGiftBuyCB(b); }
    void RefreshLvExpFromSer(const msg::BltPassLvAndExp& l) override {
        Model<BattlePassModel>()->RefreshLvExpFromSer(l);
    }
    // The first lobby entry after a login: the pass data, whose every answer rebuilds the pass
    // task groups, and the task lists.
    void InitBattlePassSerData() override {
        // The callback captures nothing and finds TaskModel when it runs, so a late answer reaches
        // the instance registered at that moment.
        Model<BattlePassModel>()->InitSerData([] { Model<TaskModel>()->BPTaskDataInit(); });
    }
    void TaskDataInit() override { Model<TaskModel>()->TaskDataInit(); }
};

struct Installed {
    std::shared_ptr<PassMailModels> models;
    std::shared_ptr<PassMailReceivers> receivers;
};
// Holds the two adapters between calls, so that uninstalling can pass the very pointers that were
// added.
Installed& installed() {
    static Installed i;
    return i;
}

}  // namespace

void AlwaysOnModels::Add(std::shared_ptr<Game::ILobbyModels> models) {
    auto& sets = FanOut()->sets;
    // Compares pointers, not contents: adding the same object twice delivers each push once, but
    // two separate objects of one class would both be called.
    if (models && std::find(sets.begin(), sets.end(), models) == sets.end())
        sets.push_back(std::move(models));
}

void AlwaysOnModels::Remove(const std::shared_ptr<Game::ILobbyModels>& models) {
    std::erase(FanOut()->sets, models);
}

// Each call makes a new registry object, yet all of them return the one fan-out, so installing
// again loses no set.
void AlwaysOnModels::Install() {
    Game::ShellHooks::SetLobbyModels(std::make_shared<FanOutRegistry>());
}

void InstallActivityScreens() {
    Installed& i = installed();
    // Reusing the existing object is what makes a repeated call harmless: Add recognises the
    // pointer and leaves the list as it is.
    if (!i.models) i.models = std::make_shared<PassMailModels>();
    if (!i.receivers) i.receivers = std::make_shared<PassMailReceivers>();
    AlwaysOnModels::Install();
    AlwaysOnModels::Add(i.models);
    HomeReceivers::Add(i.receivers);
}

void UninstallActivityScreens() {
    Installed& i = installed();
    // The adapters stay in installed(), so a later install adds the same objects again. Before a
    // first install the pointer is null and matches no set.
    AlwaysOnModels::Remove(i.models);
    HomeReceivers::Remove(i.receivers);
}

}  // namespace Lobby
