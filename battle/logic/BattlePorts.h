#pragma once
// The battle model's calls toward the layers above it (the battle's presentation, windows, camera
// rig, card views, head-up display, time control, developer console), as one set of ports. Each
// port does nothing by default, so the model runs without a scene; the presentation or the
// composition root installs the real set, and tests install a recording one.
//
// Sections: windows - camera rig - presentation - views and controls - the installed set
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/routine/Routine.h"
#include "protocol/Messages.h"

namespace Battle {

class IBattlePorts {
  public:
    virtual ~IBattlePorts() = default;

    // ---- windows ----------------------------------------------------------------------------
    // The battle loading popup. Without a popup manager it counts as shown at once.
    virtual void ShowBattleLoading() {}
    virtual bool IsBattleLoadingShown() { return true; }
    virtual void CloseBattleLoading() {}
    // The lobby's match-wait popup.
    virtual bool IsMatchWaitShown() { return false; }
    virtual void CloseMatchWait() {}

    // ---- camera rig -------------------------------------------------------------------------
    // Places the main camera (the enter routine's first frame).
    virtual void SetCameraSettings() {}
    // Attaches the cameras of "EffectCamera" and its children to the rig and updates them.
    virtual void AttachEffectCameras() {}
    // Forgets the attached cameras (the exit routine).
    virtual void ClearAttachedCameras() {}

    // ---- presentation -----------------------------------------------------------------------
    // The presentation's start-up in the loaded scene (preloads the art of the match's cards).
    virtual Platform::Routine StartPresentation(const std::vector<int32_t>& cardIds);
    // Loads the background picture by key onto the scene's terrain.
    virtual Platform::Routine LoadBackground(int32_t backgroundKey);
    // The presentation's shut-down (battle windows closed, kept objects and pools released).
    virtual Platform::Routine StopPresentation();

    // ---- views and controls -----------------------------------------------------------------
    // The card view of a card must take its record again.
    virtual void ManualRefreshCard(uint64_t handle) {}
    // The battle screen's snap effects.
    virtual void OnPlayerSnap() {}
    virtual void OnDoubleSnap() {}
    // The time control ends any fast-forward, or starts the reveal phase's.
    virtual void OnEndCatch() {}
    virtual void OnBeginCatch() {}
    // Face-down cards about to be destroyed (their views are prepared for it).
    virtual void PreDestroyBackCards(std::span<const int32_t> guids) {}
    // The result screen's award.
    virtual void GameAwardFromSer(const msg::GameAward& award) {}
    // The developer console's command list.
    virtual void GMCommandsInit(const msg::GMList& list) {}
};

// ---- the installed set --------------------------------------------------------------------------

class BattlePorts {
  public:
    // Never null: with nothing installed, the do-nothing set.
    static IBattlePorts& Get();
    // The same set, kept alive by the caller (routines that await hold it across frames).
    static std::shared_ptr<IBattlePorts> Shared();
    static void Install(std::shared_ptr<IBattlePorts> ports);
    static void Reset();
};

}  // namespace Battle
