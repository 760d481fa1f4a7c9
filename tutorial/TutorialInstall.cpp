#include "tutorial/TutorialInstall.h"

#include <memory>

#include "shell/ShellHooks.h"
#include "tutorial/TutorialSystem.h"

namespace Tutorial {

void InstallTutorial() {
    Game::ShellHooks::SetTutorialFactory([] { return std::make_unique<TutorialSystem>(); });
}

}  // namespace Tutorial
