/*
 * Shows the details of one battle card, with lists of what changed its power and cost. Showing the
 * panel fills the card face at once from the parameter, but the lists depend on data that may
 * arrive later, so Update asks for them each frame until they are there and then builds the rows
 * once. The shared state is __instanceId: showing sets it, and -1, set after the build or on
 * leaving, stops the asking. Leaving the panel deletes the rows, so the next card starts with
 * empty lists.
 */
#include "battle/presentation/views/BattleCardInfoUI.h"

#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattlePerformerHelper.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/views/CardPreviewLobby.h"
#include "battle/presentation/views/DepthProcessor.h"
#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "data/tables/CardTemplateManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Text.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/framework/UtilTool.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/widgets/GraphicWidgets.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/SimpleModeUI.h"
#include "shell/utility/GameUtility.h"

namespace Battle::Presentation {

int32_t BattleCardInfoUI::INIT_ATTRIBUTE_INFO_KEY() {
    // Looked up on the first call and kept, so the string map is not needed before this popup
    // first builds a list.
    static const int32_t key = Qk::StringMap::instance().GetKey("UI_BattleCardInfo_1");
    return key;
}

// ---- show and leave -----------------------------------------------------------------------------

void BattleCardInfoUI::Awake() {
    CardInfoUI::Awake();
    if (Platform::Button* button = closeButton.get()) {
        // The handler holds a Ref instead of a bare this and tests it on each click, so a click
        // does nothing once the Ref gives null.
        Platform::Ref<BattleCardInfoUI> self(this);
        button->onClick.Add([self] {
            if (BattleCardInfoUI* popup = self.get()) popup->OnCloseClick();
        });
    }
}

Platform::Routine BattleCardInfoUI::OnPanelShow(std::any parameter) {
    // A copy held in the coroutine's frame, so it is still valid after the wait below.
    const Parameter p = ParameterOf(parameter);
    // Set before the wait, so Update can begin asking for the lists while the base panel is still
    // being shown.
    __instanceId = p.instanceId;
    co_await CardInfoUI::OnPanelShow(parameter);
    ApplyCardChanged(p);
    ShowFace(p);
}

void BattleCardInfoUI::ShowFace(const Parameter& parameter) {
    const Config::CardConfig* row = parameter.config;
    // Without a table row the face keeps what it showed before.
    if (!row) return;
    if (auto* art = faceArt.get())
        art->SetSpriteName("Art/Cards/Battle/" + std::string(row->ArtResource));
    const std::string name = Config::GameUtility::GetLanguageByKey(row->nameIndex);
    if (auto* text = faceName.get()) text->SetText(name);
    if (auto* text = faceTitle.get()) text->SetText(name);
    // Chooses the source of both numbers: with a table cost of 3 and a parameter cost of 1, the
    // face shows 3 when isUseConfig is set and 1 otherwise.
    const bool table = parameter.isUseConfig;
    if (auto* cost = faceCost.get())
        cost->SetText(std::to_string(table ? row->Cost : parameter.cost));
    if (auto* power = facePower.get())
        power->SetText(std::to_string(table ? row->Power : parameter.power));
}

Platform::Routine BattleCardInfoUI::OnLeave() {
    // Cleared before the base leaves, so an answer that comes during the wait no longer builds
    // rows.
    __instanceId = -1;
    co_await CardInfoUI::OnLeave();
}

Platform::Routine BattleCardInfoUI::OnPanelLeave() {
    // Rows are appended on each build, so without this the next card's rows would follow the old
    // ones.
    Framework::Core::UtilTool::DeleteChildren(powerAttachParent.get(), false, false);
    Framework::Core::UtilTool::DeleteChildren(costAttachParent.get(), false, false);
    co_await CardInfoUI::OnPanelLeave();
}

void BattleCardInfoUI::ApplyCardChanged(const Parameter& parama) {
    CardPreviewInfo* view = attachCard();
    // The popup can be open without an attached card view; the face texts are then the only place
    // for the numbers.
    if (!view) return;
    BattlePerformerHelper::SetCardPower(*view, parama.config, parama.power);
    BattlePerformerHelper::SetCardCost(*view, parama.config, parama.cost);
}

// ---- the lists ----------------------------------------------------------------------------------

void BattleCardInfoUI::Update() {
    CardInfoUI::Update();
    if (__instanceId == -1) return;
    Data::BattleDataManager* data = BattleModelSource::dataRoot();
    if (!data || !data->attributeInfoDataManager) return;
    const Data::BattleAttributeInfoRetData lists =
        data->attributeInfoDataManager->GetPowerInfoByCardInstanceId(__instanceId);
    if (!lists.dataArray0) return;  // asked, not yet answered: again next frame
    // A card no longer on record leaves currentConfig null. __ProcessItems then logs and builds
    // nothing for a list with entries, and the id is still cleared below, so the warning does not
    // repeat each frame.
    const Data::CardRoleData* card = data->FindCard(data->FindRoleDataByInstanceId(__instanceId));
    const Config::CardConfig* currentConfig = card ? card->config : nullptr;
    BattleGlobalParama colours;
    if (const BattleMainScene* scene = BattleSceneContext::mainScene())
        colours = scene->globalParama;
    // Stands in for a missing cost list, which then gives no rows; being static, it can be passed
    // by reference.
    static const std::vector<Data::BattleAttributeInfoData> kNone;
    __ProcessItems(currentConfig, true, *lists.dataArray0, powerItemFactory.get(),
                   powerAttachParent.get(), colours.cardAddPowerColor, colours.cardSubPowerColor);
    // Cost uses the same two colours as power: a rise in cost gets the add colour, a drop the sub
    // colour.
    __ProcessItems(currentConfig, false, lists.dataArray1 ? *lists.dataArray1 : kNone,
                   costItemFactory.get(), costAttachParent.get(), colours.cardAddPowerColor,
                   colours.cardSubPowerColor);
    // Both lists are built in the same frame, and clearing the id here keeps the next frame from
    // appending them again.
    __instanceId = -1;
}

namespace {
// The row's label (child 2) and value (child 1 of child 1); none where the row lacks them.
Platform::Text* ChildText(Platform::Transform* row, int first, int second = -1) {
    // Child counts are checked at both levels before GetChild, so a row template with fewer
    // children gives null; a second of -1 stops at the first level.
    if (!row || first >= row->childCount()) return nullptr;
    Platform::Transform* t = row->GetChild(first);
    if (second >= 0) {
        if (second >= t->childCount()) return nullptr;
        t = t->GetChild(second);
    }
    return t->GetComponent<Platform::Text>();
}

// Copies the template into the list and fills in its texts. A null valueColor keeps the template's
// own colour. A missing value text is logged, while a missing label is passed over silently.
Platform::Transform* NewRow(Platform::GameObject* itemFactory, Platform::Transform* parent,
                            const std::string& label, const std::string& value,
                            const Platform::Color* valueColor) {
    // Under the list, keeping the template's local layout.
    Platform::GameObject* row = Platform::Instantiate(itemFactory, parent, false);
    // Makes the row visible even if the template itself is kept inactive.
    row->SetActive(true);
    Platform::Transform* t = row->transform();
    if (Platform::Text* text = ChildText(t, 2)) text->SetText(label);
    if (Platform::Text* text = ChildText(t, 1, 1)) {
        text->SetText(value);
        if (valueColor) text->SetColor(*valueColor);
    } else {
        Qk::GLog::LogWarning("battle card info: a row template has no value text");
    }
    return t;
}
}  // namespace

// Builds one list: the table value first, then one row per change in the order received. Power 4
// with additions of 2 and -1 gives the rows 4, +2 and -1; no total is worked out.
void BattleCardInfoUI::__ProcessItems(const Config::CardConfig* currentConfig, bool isPower,
                                      const std::vector<Data::BattleAttributeInfoData>& dataArray,
                                      Platform::GameObject* itemFactory,
                                      Platform::Transform* parent, const Platform::Color& addColor,
                                      const Platform::Color& subColor) {
    // Comes before the checks below, so a card without changes gets no rows, not even the table
    // value, and logs no warning.
    if (dataArray.empty()) return;
    if (!currentConfig || !itemFactory || !parent) {
        // The card left the battle's records (or the template is incomplete): no table value
        // to start the list from.
        Qk::GLog::LogWarning(
            "battle card info: no card configuration or row template; the list is not built");
        return;
    }
    using UtilitySet::GameUtility;
    NewRow(itemFactory, parent, GameUtility::GetLanguageByKey(INIT_ATTRIBUTE_INFO_KEY()),
           Qk::StingHelperEx::ToCacheString(isPower ? currentConfig->Power : currentConfig->Cost),
           nullptr);
    for (const Data::BattleAttributeInfoData& entry : dataArray) {
        // The plus sign is for additions of zero or more: adding 2 reads +2, while any other
        // operation with 2 reads plain 2. Negative numbers bring their own minus. The colour below
        // follows the sign alone, whatever the operation.
        const bool plus =
            entry.operValue == Data::BattleAttributeInfoData::Oper::ADD && entry.valueAdd >= 0;
        const std::string& number = Qk::StingHelperEx::ToCacheString(entry.valueAdd);
        NewRow(itemFactory, parent, GameUtility::GetLanguageByKey(entry.nameIndex),
               plus ? "+" + number : number, entry.valueAdd < 0 ? &subColor : &addColor);
    }
}

void BattleCardInfoUI::OnCloseClick() {
    // The two steps are independent: a popup without a card view or depth processor is still
    // cleared from the UI manager.
    if (CardPreviewInfo* view = attachCard())
        if (DepthProcessor* depth = view->depthProcessor()) depth->SetRenderLayer(-1);
    if (UI::FixedUIManager* fixed = UI::FixedUIManager::Instance())
        fixed->ClearCurrentShow(kBattleCardInfoUI);
}

// Members are registered under string names, so renaming a field in C++ does not change the name
// it is found by; the two have to be kept in step by hand.
CLIENT_CLASS(BattleCardInfoUI, "Battle.BattleCardInfoUI", CardInfoUI) {
    using P = BattleCardInfoUI;
    c.Mark(UI::ComponentClass::Of<BattleCardInfoUI>());
    c.Mark(UI::UIResConfigAttribute{"UI/Battle/BattleCardInfoUI.prefab"});
    c.Property("powerItemFactory", &P::powerItemFactory);
    c.Property("costItemFactory", &P::costItemFactory);
    c.Property("powerAttachParent", &P::powerAttachParent);
    c.Property("costAttachParent", &P::costAttachParent);
    c.Property("closeButton", &P::closeButton);
    c.Property("faceArt", &P::faceArt);
    c.Property("faceName", &P::faceName);
    c.Property("faceCost", &P::faceCost);
    c.Property("facePower", &P::facePower);
    c.Property("faceTitle", &P::faceTitle);
    // Makes the close action callable by name too, besides the click handler added in Awake.
    c.Method("OnCloseClick", &P::OnCloseClick);
}

}  // namespace Battle::Presentation
