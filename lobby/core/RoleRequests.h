#pragma once
// What the check-in, rank, profile, rename and settings screens send and read outside themselves:
// the lobby requests they make (through the current lobby proxy; a request made outside the
// lobby is refused with a log line, as every lobby request is: LobbyRequests::Proxy), the main
// player record and owned items. Tests replace the request sink.
#include <cstdint>
#include <memory>
#include <string>

namespace LogicData {
struct PlayerData;
struct OrnamentInfo;
class ItemDataManager;
}  // namespace LogicData

namespace Lobby {

class ILobbyRequests {
  public:
    virtual ~ILobbyRequests() = default;
    virtual void ReqActivityCheckInData();
    virtual void ReqActivityDoCheckIn(int32_t planId, int32_t targetCount);
    virtual void ReqSeasonAwardInfo();
    virtual void ReqTakeSeasonAward(int32_t rankId);
    virtual void ReqSeasonEval(int32_t seasonId);
    virtual void ReqChangeOrnament(const LogicData::OrnamentInfo& info);
    virtual void ReqChangeRoleName(const std::string& name);
    virtual void ReqCancelAccount();
};

class RoleRequests {
  public:
    static ILobbyRequests& get();
    // Null restores the proxy route.
    static void Set(std::shared_ptr<ILobbyRequests> requests);
};

namespace Profile {
// The main player record and the owned items, or none before the player-data root exists.
[[nodiscard]] LogicData::PlayerData* MainPlayer();
[[nodiscard]] const LogicData::ItemDataManager* Items();
}  // namespace Profile

}  // namespace Lobby
