#include "devtools/console/ConsoleInstall.h"

#include "battle/logic/BattlePorts.h"
#include "devtools/console/GmToolModel.h"
#include "shell/GameRoot.h"
#include "shell/ui/windows/PopupUIManager.h"

namespace DevTools {

namespace {

// The battle's ports as installed, with the command list also given to the console model.
class ConsoleBattlePorts final : public Battle::IBattlePorts {
  public:
    explicit ConsoleBattlePorts(std::shared_ptr<Battle::IBattlePorts> inner)
        : inner_(std::move(inner)) {}
    const std::shared_ptr<Battle::IBattlePorts>& inner() const { return inner_; }

    void ShowBattleLoading() override { inner_->ShowBattleLoading(); }
    bool IsBattleLoadingShown() override { return inner_->IsBattleLoadingShown(); }
    void CloseBattleLoading() override { inner_->CloseBattleLoading(); }
    bool IsMatchWaitShown() override { return inner_->IsMatchWaitShown(); }
    void CloseMatchWait() override { inner_->CloseMatchWait(); }
    void SetCameraSettings() override { inner_->SetCameraSettings(); }
    void AttachEffectCameras() override { inner_->AttachEffectCameras(); }
    void ClearAttachedCameras() override { inner_->ClearAttachedCameras(); }
    Platform::Routine StartPresentation(const std::vector<int32_t>& cardIds) override {
        return inner_->StartPresentation(cardIds);
    }
    Platform::Routine LoadBackground(int32_t backgroundKey) override {
        return inner_->LoadBackground(backgroundKey);
    }
    Platform::Routine StopPresentation() override { return inner_->StopPresentation(); }
    void ManualRefreshCard(uint64_t handle) override { inner_->ManualRefreshCard(handle); }
    void OnPlayerSnap() override { inner_->OnPlayerSnap(); }
    void OnDoubleSnap() override { inner_->OnDoubleSnap(); }
    void OnEndCatch() override { inner_->OnEndCatch(); }
    void OnBeginCatch() override { inner_->OnBeginCatch(); }
    void PreDestroyBackCards(std::span<const int32_t> guids) override {
        inner_->PreDestroyBackCards(guids);
    }
    void GameAwardFromSer(const msg::GameAward& award) override { inner_->GameAwardFromSer(award); }
    void GMCommandsInit(const msg::GMList& list) override {
        inner_->GMCommandsInit(list);
        GmToolModel::Get()->GMConmmandsInit(list);
    }

  private:
    std::shared_ptr<Battle::IBattlePorts> inner_;
};

std::shared_ptr<ConsoleHomeReceiver>& HomeReceiver() {
    static std::shared_ptr<ConsoleHomeReceiver> receiver;
    return receiver;
}

}  // namespace

void ConsoleHomeReceiver::GMConmmandsInit(const msg::GMList& list) {
    GmToolModel::Get()->GMConmmandsInit(list);
}

bool ConsoleHomeReceiver::GMEnable() const {
    return GmToolModel::Get()->GMEnable();
}

void ConsoleHomeReceiver::OpenGmTool() {
    if (!GMEnable() || !Game::GameRoot::mIsInternalUpdate) return;
    if (UI::PopupUIManager* popups = UI::PopupUIManager::Instance())
        popups->Show("DevTools.GmToolUI");
}

ConsoleStartupServices::ConsoleStartupServices(std::shared_ptr<Game::IStartupServices> inner)
    : inner_(inner ? std::move(inner) : std::make_shared<Game::IStartupServices>()) {}

std::shared_ptr<Platform::AsyncOperation> ConsoleStartupServices::InitializeContent() {
    return inner_->InitializeContent();
}
std::shared_ptr<Platform::AsyncOperation> ConsoleStartupServices::CheckForCatalogUpdates() {
    return inner_->CheckForCatalogUpdates();
}
std::shared_ptr<Platform::AsyncOperation> ConsoleStartupServices::LoadStateScene(
    const std::string& address) {
    return inner_->LoadStateScene(address);
}
void ConsoleStartupServices::InitializeSdk() {
    inner_->InitializeSdk();
}
int ConsoleStartupServices::GetChannel() const {
    return inner_->GetChannel();
}
void ConsoleStartupServices::SetConsoleEnabled(bool enabled) {
    inner_->SetConsoleEnabled(enabled);
    GmToolModel::Get()->SetGMEnable(enabled);
}

void InstallConsole(std::shared_ptr<Game::IStartupServices> startup) {
    auto& receiver = HomeReceiver();
    if (!receiver) receiver = std::make_shared<ConsoleHomeReceiver>();
    Lobby::HomeReceivers::Add(receiver);
    auto ports = Battle::BattlePorts::Shared();
    if (!std::dynamic_pointer_cast<ConsoleBattlePorts>(ports))
        Battle::BattlePorts::Install(std::make_shared<ConsoleBattlePorts>(ports));
    if (startup)
        Game::ShellHooks::SetStartup(std::make_shared<ConsoleStartupServices>(std::move(startup)));
}

void UninstallConsole() {
    if (auto& receiver = HomeReceiver()) Lobby::HomeReceivers::Remove(receiver);
    if (auto ports = std::dynamic_pointer_cast<ConsoleBattlePorts>(Battle::BattlePorts::Shared()))
        Battle::BattlePorts::Install(ports->inner());
}

}  // namespace DevTools
