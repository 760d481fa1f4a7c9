/*
 * Lets a test run lobby code against a started client and see which calls it made on its views and
 * reward dialog. Constructing the harness registers the state factory, a scene builder and the two
 * recorders. Lobby code then reaches the recorders through the static registration points, and the
 * test reads their contents from the harness. The registration is shared by the whole process, so
 * harnesses should live one after another, not side by side.
 */
#pragma once
// Test fixtures of the lobby (included by its tests only): a receiver of the proxy's successful
// answers that records each call by name, a recording reward dialog, and a harness that starts
// the client to the login state with the real lobby state registered for HOME and a lobby scene
// that holds a HomeManager.
#include <memory>
#include <string>
#include <vector>

#include "data/player/LobbySeams.h"
#include "data/player/LogicDataManager.h"
#include "lobby/core/HomeManager.h"
#include "lobby/core/HomeReceivers.h"
#include "lobby/core/HomeState.h"
#include "platform/scene/Scene.h"
#include "shell/ShellFixtures_testutil.h"

namespace Lobby::Testing {

using Log = std::vector<std::string>;

// Apart from the GM query, each override appends exactly one label, so the log keeps both the
// number and the order of calls. Message contents are dropped; a test that cares about them has to
// look elsewhere. Nothing here empties the log, so clear it between steps to check one step alone.
struct RecordingReceivers : IHomeReceivers {
    Log log;
    // The answer handed to GMEnable, off by default; a test sets it before running code that asks.
    bool gmEnable = false;
    void OpenMatchWait() override { log.push_back("match-wait:open"); }
    void CloseMatchWait() override { log.push_back("match-wait:close"); }
    void DecksFromS2CDecks(const msg::Decks&) override { log.push_back("decks"); }
    void SyncCurrBookDeckName() override { log.push_back("deck-name:sync"); }
    void BookDeckNameError() override { log.push_back("deck-name:error"); }
    void GMConmmandsInit(const msg::GMList&) override { log.push_back("gm-list"); }
    void MailListFromSer(const msg::MailList&) override { log.push_back("mail:list"); }
    void MailReadSerCallback() override { log.push_back("mail:read"); }
    void MailReceiveSerCallback(const msg::MailReceive&) override { log.push_back("mail:receive"); }
    void MailReceiveAllSerCallback(const msg::MailReceive&) override {
        log.push_back("mail:receive-all");
    }
    void MailDeleteSerCallback() override { log.push_back("mail:delete"); }
    void MailDeleteAllSerCallback(const msg::MailDeleteAll&) override {
        log.push_back("mail:delete-all");
    }
    void SerDelMail(const msg::SyncDelMail&) override { log.push_back("mail:server-delete"); }
    // The one entry that carries its argument: the name "Ann" is logged as "main:name:Ann", so a
    // comparison must include the name.
    void ChangeRoleNameSuccess(const std::string& name) override {
        log.push_back("main:name:" + name);
    }
    void OnChangeNameSuccess() override { log.push_back("rename:ok"); }
    void CloseRoleNameUI() override { log.push_back("rename:close"); }
    void ChangeOrnamentInfoSuccess() override { log.push_back("main:ornament"); }
    void ShowEffect() override { log.push_back("pack:effect"); }
    void ShowCardResult(const msg::RspDrawCardPackage&) override { log.push_back("pack:result"); }
    void ShopListFromSer(const msg::ShopList&) override { log.push_back("shop:list"); }
    void InitGiftPage(const msg::ShopList&) override { log.push_back("gift:list"); }
    void SetBuyGoodsItem(const msg::RspBuyGoods&) override { log.push_back("shop:bought"); }
    // Takes the same message type as SetBuyGoodsItem; only the label tells a gift purchase from a
    // shop one.
    void OnGiftBuyCB(const msg::RspBuyGoods&) override { log.push_back("gift:bought"); }
    void SetActState(const msg::ActState&) override { log.push_back("act-state"); }
    void SetBoxNewAward(const msg::ActBoxAward&) override { log.push_back("box-award"); }
    void OnCardLevelUpSuccess() override { log.push_back("card:level-up"); }
    void SetCheckInData(const msg::RspCheckInData&) override { log.push_back("check-in:data"); }
    void OnDoCheckInCallBack(const msg::RspDoCheckIn&) override { log.push_back("check-in:done"); }
    void RefreshLvExpFromSer(const msg::BltPassLvAndExp&) override { log.push_back("pass:lv"); }
    void RefreshAwardFromSer(const msg::RspSeasonAwardInfo&) override {
        log.push_back("rank:awards");
    }
    void InitCurrencyIcon() override { log.push_back("init:currency"); }
    void InitBattlePassSerData() override { log.push_back("init:pass"); }
    void TaskDataInit() override { log.push_back("init:tasks"); }
    void RankInitializeByView() override { log.push_back("init:rank"); }
    void ShopInitData() override { log.push_back("init:shop"); }
    void InitRedPoint() override { log.push_back("init:red-points"); }
    // A query, not an event, so it leaves no entry and asking repeatedly does not disturb an
    // expected log.
    bool GMEnable() const override { return gmEnable; }
    void OpenGmTool() override { log.push_back("gm-tool:open"); }
    void SendSerSeasonEval() override { log.push_back("season-eval"); }
};

// Keeps a copy of the items for each call. Opening with two items and then with none leaves two
// entries, of sizes 2 and 0, so an empty dialog still counts.
struct RecordingRewards : LogicData::IRewardDialog {
    std::vector<std::vector<msg::Item>> opened;
    void Open(const std::vector<msg::Item>& items) override { opened.push_back(items); }
};

// The spine's harness with the lobby's seams recorded and the real lobby state for HOME.
class LobbyHarness {
  public:
    LobbyHarness() {
        Game::GameRoot::SetStateFactory(Game::StateType::HOME, CreateHomeState);
        // Objects made while a scene builds belong to that scene.
        h.engine.sceneManager().RegisterScene("HomeScene", [](Platform::Scene&) {
            Platform::GameObject::Create("HomeManager")->AddComponent<HomeManager>();
        });
        HomeReceivers::Set(receivers);
        // Registers the address of a member, so the harness must stay in place until its
        // destructor withdraws it.
        LogicData::LobbySeams::SetRewardDialog(&rewards);
    }
    // Runs before the members are destroyed, so the dialog pointer is withdrawn while the object
    // it points to still exists.
    ~LobbyHarness() {
        HomeReceivers::Set(nullptr);
        LogicData::LobbySeams::SetRewardDialog(nullptr);
    }

    // Declared first, so it is ready when the constructor body uses its engine and is destroyed
    // last, after both recorders are gone.
    Game::Testing::ClientHarness h;
    std::shared_ptr<RecordingReceivers> receivers = std::make_shared<RecordingReceivers>();
    RecordingRewards rewards;
};

}  // namespace Lobby::Testing
