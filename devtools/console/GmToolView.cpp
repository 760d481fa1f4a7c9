/*
 * Both button handlers work through model(), so the panel's visibility and the typed text live in
 * the shared GmToolModel and not in the view. A send hides the panel, picks a message proxy by the
 * current game state, hands it the line and then clears the text. The registration at the end
 * binds the handlers to the names they are looked up by.
 */
#include "devtools/console/GmToolView.h"

#include "battle/logic/net/BattleMsgProxy.h"
#include "lobby/core/HomeMsgProxy.h"
#include "shell/GameRoot.h"
#include "shell/framework/ClassRegistry.h"

namespace DevTools {

Framework::Core::TaskPtr GmToolView::OnInitialize() {
    mGmToolModel = GmToolModel::Get();
    return Framework::Core::Task::Completed();
}

std::shared_ptr<GmToolModel> GmToolView::model() {
    // The registry's instance is renewed at a restart: take it again when it changed.
    auto current = GmToolModel::Get();
    if (current != mGmToolModel) mGmToolModel = current;
    return mGmToolModel;
}

void GmToolView::OnGMBtn_Click(const Framework::Core::EventArg&) {
    auto m = model();
    m->SetGMTextEnable(!m->GMTextEnable());
}

void GmToolView::OnSendGMBtn_Click(const Framework::Core::EventArg&) {
    auto m = model();
    // Hidden before the text is checked, so a send with nothing typed still closes the panel.
    m->SetGMTextEnable(false);
    const std::string line = m->GmChangeText();
    if (line.empty()) return;
    using Game::GameRoot;
    using Game::StateType;
    if (GameRoot* root = GameRoot::s_instance()) {
        switch (root->currentStateType()) {
            case StateType::BATTLE:
                if (auto* proxy = GameRoot::GetProxy<Battle::BattleMsgProxy>())
                    proxy->ReqSendBattleGm(line);
                break;
            case StateType::HOME:
                if (auto* proxy = GameRoot::GetProxy<Lobby::HomeMsgProxy>())
                    proxy->ReqSendHomeGm(line);
                break;
            default:
                break;  // no service listens in the other states
        }
    }
    // Also reached when there is no root, no proxy or no matching state: the line is then dropped,
    // not kept for another try.
    m->SetGmChangeText("");
}

CLIENT_CLASS(GmToolView, "DevTools.GmToolView", Framework::Core::ViewController) {
    c.Method("OnGMBtn_Click", &GmToolView::OnGMBtn_Click);
    c.Method("OnSendGMBtn_Click", &GmToolView::OnSendGMBtn_Click);
}

}  // namespace DevTools
