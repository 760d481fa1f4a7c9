/*
 * Runs two kinds of information window, one around a pooled king view and one around a copy of a
 * war zone. OnPanelShow brings the object in and moves it to the panel's layer through
 * attachComponent_; OnPanelLeave must take that back before the object is freed or destroyed. The
 * king view arrives after a wait and is kept in attachCard_, which dragging, closing and leaving
 * check first. The war zone panel uses index_ as a pending mark: showing sets it, Update polls the
 * breakdown store with it, and filling the lines puts it back to -1.
 */
#include "lobby/cards/KingInfoPanels.h"

#include "lobby/cards/KingScrollView.h"
#include "shell/ui/templates/FieldTypes.h"

#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/views/DepthProcessor.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "containers/GLog.h"
#include "data/tables/GameUtility.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/SkillTemplateManager.h"
#include "lobby/cards/KingScrollView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/events/PointerEventData.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/pools/PoolResProcessor.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/widgets/GraphicWidgets.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/SimpleModeUI.h"
#include "shell/ui/windows/SingleModeUIManager.h"
#include "shell/utility/GameUtility.h"

namespace Lobby {

using Battle::Presentation::ApplyInfoPanelCamera;
using Battle::Presentation::CardInfoUI;
using Battle::Presentation::KingPreviewUI;
using UtilitySet::GameUtility;

// ---- king panels ------------------------------------------------------------------------------

std::string KingInfoBase::SkillDescriptionOf(const Config::KingConfig* config) {
    // A null row gives an empty string, which OnPanelShow relies on when it opens without a king.
    if (!config) return {};
    // The card panel's rule over the king's two skills.
    Config::CardConfig skills;
    // Only the two skill ids are carried over; the other fields of this temporary row keep their
    // defaults.
    skills.SkillID_1 = config->SkillID_1;
    skills.SkillID_2 = config->SkillID_2;
    return CardInfoUI::SkillDescriptionOf(&skills);
}

void KingInfoBase::Awake() {
    DoTweenMode::Awake();
    attachComponent_ = Battle::Presentation::InfoUIAttachComponent();
}

// Runs each frame, with or without a view; RotateInit in OnPanelShow and RotateDisable in
// OnPanelLeave mark the span in which a view is there to tilt.
void KingInfoBase::Update() {
    GameUtility::GyroUpdate();
}

void KingInfoBase::OnDrag(Platform::PointerEventData& eventData) {
    // Without a view RotateInit has not been called for this king, so drags while it loads, or
    // after a failed load, are ignored.
    if (!attachCard_) return;
    // The axes cross: vertical movement is the first angle and horizontal movement the second,
    // both at the card panel's scale.
    GameUtility::Rotate(eventData.delta.y * CardInfoUI::kDragToDegrees,
                        eventData.delta.x * CardInfoUI::kDragToDegrees);
}

Platform::Routine KingInfoBase::OnPanelShow(std::any parameter) {
    // The pointer form of any_cast gives null for a parameter of another type instead of throwing,
    // and the panel then opens with no row.
    const auto* p = std::any_cast<KingParameter>(&parameter);
    const Config::KingConfig* row = p ? p->config : nullptr;
    ApplyInfoPanelCamera(true);
    if (row && raceImageReplace) raceImageReplace->SetSpriteKey(row->raceIconResourceIndex);
    // Emptied before the wait, so that a null row or a failed load cannot leave an earlier king's
    // view in the handle.
    attachCard_.reset();
    if (row) {
        UI::PoolGameNode got;
        // The callback writes into a local of this coroutine, which stays alive across the wait,
        // so capturing it by reference holds.
        co_await UI::PoolResProcessor::LoadNode(row->KingInfoResourceIndex,
                                                [&got](UI::PoolGameNode n) { got = std::move(n); });
        if (KingPreviewUI* view = got.node ? got.node->GetComponent<KingPreviewUI>() : nullptr) {
            attachCard_ = view;
            if (auto* d = view->logicData()) {
                // The pool is noted in the view's logic data because OnPanelLeave gives the view
                // up through that data's FreeSelf.
                d->attachPool = got.attachPool;
                d->logicHandle = 0;
            }
        } else if (got.node) {
            // A node without a KingPreviewUI never reaches attachCard_, so OnPanelLeave would not
            // find it; it has to be freed here.
            got.FreeSelf();
        }
    }
    KingPreviewUI* view = attachCard_.get();
    if (view) {
        view->SetRoleName(Config::GameUtility::GetLanguageByKey(row->NameIndex));
        if (auto* depth = view->depthProcessor()) {
            // Layer and order come from the panel's own canvas so that the view sorts with it;
            // without a canvas both fall back to 0.
            const Platform::Canvas* canvas =
                mUIPanel ? mUIPanel->GetComponent<Platform::Canvas>() : nullptr;
            depth->SetRenderLayer(canvas ? canvas->sortingLayerID() : 0);
            depth->SetStartOrder(canvas ? canvas->sortingOrder() : 0);
        }
        view->transform()->SetParent(roleAttach.get(), false);
        attachComponent_.Apply3DObj(view->gameObject(), gameObject()->layer());
    } else if (row) {
        // The view steps need the view; the texts do not.
        Qk::GLog::LogWarningFormat("king panel: no view of king {0}; the texts show alone",
                                   row->ID);
    }
    if (Platform::Text* text = uiSkillDesc.get()) text->SetText(SkillDescriptionOf(row));
    // With no row the id is 0, which hides the figure of every record whose KingID is not 0.
    if (ShowDeckKing* figures = kingFigures.get()) figures->SetShowKingID(row ? row->ID : 0);
    if (view) GameUtility::RotateInit(view->transform());
}

// Undoes OnPanelShow. The layer change is reverted and the view unparented while attachCard_ still
// holds it, and only then is it freed; the handle is emptied last so that no later drag reaches a
// freed view.
Platform::Routine KingInfoBase::OnPanelLeave() {
    ApplyInfoPanelCamera(false);
    if (KingPreviewUI* view = attachCard_.get()) {
        attachComponent_.Revert3DObj(view->gameObject());
        view->transform()->SetParent(nullptr, false);
        if (auto* d = view->logicData()) d->FreeSelf();
    }
    attachCard_.reset();
    GameUtility::RotateDisable();
    co_await Platform::NextFrame();
}

namespace {
// A null object, or one without a Button, is passed over silently. The handlers given here capture
// the panel's raw pointer, so the button must not outlive the panel.
void HookButton(Platform::GameObject* button, std::function<void()> onClick) {
    if (auto* control = button ? button->GetComponent<Platform::Button>() : nullptr)
        control->onClick.Add(std::move(onClick));
}
}  // namespace

void BattleKingInfoUI::Awake() {
    // The override replaces the base's Awake, so it has to call it to get attachComponent_ set up.
    KingInfoBase::Awake();
    HookButton(closeButton.get(), [this] { OnCloseClick(); });
}

void BattleKingInfoUI::OnCloseClick() {
    // Has to come before the window is cleared, since OnPanelLeave empties attachCard_ and the
    // view could no longer be reached.
    if (KingPreviewUI* view = attachCard())
        if (auto* depth = view->depthProcessor()) depth->SetRenderLayer(-1);
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance())
        fixed->ClearCurrentShow(kWindowName);
}

void KingInfoView::OnCloseBtn_Click(const Framework::Core::EventArg&) {
    // This controller holds no panel pointer and closes the lobby's king window by name; nothing
    // happens when there is no window manager.
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance())
        fixed->ClearCurrentShow(HomeKingInfoUI::kWindowName);
}

// ---- war zone ---------------------------------------------------------------------------------

PowerLine PowerLineOf(const Battle::Data::BattleAttributeInfoData& entry) {
    using Oper = Battle::Data::BattleAttributeInfoData::Oper;
    PowerLine line;
    // to_string already writes a minus sign, so only the plus is added by hand: ADD 3 gives "+3",
    // ADD -2 gives "-2" and ADD 0 gives "+0".
    const std::string number = std::to_string(entry.valueAdd);
    if (entry.operValue == Oper::MULTI)
        line.amount = "x" + number;
    else
        line.amount = entry.valueAdd >= 0 ? "+" + number : number;
    // The colour follows the sign alone, whatever the operation: MULTI -1 reads "x-1" and counts
    // as not added.
    line.added = entry.valueAdd >= 0;
    return line;
}

void WarZoneInfoUI::Awake() {
    DoTweenMode::Awake();
    HookButton(closeButton.get(), [this] { OnClickClose(); });
    attachComponent_ = Battle::Presentation::InfoUIAttachComponent();
}

Platform::Routine WarZoneInfoUI::OnPanelShow(std::any parameter) {
    const auto* source = std::any_cast<Platform::Ref<Platform::GameObject>>(&parameter);
    Platform::GameObject* zone = source ? source->get() : nullptr;
    // Leaving here keeps index_ at -1, its value from construction or from the last OnPanelLeave,
    // so Update stays idle.
    if (!zone) {
        Qk::GLog::LogWarning("war zone panel: opened without a zone");
        co_return;
    }
    // A copy is shown so that the zone in the battle scene keeps its parent, layer and state.
    Platform::GameObject* copy = Platform::Instantiate(zone);
    instance_ = copy;
    auto* info = copy->GetComponent<Battle::Presentation::WarZoneInfoTemplate>();
    // Arms Update, which looks the power lists up by this index; a copy without the template
    // component gets -1 and never shows lines.
    index_ = info ? info->index : -1;
    if (info) info->isPointerClick = false;
    attachComponent_.Apply3DObj(copy, gameObject()->layer());
    auto* scene = Battle::Presentation::BattleMainScene::Current();
    const Battle::Data::BattleDataManager* data = Battle::Data::BattleDataManager::Get();
    if (info && scene && data) scene->ApplyTemplateScore(*info, *data);
    copy->transform()->SetParent(instanceAttach.get(), false);
    co_await Platform::NextFrame();
}

// Polls each frame until the breakdown is there, since it may arrive after the panel has opened.
void WarZoneInfoUI::Update() {
    if (index_ == -1) return;
    Battle::Data::BattleAttributeInfoDataManager* store = nullptr;
    // A set source replaces the battle's store entirely: if it returns null, the battle is not
    // asked instead.
    if (breakdownSource) {
        store = breakdownSource();
    } else if (Battle::Data::BattleDataManager* data = Battle::Data::BattleDataManager::Get()) {
        store = data->attributeInfoDataManager.get();
    }
    if (!store) return;
    const auto lists = store->GetPowerInfoByCardInstanceId(index_);
    // index_ is kept on this return, so the next frame tries again.
    if (!lists.dataArray0) return;
    // Green and red stand in when no battle scene is there to supply its own colours.
    Platform::Color add{0.3f, 1.0f, 0.3f, 1.0f}, sub{1.0f, 0.3f, 0.3f, 1.0f};
    if (auto* scene = Battle::Presentation::BattleMainScene::Current()) {
        add = scene->globalParama.cardAddPowerColor;
        sub = scene->globalParama.cardSubPowerColor;
    }
    FillLines(*lists.dataArray0, downItemAttachParent.get(), add, sub);
    // A missing second list shows empty.
    if (lists.dataArray1) FillLines(*lists.dataArray1, upItemAttachParent.get(), add, sub);
    // Marks the lists as shown; otherwise the next frame would add the same lines again.
    index_ = -1;
}

void WarZoneInfoUI::FillLines(const std::vector<Battle::Data::BattleAttributeInfoData>& list,
                              Platform::Transform* parent, const Platform::Color& addColor,
                              const Platform::Color& subColor) {
    Platform::GameObject* factory = logItemFactory.get();
    if (list.empty() || !factory || !parent) return;
    for (const auto& entry : list) {
        Platform::GameObject* line = Platform::Instantiate(factory, parent, false);
        Platform::Transform* t = line->transform();
        // The amount text sits on the second child of the line's second child, and the name on its
        // third child. The counts are checked first so that GetChild is not asked for a child that
        // is not there.
        Platform::Transform* amountNode = t->childCount() > 1 && t->GetChild(1)->childCount() > 1
                                              ? t->GetChild(1)->GetChild(1)
                                              : nullptr;
        auto* amount =
            amountNode ? amountNode->gameObject()->GetComponent<Platform::Text>() : nullptr;
        auto* name = t->childCount() > 2
                         ? t->GetChild(2)->gameObject()->GetComponent<Platform::Text>()
                         : nullptr;
        if (!amount || !name) {
            Qk::GLog::LogWarning("war zone panel: the power line template lacks its texts");
            // The half-made line is removed and the loop ends, because the remaining lines would
            // come from the same template.
            Platform::Destroy(line);
            return;
        }
        const PowerLine shown = PowerLineOf(entry);
        amount->SetText(shown.amount);
        amount->SetColor(shown.added ? addColor : subColor);
        name->SetText(Config::GameUtility::GetLanguageByKey(entry.nameIndex));
        line->SetActive(true);
    }
}

// Clears whatever the single-window manager currently shows, without a name, unlike the king
// panels, which name their window to the fixed manager.
void WarZoneInfoUI::OnClickClose() {
    if (UI::SingleModeUIManager* windows = UI::SingleModeUIManager::Instance())
        windows->ClearCurrentShow();
}

Platform::Routine WarZoneInfoUI::OnPanelLeave() {
    for (Platform::Transform* parent : {upItemAttachParent.get(), downItemAttachParent.get()}) {
        if (!parent) continue;
        // Counts down so that the indices still to visit stay valid even if a destroyed child
        // leaves the list at once.
        for (int i = parent->childCount() - 1; i >= 0; --i)
            Platform::Destroy(parent->GetChild(i)->gameObject());
    }
    if (Platform::GameObject* copy = instance_.get()) {
        attachComponent_.Revert3DObj(copy);
        Platform::Destroy(copy);
    }
    instance_.reset();
    // Stops Update from filling a closed panel when the breakdown had not arrived before leaving.
    index_ = -1;
    co_await Platform::NextFrame();
}

// ---- registrations ----------------------------------------------------------------------------

CLIENT_CLASS(KingInfoBase, "Lobby.KingInfoBase", UI::DoTweenMode) {
    // The quoted names are the keys under which the fields are bound, so renaming a member must
    // leave its string as the templates write it.
    c.Property("mUIPanel", &KingInfoBase::mUIPanel);
    c.Property("roleAttach", &KingInfoBase::roleAttach);
    c.Property("uiSkillDesc", &KingInfoBase::uiSkillDesc);
    c.Property("raceImageReplace", &KingInfoBase::raceImageReplace);
    // Registered ahead of the property below, whose field is a reference to this type.
    UI::FieldTypes::RegisterReference<ShowDeckKing>();
    c.Property("kingFigures", &KingInfoBase::kingFigures);
}
// The battle opens the two king panels by these names.
CLIENT_CLASS(HomeKingInfoUI, "Home.HomeKingInfoUI", KingInfoBase) {
    c.Mark(UI::ComponentClass::Of<HomeKingInfoUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Home/Card/HomeKingInfoUI.prefab"});
}
CLIENT_CLASS(BattleKingInfoUI, "Battle.BattleKingInfoUI", KingInfoBase) {
    c.Mark(UI::ComponentClass::Of<BattleKingInfoUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Battle/BattleKingInfoUI.prefab"});
    c.Property("closeButton", &BattleKingInfoUI::closeButton);
    c.Method("OnCloseClick", &BattleKingInfoUI::OnCloseClick);
}
CLIENT_CLASS(KingInfoModel, "Lobby.KingInfoModel", Framework::Core::ViewModel) {}
CLIENT_CLASS(KingInfoView, "Lobby.KingInfoView", Framework::Core::ViewController) {
    c.Method("OnCloseBtn_Click", &KingInfoView::OnCloseBtn_Click);
}
CLIENT_CLASS(WarZoneInfoUI, "Lobby.WarZoneInfoUI", UI::DoTweenMode) {
    c.Mark(UI::ComponentClass::Of<WarZoneInfoUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Battle/WarZoneInfoUI.prefab"});
    c.Property("instanceAttach", &WarZoneInfoUI::instanceAttach);
    c.Property("logItemFactory", &WarZoneInfoUI::logItemFactory);
    c.Property("upItemAttachParent", &WarZoneInfoUI::upItemAttachParent);
    c.Property("downItemAttachParent", &WarZoneInfoUI::downItemAttachParent);
    c.Property("closeButton", &WarZoneInfoUI::closeButton);
    c.Method("OnClickClose", &WarZoneInfoUI::OnClickClose);
}

}  // namespace Lobby
