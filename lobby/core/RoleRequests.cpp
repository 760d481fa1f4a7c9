/*
 * Sends the role screens' requests to the installed sink, or to a built-in one that forwards them
 * to HomeMsgProxy. The base class is itself the forwarding version, so a replacement overrides
 * just the calls it wants to catch. The Profile functions read the player-data root at each call
 * and give null while there is none.
 */
#include "lobby/core/RoleRequests.h"

#include "data/player/LogicDataManager.h"
#include "lobby/core/ActivityRequests.h"
#include "lobby/core/HomeMsgProxy.h"

namespace Lobby {

namespace {

HomeMsgProxy* Proxy(const char* request) {
    return LobbyRequests::Proxy(request);
}

std::shared_ptr<ILobbyRequests>& installed() {
    // A local static is built on first use, so it works whatever order other files' statics start
    // in.
    static std::shared_ptr<ILobbyRequests> requests;
    return requests;
}

}  // namespace

void ILobbyRequests::ReqActivityCheckInData() {
    // Without a proxy the request is dropped; nothing here queues or retries it.
    if (HomeMsgProxy* p = Proxy("ReqActivityCheckInData")) p->ReqActivityCheckInData();
}
void ILobbyRequests::ReqActivityDoCheckIn(int32_t planId, int32_t targetCount) {
    if (HomeMsgProxy* p = Proxy("ReqActivityDoCheckIn"))
        p->ReqActivityDoCheckIn(planId, targetCount);
}
void ILobbyRequests::ReqSeasonAwardInfo() {
    if (HomeMsgProxy* p = Proxy("ReqSeasonAwardInfo")) p->ReqSeasonAwardInfo();
}
void ILobbyRequests::ReqTakeSeasonAward(int32_t rankId) {
    if (HomeMsgProxy* p = Proxy("ReqTakeSeasonAward")) p->ReqTakeSeasonAward(rankId);
}
void ILobbyRequests::ReqSeasonEval(int32_t seasonId) {
    if (HomeMsgProxy* p = Proxy("ReqSeasonEval")) p->ReqSeasonEval(seasonId);
}
void ILobbyRequests::ReqChangeOrnament(const LogicData::OrnamentInfo& info) {
    if (HomeMsgProxy* p = Proxy("ReqChangeOrnament")) p->ReqChangeOrnament(info);
}
void ILobbyRequests::ReqChangeRoleName(const std::string& name) {
    // Called on the class and not on a proxy object, so there is no pointer to test here.
    HomeMsgProxy::ReqChangeRoleName(name);
}
void ILobbyRequests::ReqCancelAccount() {
    if (HomeMsgProxy* p = Proxy("ReqCancelAccount")) p->ReqCancelAccount();
}

ILobbyRequests& RoleRequests::get() {
    static ILobbyRequests fallback;
    // The reference to an installed sink is good until the next Set, so fetch it for each use.
    return installed() ? *installed() : fallback;
}
void RoleRequests::Set(std::shared_ptr<ILobbyRequests> requests) {
    installed() = std::move(requests);
}

namespace Profile {

LogicData::PlayerData* MainPlayer() {
    LogicData::LogicDataManager* root = LogicData::LogicDataManager::s_instance;
    return root ? &root->mainPlayer() : nullptr;
}

const LogicData::ItemDataManager* Items() {
    LogicData::LogicDataManager* root = LogicData::LogicDataManager::s_instance;
    return root ? &root->itemDataManager() : nullptr;
}

}  // namespace Profile

}  // namespace Lobby
