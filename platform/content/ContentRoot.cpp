/*
 * Finds the content folder by testing candidates on disk in a fixed order. ContentRoot gathers the
 * inputs from the process and passes them to FindContentRoot, which reads no process-wide setting
 * itself, so a test can hand it any layout. The executable's path is read once per process; the
 * other inputs are taken afresh on each call.
 */
#include "platform/content/ContentRoot.h"

#include <atomic>
#include <cstdlib>
#include <system_error>

#include "platform/log/Log.h"

namespace Platform::Content {

namespace fs = std::filesystem;

namespace {

// A folder of shipped content: it holds the built-in resources (a build folder that happens to be
// called "content" does not count).
bool IsContentFolder(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p / "Resources", ec);
}

fs::path RunningExecutable() {
    static const fs::path exe = [] {
        std::error_code ec;
        fs::path p = fs::read_symlink("/proc/self/exe", ec);
        return ec ? fs::path() : p;
    }();
    return exe;
}

}  // namespace

fs::path FindContentRoot(const ContentRootSearch& search) {
    if (!search.environment.empty()) return search.environment;
    if (!search.executable.empty()) {
        const fs::path dir = search.executable.parent_path();
        // For /usr/bin/client the candidates are /usr/bin/content and then
        // /usr/share/card-client/content.
        for (const fs::path& candidate :
             {dir / "content", (dir.parent_path() / kInstalledContentFolder).lexically_normal()})
            if (IsContentFolder(candidate)) return candidate;
    }
    if (IsContentFolder(search.buildContent)) return search.buildContent;
    return search.workingFolder / "content";
}

fs::path ContentRoot() {
    ContentRootSearch search;
    if (const char* env = std::getenv("CLIENT_CONTENT_DIR"); env && *env) search.environment = env;
    search.executable = RunningExecutable();
#ifdef CLIENT_BUILD_CONTENT_DIR
    search.buildContent = CLIENT_BUILD_CONTENT_DIR;
#endif
    std::error_code ec;
    search.workingFolder = fs::current_path(ec);
    fs::path root = FindContentRoot(search);
    // The environment's choice and the working-folder fallback come back unchecked, so the test is
    // repeated here; the path is returned even after the warning.
    if (!IsContentFolder(root)) {
        static std::atomic<bool> warned{false};  // once: every reader asks
        if (!warned.exchange(true))
            Debug::LogWarning("content: no content folder at " + root.string());
    }
    return root;
}

}  // namespace Platform::Content
