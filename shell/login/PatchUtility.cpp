/*
 * Fetches a text asset and then a second one at the same address plus ".sig", and passes both to
 * the hot-fix runtime. A patch that fails to load is logged and ends the routine. A signature that
 * fails to load goes on as an empty string, which leaves the verdict to LoadPatch.
 */
#include "shell/login/PatchUtility.h"

#include "containers/GLog.h"
#include "platform/app/Settings.h"
#include "platform/content/ContentSystem.h"
#include "platform/hotfix/HotfixRuntime.h"

namespace Common {

Platform::Routine PatchUtility::ApplyPatch() {
    using Platform::Content::ContentSystem;
    const std::string address = Platform::Settings::Get("hotfix.patchAddress", "Patch/patch.json");
    auto patch = ContentSystem::LoadTextAsync(address);
    co_await std::static_pointer_cast<Platform::AsyncOperation>(patch);
    if (!patch || !patch->succeeded()) {
        Qk::GLog::Log("no hot-fix patch at " + address);
        if (patch) ContentSystem::Release(patch);
        co_return;
    }
    auto signature = ContentSystem::LoadTextAsync(address + ".sig");
    co_await std::static_pointer_cast<Platform::AsyncOperation>(signature);
    // May refer to text the operation owns, so the patch is released only after LoadPatch has
    // returned.
    const std::string& bytes = patch->text();
    const bool applied = Platform::HotfixRuntime::LoadPatch(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                      bytes.size()),
        signature && signature->succeeded() ? signature->text() : std::string(), true);
    ContentSystem::Release(patch);
    if (signature) ContentSystem::Release(signature);
    if (applied) Qk::GLog::LogError("hot-fix patch loaded: " + address);
}

}  // namespace Common
