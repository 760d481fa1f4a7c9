/*
 * Writes two folder paths to the log at error level when the probe starts, and registers the probe
 * and the readme marker as components.
 */
#include "devtools/testkit/Probes.h"

#include "containers/GLog.h"
#include "platform/app/Application.h"
#include "platform/content/ContentSystem.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace DevTools {

void TestContentPaths::Start() {
    Qk::GLog::LogError(Platform::Content::ContentSystem::DefaultContentRoot().string());
    Qk::GLog::LogError(Platform::Application::persistentDataPath());
}

CLIENT_CLASS(TestContentPaths, "DevTools.TestContentPaths", void) {
    c.Mark(UI::ComponentClass::Of<TestContentPaths>());
}
// The marker has no code to run, but is registered like the probe so that a scene can name it.
CLIENT_CLASS(ReadMe, "DevTools.ReadMe", void) {
    c.Mark(UI::ComponentClass::Of<ReadMe>());
}

}  // namespace DevTools
