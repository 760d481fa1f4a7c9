#pragma once
// The card bag screen ("Lobby.CardBagUI", a fixed window): the panel, its view controller
// (card and king tabs, deck list and deck detail, card and king information) and CreatUICard,
// the pooled card view of a list cell.
#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "shell/framework/CoroutineManager.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/panels/DoTweenMode.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Platform {
class GameObject;
class RectTransform;
class Toggle;
class Transform;
}  // namespace Platform
namespace UI {
class CreatListItemNoLoop;
}
namespace Battle::Presentation {
class CardPreviewUI;
}

namespace Lobby {

class CardBagModel;
class CardInfoModel;

class CreatUICard : public Platform::Component {
  public:
    Platform::Ref<Platform::Transform> mCardParent;
    Platform::GameObject* CardObj() const { return cardObj_.get(); }
    int32_t CardObjID = 0;
    Battle::Presentation::CardPreviewUI* CardPre() const { return cardPre_.get(); }
    bool isGray = false;

    int32_t CardID() const { return mCardID; }
    // Stops the running creation and starts one for the id.
    void SetCardID(int32_t id);
    bool IsNeedGray() const { return mIsNeedGray; }
    void SetIsNeedGray(bool v);
    bool IsHave() const { return mIsHave; }
    void SetIsHave(bool v);

    // The cell's view (by a list walk): stored as if this component had made it.
    void Adopt(Platform::GameObject* object, Battle::Presentation::CardPreviewUI* view,
               int32_t cardId);
    // The shown view back to its pool.
    void FreeView();

  protected:
    void OnDestroy() override;
    // A cell made from its list's template puts its view under its own parent, not the
    // template's.
    void OnCloned(const Platform::CloneMap& map) override { mCardParent = map.Map(mCardParent); }

  private:
    Platform::Routine CreateCard();
    Platform::Routine GrayCard();
    Platform::Routine BlackCard();

    int32_t mCardID = 0;
    bool mIsNeedGray = false;
    bool mIsHave = false;
    Framework::Core::CoroutineHandlerRef CardCoroutine, GrayCoroutine, BlackCoroutine;
    Platform::Ref<Platform::GameObject> cardObj_;
    Platform::Ref<Battle::Presentation::CardPreviewUI> cardPre_;
};

class CardBagUI : public UI::DoTweenMode {
  public:
    static constexpr const char* kWindowName = "Lobby.CardBagUI";

    Platform::Ref<Platform::Toggle> MCardToggle;
    Platform::Ref<UI::CreatListItemNoLoop> mCardlist, mLibrarylist, mDeckList;
    // The deck list's object (set in the template): its shown cells are the deck cells.
    Platform::Ref<Platform::Transform> mDeckListParent;
    Platform::RectTransform* uiCardListContentParent() const { return content_.get(); }
    // The deck cells in deck list order: the list builder's cells when there is one, else the
    // shown children of the deck list's object.
    [[nodiscard]] std::vector<Platform::Transform*> DeckCells() const;

    // The cells' card views, one at a time in cell order.
    Platform::Routine Run();
    Platform::Routine LibraryRun();

  protected:
    void OnEnable() override;
    Platform::Routine OnPanelShow(std::any parameter) override;
    Platform::Routine OnPanelLeave() override;

  private:
    static Platform::Routine Walk(UI::CreatListItemNoLoop* list);
    Platform::Ref<Platform::RectTransform> content_;
};

class CardBagView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;
    static constexpr int kDeleteDeckTip = 2040004;

    void OnCardBtn_Click(int index, const Framework::Core::ViewModelPtr& item, const EventArg& arg);
    void OnLibraryCardBtn_Click(int index, const EventArg& arg);
    void OnDeckListBtn_Click(int index, const EventArg& arg);
    void OnBackBtn_Click(const EventArg& arg);
    void OnCloseBtn_Click(const EventArg& arg);
    void OnAddDeckBtn_Click(const EventArg& arg);
    void OnEditDeckBtn_Click(const EventArg& arg);
    void OnSaveDeckBtn_Click(const EventArg& arg);
    void OnDelDeckBtn_Click(const EventArg& arg);
    void OnKingToggleBtn_Click(const EventArg& arg);
    void OnCardToggleBtn_Click(const EventArg& arg);
    void OnClassToggleBtn_Click(const EventArg& arg);
    void OnOpenFilterBtn_Click(const EventArg& arg);
    void OnCloseFilterBtn_Click(const EventArg& arg);
    void OnKingSelectBtn0_Click(const EventArg& arg);
    void OnDeckKingBtn_Click(const EventArg& arg);
    void OnKingAddBtn_Click(const EventArg& arg);

    void OpenCardInfo(int32_t cardId);
    void OpenKingInfo(int32_t kingId);
    void CloseBook();

    CardBagModel* model() const { return mCardBagModel.get(); }

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    std::shared_ptr<CardBagModel> mCardBagModel;
    std::shared_ptr<CardInfoModel> mCardInfoModel;
};

}  // namespace Lobby
