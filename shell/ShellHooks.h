#pragma once
// Seams of the spine toward the layers above it and the pieces built beside it: the tip dialog,
// the tutorial, the stored settings and audio, the lobby's view models, the player records, the
// content system and the channel SDK. Each seam is a narrow interface whose base class does
// nothing (the client then runs without that piece); the composition root installs the real one
// when its layer exists, and tests install recording fixtures.
//
// Sections: tips - tutorial - settings and audio - lobby models - player records - start-up
// services - the installed set
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine/AsyncOperation.h"
#include "protocol/Messages.h"

namespace Game {

// ---- tips ---------------------------------------------------------------------------------------

// The common tip dialog: a numeric tip of the tip table, the text that fills its format, and one
// action per button (fewer actions than buttons: the others only close the tip).
class ITipHook {
  public:
    virtual ~ITipHook() = default;
    virtual void Open(int tipId, const std::string& formatText,
                      std::vector<std::function<void()>> buttonActions) {}
    // Closes the tip that is shown, if any.
    virtual void CloseTip() {}
};

// ---- tutorial -----------------------------------------------------------------------------------

// The tutorial system as the spine sees it. None installed (GameRoot::tutorialSystem() is null)
// means the tutorial is complete: nothing waits for it and no trigger changes.
class ITutorialSystem {
  public:
    virtual ~ITutorialSystem() = default;
    // True while no tutorial action is running (the waits of the playback and of the login flow
    // go on only then).
    virtual bool IsIdle() const { return true; }
    virtual void OpenTrigger(int seriesId) {}
    virtual void CloseTrigger(int seriesId) {}
    // The server's guide list starts the tutorial (the login proxy calls it).
    virtual void Start(const msg::GuideList& guides) {}
    // The root drops the system: stop its routines and leave the event centre. The root calls it
    // outside the centre's delivery, before destroying the system.
    virtual void Shutdown() {}
};

// ---- settings and audio -------------------------------------------------------------------------

class IAudioHook {
  public:
    virtual ~IAudioHook() = default;
    // Music by interned resource key; `ownerId` is the instance id of the object that plays it.
    virtual void PlayBGM(int32_t resourceKey, int64_t ownerId, bool fromBuiltInResources) {}
    virtual void ApplyBGMVolume(float volume) {}
    virtual void ApplyEffectVolume(float volume) {}
};

// Applies the stored settings at start-up. The default reads the four stored values with their
// defaults (volumes 1, frame rate 30, language 0) and applies them through the audio hook, the
// application's target frame rate and the language lookup; the settings screen may replace it.
class ISettingsHook {
  public:
    static constexpr float kDefaultVolume = 1.0f;
    static constexpr int kDefaultFrameRate = 30;
    static constexpr int kDefaultLanguage = 0;

    virtual ~ISettingsHook() = default;
    virtual void SetPlayerPrefsParams();
};

// ---- lobby models -------------------------------------------------------------------------------

// The eight view models that the always-on proxy feeds (mail, all activities, home main, card bag,
// shop, rank, activity, battle pass), as one set taken from the view-model registry.
class ILobbyModels {
  public:
    virtual ~ILobbyModels() = default;
    // Mail.
    virtual void MailProfileFromSer(const msg::MailProfile& profile, bool isNew) {}
    virtual void SetMailReady() {}
    virtual void RefreshNoticeList(const msg::RspNoticeInfo& notices) {}
    // Activities, day boxes and VIP cards.
    virtual void SetActChangeState(const msg::ActChangeState& state) {}
    virtual void SetBoxInfo(const msg::ActBoxInfo& info) {}
    virtual void SetVipCardInfos(const msg::RspVipCardInfo& info) {}
    // Home main.
    virtual void RefreshLvAndExp() {}
    virtual void RefreshMatchTiers() {}
    virtual void RefreshSeason() {}
    // Card bag.
    virtual void CardBagItemFromS2CItem() {}
    // Shop and the gift shop of the activities.
    virtual void RefreshShopState(const msg::ShopRefresh& refresh) {}
    virtual void RefreshGiftShopState(const msg::ShopRefresh& refresh) {}
    // Rank ladder.
    virtual void SeasonChange(const msg::RspSeasonChange& change) {}
    // Season pass.
    virtual void RefreshDataFromSer(const msg::BltPassInfo& info) {}
};

// Where the model set comes from. The registry disposes and renews its instances when the game
// restarts from the login state; `generation()` changes then, and the proxy takes the set anew.
class ILobbyModelRegistry {
  public:
    virtual ~ILobbyModelRegistry() = default;
    // (Re)initialises the view-model registry (start-up and a return to the login state).
    virtual void Initialize() {}
    virtual uint64_t generation() const { return 0; }
    // The current instances, in the order of the proxy's table.
    virtual std::shared_ptr<ILobbyModels> Fetch();
};

// ---- player records -----------------------------------------------------------------------------

// The player-data root (owned items, cards and kings, and the main player record), as far as the
// spine writes it.
class IPlayerData {
  public:
    virtual ~IPlayerData() = default;
    virtual void ParseItems(const msg::Items& items, bool isUpdate) {}
    virtual void ParseCards(const msg::PlrCards& cards, bool isUpdate) {}
    virtual void ParseKings(const msg::SyncKing& kings, bool isUpdate) {}
    // Entries of GetMaxLevelCards(): one per card series the player owns.
    virtual int MaxLevelCardCount() const { return 0; }

    // The main player record.
    virtual std::string userId() const { return {}; }
    virtual void SetLvAndExp(int32_t lv, int32_t exp) {}
    virtual int32_t mmr() const { return 0; }
    virtual int32_t maxMmr() const { return 0; }
    virtual void SetMmr(int32_t mmr) {}
    virtual void SetMaxMmr(int32_t maxMmr) {}
    virtual void SetSeasonId(int32_t seasonId) {}
    virtual void SetUnlockCardNum(int32_t count) {}
};

// Creates the player-data root once, in the last start-up step (LogicDataManager.Create).
class IPlayerDataHook {
  public:
    virtual ~IPlayerDataHook() = default;
    // The root, or null when none exists (the handlers that write it then do nothing).
    virtual IPlayerData* Create() { return nullptr; }
};

// ---- start-up services --------------------------------------------------------------------------

// The content system, the channel SDK and the developer console as start-up and the states use
// them. Operations may be null (finished at once).
class IStartupServices {
  public:
    virtual ~IStartupServices() = default;
    virtual std::shared_ptr<Platform::AsyncOperation> InitializeContent() { return nullptr; }
    virtual std::shared_ptr<Platform::AsyncOperation> CheckForCatalogUpdates() { return nullptr; }
    // A state's scene through the content system, replacing every loaded scene. The default loads
    // a scene registered with the engine's scene manager (null when none has that name).
    virtual std::shared_ptr<Platform::AsyncOperation> LoadStateScene(const std::string& address);
    virtual void InitializeSdk() {}
    // The channel number (ChannelName) of the running edition; -1 when there is no channel SDK.
    virtual int GetChannel() const { return -1; }
    // Whether the developer console is allowed (the login answer's flag).
    virtual void SetConsoleEnabled(bool enabled) {}
};

// ---- the installed set --------------------------------------------------------------------------

// The seams in force. Never null: an empty slot reads as the do-nothing default.
class ShellHooks {
  public:
    static ITipHook& tips();
    static ISettingsHook& settings();
    static IAudioHook& audio();
    static ILobbyModelRegistry& lobbyModels();
    static IPlayerDataHook& playerData();
    static IStartupServices& startup();
    using TutorialFactory = std::function<std::unique_ptr<ITutorialSystem>()>;
    static const TutorialFactory& tutorialFactory();

    static void SetTips(std::shared_ptr<ITipHook> hook);
    static void SetSettings(std::shared_ptr<ISettingsHook> hook);
    static void SetAudio(std::shared_ptr<IAudioHook> hook);
    static void SetLobbyModels(std::shared_ptr<ILobbyModelRegistry> hook);
    static void SetPlayerData(std::shared_ptr<IPlayerDataHook> hook);
    static void SetStartup(std::shared_ptr<IStartupServices> hook);
    // None: the tutorial system is never created (the tutorial counts as complete).
    static void SetTutorialFactory(TutorialFactory factory);

    // Every slot back to its default.
    static void Reset();
};

}  // namespace Game
