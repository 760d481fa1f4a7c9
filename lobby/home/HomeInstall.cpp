#include "lobby/home/HomeInstall.h"

#include <memory>

#include "containers/GLog.h"
#include "data/player/LogicDataManager.h"
#include "lobby/activities/AllActsModel.h"
#include "lobby/cards/CardBagModel.h"
#include "lobby/core/CurrencyModel.h"
#include "lobby/core/HomeReceivers.h"
#include "lobby/core/LobbyModelFeeds.h"
#include "lobby/home/HomeMainModel.h"
#include "lobby/home/HomeMainUI.h"
#include "lobby/home/MatchWaitUI.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/GraphicRaycaster.h"
#include "shell/FunctionUIManager.h"
#include "shell/ShellHooks.h"
#include "shell/ui/kit/QuillInputModule.h"
#include "shell/ui/kit/ScreenAdaptation.h"
#include "shell/ui/pools/SplitResAutoReleasePool.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/windows/FixedUIManager.h"
#include "shell/ui/windows/PopupUIManager.h"
#include "shell/ui/windows/UIRoot.h"

namespace RedPoint {
void LinkRedPointBindings();
}

namespace Lobby {

// Files whose classes are made only by name (templates, bindings): the calls below link them in.
void LinkTipPanels();
void LinkCoverKingModels();
void LinkHomeKing();

namespace {

template <typename T>
std::shared_ptr<T> Model() {
    return Framework::Core::ViewModelManager::Instance().GetViewModel<T>();
}

// The lobby proxy's answers that the home screen family waits for.
class HomeScreenReceivers final : public IHomeReceivers {
  public:
    void OpenMatchWait() override {
        if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
            popups->Show<MatchWaitUI>();
    }
    void CloseMatchWait() override {
        if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
            popups->CloseInstance<MatchWaitUI>();
    }
    void DecksFromS2CDecks(const msg::Decks& decks) override {
        Model<CardBagModel>()->DecksFromS2CDecks(decks);
    }
    void SyncCurrBookDeckName() override { Model<CardBagModel>()->SyncCurrBookDeckName(); }
    void BookDeckNameError() override { Model<CardBagModel>()->BookDeckNameError(); }
    void SetActState(const msg::ActState& state) override {
        Model<AllActsModel>()->SetActState(state);
    }
    void SetBoxNewAward(const msg::ActBoxAward& award) override {
        Model<AllActsModel>()->SetBoxNewAward(award);
    }
    void ChangeRoleNameSuccess(const std::string& name) override {
        if (HomeMainUI* screen = HomeMainUI::Current()) screen->ChangeRoleNameSuccess(name);
    }
    void ChangeOrnamentInfoSuccess() override {
        LogicData::LogicDataManager* root = LogicData::LogicDataManager::s_instance;
        if (HomeMainUI* screen = HomeMainUI::Current(); screen && root)
            screen->ChangeOrnamentInfoSuccess(root->mainPlayer().ornamentInfo);
    }
    void InitCurrencyIcon() override { Model<CurrencyModel>()->InitCurrencyIcon(); }
    std::vector<int32_t> CardBagCardIds() const override {
        std::vector<int32_t> ids;
        for (const CardInfoItemPtr& card : *Model<CardBagModel>()->CardBagList())
            ids.push_back(card->CardID());
        return ids;
    }
};

// The always-on proxy's calls that the home screen family's models take.
class HomeModelFeed final : public Game::ILobbyModels {
  public:
    void SetActChangeState(const msg::ActChangeState& s) override {
        Model<AllActsModel>()->SetActChangeState(s);
    }
    void SetBoxInfo(const msg::ActBoxInfo& info) override {
        Model<AllActsModel>()->SetBoxInfo(info);
    }
    void SetVipCardInfos(const msg::RspVipCardInfo& info) override {
        Model<AllActsModel>()->SetVipCardInfos(info);
    }
    void RefreshLvAndExp() override { Model<HomeMainModel>()->RefreshLvAndExp(); }
    void RefreshMatchTiers() override { Model<HomeMainModel>()->RefreshMatchTiers(); }
    void RefreshSeason() override { Model<HomeMainModel>()->RefreshSeason(); }
    void CardBagItemFromS2CItem() override { Model<CardBagModel>()->ItemFromS2CItem(); }
};

// The lobby window of a short class name ("ShopUI"): the lobby's own class, else the kit's.
const Framework::Core::ClassInfo* LobbyWindow(const std::string& panel) {
    auto& registry = Framework::Core::ClassRegistry::Global();
    if (const auto* cls = registry.Find("Lobby." + panel)) return cls;
    return registry.Find("UI." + panel);
}

// What the function-unlock gate reads of the player and how it opens a lobby window.
Framework::Core::FunctionUnlockEnvironment UnlockEnvironment() {
    Framework::Core::FunctionUnlockEnvironment env;
    const auto player = [] {
        LogicData::LogicDataManager* root = LogicData::LogicDataManager::s_instance;
        return root ? &root->mainPlayer() : nullptr;
    };
    env.level = [player] { return player() ? player()->currLv : 0; };
    env.rankScore = [player] { return player() ? player()->statInfo.mmr : 0; };
    env.openTip = [](int32_t tipId) { Game::ShellHooks::tips().Open(tipId, "", {}); };
    env.open = [](Framework::Core::OpenUIType type, const std::string& panel,
                  const std::any& parameter) {
        const Framework::Core::ClassInfo* cls = LobbyWindow(panel);
        if (!cls) {
            Qk::GLog::LogWarningFormat("HomeMainUI: the window {0} is not built", panel);
            return;
        }
        if (type == Framework::Core::OpenUIType::Popup) {
            if (auto* popups = UI::PopupUIManager::Instance()) popups->Show(cls, parameter);
        } else if (auto* fixed = UI::FixedUIManager::Instance()) {
            fixed->AddCurrentShow(cls, parameter);
        }
    };
    return env;
}

}  // namespace

// The interface root of the window managers, drawn on a canvas of its own above the scene's,
// and the sprite holders' release pool that image widgets load through.
void EnsureInterfaceRoot() {
    if (!UI::UIRoot::root()) {
        Platform::GameObject* root = UI::UIRoot::Create();
        auto* canvas = root->AddComponent<Platform::Canvas>();
        canvas->SetSortingOrder(10);
        // Windows are laid out on the design screen and scaled to the window like the home
        // canvas (at a constant pixel size they drew at twice their size in a 540 x 960 window).
        auto* scaler = root->AddComponent<Platform::CanvasScaler>();
        scaler->SetUiScaleMode(Platform::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080.0f, 1920.0f});
        scaler->SetMatchWidthOrHeight(0.5f);
        // Scales by width on screens taller than the design, by height on wider ones.
        root->AddComponent<Framework::UI::AutoUIRootMatch>()->mCanvasScaler = scaler;
        root->AddComponent<Platform::GraphicRaycaster>();
    }
    // Pointer input reaches the buttons of the windows and of the lobby scene through it.
    Framework::UI::QuillInputModule::EnsureEventSystem();
    if (!UI::SplitResAutoReleasePool::instance()) {
        Platform::GameObject* pool = Platform::GameObject::Create("SplitResAutoReleasePool");
        Platform::DontDestroyOnLoad(pool);
        pool->AddComponent<UI::SplitResAutoReleasePool>();
    }
}

bool RegisterHomeScene(Platform::SceneManager& scenes) {
    std::optional<std::string> text = Platform::Resources::LoadText("Scenes/HomeScene");
    return text && UI::ObjectTemplate::RegisterScene(scenes, "HomeScene", *text);
}

void InstallHome() {
    LinkTipPanels();
    LinkCoverKingModels();
    LinkHomeKing();
    RedPoint::LinkRedPointBindings();
    Framework::Core::FunctionUIManager::Instance().SetEnvironment(UnlockEnvironment());
    static const auto receivers = std::make_shared<HomeScreenReceivers>();
    static const auto feed = std::make_shared<HomeModelFeed>();
    if (Platform::Engine* engine = Platform::Engine::TryCurrent()) {
        EnsureInterfaceRoot();
        if (!RegisterHomeScene(engine->sceneManager()))
            Qk::GLog::LogWarning("InstallHome: no home scene file; the lobby scene stays empty");
    }
    HomeReceivers::Add(receivers);
    LobbyModelFeeds::Install();
    LobbyModelFeeds::Add(feed);
}

}  // namespace Lobby
