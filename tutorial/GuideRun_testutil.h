#pragma once
// Test support of the guide's end-to-end tests (header only): the guide messages as the server
// sends them, the login logic's "login complete", and readers of what the run left behind (the
// guide requests the server received, the "guide" analytics sequence, the log's error lines).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "data/player/GameEventCenterSystem.h"
#include "data/tables/TutorialTriggerTemplateManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/log/Log.h"
#include "protocol/Messages.h"
#include "shell/GameRoot.h"
#include "shell/login/LoginMsgProxy.h"
#include "testing/ScriptedGameServer.h"
#include "tutorial/TutorialSystem.h"

namespace Tutorial::TestRun {

// The guide list of a login (RSP_SYNC_GUIDE) opening the series.
inline msg::CSRspBody GuideListBody(std::initializer_list<int> series) {
    msg::CSRspBody body;
    for (int s : series) body.mutable_rspguidelist()->add_openlist(s);
    return body;
}
// The guide list handed to the login proxy's handler as its packet would be (the fixtures' login
// state is the harness's, which has no login proxy).
inline void DeliverGuideList(std::initializer_list<int> series) {
    Login::LoginMsgProxy proxy;
    proxy.OnTurialListReceived(
        Net::MsgNode::CreateFromRsp(msg::RSP_SYNC_GUIDE, GuideListBody(series)));
}
// A guide sync (RSP_SYNC_ADD_GUIDE): type 0 closes the series, 1 opens them.
inline msg::CSRspBody GuideSyncBody(int type, std::initializer_list<int> series) {
    msg::CSRspBody body;
    body.mutable_rspsyncguide()->set_type(type);
    for (int s : series) body.mutable_rspsyncguide()->add_list(s);
    return body;
}
// The login logic's "login complete" event, queued as the login logic queues it.
inline void QueueLoginComplete() {
    LogicData::QueueGameEvent(GameEvents::SingleParaEvent<int>{
        Config::TutorialTriggerConfig::EEventType::USER_LOGIN_COMPLETE, 0});
}
inline TutorialSystem* CurrentTutorial(Game::GameRoot* root) {
    return root ? static_cast<TutorialSystem*>(root->tutorialSystem()) : nullptr;
}
// The action ids of the REQ_GUIDE_ACTION requests the server received, in order.
inline std::vector<int> GuideActionIds(const ::Testing::ScriptedGameServer& server) {
    std::vector<int> ids;
    for (const auto& r : server.requests())
        if (r.id() == msg::REQ_GUIDE_ACTION) ids.push_back(r.body.reqguideaction().actionid());
    return ids;
}
// The "sequence" of each recorded "guide" analytics event, in order.
inline std::vector<std::string> GuideSequences() {
    std::vector<std::string> out;
    for (const auto& e : Platform::Analytics::recorded()) {
        if (e.name != "guide") continue;
        const auto at = e.properties.find("\"sequence\":\"");
        if (at == std::string::npos) continue;
        const auto from = at + 12;
        out.push_back(e.properties.substr(from, e.properties.find('"', from) - from));
    }
    return out;
}
// Every error line of the log is one of the guide's progress lines (they are logged at error
// level) or starts with one of `alsoAllowed`.
inline void ExpectOnlyProgressErrors(const Platform::LogCapture& log,
                                     const std::vector<std::string>& alsoAllowed = {}) {
    std::vector<std::string> known = {"OpenTrigger ", "run event ",      "run trigger ",
                                      "run action ",  "click ",          "Check Click Object ",
                                      "打点数据: ",   "UI_OPEN_OR_CLOSE"};
    known.insert(known.end(), alsoAllowed.begin(), alsoAllowed.end());
    for (const auto& entry : log.entries()) {
        if (entry.level != Platform::LogLevel::Error) continue;
        bool ok = false;
        for (const auto& p : known) ok = ok || entry.text.starts_with(p);
        EXPECT_TRUE(ok) << entry.text;
    }
}

}  // namespace Tutorial::TestRun
