#pragma once
// Connects the check-in, rank ladder, profile, head, rename, settings and collection screens to
// the lobby: their receiver of the lobby proxy's answers and first-entry steps, and the shell's
// start-up settings hook.
#include <memory>

#include "lobby/core/HomeReceivers.h"

namespace Lobby {

// The receiver of these screens' answers (added once by InstallRoleScreens).
class RoleScreensReceiver : public IHomeReceivers {
  public:
    void SetCheckInData(const msg::RspCheckInData& data) override;
    void OnDoCheckInCallBack(const msg::RspDoCheckIn& result) override;
    void ChangeRoleNameSuccess(const std::string& name) override;
    void OnChangeNameSuccess() override;
    void CloseRoleNameUI() override;
    void ChangeOrnamentInfoSuccess() override;
    void RefreshAwardFromSer(const msg::RspSeasonAwardInfo& info) override;
    void RankInitializeByView() override;
    void SendSerSeasonEval() override;
};

void InstallRoleScreens();
// Removes the receiver again (tests).
void UninstallRoleScreens();

}  // namespace Lobby
