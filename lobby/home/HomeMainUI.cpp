/*
 * Runs the home screen: it writes view-model values into the controls the template assigned and
 * turns taps into window openings or proxy requests. Start hooks the buttons, binds handlers to
 * lobby events and draws what the models already hold. From then on an event only signals a
 * change; the handlers ignore its argument and read the model again. The deck picker borrows cells
 * from a pool while it is open and gives them back when it closes. OnDestroy unbinds what Bind
 * recorded, so nothing calls into a destroyed screen.
 */
#include "lobby/home/HomeMainUI.h"

#include <algorithm>
#include <cmath>

#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/RankTemplateManager.h"
#include "lobby/activities/ActivityCheckIn.h"
#include "lobby/activities/AllActsModel.h"
#include "lobby/cards/CardBagModel.h"
#include "lobby/cards/CardDeckModel.h"
#include "lobby/core/CurrencyModel.h"
#include "lobby/core/HomeMsgProxy.h"
#include "lobby/dialogs/InstancingComponents.h"
#include "lobby/dialogs/PooledNodeLoader.h"
#include "lobby/home/HomeMainModel.h"
#include "lobby/profile/RoleNameEdit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/events/GraphicRaycaster.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shell/FunctionUIManager.h"
#include "shell/GameRoot.h"
#include "shell/sdk/SDKInterface.h"
#include "shell/ui/templates/FieldTypes.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/widgets/GraphicWidgets.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/utility/PlayerPrefsKey.h"

namespace Lobby {

namespace {

using Framework::Core::OpenUIType;

// Fetches the view model on each use instead of keeping a pointer. Many handlers use the result
// without a null check, so the models have to be obtainable before the screen starts.
template <typename T>
std::shared_ptr<T> Model() {
    return Framework::Core::ViewModelManager::Instance().GetViewModel<T>();
}

// Null before the player data exists; callers then leave the parts that need the record untouched.
LogicData::PlayerData* Player() {
    LogicData::LogicDataManager* root = LogicData::LogicDataManager::s_instance;
    return root ? &root->mainPlayer() : nullptr;
}

// A text the template left unset is skipped, so a layout may leave parts out. SetShown treats
// objects the same way.
void SetText(const HomeMainUI::TextRef& text, const std::string& value) {
    if (Platform::Text* t = text.get()) t->SetText(value);
}

void SetShown(const HomeMainUI::GameObjectRef& object, bool shown) {
    if (Platform::GameObject* go = object.get()) go->SetActive(shown);
}

// Opens a lobby window through the unlock gate (a locked function shows its tip instead).
void OpenGated(const char* panel) {
    Framework::Core::FunctionUIManager::Instance().OpenUI(panel, OpenUIType::Fixed);
}

// Opens a fixed lobby window without a gate.
void OpenFixed(const char* panel) {
    Framework::Core::FunctionUIManager::Instance().OpenUI(panel, OpenUIType::Fixed);
}

// Returns a reference to the pointer so that Start and OnDestroy can assign through it.
HomeMainUI*& current() {
    static HomeMainUI* screen = nullptr;
    return screen;
}

}  // namespace

// Null before a screen has started and after it is destroyed.
HomeMainUI* HomeMainUI::Current() {
    return current();
}

std::shared_ptr<CardBagModel> HomeMainUI::cardBag() const {
    return Model<CardBagModel>();
}

// ---- button handlers
// ------------------------------------------------------------------------------

void HomeMainUI::OnMatchClick() {
    // Without the proxy a tap does nothing. The request carries the deck chosen in the picker, or
    // the stored one restored in Start.
    if (HomeMsgProxy* proxy = Game::GameRoot::GetProxy<HomeMsgProxy>())
        proxy->ReqMatch(cardBag()->CurrHomeDeckID);
}
void HomeMainUI::OnOpenCardBag() {
    OpenFixed("CardBagUI");
}
void HomeMainUI::OnOpenMail() {
    OpenGated("MailUI");
}
void HomeMainUI::OnOpenChangeName() {
    // This window opens as a popup, while the panels opened by name elsewhere in these handlers
    // use the fixed type.
    Framework::Core::FunctionUIManager::Instance().OpenUI("RoleNameUI", OpenUIType::Popup);
}
void HomeMainUI::OnOpenCardOpen() {
    OpenGated("CardPackOpenUI");
}
void HomeMainUI::OnOpenShop() {
    OpenGated("ShopUI");
}
void HomeMainUI::OpenTask() {
    OpenGated("TaskUI");
}
void HomeMainUI::OnOpenBattlePass() {
    OpenGated("BattlePassUI");
}
void HomeMainUI::OnOpenCollection() {
    OpenGated("CollectionUI");
}
void HomeMainUI::OnOpenRank() {
    OpenFixed("RankUI");
}
void HomeMainUI::OnOpenCheckIn() {
    // The opener picks the running plan's popup (none for a plan without one) and asks for the
    // data first when none has arrived.
    ActivityCheckInOpenManager::Instance().Open();
}
void HomeMainUI::OnOpenActivity() {
    OpenGated("ActivityUI");
}
void HomeMainUI::OpenSettingPanel() {
    OpenFixed("SettingUI");
}
void HomeMainUI::OnOpenRoleInfo() {
    OpenFixed("RoleInfoUI");
}
void HomeMainUI::GetDayBox_OnClick() {
    // The tap only asks the model; the box is redrawn when the day-box event reaches
    // SetDayBoxState.
    Model<AllActsModel>()->GetBoxRecv();
}

namespace {

// The picker's picture of a deck: its king's art, none when the deck has no king.
std::string DeckKingArt(const CardDeckModel& deck) {
    // A king whose art name is empty counts as no picture too. SetDeckDetail takes the empty
    // string as the sign to show the plain panel.
    const Config::KingConfig* king = deck.KingConfig();
    return king && !king->ArtResource.empty() ? "Art/Kings/" + std::string(king->ArtResource)
                                              : std::string();
}

// The picker's line under a deck's name: its king's name and its cards out of a full deck.
std::string DeckInfoLine(const CardDeckModel& deck) {
    const Config::KingConfig* king = deck.KingConfig();
    const std::string kingName =
        king ? Config::GameUtility::GetLanguageByKey(king->Name) : std::string("未选君主");
    // A deck without a card list counts as 0 cards, so the line still shows a number before the
    // slash.
    const int cards = deck.DeckCardList() ? deck.DeckCardList()->Count() : 0;
    return kingName + "  " + std::to_string(cards) + "/" + std::to_string(CardDeckModel::kMaxCards);
}

}  // namespace

void HomeMainUI::OpenDeckSelect() {
    Platform::GameObject* panel = DeckSelect.get();
    // A second open while the panel is showing would take another set of cells and list each deck
    // twice.
    if (!panel || panel->activeSelf()) return;
    // The panel is shown before the data is checked, so with no deck list or no cell template it
    // opens empty and can still be closed.
    panel->SetActive(true);
    std::shared_ptr<CardBagModel> bag = cardBag();
    if (!bag || !bag->DeckInfoList() || !DeckItemTemplate) return;
    // The pool is made at the first opening and kept for later ones. Its cells are modelled on the
    // template and use the template's parent.
    if (!deckPool_)
        deckPool_ = std::make_unique<UI::LogicPrefabPool<HomeCreatDeckList>>(
            DeckItemTemplate.get(), DeckItemTemplate->transform()->parent());
    const int count = bag->DeckInfoList()->Count();
    // Only the shortfall is made ahead: with 3 cells in the pool and 5 decks, 2 more are created.
    // A pool that is already large enough is left alone.
    if (deckPool_->count() < static_cast<size_t>(count))
        deckPool_->Preheat(count - static_cast<int>(deckPool_->count()));
    for (int i = 0; i < count; ++i) {
        const CardDeckModelPtr& deck = (*bag->DeckInfoList())[i];
        HomeCreatDeckList* item = deckPool_->Allocate();
        // If the pool has no cell to give, the list ends here with the cells placed so far, which
        // are still recorded for closing.
        if (!item) break;
        // The pool hands the cell out at the scene's top with its world pose kept, so its local
        // scale holds the canvas scale: reset the local pose under the list, or the canvas
        // scale applies twice (half-size cells on a 540 x 960 screen).
        Platform::Transform* cell = item->transform();
        // Passing false keeps the local values instead of the world pose; the three lines after it
        // then clear whatever the pool left in them.
        cell->SetParent(DecksContent.get(), false);
        cell->SetLocalPosition(glm::vec3(0.0f));
        cell->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        cell->SetLocalScale(glm::vec3(1.0f));
        item->SetDeckImageText(deck->DeckName());
        item->SetDeckIsFull(deck->DeckIsFull());
        // The last argument marks the deck whose id equals the current home deck, so at opening
        // the player sees which one is in use.
        item->SetDeckDetail(DeckKingArt(*deck), DeckInfoLine(*deck),
                            deck->DeckID() == bag->CurrHomeDeckID);
        if (Platform::Button* button = item->button())
            button->onClick.Add([this, i] {
                cardBag()->SetCurrHomeDeckID(i);
                CloseDeckSelect();
            });
        // Cells handed out are remembered so that CloseDeckSelect can return exactly these.
        deckItems_.emplace_back(item);
    }
}

void HomeMainUI::CloseDeckSelect() {
    Platform::GameObject* panel = DeckSelect.get();
    // Closing a picker that is already closed does nothing, so the close button and a deck's tap
    // may both lead here.
    if (!panel || !panel->activeSelf()) return;
    for (auto it = deckItems_.rbegin(); it != deckItems_.rend(); ++it) {
        HomeCreatDeckList* item = it->get();
        if (!item) continue;
        // Cells are reused. A listener left behind would fire together with the one added at the
        // next opening, possibly for a different deck.
        if (Platform::Button* button = item->button()) button->onClick.Clear();
        if (deckPool_) deckPool_->Free(item);
    }
    // Dropping the references keeps a later close from freeing the same cells twice.
    deckItems_.clear();
    panel->SetActive(false);
}

// ---- screen updates
// -------------------------------------------------------------------------------

void HomeMainUI::ChangeRoleNameSuccess(const std::string& rNewName) {
    // The record is changed along with the text, because Start reads the name from the record when
    // the screen is built again.
    if (LogicData::PlayerData* player = Player()) player->nickName = rNewName;
    SetText(role_Text, rNewName);
}

void HomeMainUI::ChangeOrnamentInfoSuccess(const LogicData::OrnamentInfo& rInfo) {
    SetOrnamentInfo(rInfo);
}

int32_t HomeMainUI::GetIconResourceIndex(const std::string& icon, const std::string& path) {
    // An empty icon name gives -1 without asking the string map, since the path would otherwise be
    // just the folder and ".png".
    if (icon.empty()) return -1;
    // The key is found by the full path: "role_head_icon_default" under "Atalas/RoleHeadIcon/" is
    // looked up as "Atalas/RoleHeadIcon/role_head_icon_default.png". The folder's spelling has to
    // match the stored paths.
    return Qk::StringMap::instance().GetKey(path + icon + ".png");
}

void HomeMainUI::SetOrnamentInfo(const LogicData::OrnamentInfo& rInfo) {
    const auto* items = Config::ItemTemplateManager::instance();
    // The fallback is used only when the item table or the row is missing. A row whose icon is
    // empty passes the empty name on, which GetIconResourceIndex turns into -1.
    const auto iconOf = [items](int32_t id, const char* fallback) {
        const Config::ItemConfig* row = items ? items->dataIdMap().Find(id) : nullptr;
        return row ? std::string(row->Icon) : std::string(fallback);
    };
    if (auto* head = HeadIconImage.get())
        head->SetSpriteKey(GetIconResourceIndex(iconOf(rInfo.headId, "role_head_icon_default"),
                                                "Atalas/RoleHeadIcon/"));
    if (auto* frame = HeadFrameImage.get())
        frame->SetSpriteKey(GetIconResourceIndex(
            iconOf(rInfo.headFrameId, "role_head_frame_default"), "Atalas/RoleHeadFrame/"));
    // The king's figure is reached in two steps: the sign board id finds an item row, and that
    // row's Type2 finds the king row. If a table or a row is missing on the way, the key stays 0,
    // and 0 is still passed on.
    int32_t kingArt = 0;
    const Config::ItemConfig* board = items ? items->dataIdMap().Find(rInfo.signBoardId) : nullptr;
    const auto* kings = Config::KingTemplateManager::instance();
    if (const Config::KingConfig* king =
            board && kings ? kings->dataIdMap().Find(board->Type2) : nullptr)
        kingArt = king->HomeSpineArtResourceIndex;
    if (CreatPrefab* art = CreatKingPrefab.get()) art->SetPrefabKey(kingArt);
}

void HomeMainUI::SetCurrDeckName(const Framework::Core::EventArg&) {
    std::shared_ptr<CardBagModel> bag = cardBag();
    SetText(deckName_Text, bag->CurrHomeDeckName());
    // The mark warns about the deck, so it shows when the deck is not full and hides when it is.
    SetShown(CurrDeck_Error, !bag->CurrHomeDeckIsFull());
}

void HomeMainUI::SetDayBoxState(const Framework::Core::EventArg&) {
    DayBoxModelPtr box = Model<AllActsModel>()->CurrDayBox;
    // With no day box yet the controls keep their present look; the bound event draws them once
    // one arrives.
    if (!box) return;
    if (Platform::Slider* slider = BoxSlider.get()) slider->SetValue(box->Progress());
    if (auto* image = BoxImage.get()) image->SetSpriteKey(box->BoxIamge());
    const int32_t total = box->NeedItemTotal();
    if (BoxText.size() >= 2) {
        // A taken box shows its full total whatever the item count says. Otherwise the count is
        // held between 0 and the total: 7 items of 5 read as 5. The inner max keeps the upper
        // limit from falling below 0, which clamp does not allow.
        const int32_t collected =
            box->IsGet() ? total : std::clamp(box->NeedItemCount(), 0, std::max(total, 0));
        SetText(BoxText[0], std::to_string(collected));
        SetText(BoxText[1], std::to_string(total));
    }
    if (BoxGet.size() >= 2) {
        // Both marks are hidden first, so at most one shows: the second for a box already taken,
        // the first for a full box still waiting to be taken.
        SetShown(BoxGet[0], false);
        SetShown(BoxGet[1], false);
        if (box->IsGet()) {
            SetShown(BoxGet[1], true);
            // Replaces the progress set above, so a taken box shows a full bar even if its item
            // count has dropped.
            if (Platform::Slider* slider = BoxSlider.get()) slider->SetValue(1.0f);
        } else if (box->Progress() >= 1.0f) {
            SetShown(BoxGet[0], true);
        }
    }
}

void HomeMainUI::RefreshLvAndExp(const Framework::Core::EventArg&) {
    std::shared_ptr<HomeMainModel> model = Model<HomeMainModel>();
    SetText(PlayerLv, std::to_string(model->PlayerLv()));
    if (Platform::Slider* slider = SliExp.get()) slider->SetValue(model->ExpProgress());
    // The light turns one full circle over a level, starting at 200 degrees. At a progress of 0.25
    // it stands at -90 + 200 = 110, and at 1 it reaches -160, the same direction as 200.
    if (Platform::Transform* light = ExpLight.get())
        light->SetLocalEulerAngles({0.0f, 0.0f, model->ExpProgress() * -360.0f + 200.0f});
    SetText(ExpText,
            std::to_string(model->PlayerExp()) + "/" + std::to_string(model->CurrLvTotalExp()));
}

void HomeMainUI::RefreshMatchTiers(const Framework::Core::EventArg&) {
    std::shared_ptr<HomeMainModel> model = Model<HomeMainModel>();
    const Config::RankConfig* row = model->CurrRankConfig;
    // CurrTiers is left alone while no rank row is known, so the tier can still be drawn by a
    // later event once the row is there.
    if (CurrTiers == model->MatchTiers() || !row) return;
    CurrTiers = model->MatchTiers();
    if (!RankTexts.empty()) SetText(RankTexts[0], std::string(row->Level));
    if (!RankTMPs.empty()) SetText(RankTMPs[0], Config::GameUtility::GetLanguageByKey(row->Name));
    if (RankTMPs.size() > 1) SetText(RankTMPs[1], std::string(row->Level));
    SetText(RankTMPScore, std::to_string(model->MatchScore()));
    // An older load still running would finish later and could put the previous tier's icon over
    // the new one.
    StopRoutine(mCoroutineRank);
    mCoroutineRank = StartRoutine(LoadRankIcon(row->iconResourceIndex));
}

Platform::Routine HomeMainUI::LoadRankIcon(int32_t iconKey) {
    co_await PooledNodeLoader::Load(iconKey, [this](Platform::GameObject* icon) {
        // A failed load returns before the old icon is touched, so the screen keeps the last icon
        // it had.
        if (!icon) return;
        // The old icon goes only when its replacement has arrived, which avoids a gap while
        // loading.
        if (Platform::GameObject* old = RankIconObj.get()) Platform::Destroy(old);
        RankIconObj = icon;
        // The icon is hung under the second rank object with its local pose kept. Without that
        // object it stays where the loader put it.
        if (RankObjs.size() > 1 && RankObjs[1])
            icon->transform()->SetParent(RankObjs[1]->transform(), false);
    });
}

void HomeMainUI::RefreshSeason(const Framework::Core::EventArg&) {
    // The number and the name are drawn together or not at all, so both texts have to be assigned.
    if (SeasonTMP.size() < 2) return;
    std::shared_ptr<HomeMainModel> model = Model<HomeMainModel>();
    SetText(SeasonTMP[0], std::to_string(model->SeasonID()));
    SetText(SeasonTMP[1], model->SeasonName());
}

void HomeMainUI::RefreshCurrency(const Framework::Core::EventArg&) {
    std::shared_ptr<CurrencyModel> currency = Model<CurrencyModel>();
    SetText(DiamondText, std::to_string(currency->DiamondCount()));
    SetText(MoneyText, std::to_string(currency->MoneyCount()));
}

// State 1 shows the button with its lock mark and state 2 the button with its open mark; other
// values use row 0 and hide the whole group. A group with fewer than three objects has just those
// set, and their order in the template must be button, lock, open.
void HomeMainUI::HomeMainFunctionUnlock(const ButtonGroup& group, int32_t state) {
    if (group.empty()) return;
    // Per state: the button, the lock mark, the open mark.
    const bool shown[3][3] = {{false, false, false}, {true, true, false}, {true, false, true}};
    const int row = state == 1 || state == 2 ? state : 0;
    for (size_t i = 0; i < group.size() && i < 3; ++i) SetShown(group[i], shown[row][i]);
}

void HomeMainUI::CheckFunctionUnlock() {
    auto& functions = Framework::Core::FunctionUIManager::Instance();
    // Pairs each function id with its template group by pointer, so the reference arrays are not
    // copied. A new gated button needs a pair here and a hook in HookButtons, since one controls
    // its look and the other its tap.
    const std::pair<int32_t, const ButtonGroup*> groups[] = {
        {kShop, &ShopBtn}, {kActivity, &ActivityBoxBtn},  {kDailyBox, &DailyBoxBtn},
        {kTask, &TaskBtn}, {kBattlePass, &BattlePassBtn}, {kCardOpen, &CardOpenBtn},
        {kMail, &MailBtn}, {kCheckIn, &CheckInBtn},       {kCollection, &CollectionBtn}};
    for (const auto& [function, group] : groups)
        HomeMainFunctionUnlock(*group, functions.UnlockType(function, false));
}

// ---- life cycle
// -----------------------------------------------------------------------------------

void HomeMainUI::Bind(int code, void (HomeMainUI::*handler)(const Framework::Core::EventArg&)) {
    // The same callback value is bound and stored, because unbinding in OnDestroy needs both the
    // code and the callback.
    Framework::Core::EventCallback callback(this, handler);
    Framework::Core::EventManager::Instance().Binding(code, callback);
    bound_.emplace_back(code, callback);
}

void HomeMainUI::HookButtons() {
    // Buttons the template left out are skipped. The handler is kept as a member pointer, so one
    // small listener serves them all.
    const auto hook = [this](Platform::Button* button, void (HomeMainUI::*handler)()) {
        if (button) button->onClick.Add([this, handler] { (this->*handler)(); });
    };
    // The button sits on the group's first object, the same one HomeMainFunctionUnlock hides. An
    // empty group or an unset first entry gives null, which hook ignores.
    const auto groupButton = [](const ButtonGroup& group) -> Platform::Button* {
        return group.empty() || !group[0] ? nullptr : group[0]->GetComponent<Platform::Button>();
    };
    hook(MatchBtn.get(), &HomeMainUI::OnMatchClick);
    hook(CardBagBtn.get(), &HomeMainUI::OnOpenCardBag);
    hook(RankBtn.get(), &HomeMainUI::OnOpenRank);
    hook(SettingBtn.get(), &HomeMainUI::OpenSettingPanel);
    hook(RoleInfoBtn.get(), &HomeMainUI::OnOpenRoleInfo);
    hook(ChangeNameBtn.get(), &HomeMainUI::OnOpenChangeName);
    hook(DeckSelectBtn.get(), &HomeMainUI::OpenDeckSelect);
    hook(DeckSelectCloseBtn.get(), &HomeMainUI::CloseDeckSelect);
    hook(groupButton(ShopBtn), &HomeMainUI::OnOpenShop);
    hook(groupButton(ActivityBoxBtn), &HomeMainUI::OnOpenActivity);
    hook(groupButton(DailyBoxBtn), &HomeMainUI::GetDayBox_OnClick);
    hook(groupButton(TaskBtn), &HomeMainUI::OpenTask);
    hook(groupButton(BattlePassBtn), &HomeMainUI::OnOpenBattlePass);
    hook(groupButton(CardOpenBtn), &HomeMainUI::OnOpenCardOpen);
    hook(groupButton(MailBtn), &HomeMainUI::OnOpenMail);
    hook(groupButton(CheckInBtn), &HomeMainUI::OnOpenCheckIn);
    hook(groupButton(CollectionBtn), &HomeMainUI::OnOpenCollection);
}

void HomeMainUI::Start() {
    current() = this;
    started_ = true;
    // Runs once per screen. Hooking a button again would add a second listener and answer one tap
    // twice.
    HookButtons();
    // Pointer presses reach the screen's buttons through its canvas.
    if (auto* canvas = GetComponentInParent<Platform::Canvas>(true))
        if (!canvas->GetComponent<Platform::GraphicRaycaster>())
            canvas->gameObject()->AddComponent<Platform::GraphicRaycaster>();
    // Fit the king art to a screen wider than the reference canvas.
    if (Game::GameRoot* root = Game::GameRoot::s_instance())
        if (Platform::Transform* art = spine_Transform.get()) {
            // Both values are width over height. With a canvas ratio of 0.5 and a screen ratio of
            // 0.625 the art is scaled by 0.5 / 0.625 = 0.8; narrower or equal screens leave it
            // alone. The casts keep the division from being done in whole numbers, and max guards
            // against a height of 0.
            const float canvas = root->canvasWidth / root->canvasHeight;
            const float screen = static_cast<float>(Platform::Screen::width()) /
                                 static_cast<float>(std::max(1, Platform::Screen::height()));
            if (canvas < screen) art->SetLocalScale(art->localScale() * (canvas / screen));
        }
    if (LogicData::PlayerData* player = Player()) {
        SetText(role_Text, player->nickName);
        // The name editor starts from the same name the header shows.
        Model<RoleNameEditModel>()->SetNameChange(player->nickName);
        SetOrnamentInfo(player->ornamentInfo);
    }
    // OpenDeckSelect returns at once for an active panel, so a picker left active in the template
    // would never be filled.
    SetShown(DeckSelect, false);
    // Bound before the deck is restored below, so an event raised while the name is being set is
    // not missed. No direct call to SetCurrDeckName follows, unlike the handlers further down.
    Bind(GameEvent::kEventSetHomeDeckName, &HomeMainUI::SetCurrDeckName);
    std::shared_ptr<CardBagModel> bag = cardBag();
    // The choice is stored as a float and cut to a whole number, so 2.0 becomes deck 2. With
    // nothing stored the deck is 1.
    const float stored =
        Platform::PlayerPrefs::GetFloat(UtilitySet::PlayerPrefsKey::CurrSelectDeck(), 1.0f);
    bag->CurrHomeDeckID = static_cast<int64_t>(std::trunc(stored));
    bag->SetCurrHomeDeckName();
    // The box is requested from the model before the first draw, which reads CurrDayBox.
    Model<AllActsModel>()->GetCurrDayBox();
    Bind(GameEvent::kEventSetDayBoxState, &HomeMainUI::SetDayBoxState);
    SetDayBoxState();
    // This and the next bindings are each followed by a direct call, because the model may have
    // been refreshed before this screen existed and its event would not come again.
    Bind(GameEvent::kEventRefreshLvAndExp, &HomeMainUI::RefreshLvAndExp);
    RefreshLvAndExp();
    Bind(GameEvent::kEventRefreshMatchTiers, &HomeMainUI::RefreshMatchTiers);
    RefreshMatchTiers();
    Bind(GameEvent::kEventRefreshSeason, &HomeMainUI::RefreshSeason);
    RefreshSeason();
    Bind(GameEvent::kEventRefreshCurrency, &HomeMainUI::RefreshCurrency);
    RefreshCurrency();
    // Asked for at start so that the data can be there before the player taps the check-in button.
    if (HomeMsgProxy* proxy = Game::GameRoot::GetProxy<HomeMsgProxy>())
        proxy->ReqActivityCheckInData();
    // Sets the first look of the gated buttons; later activations repeat it from OnEnable.
    CheckFunctionUnlock();
}

// Coming back to the screen reads the locks again, so a function unlocked while it was hidden
// shows as open.
void HomeMainUI::OnEnable() {
    // The first activation's check runs at the end of Start, once the screen is bound.
    if (started_) CheckFunctionUnlock();
}

void HomeMainUI::Update() {
    // Reacts to the press itself and not to a held key, and only while the screen is really
    // visible, so a hidden home screen does not start the exit.
    if (!Platform::Input::GetKeyDown(Platform::KeyCode::Escape) ||
        !gameObject()->activeInHierarchy())
        return;
    if (Game::SDKInterface* sdk = Game::SDKManager::Instance()) sdk->Exit({});
}

void HomeMainUI::OnDestroy() {
    // A newer screen may have started before this one is destroyed; its entry must not be wiped.
    if (current() == this) current() = nullptr;
    // The callbacks point at this object, so the event manager must not keep them past this point.
    for (const auto& [code, callback] : bound_)
        Framework::Core::EventManager::Instance().Unbinding(code, callback);
    bound_.clear();
    // The pool is missing if the picker was never opened.
    if (deckPool_) deckPool_->Clear();
}

// ---- HomeCreatDeckList
// ----------------------------------------------------------------------------

void HomeCreatDeckList::SetDeckImageText(const std::string& name) {
    if (Platform::Text* text = DeckText.get()) text->SetText(name);
}
void HomeCreatDeckList::SetDeckIsFull(bool isFull) {
    // The mark signals an incomplete deck, so its visibility is the opposite of the flag.
    if (Platform::GameObject* mark = Full_Error.get()) mark->SetActive(!isFull);
}
void HomeCreatDeckList::SetDeckDetail(const std::string& kingArt, const std::string& info,
                                      bool current) {
    if (Platform::Image* image = DeckImage.get()) {
        // A deck without a king shows a plain coloured panel, never a blank white picture; the
        // cells are pooled, so both looks are set each time.
        if (auto* art = image->gameObject()->GetComponent<Framework::UI::ImageReplace>())
            art->SetSpriteName(kingArt);
        // White leaves the picture's own colours unchanged, while the other colour fills the panel
        // when there is no picture.
        image->SetColor(kingArt.empty() ? Platform::Color{0.35f, 0.3f, 0.55f, 1.0f}
                                        : Platform::Color{1.0f, 1.0f, 1.0f, 1.0f});
    }
    if (Platform::Text* text = DeckInfoText.get()) text->SetText(info);
    if (Platform::GameObject* mark = CurrentMark.get()) mark->SetActive(current);
}
Platform::Button* HomeCreatDeckList::button() const {
    return GetComponent<Platform::Button>();
}
// A cloned cell starts with references into the object it was copied from. Mapping them to the
// clone's own children keeps each cell from writing into the template. A new reference field has
// to be added here as well as to the registration below.
void HomeCreatDeckList::OnCloned(const Platform::CloneMap& map) {
    DeckText = map.Map(DeckText);
    DeckImage = map.Map(DeckImage);
    Full_Error = map.Map(Full_Error);
    DeckInfoText = map.Map(DeckInfoText);
    CurrentMark = map.Map(CurrentMark);
}

// ---- registrations
// --------------------------------------------------------------------------------

CLIENT_CLASS(HomeCreatDeckList, "Lobby.HomeCreatDeckList", void) {
    using C = HomeCreatDeckList;
    c.Mark(UI::ComponentClass::Of<C>());
    // Lets a template field refer to this class, which DeckItemTemplate of the home screen needs.
    UI::FieldTypes::RegisterReference<C>();
    c.Property(
        "DeckText", [](const C& m) { return m.DeckText; },
        [](C& m, Platform::Ref<Platform::Text> v) { m.DeckText = v; });
    c.Property(
        "DeckImage", [](const C& m) { return m.DeckImage; },
        [](C& m, Platform::Ref<Platform::Image> v) { m.DeckImage = v; });
    c.Property(
        "Full_Error", [](const C& m) { return m.Full_Error; },
        [](C& m, Platform::Ref<Platform::GameObject> v) { m.Full_Error = v; });
    c.Property(
        "DeckInfoText", [](const C& m) { return m.DeckInfoText; },
        [](C& m, Platform::Ref<Platform::Text> v) { m.DeckInfoText = v; });
    c.Property(
        "CurrentMark", [](const C& m) { return m.CurrentMark; },
        [](C& m, Platform::Ref<Platform::GameObject> v) { m.CurrentMark = v; });
}

// The registered name is the member's own name, so renaming a member also changes the key a
// template must use. The value type is taken from the member, which lets one macro serve single
// references and arrays alike.
#define HOME_FIELD(name)                                   \
    c.Property(                                            \
        #name, [](const HomeMainUI& m) { return m.name; }, \
        [](HomeMainUI& m, decltype(HomeMainUI::name) v) { m.name = std::move(v); })

CLIENT_CLASS(HomeMainUI, "Lobby.HomeMainUI", void) {
    c.Mark(UI::ComponentClass::Of<HomeMainUI>());
    UI::FieldTypes::RegisterReference<Framework::UI::ImageReplace>();
    UI::FieldTypes::RegisterReference<CreatPrefab>();
    UI::FieldTypes::RegisterReference<Platform::Slider>();
    UI::FieldTypes::RegisterReference<Platform::Button>();
    UI::FieldTypes::RegisterReference<Platform::Text>();
    // The button groups and the lists of texts are arrays, which need their own field types
    // besides the single references above.
    UI::FieldTypes::RegisterArray<HomeMainUI::GameObjectRef>();
    UI::FieldTypes::RegisterArray<HomeMainUI::TextRef>();
    HOME_FIELD(role_Text);
    HOME_FIELD(HeadIconImage);
    HOME_FIELD(HeadFrameImage);
    HOME_FIELD(CreatKingPrefab);
    HOME_FIELD(spine_Transform);
    HOME_FIELD(PlayerLv);
    HOME_FIELD(SliExp);
    HOME_FIELD(ExpLight);
    HOME_FIELD(ExpText);
    HOME_FIELD(RankObjs);
    HOME_FIELD(RankTexts);
    HOME_FIELD(RankTMPs);
    HOME_FIELD(RankTMPScore);
    HOME_FIELD(SeasonTMP);
    HOME_FIELD(DiamondText);
    HOME_FIELD(MoneyText);
    HOME_FIELD(deckName_Text);
    HOME_FIELD(CurrDeck_Error);
    HOME_FIELD(DeckSelect);
    HOME_FIELD(DecksContent);
    HOME_FIELD(DeckItemTemplate);
    HOME_FIELD(BoxSlider);
    HOME_FIELD(BoxImage);
    HOME_FIELD(BoxText);
    HOME_FIELD(BoxGet);
    HOME_FIELD(ShopBtn);
    HOME_FIELD(ActivityBoxBtn);
    HOME_FIELD(DailyBoxBtn);
    HOME_FIELD(TaskBtn);
    HOME_FIELD(BattlePassBtn);
    HOME_FIELD(CardOpenBtn);
    HOME_FIELD(MailBtn);
    HOME_FIELD(CheckInBtn);
    HOME_FIELD(CollectionBtn);
    HOME_FIELD(MatchBtn);
    HOME_FIELD(CardBagBtn);
    HOME_FIELD(RankBtn);
    HOME_FIELD(SettingBtn);
    HOME_FIELD(RoleInfoBtn);
    HOME_FIELD(ChangeNameBtn);
    HOME_FIELD(DeckSelectBtn);
    HOME_FIELD(DeckSelectCloseBtn);
}
#undef HOME_FIELD

}  // namespace Lobby
