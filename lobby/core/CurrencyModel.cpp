/*
 * Fills the currency bar in two passes: a scan of the item table sets the icons and notes the
 * currency rows, then a second pass reads the owned amount of each noted row. Both write through
 * one setter that stores the value and announces the property by name. The second pass can be run
 * alone to refresh counts, but does nothing until a scan has noted some rows.
 */
#include "lobby/core/CurrencyModel.h"

#include "data/player/GameEvents.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "shell/framework/EventManager.h"

namespace Lobby {

namespace {

// Indexed by Slot, so the order must match the enum and the indices in the getters: kDiamondCount
// is 2, which gives "DiamondCount" and values_[2].
constexpr const char* kSlotNames[] = {"MoneyCount",  "MoneyIcon",      "DiamondCount",
                                      "DiamondIcon", "LuckyCoinCount", "LuckyCoinIcon"};

}  // namespace

void CurrencyModel::Set(Slot slot, int32_t value) {
    values_[slot] = value;
    PropChanged(kSlotNames[slot]);
}

void CurrencyModel::InitCurrencyIcon() {
    // Emptied first so that a repeated scan does not note the same rows twice.
    mCurrencyList.clear();
    const auto* items = Config::ItemTemplateManager::instance();
    if (!items) return;
    for (const auto& entry : items->dataIdMap()) {
        const Config::ItemConfig& row = entry.row;
        if (row.Type1 != kCurrencyType) continue;
        if (row.Type2 == kLuckyCoin) Set(kLuckyIcon, row.IconResourceIndex);
        if (row.Type2 == kMoney) Set(kMoneyIcon, row.IconResourceIndex);
        if (row.Type2 == kDiamond) Set(kDiamondIcon, row.IconResourceIndex);
        mCurrencyList.push_back({row.ID, row.Type2});
    }
    // The owned items came with the login, before the rows were known: fill the bar now.
    InitCurrencyData();
}

void CurrencyModel::InitCurrencyData() {
    LogicData::LogicDataManager* data = LogicData::LogicDataManager::s_instance;
    for (const CurrencyRow& row : mCurrencyList) {
        Slot slot;
        if (row.Type2 == kDiamond)
            slot = kDiamondCount;
        else if (row.Type2 == kMoney)
            slot = kMoneyCount;
        else if (row.Type2 == kLuckyCoin)
            slot = kLuckyCount;
        else
            continue;
        // Without the player's data the count shows as 0.
        Set(slot, data ? data->itemDataManager().GetItemCount(row.ID) : 0);
        // Sent inside the loop: a listener called for the first currency may still read old counts
        // for the later ones.
        Framework::Core::EventManager::Instance().Distribute(GameEvent::kEventRefreshCurrency);
    }
}

LogicData::ICurrencyModel* LobbyViewModels::GetCurrencyModel() {
    return Framework::Core::ViewModelManager::Instance().GetViewModel<CurrencyModel>().get();
}

CLIENT_CLASS(CurrencyModel, "Lobby.CurrencyModel", Framework::Core::ViewModel) {
    using M = CurrencyModel;
    using Framework::Core::DataBindingAttribute;
    c.Property("MoneyCount", &M::MoneyCount).Mark(DataBindingAttribute{});
    c.Property("MoneyIcon", &M::MoneyIcon).Mark(DataBindingAttribute{});
    c.Property("DiamondCount", &M::DiamondCount).Mark(DataBindingAttribute{});
    c.Property("DiamondIcon", &M::DiamondIcon).Mark(DataBindingAttribute{});
    c.Property("LuckyCoinCount", &M::LuckyCoinCount).Mark(DataBindingAttribute{});
    c.Property("LuckyCoinIcon", &M::LuckyCoinIcon).Mark(DataBindingAttribute{});
}

}  // namespace Lobby
