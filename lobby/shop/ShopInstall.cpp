/*
 * Connects the shop model to the lobby's answers and to the refresh push, then installs the pack
 * and shop screens on top. Both adapters only forward to the one shop model they get from the view
 * model manager. They live in a function static, so uninstalling removes the same objects that
 * were registered.
 */
#include "lobby/shop/ShopInstall.h"

#include <memory>

#include "lobby/core/HomeReceivers.h"
#include "lobby/core/LobbyModelFeeds.h"
#include "lobby/shop/CommonBuyView.h"
#include "lobby/shop/PackShopInstall.h"
#include "lobby/shop/ShopModel.h"

namespace Lobby {

namespace {

std::shared_ptr<ShopModel> Shop() {
    // Fetched anew for each message, so the adapters hold no model. The callers use the result
    // unchecked, so the manager must be able to supply it.
    return Framework::Core::ViewModelManager::Instance().GetViewModel<ShopModel>();
}

class ShopReceivers final : public IHomeReceivers {
  public:
    void ShopListFromSer(const msg::ShopList& list) override { Shop()->ShopListFromSer(list); }
    void SetBuyGoodsItem(const msg::RspBuyGoods& bought) override {
        Shop()->SetBuyGoodsItem(bought);
    }
    void ShopInitData() override { Shop()->InitData(); }
};

class ShopFeed final : public Game::ILobbyModels {
  public:
    void RefreshShopState(const msg::ShopRefresh& refresh) override {
        Shop()->RefreshShopState(refresh);
    }
};

struct Installed {
    std::shared_ptr<ShopReceivers> receivers = std::make_shared<ShopReceivers>();
    std::shared_ptr<ShopFeed> feed = std::make_shared<ShopFeed>();
};

Installed& installed() {
    static Installed i;
    return i;
}

}  // namespace

void InstallShop() {
    LinkCommonBuyDialog();
    LobbyModelFeeds::Install();
    HomeReceivers::Add(installed().receivers);
    LobbyModelFeeds::Add(installed().feed);
    InstallPacksAndShopScreens();  // pack screen, reveal, shop screen and its card panel
}

void UninstallShop() {
    // Only the registrations are undone; the model and the goods it holds are not touched here.
    HomeReceivers::Remove(installed().receivers);
    LobbyModelFeeds::Remove(installed().feed);
    UninstallPacksAndShopScreens();
}

}  // namespace Lobby
