/*
 * Brackets a battle with two routines that reach the scene through the installed presentation
 * ports. OnInit brings up scene and HUD, switches the pools to keeping what they load, asks for
 * the templates and polls until none is outstanding; OnExit takes the scene down and switches the
 * pools back. The two pool flags are static, so they affect every user of PoolResProcessor between
 * the two calls, and each start has to be followed by an exit.
 */
#include "battle/presentation/BattlePerformerManager.h"

#include "battle/presentation/PresentationPorts.h"
#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "data/tables/CardTemplateManager.h"
#include "shell/ui/pools/PoolResProcessor.h"

namespace Battle::Presentation {

int32_t BattlePerformerManager::S_CARD_BACK_KEY() {
    // The string map is asked at the first call only; the static keeps the key for the rest of the
    // program.
    static const int32_t key = Qk::StringMap::instance().GetKey(CARD_BACK_TEMPLATE);
    return key;
}

int32_t BattlePerformerManager::S_LOADING_CARD_KEY() {
    static const int32_t key = Qk::StringMap::instance().GetKey(LOADING_CARD_TEMPLATE);
    return key;
}

namespace {

// Whether the template of `key` needs no more waiting: loaded, or failed (logged).
bool LoadSettled(int32_t key) {
    // A failed load arrives here as an exception. Returning true for it takes the key off the
    // pending list, where a plain false would keep OnInit polling forever.
    try {
        return UI::PoolResProcessor::CheckLoadEnable(key);
    } catch (const std::exception& e) {
        Qk::GLog::LogErrorFormat(
            "battle start-up: template {0} failed to load ({1}); not waited for", key, e.what());
        return true;
    }
}

}  // namespace

Platform::Routine BattlePerformerManager::OnInit(std::vector<int32_t> cardIdArray) {
    // The reference is used again after the waits below, so the ports installed now must stay
    // alive until the templates and animations have been prepared.
    IPresentationPorts& scene = PresentationPorts::Get();
    co_await scene.InitSceneAndHud();
    co_await Platform::NextFrame();
    scene.InitTemplateData();
    UI::PoolResProcessor::s_IsFreeRes = false;
    UI::PoolResProcessor::s_IsFreePoolObject = false;
    lastKeepResources.clear();
    std::vector<int32_t> pending;
    const auto* cards = Config::CardTemplateManager::instance();
    for (int32_t id : cardIdArray) {
        const Config::CardConfig* row = cards ? cards->dataIdMap().Find(id) : nullptr;
        // An unknown card id, or a row whose art index is 0, is skipped before it reaches the
        // pending list, so it cannot hold up the start.
        if (!row || row->ArtResourceIndex == 0) {
            Qk::GLog::LogErrorFormat("battle start-up: card {0} has no art to preload", id);
            continue;
        }
        UI::PoolResProcessor::PreheatNode(row->ArtResourceIndex);
        pending.push_back(row->ArtResourceIndex);
    }
    for (int32_t key : {S_CARD_BACK_KEY(), S_LOADING_CARD_KEY()}) {
        UI::PoolResProcessor::PreheatNode(key);
        pending.push_back(key);
    }
    scene.PreHeatAnimations(64);
    while (true) {
        // Checking comes before waiting, so art that is already loaded costs no delay. Otherwise a
        // load finishing 0.1 s after a check is noticed 0.4 s later, at the next one.
        std::erase_if(pending, LoadSettled);
        if (pending.empty()) break;
        co_await Platform::WaitForSeconds(0.5f);
    }
    keepEffectArray = std::make_unique<std::vector<uint64_t>>();
    previewCardArray = std::make_unique<Qk::ArrayHash<uint64_t>>(256);
}

Platform::Routine BattlePerformerManager::OnExit(bool isFreePoolRes) {
    IPresentationPorts& scene = PresentationPorts::Get();
    scene.DisableHud();
    scene.LeaveBattleWindows();
    scene.ClearAnimations();
    for (const auto& kept : lastKeepResources)
        if (kept) Platform::Destroy(kept.get());
    lastKeepResources.clear();
    // Set before the clearing and the one-second wait, so the pools are already back in their
    // freeing mode while the routine is still running.
    UI::PoolResProcessor::s_IsFreeRes = true;
    UI::PoolResProcessor::s_IsFreePoolObject = true;
    if (isFreePoolRes) UI::PoolResProcessor::Clear(true);
    co_await Platform::WaitForSeconds(1.f);
}

}  // namespace Battle::Presentation
