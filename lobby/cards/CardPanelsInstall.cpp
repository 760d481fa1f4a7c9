/*
 * Connects the card panels to the rest of the lobby. InstallCardPanels registers a receiver that
 * passes a successful upgrade on to the card information model, and OpenRewardCardInfo fills that
 * same model before asking the window manager to show the panel. The anchor table keeps panel
 * classes linked that are otherwise reached only by name.
 */
#include "lobby/cards/CardPanelsInstall.h"

#include <memory>

#include "containers/GLog.h"
#include "lobby/cards/CardBagCells.h"
#include "lobby/cards/CardBagScreen.h"
#include "lobby/cards/CardInfoModel.h"
#include "lobby/cards/CardInfoView.h"
#include "lobby/cards/CardRows.h"
#include "lobby/cards/HomeCardInfoUI.h"
#include "lobby/cards/KingInfoPanels.h"
#include "lobby/cards/KingScrollView.h"
#include "lobby/core/HomeReceivers.h"
#include "shell/ui/windows/FixedUIManager.h"

namespace Lobby {

namespace {
// Holds no state: it looks the model up when the answer arrives, so it keeps no model pointer
// between answers.
class CardPanelReceivers final : public IHomeReceivers {
  public:
    void OnCardLevelUpSuccess() override {
        Framework::Core::ViewModelManager::Instance()
            .GetViewModel<CardInfoModel>()
            ->OnCardLevelUpSuccess();
    }
};

// Classes made only by templates or by window name: referenced here so the static link keeps
// their registrations.
[[maybe_unused]] const void* const kLinkAnchors[] = {
    &typeid(HomeCardInfoUI),   &typeid(CardInfoView),  &typeid(HomeKingInfoUI),
    &typeid(BattleKingInfoUI), &typeid(WarZoneInfoUI), &typeid(KingInfoView),
    &typeid(KingScrollView),   &typeid(ShowDeckKing),  &typeid(CardBagUI),
    &typeid(CardBagView),      &typeid(CreatUICard),
};
}  // namespace

void InstallCardPanels() {
    LinkCardBagCells();  // the card bag window's group list and grouping toggles
    // A function static, so repeated calls reuse one receiver object, which lives until the
    // program ends.
    static const std::shared_ptr<CardPanelReceivers> receivers =
        std::make_shared<CardPanelReceivers>();
    HomeReceivers::Add(receivers);
}

bool OpenRewardCardInfo(int32_t cardId) {
    const Config::CardConfig* row = CardRowOf(cardId);
    UI::FixedUIManager* fixed = UI::FixedUIManager::Instance();
    // Both conditions are tested before anything is changed, so a failed call leaves the model and
    // the opening mode untouched.
    if (!row || !fixed) {
        Qk::GLog::LogWarningFormat("reward card {0}: no card row or no window manager", cardId);
        return false;
    }
    auto model = Framework::Core::ViewModelManager::Instance().GetViewModel<CardInfoModel>();
    model->SetShowCardID(cardId);
    // CardInfoClose reads this value to decide whether closing must raise the reward event.
    model->cardInfoFrom = CardInfoFrom::GetItem;
    // Has to be set before the window is shown, because the panel reads the mode on activation and
    // then resets it.
    HomeCardInfoUI::s_IsCheckWindow = HomeCardInfoUI::kCheckMmr;
    Battle::Presentation::CardInfoUI::Parameter parameter;
    parameter.config = row;
    fixed->AddCurrentShow(HomeCardInfoUI::kWindowName, parameter);
    return true;
}

}  // namespace Lobby
