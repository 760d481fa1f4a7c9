/*
 * Passes server answers and pushes on to the view models of the mail, pass, task and activity
 * screens. Two adapters without state of their own implement the hub interfaces, and each
 * forwarded call asks the registry for its target model. Installing makes the adapters on first
 * need, keeps them in one function-local static and hands them to both hubs; uninstalling gives
 * the same pointers back for removal.
 */
#include "lobby/activities/ActivityInstall.h"

#include <memory>

#include "lobby/activities/ActivityModel.h"
#include "lobby/core/CellList.h"
#include "lobby/core/HomeReceivers.h"
#include "lobby/core/LobbyModelFeeds.h"
#include "lobby/mail/MailModel.h"
#include "lobby/tasks/BattlePassModel.h"
#include "lobby/tasks/TaskModel.h"

namespace Lobby {

namespace {

using Framework::Core::ViewModelManager;

// The model is looked up on each call and not cached, so a forward reaches whichever instance the
// registry returns at that moment.
template <typename T>
std::shared_ptr<T> Model() {
    return ViewModelManager::Instance().GetViewModel<T>();
}

// ---- this screen set's entries ----------------------------------------------------------

class PassMailModels final : public Game::ILobbyModels {
  public:
    void MailProfileFromSer(const msg::MailProfile& p, bool isNew) override {
        Model<MailModel>()->MailProfileFromSer(p, isNew);
    }
    void SetMailReady() override { Model<MailModel>()->SetIsMailReady(true); }
    void RefreshNoticeList(const msg::RspNoticeInfo& n) override {
        Model<MailModel>()->RefreshNoticeList(n);
    }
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
        // The callback captures nothing and looks TaskModel up when it runs, not when the pass
        // data is requested.
        Model<BattlePassModel>()->InitSerData([] { Model<TaskModel>()->BPTaskDataInit(); });
    }
    void TaskDataInit() override { Model<TaskModel>()->TaskDataInit(); }
};

// Keeps the shared pointers because removal has to name the very objects that were added.
struct Installed {
    std::shared_ptr<PassMailModels> models;
    std::shared_ptr<PassMailReceivers> receivers;
};
// The static is built on first use, so it does not depend on the order in which globals of other
// sources are initialised.
Installed& installed() {
    static Installed i;
    return i;
}

}  // namespace

void InstallActivityScreens() {
    LinkCellList();  // the windows' lists
    Installed& i = installed();
    // The null checks make a repeated install reuse the existing adapters instead of replacing the
    // pointers that a later uninstall needs.
    if (!i.models) i.models = std::make_shared<PassMailModels>();
    if (!i.receivers) i.receivers = std::make_shared<PassMailReceivers>();
    LobbyModelFeeds::Install();
    LobbyModelFeeds::Add(i.models);
    HomeReceivers::Add(i.receivers);
}

// The pointers stay set after removal, so another install registers the same two objects again.
void UninstallActivityScreens() {
    Installed& i = installed();
    LobbyModelFeeds::Remove(i.models);
    HomeReceivers::Remove(i.receivers);
}

}  // namespace Lobby
