/*
 * Reads built-in text assets synchronously by name from a root folder that can be replaced at run
 * time. LoadText asks root() for the folder on each call, so a change made through SetRoot applies
 * from the next load on.
 */
#include "platform/content/Resources.h"

#include <mutex>
#include <utility>

#include "platform/content/ContentAddress.h"
#include "platform/content/ContentSystem.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

struct State {
    std::mutex mutex;
    std::filesystem::path root;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

std::filesystem::path Resources::root() {
    std::lock_guard lock(S().mutex);
    // The default is worked out per call and not stored, so setting an empty path is enough to
    // restore it.
    if (!S().root.empty()) return S().root;
    return Content::ContentSystem::DefaultContentRoot() / "Resources";
}

void Resources::SetRoot(std::filesystem::path root) {
    std::lock_guard lock(S().mutex);
    S().root = std::move(root);
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    std::string text, error;
    // root() hands back a copy and has released its lock by now, so reading the file does not hold
    // up SetRoot.
    if (Content::ReadAsset(root(), name, kMaxBytes, text, error)) return text;
    Debug::LogError("Resources: cannot load \"" + std::string(name) + "\": " + error);
    return std::nullopt;
}

void Resources::LogDecodeFailure(std::string_view name, const std::string& error) {
    Debug::LogError("Resources: cannot decode \"" + std::string(name) + "\": " + error);
}

}  // namespace Platform
