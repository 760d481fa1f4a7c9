/*
 * Runs the lobby card panel on top of the shared card information base. OnEnable turns the
 * opener's static mode into button visibility and ownership, which later decides how the card is
 * drawn. Moving between a card and its linked card happens in one replaceable routine that deletes
 * the current card, creates the next and remembers the parent for the way back.
 */
#include "lobby/cards/HomeCardInfoUI.h"

#include "battle/presentation/views/CardPreviewLobby.h"
#include "containers/GLog.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/CardTemplateManager.h"
#include "lobby/cards/CardRows.h"
#include "platform/core/GameObject.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/SimpleModeUI.h"

namespace Lobby {

namespace {
int32_t PlayerMmr() {
    LogicData::LogicDataManager* root = LogicData::LogicDataManager::s_instance;
    // Without player data the rating counts as 0, so a positive mmrScore keeps the button hidden.
    return root ? root->mainPlayer().statInfo.mmr : 0;
}
}  // namespace

void HomeCardInfoUI::OnEnable() {
    CardInfoUI::OnEnable();
    Platform::GameObject* button = btnWindow.get();
    if (!button) return;
    // Ownership is assumed unless the opener asked for the owned check; the MMR check never marks
    // a card as unowned.
    isHave_ = true;
    if (s_IsCheckWindow == kCheckMmr) {
        // The limit is inclusive: with mmrScore 300, a player at 300 sees the button and one at
        // 299 does not.
        button->SetActive(PlayerMmr() >= mmrScore);
    } else if (s_IsCheckWindow == kCheckOwned) {
        isHave_ = s_IsHave == 1;
        button->SetActive(isHave_);
    } else {
        button->SetActive(true);
    }
    // The mode serves one activation. Left in place, it would also apply to a later opening that
    // set none.
    s_IsCheckWindow = 0;
    if (Platform::GameObject* mark = notOwnedMark.get()) mark->SetActive(!isHave_);
}

void HomeCardInfoUI::OnProcessRole(Battle::Presentation::CardPreviewInfo* cardView) {
    if (cardView && !isHave_) cardView->ApplyRole(false);
}

void HomeCardInfoUI::OnProcessSkillDescription(const Parameter& parameter) {
    CardInfoUI::OnProcessSkillDescription(parameter);
    if (Platform::GameObject* link = linkBtn.get()) link->SetActive(HasSwitch());
}

// A Type of 1041 needs a row for card 1041, Type 2 needs a remembered parent, and Type 1 or any
// other value up to 100 gives false.
bool HomeCardInfoUI::HasSwitch() const {
    const Config::CardConfig* shown = cardConfig();
    if (!shown) return false;
    if (shown->Type > kLinkBase) return CardRowOf(shown->Type) != nullptr;
    return shown->Type == kLinkedCard && parentCard_ != nullptr;
}

// The running switch is stopped first, so it cannot create a card while the panel leaves; the
// parent is forgotten only once the base has finished leaving.
Platform::Routine HomeCardInfoUI::OnPanelLeave() {
    switch_.Stop();
    co_await CardInfoUI::OnPanelLeave();
    parentCard_ = nullptr;
}

bool HomeCardInfoUI::GetIsDependCard() const {
    const Config::CardConfig* shown = cardConfig();
    return shown && shown->Type != kOrdinaryCard && parentCard_ != nullptr;
}

// Stopping the old routine before starting the new one keeps at most one card replacement running.
void HomeCardInfoUI::StartSwitch(Platform::Routine routine) {
    switch_.Stop();
    switch_ = StartRoutine(std::move(routine));
}

void HomeCardInfoUI::SwitchCard() {
    if (!gameObject()->activeInHierarchy()) return;
    StartSwitch(SwitchRoutine());
}

// If card 1041 has Type 2051, the first call remembers 1041 and shows 2051. If 2051 has Type 2,
// the next call shows 1041 again and clears the parent.
Platform::Routine HomeCardInfoUI::SwitchRoutine() {
    const Config::CardConfig* shown = cardConfig();
    if (!shown || shown->Type == kOrdinaryCard) co_return;
    if (shown->Type > kLinkBase) {
        const Config::CardConfig* linked = CardRowOf(shown->Type);
        if (!linked) {
            Qk::GLog::LogWarning("HomeCardInfoUI: card " + std::to_string(shown->ID) +
                                 " links to card " + std::to_string(shown->Type) +
                                 ", which has no row");
            co_return;
        }
        // Recorded before the new card is created, so a HasSwitch call made during creation
        // already finds the way back.
        parentCard_ = shown;
        DelCurrCard();
        co_await CreatCard(Parameter{linked});
    } else if (shown->Type == kLinkedCard && parentCard_) {
        const Config::CardConfig* parent = parentCard_;
        DelCurrCard();
        co_await CreatCard(Parameter{parent});
        parentCard_ = nullptr;
    }
}

void HomeCardInfoUI::SwitchNewCard(Parameter parameter) {
    if (!gameObject()->activeInHierarchy()) return;
    StartSwitch(NewCardRoutine(parameter));
}

// The parameter is taken by value, so it lives in the routine's frame across the wait. The
// remembered parent is left unchanged.
Platform::Routine HomeCardInfoUI::NewCardRoutine(Parameter parameter) {
    DelCurrCard();
    co_await CreatCard(parameter);
}

void HomeCardInfoUI::OnClose() {
    // Both the card and its depth processor may be absent, and then there is no layer to restore.
    if (Battle::Presentation::CardPreviewInfo* view = attachCard())
        if (auto* depth = view->depthProcessor()) depth->SetRenderLayer(-1);
}

CLIENT_CLASS(HomeCardInfoUI, "Lobby.HomeCardInfoUI", Battle::Presentation::CardInfoUI) {
    c.Mark(UI::ComponentClass::Of<HomeCardInfoUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/Card/HomeCardInfoUI.prefab"});
    c.Property("btnWindow", &HomeCardInfoUI::btnWindow);
    c.Property("mmrScore", &HomeCardInfoUI::mmrScore);
    c.Property("linkBtn", &HomeCardInfoUI::linkBtn);
    c.Property("notOwnedMark", &HomeCardInfoUI::notOwnedMark);
}

}  // namespace Lobby
