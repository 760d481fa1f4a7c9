#pragma once
// Test fixture of the pass, task, mail and activity screens (included by their tests only): the
// player-data world connected to the scripted server, with the lobby proxy and the always-on
// proxy registered on its connector, the screens' receivers and models installed, a fresh
// view-model registry, event bus, routine runner and red-point tree, and a recording item window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/fixtures/ConnectedPlayerWorld.h"
#include "data/tables/LanguageTemplate.h"
#include "lobby/activities/ActivityInstall.h"
#include "lobby/core/ActivityRequests.h"
#include "lobby/core/HomeMsgProxy.h"
#include "lobby/dialogs/RewardPopup.h"
#include "lobby/redpoint/RedPointManager.h"
#include "platform/log/Log.h"
#include "shell/framework/CoroutineManager.h"
#include "shell/framework/EventManager.h"
#include "shell/proxies/CommonMsgProxy.h"

namespace Lobby::Testing {

// The item windows, recorded: "item:<id>" for the item window (the model's item at that moment).
class RecordingItemWindows : public IItemWindows {
  public:
    std::vector<std::string> opened;
    void ShowRewardWindow() override { opened.push_back("reward"); }
    void CloseRewardWindow() override {}
    void ShowItemWindow() override {
        auto model =
            Framework::Core::ViewModelManager::Instance().GetViewModel<CommonItemInfoModel>();
        opened.push_back("item:" +
                         std::to_string(model->ItemInfo() ? model->ItemInfo()->ItemId() : 0));
    }
    void CloseItemWindow() override {}
    void ShowRewardCard(int32_t cardId) override {
        opened.push_back("card:" + std::to_string(cardId));
    }
    void ShowCardPreview(int32_t cardId, bool) override {
        opened.push_back("preview:" + std::to_string(cardId));
    }
};

class ActivityTestWorld : public LogicData::Fixtures::ConnectedPlayerWorld {
  protected:
    void SetUp() override {
        {
            Platform::LogCapture quiet;
            ConnectedPlayerWorld::SetUp();
        }
        std::string rows = "ID\tKey\tText\n";
        int id = 1;
        for (const auto& [key, text] : languageTexts)
            rows += std::to_string(id++) + "\t" + key + "\t" + text + "\n";
        language.ProcessCSV(rows);
        Framework::Core::ViewModelManager::Instance().Initialize();
        Framework::Core::EventManager::Instance().Initialize();
        Framework::Core::CoroutineManager::Instance().Initialize();
        RedPoint::RedPointManager::Instance().ClearAll();
        ItemWindows::Set(windows);
        InstallActivityScreens();
        proxy.OnInit(&connector);
        common.OnInit(&connector);
        LobbyRequests::SetOverride(&proxy);
        tasks().Init(connector);
        CountPackets();
        ASSERT_TRUE(server.WaitForRequests(msg::REQ_TASK_LIST, 1));
    }
    void TearDown() override {
        LobbyRequests::SetOverride(nullptr);
        common.OnDispose();
        proxy.OnDispose();
        UninstallActivityScreens();
        Game::ShellHooks::SetLobbyModels(nullptr);
        ItemWindows::Set(nullptr);
        Framework::Core::ViewModelManager::Instance().Initialize();
        Framework::Core::CoroutineManager::Instance().Destroy();
        ConnectedPlayerWorld::TearDown();
    }

    // Hands the answer to the connector's handlers at once, as if it had arrived.
    void Dispatch(msg::CSMsgID id, msg::CSRspBody body = {}) {
        connector.ManulayDispatch(Net::MsgNode::CreateFromRsp(id, std::move(body)));
    }
    // The bodies of the requests the server has received with this id, waiting for `count`.
    std::vector<msg::CSReqBody> Sent(msg::CSMsgID id, size_t count) {
        EXPECT_TRUE(server.WaitForRequests(id, count)) << "request " << int(id);
        std::vector<msg::CSReqBody> out;
        for (const auto& r : server.requests())
            if (r.id() == id) out.push_back(r.body);
        return out;
    }
    // The number received with this id once a marker request sent now has arrived (the
    // connection keeps order, so everything sent before it has arrived too).
    size_t SentCount(msg::CSMsgID id) {
        proxy.ReqSeasonAwardInfo();
        EXPECT_TRUE(server.WaitForRequests(msg::REQ_SEASON_AWARD_INFO, ++markers_));
        size_t n = 0;
        for (const auto& r : server.requests())
            if (r.id() == id) ++n;
        return n;
    }
    template <typename T>
    std::shared_ptr<T> Model() {
        return Framework::Core::ViewModelManager::Instance().GetViewModel<T>();
    }
    // Frames of `dt` seconds.
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }

    // The language texts (key, text); derived tests add theirs in their constructor.
    std::vector<std::pair<std::string, std::string>> languageTexts = {
        {"sys_global_time_1", "now"},
        {"sys_global_time_2", "{0} min"},
        {"sys_global_time_3", "{0} h"},
        {"sys_global_time_4", "{0} d"},
        {"sys_global_time_6", "{0} ago"}};
    Config::ZhCNLanguageTemplate language;
    HomeMsgProxy proxy;
    Game::CommonMsgProxy common;
    size_t markers_ = 0;
    std::shared_ptr<RecordingItemWindows> windows = std::make_shared<RecordingItemWindows>();
};

}  // namespace Lobby::Testing
