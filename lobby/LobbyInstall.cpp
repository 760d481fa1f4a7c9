#include "lobby/LobbyInstall.h"

#include <memory>

#include "containers/GLog.h"
#include "lobby/activities/ActivityInstall.h"
#include "lobby/cards/CardPanelsInstall.h"
#include "lobby/core/CurrencyModel.h"
#include "lobby/core/HomeMsgProxy.h"
#include "lobby/dialogs/CommonTipsOpenManager.h"
#include "lobby/dialogs/RewardPopup.h"
#include "lobby/home/HomeInstall.h"
#include "lobby/profile/RoleScreensInstall.h"
#include "lobby/redpoint/RedPointDataStore.h"
#include "lobby/shop/ShopInstall.h"
#include "shell/GameRoot.h"
#include "shell/ShellHooks.h"
#include "shell/sdk/PayManager.h"

namespace Lobby {

void InstallLobby() {
    Game::ShellHooks::SetTips(std::make_shared<CommonTipHook>());
    static RedPoint::RedPointStore redPoints;
    LogicData::LobbySeams::SetRedPoints(&redPoints);
    static LobbyViewModels viewModels;
    LogicData::LobbySeams::SetViewModels(&viewModels);
    static RewardDialog rewards;
    LogicData::LobbySeams::SetRewardDialog(&rewards);
    InstallHome();
    // Orders are asked for in the lobby only; elsewhere the request is refused with a line.
    Game::PayManager::Instance().sendOrderRequest = [](int channelType) {
        if (HomeMsgProxy* proxy = Game::GameRoot::GetProxy<HomeMsgProxy>())
            proxy->ReqOrderID(channelType);
        else
            Qk::GLog::LogWarning("PayManager: an order is asked for outside the lobby");
    };
    InstallActivityScreens();  // season pass, tasks, mail, activity window
    InstallRoleScreens();      // check-in, rank ladder, profile, settings, collection
    RedPoint::InstallRedPointData();
    InstallShop();        // shop model: shop list, buy answers, refresh pushes
    InstallCardPanels();  // card and king panels, card bag, level-up answer
}

}  // namespace Lobby
