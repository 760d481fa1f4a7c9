#include "app/WindowTour.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Selectable.h"
#include "platform/ui/controls/Toggle.h"
#include "shell/GameRoot.h"
#include "shell/login/LoginWindow.h"
#include "shell/ui/windows/SimpleModeUI.h"
#include "shell/ui/windows/UIRoot.h"

namespace App {

namespace {

enum class Kind {
    Shot,    // only the picture
    Expect,  // a window of one of the classes ('|' between them) shows; it becomes "@"
    Gone,    // the window "@" has closed
    Click,   // a tap on the widget at `path`
    Drag,    // a drag up over the widget at `path` (a scrolled text to its end)
    Lift,    // one drag from the widget's middle up by half the screen (a pack, a page turned)
    Type,    // `path` is the text typed
    Erase,   // `path` is a number of Backspace presses
    Wait,    // `path` is a number of frames
    Login,   // the login window is up, its panel faded in
    SignIn,  // its agreements ticked (those not ticked yet) and start pressed, by pointer
    Home,    // the home state is entered again
    Popup,   // a window of `path`'s classes shows, its close button "@/BtnClose" is tapped, and it
             // has closed: three steps, "<name>" then "<base>-close" and "<base>-closed", the
             // base being the name without an "-open" ending (written out by Expand)
};

struct Step {
    const char* name;
    Kind kind;
    const char* path;
    const char* expects = nullptr;  // a request the step sends
};

constexpr const char* kCheckIn =
    "Lobby.ActivityCheckInUI_1|Lobby.ActivityCheckInUI_2|Lobby.ActivityCheckInUI_default";
constexpr const char* kTips =
    "Lobby.CommonTipUI_001|Lobby.CommonTipUI_101|Lobby.CommonTipUI_102|Lobby.CommonTipUI_201";

// The tour's steps with each Popup step written out as its three steps (the names made for them
// live as long as the steps).
std::vector<Step> Expand(std::initializer_list<Step> table) {
    static std::deque<std::string> names;
    std::vector<Step> steps;
    for (const Step& step : table) {
        if (step.kind != Kind::Popup) {
            steps.push_back(step);
            continue;
        }
        std::string base = step.name;
        if (base.ends_with("-open")) base.resize(base.size() - 5);
        const std::string& close = names.emplace_back(base + "-close");
        const std::string& closed = names.emplace_back(base + "-closed");
        steps.push_back({step.name, Kind::Expect, step.path});
        steps.push_back({close.c_str(), Kind::Click, "@/BtnClose"});
        steps.push_back({closed.c_str(), Kind::Gone, ""});
    }
    return steps;
}

// Paths: "#Class/child/..." from an open window, "@/child" from the last expected window,
// otherwise from a root object of the scene ("HomeCanvas/...").
const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = Expand({
        {"checkin-popup", Kind::Expect, kCheckIn},
        {"checkin-sign", Kind::Click, "@/Panel/BtnGetRewardRoot/BtnGetReward", "REQ_DO_CHECK_IN"},
        {"checkin-closed", Kind::Gone, ""},  // signing closes the popup; the award shows
        {"checkin-award", Kind::Expect, "Lobby.CommonGetItemsUI"},
        {"checkin-award-close", Kind::Click, "@/BtnClose"},
        {"home", Kind::Gone, ""},

        {"settings", Kind::Click, "HomeCanvas/HomeMainUI/Header/SettingBtn"},
        {"settings-open", Kind::Expect, "Lobby.SettingUI"},
        {"settings-60fps", Kind::Click, "@/Panel/FrameRate/Frame60"},
        {"settings-language", Kind::Click, "@/Panel/LanguageRow/BtnLanguage"},
        {"settings-language-close", Kind::Click, "@/LanguagePop/Panel/BtnFirst"},
        {"cancel-account", Kind::Click, "@/Panel/Account/BtnCancelAccount"},
        {"cancel-account-early-next", Kind::Click, "@/CancelAccountPop/Panel/BtnSecond"},
        {"cancel-account-early-next-2", Kind::Click, "@/CancelAccountPop/Panel/BtnSecond"},
        {"cancel-account-agree", Kind::Click, "@/CancelAccountPop/Panel/Agreement"},
        {"cancel-account-read", Kind::Drag, "@/CancelAccountPop/Panel/Step1/Scroll"},
        {"cancel-account-wait", Kind::Wait, "330"},
        {"cancel-account-step2", Kind::Click, "@/CancelAccountPop/Panel/BtnSecond"},
        {"cancel-account-close", Kind::Click, "@/CancelAccountPop/Panel/BtnFirst"},
        {"settings-return", Kind::Click, "@/Panel/BtnReturn"},
        {"settings-closed", Kind::Gone, ""},

        {"profile", Kind::Click, "HomeCanvas/HomeMainUI/Header/RoleInfoBtn"},
        {"profile-open", Kind::Expect, "Lobby.RoleInfoUI"},
        {"head-editor", Kind::Click, "@/Panel/Card/BtnChangeHead"},
        {"head-editor-open", Kind::Expect, "Lobby.RoleHeadEditUI"},
        {"head-pick", Kind::Click, "@/Panel/HeadList/Item2"},
        {"head-frames", Kind::Click, "@/Panel/BtnHeadFrame"},
        {"head-frame-pick", Kind::Click, "@/Panel/HeadList/Item2"},
        {"head-confirm", Kind::Click, "@/Panel/BtnEnter", "REQ_CHANGE_ORNAMENT"},
        {"head-editor-closed", Kind::Gone, ""},
        {"rename", Kind::Click, "#Lobby.RoleInfoUI/Panel/Card/BtnChangeName"},
        {"rename-open", Kind::Expect, "Lobby.RoleNameUI"},
        {"rename-field", Kind::Click, "@/Panel/NameField"},
        {"rename-erase", Kind::Erase, "16"},  // the field starts with the player's name
        {"rename-type", Kind::Type, "Toured"},
        {"rename-confirm", Kind::Click, "@/Panel/BtnEnter", "REQ_CHANGE_NAME"},
        {"rename-done", Kind::Wait, "30"},
        {"profile-renamed", Kind::Expect, "Lobby.RoleInfoUI"},
        {"cover-page", Kind::Click, "@/Panel/Cover/BtnChangeKanBan"},
        {"cover-pick", Kind::Click, "@/Panel/CoverPage/CoverList/Item1"},
        {"cover-race", Kind::Click, "@/Panel/CoverPage/Race3"},  // another race's covers
        {"cover-page-close", Kind::Click, "@/Panel/CoverPage/BtnCancel"},
        {"profile-return", Kind::Click, "@/Panel/BtnReturn"},

        {"rank", Kind::Click, "HomeCanvas/HomeMainUI/RankPanel/RankBtn"},
        {"rank-open", Kind::Expect, "Lobby.RankUI"},
        {"rank-claim", Kind::Click, "@/Panel/Ladder/Content/Item2/ClaimRoot/BtnClaim",
         "REQ_TAKE_SEASON_AWARD"},
        {"rank-award", Kind::Popup, "Lobby.CommonGetItemsUI"},
        {"rank-back", Kind::Expect, "Lobby.RankUI"},
        {"rank-return", Kind::Click, "@/Panel/BtnReturn"},
        {"rank-closed", Kind::Gone, ""},

        {"collection", Kind::Click, "HomeCanvas/HomeMainUI/CollectionGroup/Collection"},
        {"collection-open", Kind::Expect, "Lobby.CollectionUI"},
        {"collection-item", Kind::Click, "@/Panel/Grid/Content/Item1"},
        {"collection-item-info", Kind::Expect, "Lobby.CommonItemInfoUI"},
        {"collection-item-close", Kind::Click, "@/BtnClose"},
        {"collection-item-closed", Kind::Gone, ""},
        {"collection-back", Kind::Expect, "Lobby.CollectionUI"},
        {"collection-return", Kind::Click, "@/Panel/BtnReturn"},
        {"collection-closed", Kind::Gone, ""},

        {"mail", Kind::Click, "HomeCanvas/HomeMainUI/MailGroup/Mail"},
        {"mail-open", Kind::Expect, "Lobby.MailUI"},
        {"mail-read", Kind::Click, "@/Panel/Mails/MailList/Content/Item1", "REQ_MAIL_LIST"},
        {"mail-detail", Kind::Wait, "20"},
        // Its three attachments come one at a time: diamonds, a card pack, gold.
        {"mail-claim", Kind::Click, "@/MailDetail/Panel/GetAwardRoot/BtnGetAward",
         "REQ_MAIL_RECEIVE"},
        {"mail-reward", Kind::Expect, "Lobby.CommonGetItemsUI"},
        {"mail-reward-close", Kind::Click, "@/BtnClose"},
        {"mail-reward-next", Kind::Wait, "20"},  // the next item replaces it in the window
        {"mail-reward-2", Kind::Expect, "Lobby.CommonGetItemsUI"},
        {"mail-reward-2-close", Kind::Click, "@/BtnClose"},
        {"mail-reward-2-next", Kind::Wait, "20"},
        {"mail-reward-3", Kind::Popup, "Lobby.CommonGetItemsUI"},
        {"mail-claimed", Kind::Expect, "Lobby.MailUI"},
        {"mail-read-again", Kind::Click, "@/Panel/Mails/MailList/Content/Item1", "REQ_MAIL_LIST"},
        {"mail-detail-claimed", Kind::Wait, "20"},
        {"mail-detail-close", Kind::Click, "@/MailDetail/Panel/BtnDetailClose"},
        // The other two read as well: home's mail point goes once nothing is unread.
        {"mail-read-2", Kind::Click, "@/Panel/Mails/MailList/Content/Item2", "REQ_MAIL_LIST"},
        {"mail-detail-2", Kind::Wait, "20"},
        {"mail-detail-2-close", Kind::Click, "@/MailDetail/Panel/BtnDetailClose"},
        {"mail-read-3", Kind::Click, "@/Panel/Mails/MailList/Content/Item3", "REQ_MAIL_LIST"},
        {"mail-detail-3", Kind::Wait, "20"},
        {"mail-detail-3-close", Kind::Click, "@/MailDetail/Panel/BtnDetailClose"},
        {"notices", Kind::Click, "@/Panel/Tabs/NoticeTab"},
        {"notice-open", Kind::Click, "@/Panel/Notices/NoticeList/Content/Item1"},
        {"notice-close", Kind::Click, "@/NoticeDetail/Panel/BtnNoticeClose"},
        {"mails", Kind::Click, "@/Panel/Tabs/MailTab"},
        {"mail-return", Kind::Click, "@/Panel/BtnReturn"},
        {"mail-closed", Kind::Gone, ""},
        // ---- cards, shop, packs, pass, tasks, activities ----
        {"cardbag", Kind::Click, "HomeCanvas/HomeMainUI/CardBagBtn"},
        {"cardbag-open", Kind::Expect, "Lobby.CardBagUI"},
        {"card-detail", Kind::Click, "@/Body/CardList/Content/[0]/Cards/[0]"},
        {"card-detail-open", Kind::Expect, "Lobby.HomeCardInfoUI"},
        {"card-levelup-sheet", Kind::Click, "@/BtnFunc"},
        {"card-levelup", Kind::Click, "@/FuncPop/LvUp/BtnLevelUp", "REQ_UPGRADE_CARD"},
        {"card-levelup-done", Kind::Wait, "30"},
        {"card-detail-back", Kind::Click, "@/BtnBack"},
        {"card-detail-close", Kind::Click, "@/BtnClose"},
        {"card-detail-closed", Kind::Gone, ""},
        // Grouped by mechanism with the unowned cards shown, then back as it was.
        {"cardbag-filter", Kind::Click, "#Lobby.CardBagUI/Body/Filter/OpenFilterBtn"},
        {"cardbag-unowned", Kind::Click, "#Lobby.CardBagUI/Body/Filter/ShowNoHave"},
        {"cardbag-mechanism", Kind::Click, "#Lobby.CardBagUI/Body/Filter/ClassToggle"},
        {"cardbag-race", Kind::Click, "#Lobby.CardBagUI/Body/Filter/RaceToggle"},
        {"cardbag-owned", Kind::Click, "#Lobby.CardBagUI/Body/Filter/ShowNoHave"},
        {"cardbag-filter-close", Kind::Click, "#Lobby.CardBagUI/Body/Filter/CloseFilterBtn"},
        {"cardbag-kings", Kind::Click, "#Lobby.CardBagUI/Body/Tabs/KingTab"},
        {"cardbag-king-next", Kind::Lift, "#Lobby.CardBagUI/Body/KingList/Pager"},
        {"cardbag-king-detail", Kind::Click, "#Lobby.CardBagUI/Body/KingList/Pager"},
        {"king-detail-open", Kind::Popup, "Home.HomeKingInfoUI"},
        {"cardbag-close", Kind::Click, "#Lobby.CardBagUI/Body/Header/BtnClose"},
        {"shop", Kind::Click, "HomeCanvas/HomeMainUI/ShopGroup/Shop"},
        {"shop-open", Kind::Expect, "Lobby.ShopUI"},
        {"shop-buy", Kind::Click, "@/Shop1/GoodsList/[0]/BtnBuy"},
        {"shop-buy-open", Kind::Expect, "Lobby.CommonBuyUI"},
        {"shop-buy-confirm", Kind::Click, "@/BtnConfirm", "REQ_SHOP_BUY"},
        {"shop-buy-closed", Kind::Gone, ""},
        {"shop-bought", Kind::Popup, "Lobby.CommonGetItemsUI"},
        {"shop-buy-short", Kind::Click, "#Lobby.ShopUI/Shop1/GoodsList/[1]/BtnBuy"},
        {"shop-buy-short-open", Kind::Expect, "Lobby.CommonBuyUI"},
        {"shop-buy-refused", Kind::Click, "@/BtnConfirm"},
        {"shop-buy-refused-tip", Kind::Expect, kTips},
        {"shop-buy-refused-tip-close", Kind::Click, "@/Panel/FirstBtn"},
        {"shop-buy-refused-tip-closed", Kind::Gone, ""},
        {"shop-close", Kind::Click, "#Lobby.ShopUI/BtnClose"},
        {"shop-closed", Kind::Wait, "20"},
        {"packs", Kind::Click, "HomeCanvas/HomeMainUI/CardOpenGroup/CardOpen"},
        {"packs-open", Kind::Expect, "Lobby.CardPackOpenUI"},
        {"packs-open-one", Kind::Lift, "@/Strip/Content/[0]", "REQ_DRAW_CARD_PACKAGE"},
        {"packs-reveal", Kind::Expect, "Lobby.CardPackShowUI"},
        {"packs-reveal-turn", Kind::Click, "@/Pages/Content/[0]"},
        {"packs-reveal-back", Kind::Click, "@/BtnBack"},
        {"packs-reveal-closed", Kind::Gone, ""},
        {"packs-again", Kind::Expect, "Lobby.CardPackOpenUI"},
        {"packs-five", Kind::Click, "@/Modes/ToggleFive"},
        {"packs-return", Kind::Click, "@/BtnReturn"},
        {"packs-closed", Kind::Gone, ""},
        // The pass: claim the free level-2 award (the paid track needs a bought pass), see it
        // taken.
        {"pass", Kind::Click, "HomeCanvas/HomeMainUI/BattlePassGroup/BattlePass"},
        {"pass-open", Kind::Expect, "Lobby.BattlePassUI"},
        {"pass-claim", Kind::Click, "@/Panel/Ladder/Content/[2]/BtnGet", "REQ_BATTLE_PASS_REWARD"},
        {"pass-award", Kind::Popup, "Lobby.CommonGetItemsUI"},
        {"pass-claimed", Kind::Expect, "Lobby.BattlePassUI"},
        {"pass-return", Kind::Click, "@/Panel/BtnReturn"},
        {"pass-closed", Kind::Gone, ""},
        // Tasks: the last guide task claimed, then the daily tasks show; a weekly box claimed.
        {"tasks", Kind::Click, "HomeCanvas/HomeMainUI/TaskGroup/Task"},
        {"tasks-open", Kind::Expect, "Lobby.TaskUI"},
        {"tasks-guide-tab1", Kind::Click, "@/Panel/GuideTabs/Tab1"},
        {"tasks-claim", Kind::Click, "@/Panel/GuideList/Content/[0]/BtnGet", "REQ_TASK_REWARD"},
        {"tasks-award", Kind::Popup, "Lobby.CommonGetItemsUI"},
        {"tasks-daily-weekly", Kind::Expect, "Lobby.TaskUI"},
        {"tasks-week-claim", Kind::Click, "@/Panel/WeekSection/WeekBoxes/[0]", "REQ_TASK_REWARD"},
        {"tasks-week-award", Kind::Popup, "Lobby.CommonGetItemsUI"},
        {"tasks-pass-weeks", Kind::Drag, "#Lobby.TaskUI/Panel/BPGroups"},
        {"tasks-close", Kind::Click, "#Lobby.TaskUI/Panel/BtnClose"},
        {"tasks-close-wait", Kind::Wait, "20"},
        // Activities: a gift's contents and its purchase, the VIP cards, the collection.
        {"activities", Kind::Click, "HomeCanvas/HomeMainUI/ActivityGroup/Activity"},
        {"activities-open", Kind::Expect, "Lobby.ActivityUI"},
        {"activity-gift-item", Kind::Click, "@/Panel/GiftList/Content/[0]/Rewards/[0]"},
        {"activity-gift-item-open", Kind::Popup, "Lobby.CommonItemInfoUI"},
        {"activity-gift-buy", Kind::Click, "#Lobby.ActivityUI/Panel/GiftList/Content/[0]/BtnBuy",
         "REQ_SHOP_BUY"},
        // The gift box opens into its three items, shown one after another.
        {"activity-gift-bought", Kind::Expect, "Lobby.CommonGetItemsUI"},
        {"activity-gift-bought-gold-close", Kind::Click, "@/BtnClose"},
        {"activity-gift-bought-pack", Kind::Wait, "20"},
        {"activity-gift-bought-pack-close", Kind::Click, "@/BtnClose"},
        {"activity-gift-bought-essence", Kind::Wait, "20"},
        {"activity-gift-bought-close", Kind::Click, "@/BtnClose"},
        {"activity-gift-bought-closed", Kind::Gone, ""},
        {"activity-vip", Kind::Click, "#Lobby.ActivityUI/Panel/Tabs/TabVip"},
        {"activity-collection", Kind::Click, "#Lobby.ActivityUI/Panel/Tabs/TabCollection"},
        {"activity-preview", Kind::Click,
         "#Lobby.ActivityUI/Panel/CollectionPage/Current/BtnPreviewAward"},
        {"activity-preview-open", Kind::Popup, "Lobby.CommonItemInfoUI"},
        {"activity-collect", Kind::Click,
         "#Lobby.ActivityUI/Panel/CollectionPage/Current/BtnGetCollectionAward", "REQ_TASK_REWARD"},
        {"activity-collected", Kind::Popup, "Lobby.CommonGetItemsUI"},
        {"activities-return", Kind::Click, "#Lobby.ActivityUI/Panel/BtnReturn"},
        {"activities-closed", Kind::Wait, "20"},
        // Real-money charges: the shop's charge row, a charge asks the server for an order.
        {"charges", Kind::Click, "HomeCanvas/HomeMainUI/ShopGroup/Shop"},
        {"charges-open", Kind::Expect, "Lobby.ShopUI"},
        {"charge-buy", Kind::Click, "@/Shop5/GoodsList/[0]/BtnBuy"},
        {"charge-buy-open", Kind::Expect, "Lobby.CommonBuyUI"},
        {"charge-confirm", Kind::Click, "@/BtnConfirm", "REQ_ORDER_ID"},
        {"charge-closed", Kind::Gone, ""},
        {"charge-ordered", Kind::Wait, "30"},
        {"charges-close", Kind::Click, "#Lobby.ShopUI/BtnClose"},
        {"charges-closed", Kind::Wait, "20"},
        // Decks: a new deck built in the card bag (it is saved empty at once, then with its
        // cards), then picked on home: the current-deck box shows its name.
        {"deck-cardbag", Kind::Click, "HomeCanvas/HomeMainUI/CardBagBtn"},
        {"deck-cardbag-open", Kind::Expect, "Lobby.CardBagUI"},
        {"deck-new", Kind::Click, "@/Body/Header/BtnAddDeck", "REQ_SET_DECK"},
        {"deck-new-open", Kind::Wait, "20"},
        {"deck-card-1", Kind::Click, "@/Body/CardList/Content/[0]/Cards/[0]"},
        {"deck-card-1-open", Kind::Expect, "Lobby.HomeCardInfoUI"},
        {"deck-card-1-add", Kind::Click, "@/BtnAdd"},
        {"deck-card-1-added", Kind::Gone, ""},
        {"deck-card-2", Kind::Click, "#Lobby.CardBagUI/Body/CardList/Content/[0]/Cards/[1]"},
        {"deck-card-2-open", Kind::Expect, "Lobby.HomeCardInfoUI"},
        {"deck-card-2-add", Kind::Click, "@/BtnAdd"},
        {"deck-card-2-added", Kind::Gone, ""},
        {"deck-card-3", Kind::Click, "#Lobby.CardBagUI/Body/CardList/Content/[0]/Cards/[2]"},
        {"deck-card-3-open", Kind::Expect, "Lobby.HomeCardInfoUI"},
        {"deck-card-3-add", Kind::Click, "@/BtnAdd"},
        {"deck-card-3-added", Kind::Gone, ""},
        {"deck-rename", Kind::Click, "#Lobby.CardBagUI/Body/DeckDetail/BtnEdit"},
        {"deck-name-field", Kind::Click, "#Lobby.CardBagUI/Body/DeckName/NameField"},
        {"deck-name-erase", Kind::Erase, "12"},  // the field starts with the default name
        {"deck-name-type", Kind::Type, "Tour"},
        {"deck-save", Kind::Click, "#Lobby.CardBagUI/Body/DeckDetail/BtnSave", "REQ_SET_DECK"},
        {"deck-saved", Kind::Wait, "20"},
        {"deck-list", Kind::Click, "#Lobby.CardBagUI/Body/Header/BtnBack", "REQ_SET_DECK"},
        {"deck-list-shown", Kind::Wait, "20"},
        {"deck-cardbag-close", Kind::Click, "#Lobby.CardBagUI/Body/Header/BtnClose"},
        {"deck-cardbag-closed", Kind::Wait, "20"},
        {"deck-picker", Kind::Click, "HomeCanvas/HomeMainUI/DeckPanel/DeckSelectBtn"},
        {"deck-picker-shown", Kind::Wait, "20"},
        {"deck-pick", Kind::Click, "HomeCanvas/HomeMainUI/DeckSelect/DecksContent/[1]"},
        {"deck-picked", Kind::Wait, "20"},
        // ---- log out from the settings, sign in again, home again ----
        {"logout-settings", Kind::Click, "HomeCanvas/HomeMainUI/Header/SettingBtn"},
        {"logout-settings-open", Kind::Expect, "Lobby.SettingUI"},
        {"logout", Kind::Click, "@/Panel/Account/BtnLogout"},
        {"login-again", Kind::Login, ""},
        {"login-again-start", Kind::SignIn, ""},
        // Today is signed already (the server keeps it): the check-in does not open again.
        {"login-again-home", Kind::Home, ""},
        {"home-again", Kind::Wait, "40"},
    });
    return steps;
}

// The centre of a widget on the screen (overlay canvases lay out in screen pixels).
glm::vec2 ScreenCentre(const Platform::GameObject* go) {
    const auto corners = go->rectTransform()->GetWorldCorners();
    return glm::vec2((corners[0] + corners[2]) * 0.5f);
}

}  // namespace

struct WindowTour::State {
    Platform::SdlFrontEnd& fe;
    std::string dir;
    size_t next = 0;
    long frames = 0, nextFrame = 30, waitedFrames = 0;
    int shots = 0;
    std::string window;  // the class of "@"
    // A click or drag is put on the queue over a few frames: these are the rest of it.
    // Point and 0 motion, 1 press, 2 release; 3 Backspace down, 4 Backspace up.
    std::vector<std::pair<glm::vec2, int>> pending;
    bool done = false, ok = false;

    static constexpr long kSettleFrames = 25;
    static constexpr long kMaxWaitFrames = 300;
    static constexpr long kMaxLoginFrames = 3600;  // leaving or entering the lobby loads a scene

    Platform::GameObject* Find(const std::string& path) const {
        std::vector<std::string> parts;
        std::stringstream in(path);
        for (std::string p; std::getline(in, p, '/');) parts.push_back(p);
        if (parts.empty()) return nullptr;
        Platform::GameObject* at = nullptr;
        if (parts[0] == "@" || parts[0].starts_with('#')) {
            UI::SimpleModeUI* w =
                UI::UIRoot::FindWindow(parts[0] == "@" ? window : parts[0].substr(1));
            at = w ? w->gameObject() : nullptr;
        } else {
            at = Platform::GameObject::Find(parts[0]);
        }
        for (size_t i = 1; at && i < parts.size(); ++i) {
            // "[n]": the n-th shown child (list cells are made at run time and not named).
            if (parts[i].size() > 2 && parts[i].front() == '[' && parts[i].back() == ']') {
                at = ShownChild(at, std::atoi(parts[i].c_str() + 1));
                continue;
            }
            Platform::Transform* child = at->transform()->Find(parts[i]);
            at = child ? child->gameObject() : nullptr;
        }
        return at;
    }

    static Platform::GameObject* ShownChild(Platform::GameObject* go, int n) {
        const Platform::Transform* t = go->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            Platform::GameObject* c = t->GetChild(i)->gameObject();
            if (c->activeSelf() && n-- == 0) return c;
        }
        return nullptr;
    }

    void Fail(const std::string& why) {
        Platform::Debug::LogError("window-tour: FAILED: " + why);
        done = true;
        Platform::Engine::Current().RequestQuit();
    }

    void Shot(const Step& step) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d-", ++shots);
        const std::string path = dir + "/" + name + step.name + ".png";
        if (!fe.SaveScreenshot(path)) return Fail("the picture " + path + " was not written");
        Platform::Debug::Log("window-tour: " + std::string(step.name) + " -> " + path);
    }

    // The widget's own graphic when it has one (a button's face), else the widget.
    static glm::vec2 Target(Platform::GameObject* go) {
        if (auto* s = go->GetComponent<Platform::Selectable>(); s && s->targetGraphic)
            return ScreenCentre(s->targetGraphic->gameObject());
        return ScreenCentre(go);
    }

    // Starts the step's action; false when the step failed.
    bool Begin(const Step& step) {
        switch (step.kind) {
            case Kind::Shot:
            case Kind::Gone:
            case Kind::Popup:  // written out as its three steps before the tour starts
                return true;
            case Kind::Wait:
                nextFrame = frames + std::atol(step.path);
                return true;
            case Kind::Expect:
            case Kind::Login:  // these wait as the frames pass
            case Kind::Home:
                return true;
            case Kind::SignIn:
                return SignIn();
            case Kind::Erase:
                for (long i = std::atol(step.path); i > 0; --i) {
                    pending.push_back({{}, 3});
                    pending.push_back({{}, 4});
                }
                return true;
            case Kind::Type:
                if (!fe.PushText(step.path))
                    return Fail("SDL's queue refused the typed text"), false;
                return true;
            case Kind::Click:
            case Kind::Drag:
            case Kind::Lift: {
                Platform::GameObject* go = Find(step.path);
                if (!go || !go->activeInHierarchy())
                    return Fail(std::string(step.name) + ": " + step.path +
                                " is missing or hidden"),
                           false;
                if (step.kind == Kind::Click) {
                    const glm::vec2 at = Target(go);
                    pending = {{at, 1}, {at, 2}};
                } else if (step.kind == Kind::Lift) {
                    const glm::vec2 from = ScreenCentre(go);
                    const float top = float(Platform::Screen::height()) - 10.f;
                    const glm::vec2 to{from.x, std::min(top, from.y + top / 2.f)};
                    pending.push_back({from, 1});
                    for (int i = 1; i <= 8; ++i)
                        pending.push_back({from + (to - from) * (i / 8.f), 0});
                    pending.push_back({to, 2});
                } else {
                    const auto c = go->rectTransform()->GetWorldCorners();
                    const float x = (c[0].x + c[2].x) * 0.5f;
                    for (int pass = 0; pass < 4; ++pass) {
                        pending.push_back({{x, c[0].y + 20.f}, 1});
                        for (int i = 1; i <= 8; ++i)
                            pending.push_back(
                                {{x, c[0].y + 20.f + (c[2].y - c[0].y - 40.f) * i / 8.f}, 0});
                        pending.push_back({{x, c[2].y - 20.f}, 2});
                    }
                }
                if (step.expects)
                    Platform::Debug::Log(std::string("window-tour: expects ") + step.expects +
                                         " from " + step.name);
                return true;
            }
        }
        return true;
    }

    // The login window whose panel is up and faded in, or none.
    static Login::LoginWindow* LoginWindowUp() {
        Login::LoginWindow* w = Login::LoginWindow::Find();
        if (!w || !w->uiLoginWindow || !w->uiLoginWindow->activeInHierarchy()) return nullptr;
        if (w->uiResUpdateWindow && w->uiResUpdateWindow->activeInHierarchy()) return nullptr;
        const auto* group = w->uiLoginWindow->GetComponent<Platform::CanvasGroup>();
        return !group || group->alpha() >= 1.0f ? w : nullptr;
    }

    // A press and release on each agreement toggle not yet ticked (a second login finds them as
    // the player left them), then on the start button.
    bool SignIn() {
        Login::LoginWindow* w = LoginWindowUp();
        if (!w || !w->ServiceToggle || !w->PrivacyToggle || !w->StartGameButton)
            return Fail("the login window has no agreement toggles or start button"), false;
        for (Platform::Toggle* t : {w->ServiceToggle.get(), w->PrivacyToggle.get()})
            if (!t->isOn()) {
                const glm::vec2 at = Target(t->gameObject());
                pending.push_back({at, 1});
                pending.push_back({at, 2});
            }
        const glm::vec2 start = Target(w->StartGameButton->gameObject());
        pending.push_back({start, 1});
        pending.push_back({start, 2});
        return true;
    }

    // True once the step's effect has shown (or it timed out: then it failed).
    bool Finished(const Step& step) {
        if (step.kind == Kind::Login) {
            if (LoginWindowUp()) return true;
            if (++waitedFrames > kMaxLoginFrames)
                Fail(std::string(step.name) + ": the login window did not come up");
            return false;
        }
        if (step.kind == Kind::Home) {
            const auto* root = Game::GameRoot::s_instance();
            if (root && root->currentStateType() == Game::StateType::HOME &&
                Platform::GameObject::Find("HomeCanvas"))
                return true;
            if (++waitedFrames > kMaxLoginFrames)
                Fail(std::string(step.name) + ": the home state was not entered again");
            return false;
        }
        if (step.kind == Kind::Expect) {
            std::stringstream in(step.path);
            for (std::string cls; std::getline(in, cls, '|');) {
                UI::SimpleModeUI* w = UI::UIRoot::FindWindow(cls);
                if (w && w->gameObject()->activeInHierarchy()) {
                    window = cls;
                    return true;
                }
            }
            if (++waitedFrames > kMaxWaitFrames)
                Fail(std::string(step.name) + ": no window of " + step.path + " opened");
            return false;
        }
        if (step.kind == Kind::Gone) {
            UI::SimpleModeUI* w = window.empty() ? nullptr : UI::UIRoot::FindWindow(window);
            if (!w || !w->gameObject()->activeInHierarchy()) return true;
            if (++waitedFrames > kMaxWaitFrames)
                Fail(std::string(step.name) + ": " + window + " did not close");
            return false;
        }
        return true;
    }

    void OnFrameEnd() {
        ++frames;
        if (done || frames < nextFrame) return;
        if (!pending.empty()) {
            const auto [at, what] = pending.front();
            pending.erase(pending.begin());
            const bool pushed = what >= 3   ? fe.PushKey(SDLK_BACKSPACE, what == 3)
                                : what == 0 ? fe.PushMouseDrag(at)
                                            : fe.PushMouseButton(at, what == 1);
            if (!pushed) return Fail("SDL's event queue refused a click");
            nextFrame = frames + 2;
            return;
        }
        const auto& steps = Steps();
        if (next >= steps.size()) {
            Platform::Debug::Log("window-tour: done, " + std::to_string(shots) + " pictures");
            ok = true;
            done = true;
            Platform::Engine::Current().RequestQuit();
            return;
        }
        const Step& step = steps[next];
        if (waitedFrames == 0 && !started) {
            started = true;
            if (!Begin(step)) return;
            if (!pending.empty() || step.kind == Kind::Wait) return;
        }
        if (!Finished(step)) return;
        if (done) return;
        // Settled: the picture of the step, then the next one.
        if (!settled) {
            settled = true;
            nextFrame = frames + kSettleFrames;
            return;
        }
        Shot(step);
        ++next;
        started = settled = false;
        waitedFrames = 0;
    }
    bool started = false, settled = false;
};

WindowTour::WindowTour(Platform::SdlFrontEnd& fe, std::string dir)
    : s_(std::make_unique<State>(State{.fe = fe, .dir = std::move(dir)})) {
    Platform::Debug::Log("window-tour: started, pictures in " + s_->dir);
}
WindowTour::~WindowTour() = default;
void WindowTour::OnFrameEnd() {
    s_->OnFrameEnd();
}
bool WindowTour::done() const {
    return s_->done;
}
bool WindowTour::succeeded() const {
    return s_->ok;
}

}  // namespace App
