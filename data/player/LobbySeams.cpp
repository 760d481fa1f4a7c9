/*
 * Keeps the process-wide hooks through which player data reaches red points, dialogs, view models
 * and button clicks, falling back to default objects where there are any.
 */
#include "data/player/LobbySeams.h"

namespace LogicData {
namespace {

IRedPointStore g_defaultRedPoints;
IRewardDialog g_defaultRewardDialog;
IViewModelProvider g_defaultViewModels;

// Not owned: whoever installs an object must pass null before destroying it, which also brings the
// default back.
IRedPointStore* g_redPoints = nullptr;
IRewardDialog* g_rewardDialog = nullptr;
IViewModelProvider* g_viewModels = nullptr;
IGlobalButtonClickEvent* g_buttonClick = nullptr;

}  // namespace

IRedPointStore& LobbySeams::redPoints() {
    return g_redPoints ? *g_redPoints : g_defaultRedPoints;
}
IRewardDialog& LobbySeams::rewardDialog() {
    return g_rewardDialog ? *g_rewardDialog : g_defaultRewardDialog;
}
IViewModelProvider& LobbySeams::viewModels() {
    return g_viewModels ? *g_viewModels : g_defaultViewModels;
}
// Has no default, so the result is null until one is set.
IGlobalButtonClickEvent* LobbySeams::buttonClickEvent() {
    return g_buttonClick;
}

void LobbySeams::SetRedPoints(IRedPointStore* store) {
    g_redPoints = store;
}
void LobbySeams::SetRewardDialog(IRewardDialog* dialog) {
    g_rewardDialog = dialog;
}
void LobbySeams::SetViewModels(IViewModelProvider* provider) {
    g_viewModels = provider;
}
void LobbySeams::SetButtonClickEvent(IGlobalButtonClickEvent* event) {
    g_buttonClick = event;
}

}  // namespace LogicData
