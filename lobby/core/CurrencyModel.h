#pragma once
// The currency bar's view model: counts and icons of diamonds, money and lucky coins, whose rows
// it finds in the item table by type and whose counts it reads from the owned items.
#include <cstdint>
#include <vector>

#include "data/player/LobbySeams.h"
#include "shell/ui/viewmodel/ViewModel.h"

namespace Lobby {

class CurrencyModel : public Framework::Core::ViewModel, public LogicData::ICurrencyModel {
  public:
    static constexpr int32_t kCurrencyType = 99;
    static constexpr int32_t kDiamond = 9901;
    static constexpr int32_t kMoney = 9902;
    static constexpr int32_t kLuckyCoin = 9903;

    // The currency rows of the item table, in table order, and their icons; then the counts
    // (InitCurrencyData), the owned items having arrived before.
    void InitCurrencyIcon();
    // The owned counts of the currency rows; event 20009 after each currency's count.
    void InitCurrencyData() override;

    int32_t MoneyCount() const { return values_[0]; }
    int32_t MoneyIcon() const { return values_[1]; }
    int32_t DiamondCount() const { return values_[2]; }
    int32_t DiamondIcon() const { return values_[3]; }
    int32_t LuckyCoinCount() const { return values_[4]; }
    int32_t LuckyCoinIcon() const { return values_[5]; }

    enum Slot { kMoneyCount, kMoneyIcon, kDiamondCount, kDiamondIcon, kLuckyCount, kLuckyIcon };
    void Set(Slot slot, int32_t value);

  private:
    int32_t values_[6] = {};
    // Identifier and currency of each currency row (copies: the table may be loaded again).
    struct CurrencyRow {
        int32_t ID, Type2;
    };
    std::vector<CurrencyRow> mCurrencyList;
};

// The records' view-model seam over the registry (the currency model, asked at every use).
class LobbyViewModels : public LogicData::IViewModelProvider {
  public:
    LogicData::ICurrencyModel* GetCurrencyModel() override;
};

}  // namespace Lobby
