#pragma once
// Where the console meets the rest of the client: the login answer's rights (through the start-up
// services' console flag), the lobby entry's opening of the panel and the lobby's and battle's
// command-list answers. `InstallConsole` wires all of them around what is installed already.
#include <memory>

#include "lobby/core/HomeReceivers.h"
#include "shell/ShellHooks.h"

namespace DevTools {

// The lobby's receiver of the console entries.
class ConsoleHomeReceiver final : public Lobby::IHomeReceivers {
  public:
    void GMConmmandsInit(const msg::GMList& list) override;
    bool GMEnable() const override;
    // Shows the panel through the popup manager by class name (only with both the rights and
    // test-package mode; the lobby checks too).
    void OpenGmTool() override;
};

// Start-up services that keep the login answer's console flag in the console model and pass
// every call on to `inner` (the services installed before, or the defaults when null).
class ConsoleStartupServices final : public Game::IStartupServices {
  public:
    explicit ConsoleStartupServices(std::shared_ptr<Game::IStartupServices> inner);
    std::shared_ptr<Platform::AsyncOperation> InitializeContent() override;
    std::shared_ptr<Platform::AsyncOperation> CheckForCatalogUpdates() override;
    std::shared_ptr<Platform::AsyncOperation> LoadStateScene(const std::string& address) override;
    void InitializeSdk() override;
    int GetChannel() const override;
    void SetConsoleEnabled(bool enabled) override;

  private:
    std::shared_ptr<Game::IStartupServices> inner_;
};

// Adds the lobby receiver, wraps the battle's ports so their command list reaches the model, and
// installs `startup` wrapped so the login flag reaches it. With null the start-up slot is left as
// it is: when it holds the wrapper already (the client's login road installs it) the hook carries
// the flag; otherwise the flag is read from the login answer on the root's connector instead.
void InstallConsole(std::shared_ptr<Game::IStartupServices> startup = nullptr);
void UninstallConsole();

}  // namespace DevTools
