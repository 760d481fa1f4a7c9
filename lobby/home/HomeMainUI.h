#pragma once
// The home screen: a component of the lobby scene that writes every widget of the screen itself
// (header, level gauge, rank tier, season, currencies, the lobby deck and its picker, the daily
// box, the lockable function buttons) from the lobby's models and events, and sends the match
// request with the lobby deck. Made anew at every load of the lobby scene.
//
// Sections: widgets - button handlers - screen updates - life cycle
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lobby/home/HomeCreatDeckList.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/pools/LogicPrefabPool.h"

namespace Framework::UI {
class ImageReplace;
}
namespace LogicData {
struct OrnamentInfo;
}
namespace Platform {
class Button;
class GameObject;
class Slider;
class Text;
class Transform;
}  // namespace Platform

namespace Lobby {

class CardBagModel;
class CreatPrefab;

class HomeMainUI : public Platform::Component {
  public:
    using GameObjectRef = Platform::Ref<Platform::GameObject>;
    using TextRef = Platform::Ref<Platform::Text>;
    using ButtonGroup = std::vector<GameObjectRef>;

    // ---- widgets ------------------------------------------------------------------------------
    TextRef role_Text;
    Platform::Ref<Framework::UI::ImageReplace> HeadIconImage, HeadFrameImage;
    Platform::Ref<CreatPrefab> CreatKingPrefab;
    Platform::Ref<Platform::Transform> spine_Transform;
    TextRef PlayerLv;
    Platform::Ref<Platform::Slider> SliExp;
    Platform::Ref<Platform::Transform> ExpLight;
    // The experience gauge's "cur/max" text (within the level, of what the level needs).
    TextRef ExpText;
    std::vector<GameObjectRef> RankObjs;
    std::vector<TextRef> RankTexts, RankTMPs;
    TextRef RankTMPScore;
    std::vector<TextRef> SeasonTMP;
    TextRef DiamondText, MoneyText;
    TextRef deckName_Text;
    GameObjectRef CurrDeck_Error;
    GameObjectRef DeckSelect;
    Platform::Ref<Platform::Transform> DecksContent;
    // The picker's item template (inactive in the scene) from which its pool makes items.
    Platform::Ref<HomeCreatDeckList> DeckItemTemplate;
    Platform::Ref<Platform::Slider> BoxSlider;
    Platform::Ref<Framework::UI::ImageReplace> BoxImage;
    std::vector<TextRef> BoxText;
    std::vector<GameObjectRef> BoxGet;
    ButtonGroup ShopBtn, ActivityBoxBtn, DailyBoxBtn, TaskBtn, BattlePassBtn, CardOpenBtn, MailBtn,
        CheckInBtn, CollectionBtn;
    // Buttons outside the lockable groups.
    Platform::Ref<Platform::Button> MatchBtn, CardBagBtn, RankBtn, SettingBtn, RoleInfoBtn,
        ChangeNameBtn, DeckSelectBtn, DeckSelectCloseBtn;

    // The function ids of the lockable groups, in the order they are applied.
    static constexpr int32_t kShop = 20901, kActivity = 21102, kDailyBox = 21103, kTask = 20803,
                             kBattlePass = 21002, kCardOpen = 20301, kMail = 30301,
                             kCheckIn = 21101, kCollection = 20302;

    // ---- button handlers ----------------------------------------------------------------------
    void OnMatchClick();
    void OnOpenCardBag();
    void OnOpenMail();
    void OnOpenChangeName();
    void OnOpenCardOpen();
    void OnOpenShop();
    void OpenTask();
    void OnOpenBattlePass();
    void OnOpenCollection();
    void OnOpenRank();
    void OnOpenCheckIn();
    void OnOpenActivity();
    void OpenSettingPanel();
    void OnOpenRoleInfo();
    void GetDayBox_OnClick();
    void OpenDeckSelect();
    void CloseDeckSelect();

    // ---- screen updates -----------------------------------------------------------------------
    void ChangeRoleNameSuccess(const std::string& rNewName);
    void ChangeOrnamentInfoSuccess(const LogicData::OrnamentInfo& rInfo);
    void SetOrnamentInfo(const LogicData::OrnamentInfo& rInfo);
    [[nodiscard]] static int32_t GetIconResourceIndex(const std::string& icon,
                                                      const std::string& path);
    void SetCurrDeckName(const Framework::Core::EventArg& = {});
    void SetDayBoxState(const Framework::Core::EventArg& = {});
    void RefreshLvAndExp(const Framework::Core::EventArg& = {});
    void RefreshMatchTiers(const Framework::Core::EventArg& = {});
    void RefreshSeason(const Framework::Core::EventArg& = {});
    void RefreshCurrency(const Framework::Core::EventArg& = {});
    // Applies the lock states of the nine groups (each time the screen becomes active).
    void CheckFunctionUnlock();
    static void HomeMainFunctionUnlock(const ButtonGroup& group, int32_t state);

    // The deck picker's kept items, in list order.
    const std::vector<Platform::Ref<HomeCreatDeckList>>& deckItems() const { return deckItems_; }
    // The screen of the lobby scene now loaded, or none.
    static HomeMainUI* Current();

  protected:
    // ---- life cycle ---------------------------------------------------------------------------
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Platform::Routine LoadRankIcon(int32_t iconKey);
    void HookButtons();
    void Bind(int code, void (HomeMainUI::*handler)(const Framework::Core::EventArg&));

    std::shared_ptr<CardBagModel> cardBag() const;
    std::vector<Platform::Ref<HomeCreatDeckList>> deckItems_;
    std::unique_ptr<UI::LogicPrefabPool<HomeCreatDeckList>> deckPool_;
    std::vector<std::pair<int, Framework::Core::EventCallback>> bound_;
    Platform::RoutineHandle mCoroutineRank;
    GameObjectRef RankIconObj;
    int32_t CurrTiers = 0;
    bool started_ = false;
};

}  // namespace Lobby
